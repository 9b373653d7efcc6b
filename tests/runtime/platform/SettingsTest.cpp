/*
 * Checks the key-value store kept in a JSON file: typed values, tracing of writes, and what
 * happens when the file is damaged, the process is killed or the disk refuses a write. Setters
 * change the store and flush() reports whether it reached the file, so most tests write, flush,
 * and open the same path again to read back. The store is a singleton shared by the tests, so each
 * one opens a path in its own temporary folder, and those that use it in this process clear it at
 * the end.
 */
#include "platform/Settings.h"
#include "support/TempDir.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller reads it.
    std::ofstream(path) << text;
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look alike here.
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(Settings, TypedValuesSurviveAReopen) {
    TempDir dir;
    rt::Settings& s = rt::Settings::instance();
    s.open(dir.file("settings.json"));
    s.setBoolForKey("soundState", false);
    s.setIntegerForKey("adData", 150);
    s.setStringForKey("rulesMetaResponce", "on\n\"quoted\" ünïcode");
    ASSERT_TRUE(s.flush());
    s.open(dir.file("settings.json"));
    EXPECT_FALSE(s.getBoolForKey("soundState", true));
    EXPECT_EQ(s.getIntegerForKey("adData", 0), 150);
    EXPECT_EQ(s.getStringForKey("rulesMetaResponce"), "on\n\"quoted\" ünïcode");
    EXPECT_TRUE(s.getBoolForKey("never written", true)) << "a missing key reads as the default";
    EXPECT_EQ(s.getIntegerForKey("never written", 7), 7);
    s.clear();
}

TEST(Settings, EveryWriteIsTraced) {
    TempDir dir;
    rt::Settings& s = rt::Settings::instance();
    s.open(dir.file("settings.json"));
    TraceRecorder trace;
    s.setBoolForKey("scaleY", true);
    s.setIntegerForKey("adData", 150);
    ASSERT_EQ(trace.of("setting").size(), 2u);
    // Compares only from "key" onwards, leaving out the fields before it. The value must be a bare
    // JSON true, not a quoted string.
    EXPECT_EQ(trace.of("setting")[0].toJson().substr(trace.of("setting")[0].toJson().find("\"key\"")),
              "\"key\":\"scaleY\",\"value\":true}");
    EXPECT_EQ(trace.of("setting")[1].text("value"), "150");
    s.clear();
}

TEST(Settings, DamagedFilesAreKeptAsideAndTheStoreStartsEmpty) {
    // In order: cut off in mid-value, empty, an array at the top, a nested object as a value,
    // bytes that are not JSON, and a repeated key. The third, fourth and last are well-formed JSON
    // that the store still refuses.
    const char* damaged[] = {
        "{\"soundState\": tru", "", "[1,2]", "{\"a\": {\"nested\": 1}}", "\x89PNG garbage",
        "{\"a\": 1, \"a\": 2}"};
    for (const char* text : damaged) {
        TempDir dir;
        std::string path = dir.file("settings.json");
        writeFile(path, text);
        rt::Settings& s = rt::Settings::instance();
        s.open(path);
        EXPECT_FALSE(s.hasKey("soundState")) << text;
        EXPECT_EQ(readFile(path + ".damaged"), text) << "the damaged file is kept for a look";
        s.setBoolForKey("soundState", true);
        EXPECT_TRUE(s.flush());
        s.open(path);
        EXPECT_TRUE(s.getBoolForKey("soundState", false)) << "a fresh store works after the damage";
        s.clear();
    }
}

TEST(Settings, AKillDuringWritesNeverLeavesADamagedFile) {
    TempDir dir;
    std::string path = dir.file("settings.json");
    for (int round = 0; round < 5; ++round) {
        // The child reports its first finished flush through this pipe, so the kill cannot come
        // before a file exists.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rt::Settings& s = rt::Settings::instance();
            s.open(path);
            std::string big(20000, 'x');
            for (int i = 0;; ++i) {
                s.setIntegerForKey("counter", i);
                s.setStringForKey("payload", big);
                s.flush();
                if (i == 0 && write(ready[1], "!", 1) != 1) _exit(1); // the first store is on disk
            }
        }
        // With the parent's copy of the write end closed, a child that dies early makes read()
        // return 0 and fail the check instead of blocking for good.
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // The delay grows from 5 ms in round 0 to 33 ms in round 4, so the kills land at different
        // points of the write loop.
        usleep(5000 + round * 7000); // then kill it somewhere in the middle of later writes
        kill(child, SIGKILL);
        // Reaps the child and makes sure it is gone before the file is read.
        waitpid(child, nullptr, 0);
        // Parses the raw text instead of calling open(), which would move a damaged file aside and
        // start empty, hiding the very failure looked for.
        auto parsed = rt::Settings::parse(readFile(path));
        ASSERT_TRUE(parsed.has_value()) << "round " << round;
        EXPECT_TRUE(parsed->count("counter")) << "round " << round;
    }
}

// A promotion document is stored as the server sent it; bytes that are not UTF-8 must not cost the key.
TEST(Settings, TextThatIsNotUtf8IsStoredAndReadBackReplaced) {
    TempDir dir;
    rt::Settings& s = rt::Settings::instance();
    s.open(dir.file("settings.json"));
    TraceRecorder trace("log");
    s.setStringForKey("rulesMetaResponce", "on|\xff\xfe|\xf5\x80\x80|ok");
    s.setBoolForKey("soundState", true);
    ASSERT_TRUE(s.flush());
    ASSERT_EQ(trace.events.size(), 1u) << "the write says what it did";
    EXPECT_NE(trace.events[0].text("text").find("rulesMetaResponce"), std::string::npos);
    s.open(dir.file("settings.json"));
    // Each bad byte becomes its own U+FFFD: two for ff fe, three for f5 80 80. The text around
    // them is unchanged.
    EXPECT_EQ(s.getStringForKey("rulesMetaResponce", "missing"), "on|\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD|ok");
    EXPECT_TRUE(s.getBoolForKey("soundState", false));
    s.clear();
}

TEST(Settings, AFailingWriteIsToldOnceAndRetriedUntilItWorks) {
    TempDir dir;
    const std::string folder = dir.file("gone");
    rt::Settings& s = rt::Settings::instance();
    s.open(folder + "/settings.json"); // its folder does not exist: every write fails
    TraceRecorder trace("log");
    for (int frame = 0; frame < 120; ++frame) {
        s.setIntegerForKey("adData", frame);
        EXPECT_FALSE(s.flush());
    }
    ASSERT_EQ(trace.logs().size(), 1u);
    EXPECT_NE(trace.logs()[0].find("could not be written"), std::string::npos);

    std::filesystem::create_directory(folder);
    // No setter ran since the last failure, so this flush succeeds only if the value from frame
    // 119 was still held as pending.
    EXPECT_TRUE(s.flush()) << "the retry writes what is still pending";
    EXPECT_EQ(trace.logs().size(), 2u) << "and says so once";
    EXPECT_TRUE(s.flush());
    std::filesystem::remove_all(folder);
    // A new value is needed here: with nothing pending, flush() returns true, as the call before
    // the folder was removed shows.
    s.setIntegerForKey("adData", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(trace.logs().size(), 3u) << "a new failure is told again";

    std::filesystem::create_directory(folder);
    ASSERT_TRUE(s.flush());
    s.open(folder + "/settings.json");
    EXPECT_EQ(s.getIntegerForKey("adData"), 1);
    s.clear();
}
