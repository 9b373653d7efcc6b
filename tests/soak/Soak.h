// The soak runs of the player as a child process, run by hand in their thousands (scripts/soak) and briefly
// by the test command.
#pragma once

#include <string>

namespace soak {

struct Options {
    std::string player; // the lumora executable
    std::string work;   // a folder for the runs' data folders and logs
    int runs = 50;
    int jobs = 4;                // runs at a time
    std::string seconds = "0.5"; // exit: the length of each run, as given to --seconds
    // exit: the server "answers" (documents and pictures), "stalls" every answer, or "stalls-pictures"
    // (answers the documents and stalls the pictures' downloads)
    std::string server = "answers";
    bool realtime = false;    // exit: game time paced to the wall clock, so that answers arrive
    double exitSeconds = 0.5; // exit: the longest allowed time from the last frame to the end
    int deadlineSeconds = 60; // a run still going after this is hung
    std::string script;       // kill: the photo session each run plays
    std::string pack;         // damaged-pack: the pack to copy (into `work`)
    std::string damage;       // damaged-pack: "empty" or "flipped"
};

// Both return 0 when every run was clean, and print one summary line.
int exitSoak(const Options& options);
int killSoak(const Options& options);
// Not a soak: the copy of a pack with every picture damaged, for the playthroughs on it. 0 when made.
int damagedPack(const Options& options);

} // namespace soak
