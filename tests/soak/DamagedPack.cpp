// A copy of a pack whose every picture is damaged the same way: "empty" (a file of no bytes) or "flipped" (a
// bit flipped in every 64th byte after the header, so the picture keeps its size and its data no longer
// decodes). The playthroughs must still run to their end on it.
#include "soak/Soak.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace soak {

int damagedPack(const Options& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(o.work, ec);
    fs::create_directories(fs::path(o.work).parent_path(), ec);
    fs::copy(o.pack, o.work, fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "damaged pack: cannot copy %s to %s: %s\n", o.pack.c_str(), o.work.c_str(),
                     ec.message().c_str());
        return 1;
    }
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(o.work)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        std::string bytes;
        if (o.damage == "flipped") {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            for (size_t i = 40; i < bytes.size(); i += 64) // past the signature and the header chunk
                bytes[i] = static_cast<char>(bytes[i] ^ 0x10);
        }
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
        ++pictures;
    }
    std::printf("damaged pack: %d pictures %s in %s\n", pictures, o.damage.c_str(), o.work.c_str());
    return pictures > 0 ? 0 : 1;
}

} // namespace soak
