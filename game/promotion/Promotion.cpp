/*
 * Fetches two rules documents, stores their text and numbers in the settings, and downloads the
 * pictures they name into the writable folder. callForLinks sends the requests, and each answer
 * handler parses its document and starts its pictures through startImageDownload. The downloader
 * then reports to successCallback or errorCallback, which set or clear the stored completion
 * flags. A started flag for each picture prevents a second download until resetForNewRun. Without
 * a configured server the handlers still run, with an error response made on the spot.
 */
#include "promotion/Promotion.h"

#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"

#include <filesystem>

// A studio sets its own addresses in the build; out of the box there are none, and nothing is asked for.
#ifndef LUMORA_PROMO_SERVER
#define LUMORA_PROMO_SERVER ""
#endif
#ifndef LUMORA_PRIVACY_PAGE
#define LUMORA_PRIVACY_PAGE ""
#endif

namespace {

// Removes all slashes at the end, so "a/b//" becomes "a/b" and "/" becomes empty. The empty test
// must stay first, because back() is undefined on an empty string.
std::string withoutTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

} // namespace

PromotionConfig PromotionConfig::buildDefaults() {
    return {.serverBase = withoutTrailingSlashes(LUMORA_PROMO_SERVER), .privacyPage = LUMORA_PRIVACY_PAGE};
}

Promotion* Promotion::instance() {
    // Never destroyed: answers and downloads may report until the process ends.
    static Promotion* promotion = new Promotion();
    return promotion;
}

Promotion::Promotion(PromotionConfig config) : config_(std::move(config)) {
    // Trimmed here too, since a config can be passed in without coming from buildDefaults.
    config_.serverBase = withoutTrailingSlashes(config_.serverBase);
    // Comes after config_ is final, because makeDownloader reads the picture time-out from it.
    downloader_ = makeDownloader();
}

std::shared_ptr<rt::Downloader> Promotion::makeDownloader() {
    auto downloader = std::make_shared<rt::Downloader>(
        rt::DownloaderOptions{.connectTimeoutSeconds = kConnectTimeoutSeconds,
                              .totalTimeoutSeconds = config_.pictureTimeoutSeconds,
                              .limits = {},
                              .transport = nullptr});
    // The downloader belongs to this object: when it goes, its pending reports go with it.
    downloader->setErrorCallback([this](const rt::DownloadError& error) { errorCallback(error); });
    downloader->setProgressCallback([this](const rt::DownloadUnit& unit, int64_t received, int64_t total) {
        progressCallback(unit, received, total);
    });
    downloader->setSuccessCallback([this](const std::string& src, const std::string& path,
                                          const std::string& id) { successCallback(src, path, id); });
    return downloader;
}

// Clears what this object holds in memory, so that each picture may be started again. The stored
// settings are left as they are.
void Promotion::resetForNewRun() {
    downloader_ = makeDownloader(); // the old one's transfers are abandoned, their reports dropped
    completionCount_ = 0;
    proStarted_ = thumbStarted_ = exitStarted_ = false;
    exitParsed_ = startParsed_ = false;
    toldNoServer_ = false;
    exitRules_ = {};
    startRules_ = {};
}

Promotion::~Promotion() = default;

// An empty address is accepted and clears the base. Any other address that cannot be fetched is
// refused: the old base stays and the result is false.
bool Promotion::setServerBase(const std::string& url) {
    if (!url.empty() && !rt::isFetchableUrl(url)) {
        rt::log("promotion server '%s' is not an http or https URL; keeping %s", url.c_str(),
                config_.serverBase.c_str());
        return false;
    }
    config_.serverBase = withoutTrailingSlashes(url);
    return true;
}

// Gives both rules requests the same tag, time-outs and body limit. The caller still has to add
// the guard and the response handler.
rt::HttpRequest Promotion::documentRequest(const std::string& url) const {
    rt::HttpRequest request;
    request.url = url;
    request.tag = kRequestTag;
    request.connectTimeoutSeconds = kConnectTimeoutSeconds;
    request.totalTimeoutSeconds = config_.documentTimeoutSeconds;
    request.maxBodyBytes = rt::HttpRequest::kDefaultMaxBodyBytes;
    return request;
}

rt::HttpRequest Promotion::exitRulesRequest() const {
    return documentRequest(exitRulesUrl());
}

rt::HttpRequest Promotion::startRulesRequest() const {
    return documentRequest(startRulesUrl());
}

bool Promotion::openPrivacyPage() const {
    if (config_.privacyPage.empty()) {
        rt::log("privacy page: none configured; nothing is opened");
        return false;
    }
    rt::UrlOpener::instance().openURL(config_.privacyPage);
    // True means that the address was handed to the opener, not that a page was shown.
    return true;
}

// Without a server the handler is called before this method returns, so a caller must have
// finished whatever the handler relies on.
void Promotion::sendDocumentRequest(rt::HttpRequest request) {
    if (serverConfigured()) {
        rt::HttpClient::instance().send(std::move(request));
        return;
    }
    if (!toldNoServer_) rt::log("promotion: no server configured; no promotion request is made");
    // Keeps the log to one line for both requests; resetForNewRun allows it again.
    toldNoServer_ = true;
    rt::HttpResponse response;
    response.tag = request.tag;
    response.error = "no promotion server configured";
    if (request.onResponse) request.onResponse(response);
}

void Promotion::callForLinks() {
    rt::Settings& settings = rt::Settings::instance();
    // Both are decided before either is sent: without a server the first is answered at once.
    const bool askExit = !settings.getBoolForKey(keys::kDownloadExitImageComplete);
    // If this were read after the first request, a failed answer given at once would already have
    // set kLaodingImages to false, and this would be true even with the picture complete.
    const bool askStart = !settings.getBoolForKey(keys::kDownloadAdImageComplete) ||
                          !settings.getBoolForKey(keys::kLaodingImages);
    if (askExit) {
        rt::HttpRequest request = exitRulesRequest();
        // The handler below captures this as a plain pointer, so the request carries the alive
        // token of the object as its guard.
        request.guard = aliveToken();
        request.onResponse = [this](const rt::HttpResponse& response) {
            onHttpRequestCompleted(&rt::HttpClient::instance(), &response);
        };
        sendDocumentRequest(std::move(request));
    }
    if (askStart) {
        rt::HttpRequest request = startRulesRequest();
        request.guard = aliveToken();
        request.onResponse = [this](const rt::HttpResponse& response) {
            onHttpRequestCompleted2(&rt::HttpClient::instance(), &response);
        };
        sendDocumentRequest(std::move(request));
    }
}

namespace {

// A null response counts as unanswered, which lets the handlers dereference it afterwards. Only
// status 200 passes; a 204, for example, is treated as a failure.
bool answered(const rt::HttpResponse* response) {
    return response && response->succeeded && response->status == 200;
}

// The body as text: up to its first NUL byte.
std::string bodyText(const rt::HttpResponse& response) {
    return std::string(response.body.c_str());
}

} // namespace

void Promotion::onHttpRequestCompleted(rt::HttpClient*, const rt::HttpResponse* response) {
    rt::Settings& settings = rt::Settings::instance();
    if (!answered(response)) {
        // A failed request ends the loading state and changes nothing else: stored text and rules
        // stay as they were.
        settings.setBoolForKey(keys::kLaodingImages, false);
        return;
    }
    settings.setStringForKey(keys::kRulesExitMetaResponce, bodyText(*response));
    // Parsed from the stored text and not from the body, so the rules in memory agree with what
    // the settings hold.
    exitRules_ = readExitRules(settings.getStringForKey(keys::kRulesExitMetaResponce));
    exitParsed_ = true;
    // A document without a picture address starts no download.
    if (!exitRules_.pictureUrl.empty()) downLoadImageExit();
}

void Promotion::onHttpRequestCompleted2(rt::HttpClient*, const rt::HttpResponse* response) {
    rt::Settings& settings = rt::Settings::instance();
    if (!answered(response)) {
        settings.setBoolForKey(keys::kLaodingImages, false);
        return;
    }
    settings.setStringForKey(keys::kRulesMetaResponce, bodyText(*response));
    startRules_ = readStartRules(settings.getStringForKey(keys::kRulesMetaResponce));
    // Numbers the document does not carry keep their stored values.
    if (startRules_.useCase) settings.setIntegerForKey(keys::kUseCase, *startRules_.useCase);
    if (startRules_.load) settings.setIntegerForKey(keys::kLoad, *startRules_.load);
    if (startRules_.show) settings.setIntegerForKey(keys::kShow, *startRules_.show);
    // The thumbnail and the promotion picture are independent: each starts only if its own address
    // is present, and each has its own started flag.
    if (!startRules_.thumbnailUrl.empty()) downLoadImageThumb();
    startParsed_ = true;
    if (!startRules_.promotionPictureUrl.empty()) downLoadImagePro();
}

// onceFlag refers to a member of this object, so setting it here blocks later starts of the same
// picture. It stays set after a failed download, and resetForNewRun clears it.
void Promotion::startImageDownload(bool& onceFlag, const char* completeKey, const char* pathKey,
                                   const char* fileName, const std::string& url, const char* batchId) {
    if (onceFlag) return;
    onceFlag = true;
    rt::Settings& settings = rt::Settings::instance();
    // Cleared before the path is stored, because the path is written long before the file has
    // arrived. A reader has to check this flag and not the path to know whether the picture is
    // there.
    settings.setBoolForKey(completeKey, false);
    // Joined without a separator, so the writable path has to end in one.
    settings.setStringForKey(pathKey, rt::FileUtils::instance().getWritablePath() + fileName);
    downloadImageFromUrl({url}, {fileName}, batchId);
}

void Promotion::downLoadImageExit() {
    startImageDownload(exitStarted_, keys::kDownloadExitImageComplete, keys::kExitImagePath, kExitImageFile,
                       exitRules_.pictureUrl, kExitBatch);
}

void Promotion::downLoadImagePro() {
    startImageDownload(proStarted_, keys::kDownloadAdImageComplete, keys::kAdImagePath, kAdImageFile,
                       startRules_.promotionPictureUrl, kPromotionBatch);
}

void Promotion::downLoadImageThumb() {
    startImageDownload(thumbStarted_, keys::kDownloadThumbImageComplete, keys::kNewImagePath, kNewImageFile,
                       startRules_.thumbnailUrl, kThumbBatch);
}

// Addresses and file names are paired by index, and the longer list is cut: three addresses with
// two names give two units. Units are keyed by address, so for an address given twice the later
// file name wins.
void Promotion::downloadImageFromUrl(const std::vector<std::string>& urls,
                                     const std::vector<std::string>& fileNames, const std::string& batchId) {
    // Checked before the loading flag is raised, so the flag is not set for a batch that cannot
    // start.
    if (!downloader_) return;
    rt::Settings::instance().setBoolForKey(keys::kLaodingImages, true);
    const std::string& folder = rt::FileUtils::instance().getWritablePath();
    rt::DownloadUnits units;
    for (size_t i = 0; i < urls.size() && i < fileNames.size(); ++i)
        units[urls[i]] =
            rt::DownloadUnit{.srcUrl = urls[i], .storagePath = folder + fileNames[i], .customId = urls[i]};
    // The time-out is set before the batch starts so that this batch uses it.
    downloader_->setConnectionTimeout(kConnectTimeoutSeconds);
    downloader_->downloadFilesAsync(units, batchId);
}

// Sets a completion flag only for one of the three batch names. The units carry their address as
// id, so a report with such an id raises the count and changes no flag.
void Promotion::successCallback(const std::string&, const std::string&, const std::string& customId) {
    ++completionCount_;
    rt::Settings& settings = rt::Settings::instance();
    if (customId == kExitBatch)
        settings.setBoolForKey(keys::kDownloadExitImageComplete, true);
    else if (customId == kPromotionBatch)
        settings.setBoolForKey(keys::kDownloadAdImageComplete, true);
    else if (customId == kThumbBatch)
        settings.setBoolForKey(keys::kDownloadThumbImageComplete, true);
}

void Promotion::errorCallback(const rt::DownloadError& error) {
    // Failures count as well, so completionCount_ is the number of reports and not of pictures
    // that arrived.
    ++completionCount_;
    forgetFailedPicture(error.unit.storagePath);
}

void Promotion::forgetFailedPicture(const std::string& storagePath) {
    // Only what the failed picture belongs to goes: a failed promotion picture must not take the exit
    // rules with it (the dialog would then build its icons from "NULL").
    rt::Settings& settings = rt::Settings::instance();
    // Compares the bare file name, so the folder does not matter: "x/y/a.png" is reduced to
    // "a.png".
    const std::string file = std::filesystem::path(storagePath).filename().string();
    if (file == kExitImageFile) {
        settings.setStringForKey(keys::kRulesExitMetaResponce, "NULL");
        settings.setBoolForKey(keys::kDownloadExitImageComplete, false);
    } else if (file == kAdImageFile) {
        // Drops the text of the start document, while the numbers already copied from it into the
        // settings stay.
        settings.setStringForKey(keys::kRulesMetaResponce, "NULL");
        settings.setBoolForKey(keys::kDownloadAdImageComplete, false);
    } else if (file == kNewImageFile) {
        // The thumbnail comes from the same document as the promotion picture, so its failure
        // clears just its own flag and leaves the text in place.
        settings.setBoolForKey(keys::kDownloadThumbImageComplete, false);
    }
}

// Does nothing with the reports; it is there because makeDownloader registers it.
void Promotion::progressCallback(const rt::DownloadUnit&, int64_t, int64_t) {}
