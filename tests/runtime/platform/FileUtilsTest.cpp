#include "platform/FileUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

// A writable folder given relative to the working directory (the player's --data-dir) is kept absolute,
// so a file written there is found again by the full path the game builds from it.
TEST(FileUtils, ARelativeWritableFolderIsKeptAbsolute) {
    namespace fs = std::filesystem;
    rt::FileUtils& files = rt::FileUtils::instance();
    const std::string before = files.getWritablePath();
    TempDir dir;
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    files.setWritablePath("data");
    fs::current_path(cwd);
    EXPECT_EQ(files.getWritablePath(), (dir.path() / "data").string() + "/");
    dir.write("data/photo.png", "x");
    EXPECT_EQ(files.fullPathForFilename(files.getWritablePath() + "photo.png"), dir.file("data/photo.png"));
    files.setWritablePath(before);
}
