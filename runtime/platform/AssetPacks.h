// Parts of the asset pack that arrive while the game runs. The browser starts the game with the pictures
// and sounds of the frame and the menus only, and fetches each activity's own files in the background; a
// scene that needs a pack which has not arrived yet asks here how far it is. Where the whole pack is on
// disk from the start (the desktop, the device), no source is set and every pack is there.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

class AssetPacks {
public:
    static AssetPacks& instance();

    // How much of the named pack has arrived, from 0 to 1 (1: all of it, or no such pack to wait for).
    using Source = std::function<double(std::string_view pack)>;
    // The platform's; null: every pack is there.
    void setSource(Source source) { source_ = std::move(source); }

    double progress(std::string_view pack) const;
    bool ready(std::string_view pack) const { return progress(pack) >= 1.0; }

private:
    Source source_;
};

} // namespace rt
