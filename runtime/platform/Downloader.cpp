#include "platform/Downloader.h"

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/WorkerThreads.h"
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
    std::shared_ptr<std::atomic<bool>> abort = std::make_shared<std::atomic<bool>>(false);
};

namespace {

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

std::atomic<int> runningWorkers{0};

// Counts a worker thread from its start to its very last step.
struct WorkerCount {
    WorkerCount() { ++runningWorkers; }
    ~WorkerCount() { --runningWorkers; }
    WorkerCount(const WorkerCount&) = delete;
    WorkerCount& operator=(const WorkerCount&) = delete;
};

constexpr std::string_view kTemporarySuffix = ".part";

std::string temporaryPathFor(const std::string& storagePath) {
    static std::atomic<uint64_t> sequence{0};
    return storagePath + std::string(kTemporarySuffix) + std::to_string(++sequence);
}

// "<name>.part<digits>", as temporaryPathFor makes them.
bool isTemporaryName(const std::string& name) {
    size_t at = name.rfind(kTemporarySuffix);
    if (at == std::string::npos || at == 0) return false;
    std::string_view number = std::string_view(name).substr(at + kTemporarySuffix.size());
    return !number.empty() &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct UnitOutcome {
    long status = 0;
    std::string error;            // empty: the file is in place
    bool refusedByStatus = false; // the server answered, with a status other than 200
};

// Worker thread: fetch one unit into a temporary file, check it, and move it into place.
UnitOutcome fetchUnit(NetTransport& transport, const DownloaderOptions& options, const DownloadUnit& unit,
                      const std::atomic<bool>& abort, const NetTransport::Progress& progress) {
    UnitOutcome outcome;
    if (!isFetchableUrl(unit.srcUrl)) {
        outcome.error = "not an http or https URL";
        return outcome;
    }
    if (unit.storagePath.empty()) {
        outcome.error = "no storage path";
        return outcome;
    }
    std::error_code ec;
    std::filesystem::path target(unit.storagePath);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string temp = temporaryPathFor(unit.storagePath);
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        outcome.error = "cannot write " + temp;
        return outcome;
    }
    size_t written = 0;
    bool tooLarge = false, writeFailed = false;
    FetchOptions fetch{.url = unit.srcUrl,
                       .connectTimeoutSeconds = options.connectTimeoutSeconds,
                       .totalTimeoutSeconds = options.totalTimeoutSeconds,
                       .abort = &abort};
    FetchResult result = transport.fetch(
        fetch,
        [&](std::string_view chunk) {
            if (written + chunk.size() > options.limits.maxFileBytes) return !(tooLarge = true);
            if (std::fwrite(chunk.data(), 1, chunk.size(), file) != chunk.size())
                return !(writeFailed = true);
            written += chunk.size();
            return true;
        },
        progress);
    bool closed = std::fclose(file) == 0;
    outcome.status = result.status;
    if (tooLarge)
        outcome.error = "file larger than " + std::to_string(options.limits.maxFileBytes) + " bytes";
    else if (writeFailed || !closed)
        outcome.error = "cannot write " + temp;
    else if (!result.ok())
        outcome.error = result.error;
    else if (result.status != 200) {
        outcome.error = "status " + std::to_string(result.status);
        outcome.refusedByStatus = true;
    } else if (endsWithPng(unit.storagePath))
        outcome.error = checkPngFile(temp, options.limits);
    if (outcome.error.empty()) {
        std::filesystem::rename(temp, target, ec);
        if (ec) outcome.error = "cannot move the file into " + unit.storagePath + ": " + ec.message();
    }
    if (!outcome.error.empty()) std::filesystem::remove(temp, ec);
    return outcome;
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
    return runningWorkers.load();
}

int Downloader::removeStaleTemporaryFiles(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || !isTemporaryName(entry.path().filename().string())) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    if (removed > 0)
        log("%s: removed %d unfinished download file(s) of an earlier run", folder.c_str(), removed);
    return removed;
}

int Downloader::activeBatches() const {
    return core_->activeBatches;
}

void Downloader::downloadFilesAsync(const DownloadUnits& units, const std::string& batchId) {
    ++core_->activeBatches;
    std::vector<DownloadUnit> list;
    for (const auto& [url, unit] : units)
        list.push_back(unit);
    std::shared_ptr<NetTransport> transport = options_.transport ? options_.transport : defaultNetTransport();
    std::weak_ptr<Core> weak = core_;
    auto post = [weak](std::function<void(Core&)> report) {
        MainThreadQueue::instance().post([weak, report = std::move(report)] {
            if (std::shared_ptr<Core> core = weak.lock()) report(*core);
        });
    };
    auto count = std::make_shared<WorkerCount>();
    startWorker([options = options_, list = std::move(list), batchId, transport, abort = core_->abort, post,
                 count = std::move(count)]() mutable {
        std::shared_ptr<WorkerCount> counted = std::move(count); // released when the worker returns
        bool allGood = true;
        for (const DownloadUnit& unit : list) {
            if (abort->load()) return;
            int64_t lastReported = -1;
            auto progress = [&](int64_t received, int64_t total) {
                if (received == lastReported) return;
                lastReported = received;
                post([unit, received, total](Core& core) {
                    if (core.onProgress) core.onProgress(unit, received, total);
                });
            };
            UnitOutcome outcome = fetchUnit(*transport, options, unit, *abort, progress);
            if (abort->load()) return;
            allGood = allGood && outcome.error.empty();
            post([unit, outcome](Core& core) {
                traceTransfer("download", unit.srcUrl, outcome.status,
                              outcome.refusedByStatus ? std::string() : outcome.error);
                if (outcome.error.empty()) {
                    if (core.onSuccess) core.onSuccess(unit.srcUrl, unit.storagePath, unit.customId);
                } else if (core.onError) {
                    core.onError(DownloadError{unit, outcome.status, outcome.error});
                }
            });
        }
        post([batchId, allGood](Core& core) {
            --core.activeBatches;
            if (allGood && core.onSuccess) core.onSuccess("", "", batchId);
        });
    });
}

} // namespace rt
