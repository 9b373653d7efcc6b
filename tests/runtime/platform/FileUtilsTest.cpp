#include "platform/FileUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

// A write or a download cut off by the end of the process leaves its temporary file; the next start removes
// it, and nothing else.
TEST(FileUtils, StaleTemporaryFilesAreRemovedAndNothingElse) {
    namespace fs = std::filesystem;
    TempDir dir;
    const char* stale[] = {"adImage.png.part1", "exitImage.png.part3", "newImage.png.part12345"};
    const char* kept[] = {"adImage.png", "settings.json", "notes.part", "photo.partly", ".part7", "a.part7x"};
    for (const char* name : stale)
        std::ofstream(dir.file(name)) << "half a picture";
    for (const char* name : kept)
        std::ofstream(dir.file(name)) << "keep";
    fs::create_directory(dir.file("sub"));
    std::ofstream(dir.file("sub/inner.png.part2")) << "not this folder's";

    EXPECT_EQ(rt::FileUtils::removeStaleTemporaryFiles(dir.path().string()), 3);
    for (const char* name : stale)
        EXPECT_FALSE(fs::exists(dir.file(name))) << name;
    for (const char* name : kept)
        EXPECT_TRUE(fs::exists(dir.file(name))) << name;
    EXPECT_TRUE(fs::exists(dir.file("sub/inner.png.part2")));
    EXPECT_EQ(rt::FileUtils::removeStaleTemporaryFiles(dir.file("no such folder")), 0);
}
