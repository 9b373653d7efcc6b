// The promotion rules and picture downloads: at start-up the two rule documents are fetched from the
// promotion server, kept in the settings store, and up to three pictures are downloaded into the writable
// folder (the exit dialog's icon sheet, the full-screen promotion picture, the new-apps thumbnail sheet).
// The promotion panel, the exit dialog and the ad break read what it leaves behind. Best effort: any
// failure leaves the defaults in place.
//
// One process-wide instance (instance()), never destroyed. Tests may build their own. Main thread only;
// network answers arrive on the main thread and are dropped if their Promotion is gone.
#pragma once

#include "core/WeakRef.h"
#include "platform/Downloader.h"
#include "platform/HttpClient.h"
#include "promotion/PromotionRules.h"

#include <memory>
#include <string>
#include <vector>

// Where the promotion server and the privacy page are, and how long a stalled transfer is waited for. Both
// are "not configured" (empty) unless the build sets them (CMake LUMORA_PROMO_SERVER, LUMORA_PRIVACY_PAGE);
// the player's --promo-server or $LUMORA_PROMO_SERVER replaces the server.
struct PromotionConfig {
    std::string serverBase;  // scheme and host (and port), no trailing "/"; empty: no server
    std::string privacyPage; // full URL; empty: no page
    // A server that accepts and then stalls is given up after this long (documents / pictures).
    double documentTimeoutSeconds = 10;
    double pictureTimeoutSeconds = 60;
    static PromotionConfig buildDefaults();
};

class Promotion : public rt::Trackable {
public:
    static constexpr const char* kRequestTag = "Get Response";
    static constexpr double kConnectTimeoutSeconds = 4;
    static constexpr const char* kExitRulesPath = "/tavikstudio_extra/universal/back_exit.xml";
    static constexpr const char* kStartRulesPath =
        "/tavikstudio_extra/universal/start_universal_landscape.txt";
    static constexpr const char* kExitBatch = "exitLoader";
    static constexpr const char* kPromotionBatch = "promotionLoader";
    static constexpr const char* kThumbBatch = "thumbLoader";
    static constexpr const char* kExitImageFile = "exitImage.png";
    static constexpr const char* kAdImageFile = "adImage.png";
    static constexpr const char* kNewImageFile = "newImage.png";

    // The process's instance, created on first use.
    static Promotion* instance();

    explicit Promotion(PromotionConfig config = PromotionConfig::buildDefaults());
    ~Promotion() override;
    Promotion(const Promotion&) = delete;
    Promotion& operator=(const Promotion&) = delete;

    // Replaces the server: an http or https URL, or empty for none. Anything else is refused with a log
    // line and the current one stays. Returns whether it was taken.
    bool setServerBase(const std::string& url);
    bool serverConfigured() const { return !config_.serverBase.empty(); }
    const PromotionConfig& config() const { return config_; }
    std::string exitRulesUrl() const { return config_.serverBase + kExitRulesPath; }
    std::string startRulesUrl() const { return config_.serverBase + kStartRulesPath; }
    const std::string& privacyPageUrl() const { return config_.privacyPage; }
    // Empty: none.
    void setPrivacyPage(std::string url) { config_.privacyPage = std::move(url); }
    // Opens the privacy page through the open-URL service; without one configured it logs that and opens
    // nothing. Returns whether a page was opened.
    bool openPrivacyPage() const;
    // The exit rules request as callForLinks sends it (URL, tag, time-outs); the caller adds its callback
    // and guard and sends it with sendDocumentRequest. The exit dialog asks again with it.
    rt::HttpRequest exitRulesRequest() const;
    // The same for the start rules document (the promotion panel asks again with it).
    rt::HttpRequest startRulesRequest() const;
    // Sends a document request to the server. Without a server nothing is sent: the request is answered at
    // once, before this returns, as a failure.
    void sendDocumentRequest(rt::HttpRequest request);

    // Forgets everything of the run before (downloads started, documents read), as a new process would;
    // the server and privacy page stay. The player calls it when a run starts.
    void resetForNewRun();

    // Requests the documents the settings store does not have yet.
    void callForLinks();
    // The answers of the exit rules and start rules requests; `response` is null when there was none.
    void onHttpRequestCompleted(rt::HttpClient* client, const rt::HttpResponse* response);
    void onHttpRequestCompleted2(rt::HttpClient* client, const rt::HttpResponse* response);

    // Each starts its picture download once per Promotion; later calls do nothing.
    void downLoadImageExit();
    void downLoadImagePro();
    void downLoadImageThumb();
    // One batch: urls[i] is stored as writable folder + fileNames[i].
    void downloadImageFromUrl(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                              const std::string& batchId);

    // Downloader callbacks.
    void errorCallback(const rt::DownloadError& error);
    void successCallback(const std::string& srcUrl, const std::string& storagePath,
                         const std::string& customId);
    void progressCallback(const rt::DownloadUnit& unit, int64_t received, int64_t total);

    // What the documents said, once read.
    bool exitRulesParsed() const { return exitParsed_; }
    bool startRulesParsed() const { return startParsed_; }
    const ExitRules& exitRules() const { return exitRules_; }
    const StartRules& startRules() const { return startRules_; }
    bool startSwitchA() const { return startRules_.switchA; }
    bool startSwitchB() const { return startRules_.switchB; }
    int completionCount() const { return completionCount_; }
    // A picture batch has been started and has not reported its end yet.
    bool downloadsUnderWay() const { return downloader_ && downloader_->activeBatches() > 0; }

private:
    rt::HttpRequest documentRequest(const std::string& url) const;
    std::shared_ptr<rt::Downloader> makeDownloader();
    // Clears what depends on the picture that failed to arrive (the file it was to be stored as tells).
    void forgetFailedPicture(const std::string& storagePath);
    void startImageDownload(bool& onceFlag, const char* completeKey, const char* pathKey,
                            const char* fileName, const std::string& url, const char* batchId);

    PromotionConfig config_;
    std::shared_ptr<rt::Downloader> downloader_;
    int completionCount_ = 0;
    bool proStarted_ = false;
    bool thumbStarted_ = false;
    bool exitStarted_ = false;
    bool exitParsed_ = false;
    bool startParsed_ = false;
    bool toldNoServer_ = false;
    ExitRules exitRules_;
    StartRules startRules_;
};
