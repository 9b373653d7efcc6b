/*
 * Tests particles without drawing them, in two parts. The first feeds small property lists to the
 * parser and checks the values read, the error texts and the limits on numbers. The second adds
 * emitters to a stage and runs a fixed number of frames, so births, deaths and distances can be
 * worked out exactly from rate, life and speed.
 */
#include "scene/ParticleSystem.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Wraps the keys in the outer elements the parser requires, so a case states just what it is
// about.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

TEST(ParticleFileParse, ReadsTheKeysItKnowsAndIgnoresTheRest) {
    std::string error;
    // Unknown keys are mixed in with values of several types, including a nested dictionary whose
    // inner key must not be taken for one of the emitter's own.
    auto c = rt::parseParticleFile(
        plist("<key>maxParticles</key><real>50</real><key>particleLifespan</key><real>2</real>"
              "<key>angle</key><integer>45</integer><key>gravityy</key><real>-10.5</real>"
              "<key>startColorRed</key><real>0.25</real><key>textureFileName</key><string>dot.png</string>"
              "<key>textureImageData</key><data>AAAA</data><key>someFlag</key><true/>"
              "<key>nested</key><dict><key>a</key><real>1</real></dict>"),
        error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->maxParticles, 50);
    EXPECT_DOUBLE_EQ(c->life, 2);
    EXPECT_FLOAT_EQ(c->angle, 45);
    EXPECT_FLOAT_EQ(c->gravity.y, -10.5f);
    EXPECT_FLOAT_EQ(c->startColor.r, 0.25f);
    EXPECT_EQ(c->texture, "dot.png");
    // The rate is derived and not read from the file: 50 particles / 2 s of life = 25 a second.
    EXPECT_DOUBLE_EQ(c->emissionRate(), 25);
}

TEST(ParticleFileParse, SaysWhatIsWrong) {
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        {"<plist><dict>", "not well-formed XML"},
        {"<dict></dict>", "root element must be <plist>"},
        {"<plist><array/></plist>", "must hold a <dict>"},
        {plist("<real>1</real>"), "<real> where a <key> was expected"},
        {plist("<key>speed</key>"), "key 'speed' has no value"},
        {plist("<key>speed</key><key>angle</key><real>1</real>"), "key 'speed' has no value"},
        {plist("<key>speed</key><real>fast</real>"), "key 'speed': <real> does not hold a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(rt::parseParticleFile(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << ": " << error;
    }
}

// A number that does not fit its field is refused, naming the key: casting it would be undefined.
TEST(ParticleFileParse, RefusesNumbersOutsideTheirFieldsRange) {
    // The integer fields end at 2147483647 and -2147483648, so 3e9 and -2147483649 fall outside. A
    // float reaches about 3.4e38, which 1e39 and -4e38 exceed although a double can hold them.
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"<key>blendFuncSource</key><real>3e9</real>", "key 'blendFuncSource': 3e+09 is out of range"},
        {"<key>blendFuncDestination</key><integer>-2147483649</integer>", "key 'blendFuncDestination'"},
        {"<key>angle</key><real>1e39</real>", "key 'angle': 1e+39 is out of range"},
        {"<key>startColorRed</key><real>-4e38</real>", "key 'startColorRed'"},
        {"<key>gravityx</key><real>1e300</real>", "key 'gravityx'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(rt::parseParticleFile(plist(c.body), error)) << c.body;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.body << ": " << error;
    }
    std::string error;
    // The largest int must pass unchanged. Reading it through a float would round it to
    // 2147483648, which no longer fits.
    auto edge =
        rt::parseParticleFile(plist("<key>blendFuncSource</key><integer>2147483647</integer>"), error);
    ASSERT_TRUE(edge) << error;
    EXPECT_EQ(edge->blendSource, 2147483647);
}

// Unlike the fields above, an excessive particle count is lowered and not refused, so the file
// still loads.
TEST(ParticleFileParse, ClampsWhatWouldExhaustMemory) {
    std::string error;
    auto c = rt::parseParticleFile(plist("<key>maxParticles</key><real>1e12</real>"), error);
    ASSERT_TRUE(c);
    EXPECT_LE(c->maxParticles, 10000);
}

// A duration of -1 means that emission has no end. At speed 30 a particle moves one point per
// frame of 1/30 s.
rt::ParticleConfig emitter(int max, double life, double duration = -1) {
    rt::ParticleConfig c;
    c.maxParticles = max;
    c.life = life;
    c.duration = duration;
    c.speed = 30;
    return c;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() : stage_(dir_.path().string()) {}
    rt::ParticleSystem* add(rt::ParticleConfig config) {
        return stage_.scene()->addChild(rt::ParticleSystem::create(std::move(config)));
    }
    // Must come before the stage, whose construction uses the directory's path.
    TempDir dir_;
    Stage stage_;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsMaximumOnTheVirtualClock) {
    // 30 particles living 1 s: 30 born a second, one a frame.
    auto* p = add(emitter(30, 1.0));
    stage_.frames(10);
    EXPECT_EQ(p->getParticleCount(), 10u);
    // 70 frames are more than two lifetimes, so old particles have been dying for a while and the
    // count has settled.
    stage_.frames(60);
    EXPECT_EQ(p->getParticleCount(), 30u) << "births and deaths balance at the maximum";
    float highest = 0;
    for (const auto& part : p->particles()) {
        EXPECT_GE(part.position.y, 0) << "angle 90 sends them up";
        highest = std::max(highest, part.position.y);
    }
    EXPECT_NEAR(highest, 29 * 30 / 30.0f, 0.01f) << "the oldest has flown 29 frames at 30 points a second";
}

TEST_F(ParticleSystemTest, StopLetsTheLivingDieAndRestartBeginsAgain) {
    auto* p = add(emitter(30, 1.0));
    stage_.frames(20);
    p->stop();
    EXPECT_FALSE(p->isActive());
    // The youngest particle was born in the 20th frame and lives 30 frames, so 31 are enough for
    // all to be gone.
    stage_.frames(31);
    EXPECT_EQ(p->getParticleCount(), 0u);
    p->restart();
    EXPECT_TRUE(p->isActive());
    stage_.frames(5);
    EXPECT_EQ(p->getParticleCount(), 5u);
    // The count is read without running a frame, so the clearing happens in restart itself.
    p->restart();
    EXPECT_EQ(p->getParticleCount(), 0u) << "restart clears the particles alive";
}

TEST_F(ParticleSystemTest, AFiniteDurationEndsEmission) {
    // 300 particles / 5 s = 60 a second, and 0.2 s of that makes 12. The 30 frames last one
    // second, well short of the 5 s life, so none has died when they are counted.
    auto* p = add(emitter(300, 5.0, 0.2)); // 60 a second for 0.2 s
    stage_.frames(30);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 12u);
    p->start();
    EXPECT_TRUE(p->isActive()) << "start after the duration begins a new one";
}

TEST_F(ParticleSystemTest, BadFilesLogOnceAndNeverEmit) {
    dir_.write("bad.plist", "<plist>");
    // The first file exists but its XML is not closed; the second does not exist. Both still yield
    // an emitter that can be added to the scene.
    for (const char* file : {"bad.plist", "none.plist"}) {
        // A new recorder for each file keeps the log count of one apart from the other's.
        TraceRecorder rec;
        auto* p = stage_.scene()->addChild(rt::ParticleSystem::create(file));
        // Restarting must neither bring the failed emitter to life nor log the failure again.
        p->restart();
        stage_.frames(10);
        EXPECT_EQ(p->getParticleCount(), 0u) << file;
        auto logs = rec.logs();
        ASSERT_EQ(logs.size(), 1u) << file;
        // A reverse search limited to position 0 finds the name only at the very start, so the log
        // line has to begin with the file.
        EXPECT_EQ(logs[0].rfind(file, 0), 0u) << logs[0];
    }
}

} // namespace
