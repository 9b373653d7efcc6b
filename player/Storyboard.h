// Shots for a contact sheet of one playthrough: one at each stage's hint (a looped "...ready..." timeline
// animation starting, the moment a stage waits for the child), taken at the end of that frame, and one at
// the end. Each shot is a numbered PNG in the folder; `captions.tsv` lists them, one a line:
// FILE <tab> CAPTION ("stage 3: ready1_0 at 12.30 s"). scripts/storyboard lays them out on one sheet.
#pragma once

#include <string>
#include <vector>

class Player;

class Storyboard {
public:
    // Shots go to `dir` (made when missing). Check ok() after construction.
    Storyboard(Player& player, std::string dir);
    ~Storyboard();
    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;
    bool ok() const { return ok_; }

    // The last shot, of the frame as the run ends; writes the captions.
    void finish();

private:
    void take(const std::string& caption);

    Player& player_;
    std::string dir_;
    bool ok_ = false;
    int observer_ = 0;
    int stages_ = 0;
    std::vector<std::string> pending_;                       // hints started this frame
    std::vector<std::pair<std::string, std::string>> shots_; // file, caption
};
