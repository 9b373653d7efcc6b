// The moments of an activity that a tool following a run wants to see, told as they happen: a stage
// opening (what to touch, in words, and the nodes concerned), a rub done (its moves), a page of the item
// grid shown, an item put on, and the activity's end on the screen. The player's storyboard shoots them;
// nothing in the game depends on who listens, or whether anyone does. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {
class Node;
}

struct ActivityMoment {
    enum class Kind {
        StageOpened, // a stage waits for the child: `act`, `node`, `tool`
        StageDone,   // a rub completed: `stage`, `moves`
        GridPage,    // a page of the item grid is shown: `act` ("page 2 of lips"), `node` (the grid)
        ItemPut,     // an item chosen on the grid goes on: `act`, `node` (where it goes)
        End,         // the activity's own end is on the screen: `act`, `node` (the popup, the house)
    };
    Kind kind = Kind::StageOpened;
    std::string_view activity; // the class name of the activity scene
    std::string act;           // in words a parent reads
    rt::Node* node = nullptr;  // what is marked: the node tapped, the target, the grid
    rt::Node* tool = nullptr;  // a drag or rub: the tool, from which an arrow points at `node`
    int stage = -1;            // the stage, in declaration order (StageOpened, StageDone)
    int moves = 0;             // StageDone: the moves the rub counted
};

namespace activityMoments {

using Listener = std::function<void(const ActivityMoment&)>;
// Returns an id for stopListening().
int listen(Listener listener);
void stopListening(int id);
// Tells every listener (the game's side).
void tell(const ActivityMoment& moment);

// A node's name in words: "sip_shade_0" → "sip shade 0", "ovenButton" → "oven button".
std::string nameInWords(std::string_view name);

} // namespace activityMoments
