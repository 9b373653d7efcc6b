// Batch file downloader: a batch of units (source URL, storage path, custom id) is fetched in the background
// (by the transport: worker threads on desktop, the browser's fetch on the web) under a batch id, one unit
// after the other, and reported on the main thread through the error, progress and success callbacks.
//
// A file is written to a temporary file beside its storage path (FileUtils::temporaryPathFor) and renamed
// into place only when the transfer completed with status 200, stayed within the size cap and, for a ".png"
// storage path, decodes as a PNG picture; a half-written or bogus file never replaces anything. Each good
// unit reports success with its own (URL, path, custom id); when every unit of a batch succeeded, a last
// success call carries empty URL and path and the batch id as custom id. Each unit ends in one `download`
// trace event {url, status} or {url, error}. Only http and https URLs are fetched.
//
// Destroying the downloader abandons its transfers: no callback runs after that, so an owner that dies takes
// its callbacks with it. Main thread only.
#pragma once

#include "platform/NetTransport.h"
#include "platform/PngCheck.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rt {

struct DownloadUnit {
    std::string srcUrl;
    std::string storagePath;
    std::string customId;
};
// Keyed by the source URL: a batch fetches each URL once.
using DownloadUnits = std::map<std::string, DownloadUnit>;

struct DownloadError {
    DownloadUnit unit;
    long status = 0; // the server's status when it answered with something other than 200
    std::string message;
};

struct DownloaderOptions {
    double connectTimeoutSeconds = 10;
    // The whole transfer of one unit; 0: no limit.
    double totalTimeoutSeconds = 60;
    // Applies to every file; a ".png" file must also pass the picture check.
    PngLimits limits;
    std::shared_ptr<AsyncTransport> transport; // null: the platform's
};

class Downloader {
public:
    using ErrorCallback = std::function<void(const DownloadError& error)>;
    using ProgressCallback = std::function<void(const DownloadUnit& unit, int64_t received, int64_t total)>;
    using SuccessCallback = std::function<void(const std::string& srcUrl, const std::string& storagePath,
                                               const std::string& customId)>;

    explicit Downloader(DownloaderOptions options = {});
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    void setErrorCallback(ErrorCallback callback);
    void setProgressCallback(ProgressCallback callback);
    void setSuccessCallback(SuccessCallback callback);
    // Applies to batches started afterwards.
    void setConnectionTimeout(double seconds) { options_.connectTimeoutSeconds = seconds; }
    double connectionTimeout() const { return options_.connectTimeoutSeconds; }

    // Starts the batch; its callbacks arrive on later drains of the main-thread queue.
    void downloadFilesAsync(const DownloadUnits& units, const std::string& batchId);
    // Batches started and not yet reported to their end.
    int activeBatches() const;
    // Batches of all downloaders still under way (transferring or writing their files; on desktop, on worker
    // threads), abandoned ones included (any thread may ask).
    static int workersRunning();

    // The callbacks' side, which the batches under way report to (defined with them).
    struct Core;

private:
    DownloaderOptions options_;
    std::shared_ptr<Core> core_;
};

} // namespace rt
