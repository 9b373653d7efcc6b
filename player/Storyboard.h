// The frames of an activity's storyboard, shot while a playthrough plays it: one when each stage opens
// and its hint has had time to show (half a second, no reward burst and no ad break on the screen), one for
// each page of the item grid shown and each item put on, and the activity's own end (its level-up popup, the
// built house, or its last photo). Each frame marks what the child touches: the outline of the node the stage
// reacts to and, for a drag or a rub, an arrow from the tool to its target; its caption says the act in
// the stage's words ("tap: flour", "drag: net → pool", "rub: brush on hut 1, 251 moves").
//
// The storyboard follows the first activity that tells a moment and ignores the scenes after its end. A
// shot is due a little after its moment; an input arriving before that waits: the storyboard plays the
// frames up to the shot first, so a playthrough that taps as soon as a hint starts still shows the hint.
//
// Each frame is a numbered PNG in the folder; `captions.tsv` lists them, one a line: FILE <tab> CAPTION.
// scripts/storyboard lays them out on one sheet.
#pragma once

#include "core/Geometry.h"
#include "core/WeakRef.h"
#include "scene/Node.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class Player;
struct ActivityMoment;

class Storyboard {
public:
    // Shots go to `dir` (made when missing). Check ok() after construction.
    Storyboard(Player& player, std::string dir);
    ~Storyboard();
    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;
    bool ok() const { return ok_; }

    // Takes a shot still due, adds the end frame when the activity's end was not shot (the last photo,
    // or the frame as the run ends) and writes the captions.
    void finish();

private:
    struct Mark {
        rt::WeakRef<rt::Node> node, tool;
    };
    struct Pending {
        double since = 0; // game time of the moment
        double delay = 0; // the shot is due this long after it
        std::string caption;
        std::vector<Mark> marks;
        std::vector<int> stages;
        bool end = false;
    };

    void heard(const ActivityMoment& moment);
    void photoTaken(const std::string& file);
    bool due() const;
    void shootPending();
    // Writes the frame with its marks as the next numbered PNG; false when there is no frame.
    bool take(const std::string& caption, const std::vector<Mark>& marks);
    std::string nextFile() const;

    struct Frame {
        std::string file, caption;
        double time = 0;
    };

    Player& player_;
    std::string dir_;
    bool ok_ = false;
    int momentListener_ = 0;
    int traceObserver_ = 0;
    std::string activity_; // the class followed
    bool ended_ = false;
    int photos_ = 0;
    double photoTime_ = 0;
    std::optional<Pending> pending_;
    std::map<int, size_t> frameOfStage_; // stage → index in frames_
    std::vector<Frame> frames_;
};
