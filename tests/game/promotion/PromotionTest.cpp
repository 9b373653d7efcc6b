/*
 * Drives a real Promotion object against a loopback HTTP server and checks what it leaves in the
 * settings, the writable folder and the trace. The fixture starts a player on a temporary data
 * folder, then puts the promotion keys into their start state. A typical test sets routes, calls
 * callForLinks, pumps frames until no document or picture is outstanding, and reads the results.
 * The settings and the HTTP client are process-wide, so table-driven tests put keys back or set
 * them again between cases. Two tests go without the network: one calls the completion callbacks
 * directly, one checks only addresses.
 */
#include "promotion/Promotion.h"

#include "Player.h"
#include "catalog/SettingsKeys.h"
#include "platform/FileUtils.h"
#include "platform/HttpClient.h"
#include "platform/Settings.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using testsupport::Fault;
using testsupport::makePng;
using testsupport::pumpUntil;
using testsupport::Route;
using testsupport::timeLimitFor;

namespace fs = std::filesystem;

namespace {

// Routes and hit counts use these paths, so they have to equal what Promotion appends to its
// server base. TheServerIsAnHttpOrHttpsAddress compares both with the addresses it builds.
constexpr const char* kExitPath = "/tavikstudio_extra/universal/back_exit.xml";
constexpr const char* kStartPath = "/tavikstudio_extra/universal/start_universal_landscape.txt";

// Binary mode keeps the bytes as stored, so a PNG can be compared with what the server sent. A
// file that cannot be opened gives an empty string, which makes such a comparison fail instead of
// throwing.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

rt::Settings& settings() {
    return rt::Settings::instance();
}

// The game launched in a fresh data folder, with the promotion state reset as at every start. It starts in
// a scene that stays put: the launch scene would hand over to the splash, whose own promotion requests
// would mix with the ones under test.
class PromotionTest : public ::testing::Test {
protected:
    // The launch and its first frame come before the resets below, so nothing written while the
    // game starts can overwrite them.
    PromotionTest() : player(PlayerConfig{.dataDir = data.path().string(), .startScene = "AssetDemo"}) {
        player.launch();
        player.frame();
        rt::Settings& s = settings();
        // The text "NULL", not an empty string, marks a value as absent, and the checks compare
        // with exactly that text.
        for (const char* key : {keys::kRulesMetaResponce, keys::kRulesExitMetaResponce, keys::kExitImagePath,
                                keys::kAdImagePath, keys::kNewImagePath})
            s.setStringForKey(key, "NULL");
        // With this flag true and the completion flags below false, callForLinks asks for both
        // documents; CallForLinksAsksOnlyForWhatIsMissing shows how the flags combine.
        s.setBoolForKey(keys::kLaodingImages, true);
        for (const char* key : {keys::kDownloadAdImageComplete, keys::kDownloadExitImageComplete,
                                keys::kDownloadThumbImageComplete})
            s.setBoolForKey(key, false);
    }

    // `timeLimit`: of every document and picture transfer.
    std::unique_ptr<Promotion> makePromotion(std::string base = {}, double timeLimit = timeLimitFor({})) {
        // An empty base selects the loopback server, so this helper cannot build a Promotion
        // without a server; the test for that case constructs its own. The one time limit covers
        // both stages, so a stalled route ends whether it serves a document or a picture.
        return std::make_unique<Promotion>(PromotionConfig{.serverBase = base.empty() ? server.base() : base,
                                                           .privacyPage = "https://example.org/privacy",
                                                           .documentTimeoutSeconds = timeLimit,
                                                           .pictureTimeoutSeconds = timeLimit});
    }

    // Runs the game until no document answer and no picture batch is outstanding.
    void settle(const Promotion& promotion) {
        // Both conditions are needed: a picture is only known once its document has been answered,
        // so the HTTP count can be zero while a picture is still loading. A failed ASSERT returns
        // from this helper only, and the calling test goes on to its own checks.
        ASSERT_TRUE(pumpUntil([&] {
            return rt::HttpClient::instance().pendingCount() == 0 && !promotion.downloadsUnderWay();
        }));
    }

    // The name is joined to the folder as plain text, giving the same string that Promotion stores
    // under the path keys, which the tests compare literally.
    std::string writable(const char* name) const {
        return rt::FileUtils::instance().getWritablePath() + name;
    }

    // The game plays on with the interstitial policy of the launch values.
    void expectDefaultPolicy() {
        // 2, 5 and 1 are the values in force while no start rules have been applied, so test
        // documents use other numbers where they must prove that they were read, or were not.
        EXPECT_EQ(settings().getIntegerForKey(keys::kUseCase), 2);
        EXPECT_EQ(settings().getIntegerForKey(keys::kLoad), 5);
        EXPECT_EQ(settings().getIntegerForKey(keys::kShow), 1);
        double before = player.time();
        player.advance(1.0);
        EXPECT_FALSE(player.ended());
        EXPECT_GT(player.time(), before);
    }

    // Holds only while neither document has been kept and no picture has been named: a picture
    // path is stored even when its transfer fails later.
    void expectNoPromotionData() {
        EXPECT_EQ(settings().getStringForKey(keys::kRulesMetaResponce), "NULL");
        EXPECT_EQ(settings().getStringForKey(keys::kRulesExitMetaResponce), "NULL");
        for (const char* key : {keys::kExitImagePath, keys::kAdImagePath, keys::kNewImagePath})
            EXPECT_EQ(settings().getStringForKey(key), "NULL") << key;
        // The fallback is true, so a key that was never stored fails the check; only a stored
        // false passes.
        for (const char* key : {keys::kDownloadAdImageComplete, keys::kDownloadExitImageComplete,
                                keys::kDownloadThumbImageComplete})
            EXPECT_FALSE(settings().getBoolForKey(key, true)) << key;
    }

    // The order of these members matters: the player's configuration reads the folder's path, so
    // data is built first. Destruction runs in reverse, so the player is gone before the server
    // and the folder.
    TempDir data;
    testsupport::LoopbackServer server;
    Player player;
};

TEST_F(PromotionTest, TheExampleDocumentsAndTheirThreePictures) {
    const std::string exitDoc = "<ids>com.tavik.one,com.tavik.two,com.tavik.three,com.tavik.four</ids><img>" +
                                server.url("/exit.png") + "</img>";
    // The start rules are read by position, not by field name: other tests write the same places
    // as "a=on", "n=", or a bare "3", and they reach the same settings.
    const std::string startDoc = "switchA=on|switchB=on|useCase=3|load=5|show=1|newApps=com.tavik.five,"
                                 "com.tavik.six|thumb=" +
                                 server.url("/thumb.png") +
                                 "|proApp=com.tavik.pro|proImage=" + server.url("/pro.png");
    // The three sizes differ, so the bytes differ too, and the comparison below would notice a
    // picture stored under another one's name.
    const std::string exitPng = makePng(400, 400), thumbPng = makePng(600, 150), proPng = makePng(960, 640);
    server.route(kExitPath, {.body = exitDoc});
    server.route(kStartPath, {.body = startDoc});
    server.route("/exit.png", {.body = exitPng});
    server.route("/thumb.png", {.body = thumbPng});
    server.route("/pro.png", {.body = proPng});

    auto promotion = makePromotion();
    promotion->callForLinks();
    // callForLinks only starts the requests; the rules and the files checked below exist once
    // settle has run the frames that deliver them.
    settle(*promotion);

    EXPECT_EQ(settings().getStringForKey(keys::kRulesExitMetaResponce), exitDoc);
    EXPECT_EQ(settings().getStringForKey(keys::kRulesMetaResponce), startDoc);
    EXPECT_TRUE(promotion->startSwitchA());
    EXPECT_TRUE(promotion->startSwitchB());
    EXPECT_TRUE(promotion->exitRulesParsed());
    EXPECT_TRUE(promotion->startRulesParsed());
    EXPECT_EQ(settings().getIntegerForKey(keys::kUseCase), 3);
    EXPECT_EQ(settings().getIntegerForKey(keys::kLoad), 5);
    EXPECT_EQ(settings().getIntegerForKey(keys::kShow), 1);
    EXPECT_EQ(promotion->startRules().newAppIds,
              (std::vector<std::string>{"com.tavik.five", "com.tavik.six"}));
    EXPECT_EQ(promotion->startRules().promotionAppId, "com.tavik.pro");
    EXPECT_EQ(promotion->exitRules().ids[3], "com.tavik.four");

    struct Picture {
        const char* pathKey;
        const char* completeKey;
        const char* file;
        const std::string& bytes;
    };
    // The file names do not follow the document's fields: the promotion picture (proImage) is
    // stored as adImage.png under the ad keys, and the thumbnail as newImage.png under the
    // new-image path key.
    for (const Picture& p :
         {Picture{keys::kExitImagePath, keys::kDownloadExitImageComplete, "exitImage.png", exitPng},
          Picture{keys::kAdImagePath, keys::kDownloadAdImageComplete, "adImage.png", proPng},
          Picture{keys::kNewImagePath, keys::kDownloadThumbImageComplete, "newImage.png", thumbPng}}) {
        SCOPED_TRACE(p.file);
        EXPECT_EQ(settings().getStringForKey(p.pathKey), writable(p.file));
        EXPECT_TRUE(settings().getBoolForKey(p.completeKey));
        EXPECT_EQ(readAll(writable(p.file)), p.bytes);
    }
    EXPECT_TRUE(settings().getBoolForKey(keys::kLaodingImages));
    EXPECT_EQ(promotion->completionCount(), 6) << "three files and three batches";

    // Each picture is fetched once per process: a second call does nothing at all.
    TraceRecorder trace;
    // The recorder starts after the first round, so an event seen below can only come from these
    // three calls or the frames after them.
    promotion->downLoadImageExit();
    promotion->downLoadImagePro();
    promotion->downLoadImageThumb();
    EXPECT_FALSE(promotion->downloadsUnderWay());
    // A few frames give work queued by the calls time to run before the trace and the server's hit
    // counts are read.
    player.frames(5);
    for (const rt::TraceEvent& e : trace.events) {
        EXPECT_NE(e.ev, "download");
        EXPECT_NE(e.ev, "setting") << e.toJson();
    }
    for (const char* picture : {"/exit.png", "/thumb.png", "/pro.png"})
        EXPECT_EQ(server.hits(picture), 1) << picture;
}

// One row's route is served for both documents, so each row tests the exit rules and the start
// rules together.
struct DocumentFault {
    const char* name;
    Route route;
};

TEST_F(PromotionTest, WhenTheDocumentsFailTheDefaultsStay) {
    // The truncated and the oversized bodies begin with readable rules whose use case is 3. Had
    // either been applied, expectDefaultPolicy would find 3 instead of 2. The oversized one is 16
    // + 65536 = 65552 bytes long.
    const DocumentFault faults[] = {
        {"not found", {.fault = Fault::NotFound}},
        {"server error", {.fault = Fault::ServerError}},
        {"stalled past the time-out", {.fault = Fault::Stall}},
        {"truncated", {.body = "a=on|b=on|3|5|1|x|" + std::string(2000, 'y'), .fault = Fault::Truncated}},
        {"larger than a document may be", {.body = "a=on|b=on|3|5|1|" + std::string(64 * 1024, 'y')}},
    };
    for (const DocumentFault& f : faults) {
        SCOPED_TRACE(f.name);
        server.route(kExitPath, f.route);
        server.route(kStartPath, f.route);
        // A new recorder for each case counts only that case's answers: two, one for each
        // document, since a failed document names no picture to fetch.
        TraceRecorder http("http");
        auto promotion = makePromotion({}, timeLimitFor(f.route));
        promotion->callForLinks();
        settle(*promotion);
        ASSERT_EQ(http.events.size(), 2u);
        expectNoPromotionData();
        // A failed round stores false here, again told apart from a missing key by the true
        // fallback.
        EXPECT_FALSE(settings().getBoolForKey(keys::kLaodingImages, true));
        EXPECT_FALSE(promotion->exitRulesParsed());
        EXPECT_FALSE(promotion->startRulesParsed());
        expectDefaultPolicy();
        // Back to true for the next row; otherwise the check for false above would pass on the
        // value left by this one.
        settings().setBoolForKey(keys::kLaodingImages, true);
    }
}

TEST_F(PromotionTest, WithoutANetworkNothingChanges) {
    // Nothing is expected to listen on this port, so the connection fails without an answer,
    // unlike the error answers of the test above.
    auto promotion = makePromotion("http://127.0.0.1:1");
    promotion->callForLinks();
    settle(*promotion);
    expectNoPromotionData();
    expectDefaultPolicy();
}

struct PictureFault {
    const char* name;
    Route route;
};

TEST_F(PromotionTest, AFailedPictureIsNeverUsed) {
    const std::string png = makePng(400, 400);
    // The HTML page arrives as a complete answer, so only its content can give it away. The last
    // body is 8 MiB plus one byte, 8388609 bytes.
    const PictureFault faults[] = {
        {"not found", {.fault = Fault::NotFound}},
        {"server error", {.fault = Fault::ServerError}},
        {"stalled past the time-out", {.fault = Fault::Stall}},
        {"truncated", {.body = png, .fault = Fault::Truncated}},
        {"not a picture", {.body = "<html><body>Sorry</body></html>"}},
        {"larger than a picture may be", {.body = std::string(8 * 1024 * 1024 + 1, 'x')}},
    };
    for (const PictureFault& f : faults) {
        SCOPED_TRACE(f.name);
        // Only the exit sheet is asked for, so its error is the first completion.
        const std::string exitDoc = "<ids>p.a,p.b,p.c,p.d</ids><img>" + server.url("/exit.png") + "</img>";
        // The thumbnail and promotion picture fields are empty, which leaves the exit sheet as the
        // only download. The use case 1 differs from the launch value 2, so the check below proves
        // that these rules were applied.
        const std::string startDoc = "a=on|b=off|useCase=1|load=4|show=2|n=p.e|t=|i=p.f|p=";
        server.route(kExitPath, {.body = exitDoc});
        server.route(kStartPath, {.body = startDoc});
        server.route("/exit.png", f.route);
        TraceRecorder downloads("download");
        auto promotion = makePromotion({}, timeLimitFor(f.route));
        promotion->callForLinks();
        settle(*promotion);

        ASSERT_EQ(downloads.events.size(), 1u);
        // The error is the only completion. A picture that arrives counts twice, once for the file
        // and once for its batch, which is how three good pictures make six.
        EXPECT_EQ(promotion->completionCount(), 1);
        // No part of the transfer may remain under the final name, not even for the truncated
        // picture, of which some bytes may have arrived.
        EXPECT_FALSE(fs::exists(writable("exitImage.png")));
        EXPECT_FALSE(settings().getBoolForKey(keys::kDownloadExitImageComplete, true));
        EXPECT_EQ(settings().getStringForKey(keys::kRulesExitMetaResponce), "NULL");
        // The path stays stored although the picture failed and its rules were cleared. A stored
        // path therefore does not prove that the file exists; the completion flag does.
        EXPECT_EQ(settings().getStringForKey(keys::kExitImagePath), writable("exitImage.png"));
        // The start rules arrived and are kept; they named no pictures.
        EXPECT_EQ(settings().getStringForKey(keys::kRulesMetaResponce), startDoc);
        EXPECT_EQ(settings().getStringForKey(keys::kAdImagePath), "NULL");
        EXPECT_EQ(settings().getStringForKey(keys::kNewImagePath), "NULL");
        EXPECT_EQ(settings().getIntegerForKey(keys::kUseCase), 1);
        player.advance(1.0);
        EXPECT_FALSE(player.ended());
        // Cleared so that the next case has to store the path itself to pass.
        settings().setStringForKey(keys::kExitImagePath, "NULL");
    }
}

// The three numbers are the values expected afterwards, whether the document gave them or they
// were left alone. adPathSet is separate from downloaded because a promotion picture can be named,
// and its path stored, without being fetched.
struct ShapeCase {
    const char* name;
    std::string exitDoc;
    std::string startDoc; // "$" stands for the server's address
    int useCase, load, show;
    std::vector<const char*> downloaded; // files that arrive
    bool adPathSet;
};

TEST_F(PromotionTest, DocumentsWithMissingFieldsOrExtraSeparators) {
    // In the first row only the use case is given, so 7 is stored while 5 and 1 stay. In the last
    // row the file address leaves adImage.png as the stored path, but no file appears and the
    // completion flag stays false.
    const ShapeCase cases[] = {
        {"missing fields: the numbers not given stay",
         "<ids>p.a,p.b</ids>",
         "a=on|b=off|useCase=7",
         7,
         5,
         1,
         {},
         false},
        {"extra separators",
         "<ids>p.a,p.b,p.c,p.d</ids>,,,,,,,,,,,",
         "a=on|b=on|3|4|0||||||||||||",
         3,
         4,
         0,
         {},
         false},
        {"no promotion picture: only the thumbnail",
         "",
         "a|b|1|1|1|n=p.a|t=$/thumb.png|i=p.x|p=",
         1,
         1,
         1,
         {"newImage.png"},
         false},
        {"a promotion picture that is not on http or https is not fetched",
         "",
         "a|b|1|1|1|n=|t=|i=p.x|p=file:///etc/passwd",
         1,
         1,
         1,
         {},
         true},
    };
    server.route("/thumb.png", {.body = makePng(600, 150)});
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string startDoc = c.startDoc;
        // Only the first "$" is replaced, which is enough as long as a row names at most one
        // picture on the server.
        if (size_t at = startDoc.find('$'); at != std::string::npos) startDoc.replace(at, 1, server.base());
        server.route(kExitPath, {.body = c.exitDoc});
        server.route(kStartPath, {.body = startDoc});
        auto promotion = makePromotion();
        promotion->callForLinks();
        settle(*promotion);

        EXPECT_EQ(settings().getIntegerForKey(keys::kUseCase), c.useCase);
        EXPECT_EQ(settings().getIntegerForKey(keys::kLoad), c.load);
        EXPECT_EQ(settings().getIntegerForKey(keys::kShow), c.show);
        EXPECT_EQ(settings().getStringForKey(keys::kExitImagePath), "NULL") << "no exit picture was named";
        EXPECT_EQ(settings().getStringForKey(keys::kAdImagePath),
                  c.adPathSet ? writable("adImage.png") : "NULL");
        EXPECT_FALSE(settings().getBoolForKey(keys::kDownloadAdImageComplete, true));
        // Files that are not listed are checked as well, so an unexpected download fails the case.
        for (const char* file : {"exitImage.png", "adImage.png", "newImage.png"}) {
            bool expected = std::find_if(c.downloaded.begin(), c.downloaded.end(), [&](const char* f) {
                                return std::string(f) == file;
                            }) != c.downloaded.end();
            EXPECT_EQ(fs::exists(writable(file)), expected) << file;
            // Removed so that a file from this case cannot count as a download in the next; for a
            // file that does not exist, remove does nothing.
            fs::remove(writable(file));
        }
        // The thumbnail is the only picture that arrives in these rows, so a non-empty list means
        // the thumbnail is complete. A row with another picture would need its own flag.
        EXPECT_EQ(settings().getBoolForKey(keys::kDownloadThumbImageComplete), !c.downloaded.empty());
        for (const char* key : {keys::kAdImagePath, keys::kNewImagePath, keys::kExitImagePath})
            settings().setStringForKey(key, "NULL");
        settings().setBoolForKey(keys::kDownloadThumbImageComplete, false);
        // Restores 2, 5 and 1, so that a row leaving numbers out finds the launch values rather
        // than the previous row's. The keys are compared by address, which works because the list
        // holds the same constants.
        for (const char* key : {keys::kUseCase, keys::kLoad, keys::kShow})
            settings().setIntegerForKey(key, key == keys::kUseCase ? 2 : key == keys::kLoad ? 5 : 1);
    }
}

struct AskCase {
    bool exitComplete, adComplete, loading;
    int exitAsks, startAsks;
};

TEST_F(PromotionTest, CallForLinksAsksOnlyForWhatIsMissing) {
    // In these rows the exit document is asked for when the exit picture is not complete, and the
    // start document when the ad picture is not complete or the loading flag is false. The last
    // row shows the flag alone: both pictures complete, yet one start request.
    const AskCase cases[] = {
        {false, false, true, 1, 1}, {true, false, true, 0, 1}, {false, true, true, 1, 0},
        {true, true, true, 0, 0},   {true, true, false, 0, 1},
    };
    // An answer of not found brings no rules and no pictures, so the document requests are all
    // there is to count.
    server.route(kExitPath, {.fault = Fault::NotFound});
    server.route(kStartPath, {.fault = Fault::NotFound});
    for (const AskCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "exit complete " << c.exitComplete << ", ad complete "
                                        << c.adComplete << ", loading " << c.loading);
        // Each row sets all three flags itself, because the failed answers of the row before may
        // have changed them.
        settings().setBoolForKey(keys::kDownloadExitImageComplete, c.exitComplete);
        settings().setBoolForKey(keys::kDownloadAdImageComplete, c.adComplete);
        settings().setBoolForKey(keys::kLaodingImages, c.loading);
        // The server's counts keep growing over the whole test, so each case compares against the
        // count just before its own call.
        int exitBefore = server.hits(kExitPath), startBefore = server.hits(kStartPath);
        auto promotion = makePromotion();
        promotion->callForLinks();
        settle(*promotion);
        EXPECT_EQ(server.hits(kExitPath) - exitBefore, c.exitAsks);
        EXPECT_EQ(server.hits(kStartPath) - startBefore, c.startAsks);
    }
}

struct Completion {
    bool error;
    std::string id; // an error: the file the picture was to be stored as; a success: the custom id
};

// The fields after the calls are the state expected once all of them have been made, starting from
// both rules stored and all three flags true.
struct CompletionCase {
    const char* name;
    std::vector<Completion> calls;
    std::string rulesExit, rules;
    bool exitComplete, adComplete, thumbComplete;
};

// A failed picture clears only what belongs to it, whichever order the pictures fail in.
TEST_F(PromotionTest, AFailedPictureClearsOnlyWhatBelongsToIt) {
    // In the row with two calls, the good exit sheet must not bring back the start rules that the
    // earlier error cleared. The row with other.png shows that an unknown file clears nothing.
    const CompletionCase cases[] = {
        {"the exit sheet: the exit rules", {{true, "exitImage.png"}}, "NULL", "start", false, true, true},
        {"the promotion picture: the start rules",
         {{true, "adImage.png"}},
         "exit",
         "NULL",
         true,
         false,
         true},
        {"the thumbnail sheet: only its own", {{true, "newImage.png"}}, "exit", "start", true, true, false},
        {"a fast error on the promotion picture, then a good exit sheet",
         {{true, "adImage.png"}, {false, "exitLoader"}},
         "exit",
         "NULL",
         true,
         false,
         true},
        {"a file that is no promotion picture", {{true, "other.png"}}, "exit", "start", true, true, true},
        {"the end of the exit and promotion batches",
         {{false, "exitLoader"}, {false, "promotionLoader"}},
         "exit",
         "start",
         true,
         true,
         true},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything starts filled in and complete, so whatever a callback clears is visible. The
        // texts "exit" and "start" only mark which rules survive.
        settings().setStringForKey(keys::kRulesExitMetaResponce, "exit");
        settings().setStringForKey(keys::kRulesMetaResponce, "start");
        for (const char* key : {keys::kDownloadExitImageComplete, keys::kDownloadAdImageComplete,
                                keys::kDownloadThumbImageComplete})
            settings().setBoolForKey(key, true);
        // No request is made in this test: the callbacks are called directly, which fixes their
        // order without depending on transfer times.
        auto promotion = makePromotion();
        for (const Completion& call : c.calls) {
            // The addresses and the message are the same for every error, so the storage path is
            // all that tells Promotion which picture failed. A success is told apart by its id
            // alone.
            if (call.error)
                promotion->errorCallback(
                    {.unit = {"http://h/x.png", writable(call.id.c_str()), "http://h/x.png"},
                     .message = "failed"});
            else
                promotion->successCallback("", "", call.id);
        }
        // Each call counts once, including the error for a file that belongs to no picture.
        EXPECT_EQ(promotion->completionCount(), static_cast<int>(c.calls.size()));
        EXPECT_EQ(settings().getStringForKey(keys::kRulesExitMetaResponce), c.rulesExit);
        EXPECT_EQ(settings().getStringForKey(keys::kRulesMetaResponce), c.rules);
        EXPECT_EQ(settings().getBoolForKey(keys::kDownloadExitImageComplete), c.exitComplete);
        EXPECT_EQ(settings().getBoolForKey(keys::kDownloadAdImageComplete), c.adComplete);
        EXPECT_EQ(settings().getBoolForKey(keys::kDownloadThumbImageComplete), c.thumbComplete);
    }
}

TEST_F(PromotionTest, AnswersForAPromotionThatIsGoneAreDropped) {
    const std::string png = makePng(400, 400);
    server.route(kExitPath, {.body = "<ids>a,b,c,d</ids><img>" + server.url("/exit.png") + "</img>"});
    server.route(kStartPath, {.body = "a=on|b=on|3|5|1"});
    server.route("/exit.png", {.body = png});

    auto early = makePromotion();
    early->callForLinks();
    early.reset(); // gone before its documents arrive
    // The wait lets the answers come in after their Promotion is gone; without it the check below
    // would pass before anything could have been stored.
    ASSERT_TRUE(pumpUntil([] { return rt::HttpClient::instance().pendingCount() == 0; }));
    expectNoPromotionData();

    auto late = makePromotion();
    late->callForLinks();
    // A picture under way means the exit document has already been handled, so this reset hits the
    // second stage, where the one above hit the first.
    ASSERT_TRUE(pumpUntil([&] { return late->downloadsUnderWay(); }));
    late.reset(); // gone while its picture is on its way
    // The object that could report its downloads no longer exists, so the wait is on the worker
    // count. The two frames after it give a completion queued for the main thread its chance to
    // run before the flag is read.
    ASSERT_TRUE(pumpUntil([] { return rt::Downloader::workersRunning() == 0; }));
    player.frames(2);
    EXPECT_FALSE(settings().getBoolForKey(keys::kDownloadExitImageComplete, false));
}

// Needs no player and no server, so it stands outside the fixture. The trailing slash of the base
// is dropped, because the paths begin with one. A refused address leaves the earlier base in
// place.
TEST(PromotionConfig, TheServerIsAnHttpOrHttpsAddress) {
    Promotion promotion(PromotionConfig{.serverBase = "https://promo.example.org/"});
    EXPECT_EQ(promotion.startRulesUrl(), "https://promo.example.org" + std::string(kStartPath));
    for (const char* bad : {"ftp://promo.example.org", "promo.example.org", "file:///tmp"}) {
        EXPECT_FALSE(promotion.setServerBase(bad)) << bad;
        EXPECT_EQ(promotion.config().serverBase, "https://promo.example.org");
    }
    EXPECT_TRUE(promotion.setServerBase("http://127.0.0.1:8080"));
    EXPECT_EQ(promotion.exitRulesUrl(), "http://127.0.0.1:8080" + std::string(kExitPath));
    EXPECT_EQ(promotion.exitRulesRequest().tag, "Get Response");
    EXPECT_EQ(promotion.exitRulesRequest().connectTimeoutSeconds, 4);
    // An empty base is accepted, unlike the malformed ones above: it is the way to switch the
    // server off.
    EXPECT_TRUE(promotion.setServerBase("")) << "none";
    EXPECT_FALSE(promotion.serverConfigured());
}

// Out of the box no server and no privacy page are configured: nothing is asked for, and the promotion
// path runs its no-network defaults at once.
TEST_F(PromotionTest, WithoutAServerNothingIsAskedForAndTheDefaultsRunAtOnce) {
    EXPECT_EQ(PromotionConfig::buildDefaults().serverBase, "");
    EXPECT_EQ(PromotionConfig::buildDefaults().privacyPage, "");
    // Built directly, because makePromotion would replace the empty base with the loopback
    // server's address.
    auto promotion = std::make_unique<Promotion>(PromotionConfig{});
    TraceRecorder trace;
    promotion->callForLinks();
    // The second call is there for the log check below: two calls, one message.
    promotion->callForLinks();
    EXPECT_EQ(rt::HttpClient::instance().pendingCount(), 0u);
    // Read before any frame has run, which is what proves that the defaults do not wait for a
    // later frame.
    EXPECT_FALSE(settings().getBoolForKey(keys::kLaodingImages, true)) << "at once, not a frame later";
    // A second of frames would bring out a request that was merely delayed, so the empty HTTP
    // trace covers more than the moment of the call.
    player.advance(1.0);
    EXPECT_TRUE(trace.of("http").empty());
    EXPECT_EQ(trace.logs(),
              std::vector<std::string>{"promotion: no server configured; no promotion request is made"})
        << "said once";
    expectNoPromotionData();
    // With no page configured the call reports false and opens no address.
    EXPECT_FALSE(promotion->openPrivacyPage());
    EXPECT_TRUE(trace.of("url").empty());
}

} // namespace
