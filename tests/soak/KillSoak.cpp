// Kills during photos: the player plays a photo session and is killed (SIGKILL) at a random moment of it,
// over and over on the same data folder. After each kill the photo ("GalleryImageName.png") and every gallery
// copy must be whole pictures: the one before or the new one, never a cut one.
#include "soak/Child.h"
#include "soak/Soak.h"

#include <png.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace soak {

namespace {

namespace fs = std::filesystem;

// True when the file decodes to its last row.
bool wholePng(const fs::path& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// The damaged pictures among the photo and its gallery copies; `photos` counts the whole ones.
std::vector<std::string> damagedPictures(const fs::path& data, int& photos) {
    std::vector<std::string> damaged;
    std::vector<fs::path> pictures = {data / "GalleryImageName.png"};
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data / "gallery", ec))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    for (const fs::path& p : pictures) {
        if (!fs::exists(p, ec)) continue;
        if (wholePng(p))
            ++photos;
        else
            damaged.push_back(p.string());
    }
    return damaged;
}

std::vector<std::string> playerArguments(const Options& o, const fs::path& data) {
    return {
        o.player, "--headless", "--data-dir", data.string(), "--start", "GamePlaySceneSelection", "--script",
        o.script, "--trace",    "-"};
}

// The wall-clock span of the session's captures in one whole run: from just before the first to the last.
bool measureSession(const Options& o, double& from, double& to) {
    fs::path folder = fs::path(o.work) / "kill-measure";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "data", ec);
    Child child;
    if (!child.start(playerArguments(o, folder / "data"), (folder / "stderr.txt").string())) return false;
    ChildEnd end = child.wait(child.started() + std::chrono::seconds(o.deadlineSeconds));
    if (end.hung || end.signal || end.status != 0) {
        std::fprintf(stderr, "kill soak: the session does not play to its end (see %s)\n", folder.c_str());
        return false;
    }
    const std::vector<double>& at = end.lineSeconds;
    std::vector<double> captures;
    for (size_t i = 0; i < end.lines.size(); ++i)
        if (end.lines[i].find("\"ev\":\"capture\"") != std::string::npos) captures.push_back(at[i]);
    if (captures.size() < 2) {
        std::fprintf(stderr, "kill soak: the session took %zu photos; it must take several\n",
                     captures.size());
        return false;
    }
    from = std::max(0.0, captures.front() - 0.05);
    to = captures.back() + 0.02;
    return true;
}

} // namespace

int killSoak(const Options& o) {
    double from = 0, to = 0;
    if (!measureSession(o, from, to)) return 1;
    std::mutex mutex;
    int kills = 0, damaged = 0, photos = 0;
    std::atomic<int> next{0};
    auto slot = [&](int index) {
        fs::path folder = fs::path(o.work) / ("kill-" + std::to_string(index));
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder / "data", ec);
        std::mt19937 random(static_cast<unsigned>(index) * 7919u + 1);
        std::uniform_real_distribution<double> moment(from, to);
        while (next++ < o.runs) {
            Child child;
            if (!child.start(playerArguments(o, folder / "data"), (folder / "stderr.txt").string())) continue;
            std::this_thread::sleep_until(child.started() + std::chrono::duration<double>(moment(random)));
            child.kill();
            int whole = 0;
            std::vector<std::string> cut = damagedPictures(folder / "data", whole);
            std::lock_guard lock(mutex);
            ++kills;
            photos += whole;
            for (const std::string& path : cut) {
                ++damaged;
                std::fprintf(stderr, "kill %d: %s is damaged\n", kills, path.c_str());
                fs::remove(path, ec); // counted once; the next kill starts from whole pictures
            }
        }
    };
    std::vector<std::thread> slots;
    for (int i = 0; i < o.jobs; ++i)
        slots.emplace_back(slot, i);
    for (std::thread& t : slots)
        t.join();
    std::printf("kill soak, %d kills during photo sessions (between %.2f s and %.2f s of each): %d damaged "
                "pictures, %d whole ones seen after the kills\n",
                kills, from, to, damaged, photos);
    return damaged == 0 && kills == o.runs ? 0 : 1;
}

} // namespace soak
