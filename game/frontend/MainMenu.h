// The title screen: an animated playground with the title board, the play button on its table, the
// more-fun board (the store page of the maker's other apps), a ball, a boat, two helicopters and three
// girls whose eyes follow the finger. It starts the background music, greets the child, carries the
// promotion panel, and leads to the selection hub when play is touched.
#pragma once

#include "base/loadAd.h"
#include "core/Geometry.h"

#include <array>
#include <memory>

namespace rt {
class ParticleSystem;
class Timeline;
class TouchListener;
struct Touch;
} // namespace rt

class MainMenu : public loadAd {
public:
    static constexpr const char* kClassName = "MainMenu";
    // From the play touch until the hub is asked for (the fade follows).
    static constexpr double kPlayDelay = 1.0;
    // How long the title stays deaf after it was touched.
    static constexpr double kTitleRest = 1.0;

    static std::unique_ptr<rt::Scene> createScene();
    static std::unique_ptr<MainMenu> create();
    MainMenu();
    ~MainMenu() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    bool onTouchBegan(const rt::Touch& touch);
    void onTouchMoved(const rt::Touch& touch);
    void onTouchEnded(const rt::Touch& touch);
    void onTouchCancelled(const rt::Touch& touch);
    void onAcceleration() {}

    // The store search link of the more-fun board.
    static std::string storeSearchUrl();

    bool isTitleReady() const { return titleReady_; }

private:
    void moveEyes(rt::Vec2 target);
    void playTouched();
    static constexpr int kGirlCount = 3;

    rt::Node* edgeNode_ = nullptr;
    rt::Size edgeSize_;
    std::unique_ptr<rt::Node> pendingRoot_;
    std::unique_ptr<rt::ParticleSystem> pendingFingerHearts_, pendingStars_, pendingPlayHearts_;

    rt::Node* root_ = nullptr;
    rt::Node* title_ = nullptr;
    rt::Node* playButton_ = nullptr;
    rt::Node* table_ = nullptr;
    rt::Node* moreFun_ = nullptr;
    rt::Node* ball_ = nullptr;
    rt::Node* boat_ = nullptr;
    rt::Node* helicopter1_ = nullptr;
    rt::Node* helicopter2_ = nullptr;
    std::array<rt::Node*, kGirlCount> girls_{};
    std::array<rt::Node*, kGirlCount> eyes_{};
    std::array<rt::Vec2, kGirlCount> eyeRest_{};
    rt::ParticleSystem* bubbleBurst_ = nullptr;
    rt::ParticleSystem* bubbles_ = nullptr;
    rt::ParticleSystem* fingerHearts_ = nullptr;
    rt::ParticleSystem* stars_ = nullptr;
    rt::ParticleSystem* playHearts_ = nullptr;

    std::unique_ptr<rt::Timeline> rootTimeline_, rootTimelineSpare_, titleTimeline_, moreFunTimeline_,
        ballTimeline_, boatTimeline_, playTimeline_, tableTimeline_, helicopterTimeline1_,
        helicopterTimeline2_;
    std::array<std::unique_ptr<rt::Timeline>, kGirlCount> girlTimelines_;

    std::shared_ptr<rt::TouchListener> touchListener_;
    bool titleReady_ = true;
};
