/*
 * Feeds log lines and capture events to a TraceWriter in narration style and compares the whole
 * file it leaves. Problems are told once however often they are logged, ordinary log lines are
 * left out, and failed captures are told each time. The comparison is exact, so the wording, the
 * column spacing and the order of the lines all count.
 */
#include "TraceWriter.h"

#include "core/Log.h"
#include "core/Trace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(Narration, SaysEachProblemOnceAndSkipsOtherLogLines) {
    TempDir dir;
    std::string file = (dir.path() / "narration.txt").string();
    {
        // The inner block destroys the writer before the file is read back, so the text is
        // compared only after writing has ended.
        TraceWriter writer(file, TraceWriter::Style::Narration);
        // Each pass makes eleven log calls and one capture event. Of these 24 entries, eleven
        // lines remain: nine problems and two shots.
        for (int twice = 0; twice < 2; ++twice) {
            rt::log("pencil.png: picture not found; nothing is drawn in its place");
            rt::log(
                "egg.png: picture cannot be decoded as PNG (not a PNG file); nothing is drawn in its place");
            rt::log("cackMake.csb: scene file not found; an empty node stands in");
            rt::log("audio: no audio device (no driver); sounds are silent");
            rt::log("promotion server '' is not an http or https URL; keeping nothing");
            rt::log("script line 4: warning: no trace event is of kind 'nap'; this waits for nothing");
            // Names no problem, so it must be missing from the narration in both passes.
            rt::log("touch is working");
            // Host messages that are not JSON, however each is worded, are one problem.
            rt::log("error: on line 1: '[' or '{' expected near 'x'");
            // Worded differently from the line above, so comparing texts would not find the
            // repeat. The narration quotes the first message and says that later ones are dropped
            // unsaid.
            rt::log("error: on line 3: end of file expected near 'y'");
            // A full disk: the photo and its gallery copy.
            rt::log("capture /d/GalleryImageName.png: cannot write /d/GalleryImageName.png: No space left on "
                    "device");
            // A capture event is not a log line and is not held back as a repeat. The first pass
            // puts its shot line between the capture and gallery problems; the second adds nothing
            // but its shot line, which therefore ends the file.
            rt::trace().emit("capture", {{"file", "GalleryImageName.png"}, {"ok", false}});
            rt::log(
                "gallery: cannot copy the photo into /d/gallery/photo_1.png (No space left on device); the "
                "gallery keeps what it had");
        }
    }
    EXPECT_EQ(
        testing_support::readText(file),
        "   0.000 s  problem pencil.png: picture not found; nothing is drawn in its place\n"
        "   0.000 s  problem egg.png: picture cannot be decoded as PNG (not a PNG file); nothing is drawn "
        "in its place\n"
        "   0.000 s  problem cackMake.csb: scene file not found; an empty node stands in\n"
        "   0.000 s  problem audio: no audio device (no driver); sounds are silent\n"
        "   0.000 s  problem promotion server '' is not an http or https URL; keeping nothing\n"
        "   0.000 s  problem script line 4: warning: no trace event is of kind 'nap'; this waits for "
        "nothing\n"
        "   0.000 s  problem a host message that is not JSON was dropped (error: on line 1: '[' or '{' "
        "expected near 'x'); any later ones are dropped unsaid\n"
        "   0.000 s  problem capture /d/GalleryImageName.png: cannot write /d/GalleryImageName.png: No space "
        "left on device\n"
        "   0.000 s  shot   GalleryImageName.png not written\n"
        "   0.000 s  problem gallery: cannot copy the photo into /d/gallery/photo_1.png (No space left on "
        "device); the gallery keeps what it had\n"
        "   0.000 s  shot   GalleryImageName.png not written\n");
}
