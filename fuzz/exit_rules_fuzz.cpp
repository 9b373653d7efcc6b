// Feeds arbitrary bytes to the exit rules reader, as the promotion server could.
#include "promotion/PromotionRules.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader sees the body as stored: text up to its first NUL byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    ExitRules rules = readExitRules(text);
    if (rules.fields.empty() || rules.fields.size() > kPromotionMaxFields) std::abort();
    // Every piece the reader gives back is a piece of the document.
    for (const std::string& id : rules.ids)
        if (text.find(id) == std::string::npos) std::abort();
    if (text.find(rules.pictureUrl) == std::string::npos) std::abort();
    return 0;
}
