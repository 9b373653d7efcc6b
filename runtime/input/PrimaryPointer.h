// Of several pointers at once (mice, fingers of one or more touch screens), the game follows one touch: the
// first pointer pressed, until it is lifted. Presses, moves and releases of every other pointer meanwhile are
// left out, so a second finger never moves what the first one holds. The window's event loop asks it for
// each pointer event; main thread only.
#pragma once

#include <cstdint>
#include <optional>

namespace rt {

class PrimaryPointer {
public:
    // A pointer: a mouse (`finger` -1) or one finger of a touch device.
    struct Id {
        int64_t device = 0;
        int64_t finger = -1;
        bool operator==(const Id&) const = default;
    };

    // Whether each event is the followed touch's (and so is delivered).
    bool down(Id id) {
        if (held_) return false;
        held_ = id;
        return true;
    }
    bool move(Id id) const { return held_ == id; }
    bool up(Id id) {
        if (held_ != id) return false;
        held_.reset();
        return true;
    }
    bool holding() const { return held_.has_value(); }

private:
    std::optional<Id> held_;
};

} // namespace rt
