// Feeds arbitrary bytes to the start rules reader, as the promotion server could.
#include "promotion/PromotionRules.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader sees the body as stored: text up to its first NUL byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    StartRules rules = readStartRules(text);
    if (rules.fields.empty() || rules.fields.size() > kPromotionMaxFields) std::abort();
    if (rules.newAppIds.size() > kPromotionMaxNewApps) std::abort();
    // Numbers exist exactly for the fields the document has.
    if (rules.useCase.has_value() != (rules.fields.size() > 2)) std::abort();
    if (rules.show.has_value() != (rules.fields.size() > 4)) std::abort();
    for (const std::string* url : {&rules.thumbnailUrl, &rules.promotionPictureUrl, &rules.promotionAppId})
        if (url->find('|') != std::string::npos || text.find(*url) == std::string::npos) std::abort();
    return 0;
}
