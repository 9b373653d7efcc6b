/*
 * Checks how Music follows the stored soundState, effectState and touchState settings when it
 * plays music, plays effects or has its button pressed. Except for the last test, each one
 * launches the game through MusicScene, hangs buttons or delayed effects on the running scene, and
 * reads the outcome from the trace, the settings or the button's picture. Order matters: a setting
 * that Music reads while being built has to be stored before the object is made.
 */
#include "support/GameHarness.h"

#include "action/Actions.h"
#include "base/Music.h"
#include "director/Director.h"
#include "platform/Settings.h"
#include "scene/Menu.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

namespace {

// The launch stores all three sound and touch settings as true, so a test starts with everything
// on whatever the one before it left. The layer is fetched after launch(), which puts the first
// scene on the director; settings refers to the shared instance that Music uses too.
struct MusicScene : GameHarness {
    MusicScene() {
        launch();
        layer = rt::Director::instance().getRunningScene();
    }
    rt::Node* layer;
    rt::Settings& settings = rt::Settings::instance();
};

} // namespace

TEST(Music, SoundButtonSwitchesOnlyTheMusicVolume) {
    MusicScene s;
    Music music;
    music.addSoundButton(880, 60, s.layer);
    ASSERT_NE(music.soundItem(), nullptr);
    EXPECT_EQ(music.soundMenu()->getLocalZOrder(), 2);
    // Looks the image up again on each call, so it shows the picture after a toggle. The cast is
    // unchecked and relies on the normal image being a sprite.
    auto picture = [&] {
        return static_cast<rt::Sprite*>(music.soundItem()->getNormalImage())->getPictureFile();
    };
    EXPECT_EQ(picture(), "soundOn.png");
    s.trace.clear();
    music.toggleSound();
    EXPECT_EQ(picture(), "soundOff.png");
    EXPECT_FALSE(s.settings.getBoolForKey("soundState", true));
    EXPECT_EQ(s.trace.of("music", "op", "volume").back().text("volume"), "0");
    EXPECT_NE(music.playEffect("sounds/click.mp3", false), 0u) << "effects keep playing with the music off";
    music.toggleSound();
    EXPECT_EQ(picture(), "soundOn.png");
    EXPECT_EQ(s.trace.of("music", "op", "volume").back().text("volume"), "1");
}

TEST(Music, SoundButtonDoesNothingWhileTheTouchGateIsClosed) {
    MusicScene s;
    Music music;
    music.addSoundButton(880, 60, s.layer);
    s.settings.setBoolForKey("touchState", false);
    s.trace.clear();
    // Calls the button's callback directly with its item, so the gate being tested is the one
    // inside the callback.
    music.menuSoundCallback(music.soundItem());
    EXPECT_TRUE(s.settings.getBoolForKey("soundState", false));
    EXPECT_TRUE(s.trace.of("music").empty());
    EXPECT_EQ(static_cast<rt::Sprite*>(music.soundItem()->getNormalImage())->getPictureFile(), "soundOn.png");
}

TEST(Music, MusicSwitchedOffBeforeASceneKeepsItsMusicFromStarting) {
    MusicScene s;
    // Has to come before Music is built, because the volume of 0 expected next is traced during
    // construction.
    s.settings.setBoolForKey("soundState", false);
    Music music; // a scene built with the music off
    EXPECT_EQ(s.trace.of("music", "op", "volume").back().text("volume"), "0");
    s.trace.clear();
    music.playbackGroundMusic("sounds/bg.mp3");
    EXPECT_TRUE(s.trace.of("music", "op", "play").empty());
    // Switching on later raises the volume only: nothing starts.
    music.addSoundButton(880, 60, s.layer);
    music.toggleSound();
    EXPECT_TRUE(s.trace.of("music", "op", "play").empty());
    // toggleSound() stored the music as on again, so this new object lets its music start.
    Music next; // the next scene, built with the music on
    next.playbackGroundMusic("sounds/bg.mp3");
    ASSERT_EQ(s.trace.of("music", "op", "play").size(), 1u);
    EXPECT_EQ(s.trace.of("music", "op", "play")[0].text("loop"), "true");
}

TEST(Music, EffectsOffPlayNothingAndReturnZero) {
    MusicScene s;
    s.settings.setBoolForKey("effectState", false);
    Music music;
    s.trace.clear();
    // 0 stands for no sound started, which is why the sound button test expects a value other than
    // 0.
    EXPECT_EQ(music.playEffect("sounds/click.mp3", false), 0u);
    EXPECT_TRUE(s.trace.of("sound").empty());
}

TEST(Music, DelayedEffectPlaysOnTimeAndNotAfterItsLayerIsGone) {
    MusicScene s;
    Music music;
    auto* kept = s.layer->addChild(rt::Node::create());
    auto* dropped = s.layer->addChild(rt::Node::create());
    std::string name = "sounds/a.mp3";
    music.playEffectWithDelay(name, 0.5f, kept);
    name = "sounds/x.mp3"; // the delayed effect keeps the name it was given
    music.playEffectWithDelay("sounds/b.mp3", 0.5f, dropped);
    int64_t start = rt::Director::instance().getFrameCount();
    s.player->frames(2);
    // Two frames in, the effect is still waiting, so removing the node has to cancel it.
    dropped->removeFromParent();
    s.player->frames(20);
    // At 30 frames a second, 0.5 s is 15 frames; the 22 frames run here go past that point for
    // both effects.
    EXPECT_EQ(s.trace.frameOf("sound", "file", "sounds/a.mp3"), start + 15);
    EXPECT_TRUE(s.trace.of("sound", "file", "sounds/b.mp3").empty());
    EXPECT_TRUE(s.trace.of("sound", "file", "sounds/x.mp3").empty());
}

// No button was added, so there is no menu to show or hide and both calls must cope with that.
TEST(Music, ShowAndHideWithoutAButtonDoNothing) {
    Music music;
    music.showSoundBtn();
    music.hideSoundBtn();
    EXPECT_EQ(music.soundMenu(), nullptr);
}
