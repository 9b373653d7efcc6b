#include "platform/Downloader.h"

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "platform/FileUtils.h"
#include "platform/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace rt {

// What the main-thread side of the posted reports needs; posted tasks hold it weakly, so reports that arrive
// after the downloader is gone are dropped.
struct Downloader::Core {
    ErrorCallback onError;
    ProgressCallback onProgress;
    SuccessCallback onSuccess;
    int activeBatches = 0;
    // Shared with each batch and its transfers, so the flag can still be read after this Core is
    // gone. It is set once, by the destructor, and stops all batches of this downloader together.
    std::shared_ptr<std::atomic<bool>> abort = std::make_shared<std::atomic<bool>>(false);
};

namespace {

// Ignores case: "a/B.PNG" gives the tail ".PNG", lowered to ".png", and matches. The cast to
// unsigned char is needed because tolower is undefined for negative char values, which bytes above
// 127 can be.
bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

std::atomic<int> runningBatches{0};

// Counts a batch from its start to its very last step.
struct BatchCount {
    BatchCount() { ++runningBatches; }
    ~BatchCount() { --runningBatches; }
    BatchCount(const BatchCount&) = delete;
    BatchCount& operator=(const BatchCount&) = delete;
};

struct UnitOutcome {
    long status = 0;
    std::string error;            // empty: the file is in place
    bool refusedByStatus = false; // the server answered, with a status other than 200
};

using Post = std::function<void(std::function<void(Downloader::Core&)> report)>;

// One batch on its way: its units fetched one after the other, each started when the one before has ended
// (on the transport's thread of control: a worker thread on desktop, the main thread in the browser).
struct Batch {
    DownloaderOptions options;
    std::shared_ptr<AsyncTransport> transport;
    std::vector<DownloadUnit> units;
    std::string batchId;
    std::shared_ptr<std::atomic<bool>> abort;
    uint64_t run = currentTransferRun(); // a batch of an ended run starts no further unit
    Post post;
    BatchCount counted; // from the start of the batch until its last step
    size_t next = 0;
    bool allGood = true;
};

void startNextUnit(const std::shared_ptr<Batch>& batch);

// The outcome of one unit is reported (to a downloader still there), and the next one started.
void unitEnded(const std::shared_ptr<Batch>& batch, const DownloadUnit& unit, const UnitOutcome& outcome) {
    // Once false it stays false, so a single failed unit withholds the batch's final success call
    // while the remaining units are still fetched.
    batch->allGood = batch->allGood && outcome.error.empty();
    batch->post([unit, outcome](Downloader::Core& core) {
        // For a refusal by status, such as 404, the trace gets the number and an empty error,
        // while the error callback below still receives "status 404".
        traceTransfer("download", unit.srcUrl, outcome.status,
                      outcome.refusedByStatus ? std::string() : outcome.error);
        if (outcome.error.empty()) {
            if (core.onSuccess) core.onSuccess(unit.srcUrl, unit.storagePath, unit.customId);
        } else if (core.onError) {
            core.onError(DownloadError{unit, outcome.status, outcome.error});
        }
    });
    startNextUnit(batch);
}

// A unit's file on its way: written to a temporary file beside its storage path, checked, moved into place.
class UnitFile {
public:
    UnitFile(const DownloadUnit& unit, size_t maxBytes)
        : unit_(unit), temp_(FileUtils::temporaryPathFor(unit.storagePath)), maxBytes_(maxBytes) {}
    ~UnitFile() {
        if (file_) std::fclose(file_);
    }
    UnitFile(const UnitFile&) = delete;
    UnitFile& operator=(const UnitFile&) = delete;

    // Empty when the temporary file is open for writing; otherwise why it is not.
    std::string open() {
        std::error_code ec;
        std::filesystem::path target(unit_.storagePath);
        // An error here is not examined, because a folder that could not be made shows up as a
        // failed fopen on the next line.
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
        file_ = std::fopen(temp_.c_str(), "wb");
        return file_ ? std::string() : "cannot write " + temp_;
    }
    bool write(std::string_view chunk) {
        // Tested before writing, so the file never exceeds the cap: with a cap of 10 and 8 bytes
        // written, a chunk of 2 fits and a chunk of 3 is refused. Returning false tells the
        // transport to stop; the flag keeps the reason for finish.
        if (written_ + chunk.size() > maxBytes_) return !(tooLarge_ = true);
        if (std::fwrite(chunk.data(), 1, chunk.size(), file_) != chunk.size()) return !(writeFailed_ = true);
        written_ += chunk.size();
        return true;
    }
    // Closes the file and, when the transfer and the file are good, moves it into place; otherwise the
    // temporary file is removed.
    UnitOutcome finish(const FetchResult& result, const PngLimits& limits) {
        UnitOutcome outcome;
        // Closing writes out buffered data, so a full disk may show only here. It must also come
        // before the picture check, which reads the file by its path.
        bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        outcome.status = result.status;
        // The file's own failures are tested before the transport's result, so a transfer that
        // write cut short is reported by its cause and not as a general transport error.
        if (tooLarge_)
            outcome.error = "file larger than " + std::to_string(maxBytes_) + " bytes";
        else if (writeFailed_ || !closed)
            outcome.error = "cannot write " + temp_;
        else if (!result.ok())
            outcome.error = result.error;
        else if (result.status != 200) {
            outcome.error = "status " + std::to_string(result.status);
            outcome.refusedByStatus = true;
        } else if (endsWithPng(unit_.storagePath))
            outcome.error = checkPngFile(temp_, limits);
        std::error_code ec;
        if (outcome.error.empty()) {
            // The temporary file lies in the same folder as the target, so this is a plain rename
            // that replaces an existing file in one step.
            std::filesystem::rename(temp_, unit_.storagePath, ec);
            if (ec) outcome.error = "cannot move the file into " + unit_.storagePath + ": " + ec.message();
        }
        if (!outcome.error.empty()) std::filesystem::remove(temp_, ec);
        return outcome;
    }

private:
    DownloadUnit unit_;
    std::string temp_;
    size_t maxBytes_;
    std::FILE* file_ = nullptr;
    size_t written_ = 0;
    bool tooLarge_ = false;
    bool writeFailed_ = false;
};

void startNextUnit(const std::shared_ptr<Batch>& batch) {
    if (batch->abort->load() || batch->run != currentTransferRun()) return;
    if (batch->next == batch->units.size()) {
        batch->post([batchId = batch->batchId, allGood = batch->allGood](Downloader::Core& core) {
            --core.activeBatches;
            if (allGood && core.onSuccess) core.onSuccess("", "", batchId);
        });
        return;
    }
    const DownloadUnit& unit = batch->units[batch->next++];
    UnitOutcome refused;
    if (!isFetchableUrl(unit.srcUrl))
        refused.error = "not an http or https URL";
    else if (unit.storagePath.empty())
        refused.error = "no storage path";
    auto file = std::make_shared<UnitFile>(unit, batch->options.limits.maxFileBytes);
    if (refused.error.empty()) refused.error = file->open();
    if (!refused.error.empty()) return unitEnded(batch, unit, refused);

    auto lastReported = std::make_shared<int64_t>(-1);
    batch->transport->start({.url = unit.srcUrl,
                             .connectTimeoutSeconds = batch->options.connectTimeoutSeconds,
                             .totalTimeoutSeconds = batch->options.totalTimeoutSeconds,
                             .abort = batch->abort,
                             .run = batch->run},
                            {.sink = [file](std::string_view chunk) { return file->write(chunk); },
                             .progress =
                                 [batch, unit, lastReported](int64_t received, int64_t total) {
                                     if (received == *lastReported) return;
                                     *lastReported = received;
                                     batch->post([unit, received, total](Downloader::Core& core) {
                                         if (core.onProgress) core.onProgress(unit, received, total);
                                     });
                                 },
                             .done =
                                 [batch, unit, file](const FetchResult& result) {
                                     unitEnded(batch, unit, file->finish(result, batch->options.limits));
                                 }});
}

} // namespace

Downloader::Downloader(DownloaderOptions options)
    : options_(std::move(options)), core_(std::make_shared<Core>()) {}

Downloader::~Downloader() {
    core_->abort->store(true);
}

void Downloader::setErrorCallback(ErrorCallback callback) {
    core_->onError = std::move(callback);
}
void Downloader::setProgressCallback(ProgressCallback callback) {
    core_->onProgress = std::move(callback);
}
void Downloader::setSuccessCallback(SuccessCallback callback) {
    core_->onSuccess = std::move(callback);
}

int Downloader::workersRunning() {
    return runningBatches.load();
}

int Downloader::activeBatches() const {
    return core_->activeBatches;
}

void Downloader::downloadFilesAsync(const DownloadUnits& units, const std::string& batchId) {
    ++core_->activeBatches;
    auto batch = std::make_shared<Batch>();
    batch->options = options_;
    batch->transport = options_.transport ? options_.transport : defaultNetTransport();
    for (const auto& [url, unit] : units)
        batch->units.push_back(unit);
    batch->batchId = batchId;
    batch->abort = core_->abort;
    std::weak_ptr<Core> weak = core_;
    batch->post = [weak](std::function<void(Core&)> report) {
        MainThreadQueue::instance().post([weak, report = std::move(report)] {
            // The locked pointer keeps Core alive for the whole report, even if the callback
            // destroys the downloader.
            if (std::shared_ptr<Core> core = weak.lock()) report(*core);
        });
    };
    startNextUnit(batch);
}

} // namespace rt
