/*
 * Asks the installed source for a pack's progress, clamped to 0..1, or 1 without one.
 */
#include "platform/AssetPacks.h"

#include <algorithm>

namespace rt {

AssetPacks& AssetPacks::instance() {
    static AssetPacks packs;
    return packs;
}

double AssetPacks::progress(std::string_view pack) const {
    if (!source_) return 1.0;
    return std::clamp(source_(pack), 0.0, 1.0);
}

} // namespace rt
