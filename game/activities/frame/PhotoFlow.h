// The photo of a photo activity: the screen cleared of buttons and framed, captured into one picture file
// of the writable folder, the host asked to copy it into the gallery ("savePhoto"), the scene restored,
// and the picture shown at half the design area in the middle before it drops out at the bottom while
// shrinking; "savePhoto" is sent again as it goes, 2.2 s after the first, and its sprite goes with it.
//
//   photo_ = std::make_unique<PhotoFlow>(PhotoSetup{.layer = this, .frame = frame, .shown = {...}});
//   if (capture->getBoundingBox().containsPoint(p) && photo_->isReady()) photo_->take();
//
// While a capture runs the touch gate is closed and the photo-ready flag cleared; a failed capture only
// restores the scene and leaves the frame on screen until the next good photo. A new photo may be taken
// while the last one still flies out: the photos on their way are hidden for the capture, and each gets
// its own sprite.
// The flow keeps non-owning pointers into the layer it is a member of. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class loadAd;
namespace rt {
class Node;
class Sprite;
} // namespace rt

struct PhotoSetup {
    loadAd* layer = nullptr;       // the activity layer: touch gate, sounds, banner scaling, photo sprites
    rt::Node* frame = nullptr;     // shown while the picture is taken
    std::vector<rt::Node*> shown;  // buttons and overlays hidden for the picture and shown again after
    std::vector<rt::Node*> closed; // hidden for the picture and left hidden (an item grid)
    // Told each time the photo-ready flag changes (an activity whose buttons follow it).
    std::function<void(bool ready)> readyChanged;
};

class PhotoFlow {
public:
    // In the writable folder; every photo overwrites it.
    static constexpr std::string_view kFile = "GalleryImageName.png";

    explicit PhotoFlow(PhotoSetup setup);

    // The photo-ready flag: set at start, cleared while a capture runs.
    bool isReady() const { return ready_; }
    // Clears the screen, frames it, undoes the banner squeeze and captures the next frame; the completion
    // is onScreenShot. Nothing happens while not ready.
    void take();
    // The capture's completion: restores the scene, then, on success, saves and presents the photo.
    void onScreenShot(bool succeeded, const std::string& path);

    // The photos on their way out, oldest first (each leaves the layer when its flight ends).
    const std::vector<rt::Sprite*>& photos() const { return photos_; }

private:
    void setReady(bool ready);
    void present(const std::string& path);

    PhotoSetup setup_;
    bool ready_ = true;
    std::vector<rt::Sprite*> photos_;
};
