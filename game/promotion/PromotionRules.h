// The two promotion rule documents and their readers. The readers are plain functions of the document's
// text, so they can be checked (and fuzzed) without any network.
//
// Exit rules: "<ids>" id0 "," id1 "," id2 "," id3 "</ids><img>" picture URL "</img>", cut at every ",".
// Start rules: nine fields cut at every "|", each a free name, "=" and a value: switch A, switch B, use case,
// load seconds, show seconds, new-app ids (comma-separated), thumbnail URL, promotion app id, promotion
// picture URL.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// At most this many fields of either document are kept.
inline constexpr size_t kPromotionMaxFields = 9;
inline constexpr size_t kPromotionMaxNewApps = 4;

struct ExitRules {
    std::vector<std::string> fields; // the document cut at ",", at most nine
    std::array<std::string, 4> ids;  // store package ids: top-left, top-right, bottom-left, bottom-right
    std::string pictureUrl;
};

struct StartRules {
    std::vector<std::string> fields; // the document cut at "|", at most nine, as they stand
    bool switchA = false;
    bool switchB = false;
    // The policy numbers; empty when the document has no such field (the stored values then stay).
    std::optional<int32_t> useCase;
    std::optional<int32_t> load;
    std::optional<int32_t> show;
    std::vector<std::string> newAppIds; // up to four
    std::string thumbnailUrl;
    std::string promotionAppId;
    std::string promotionPictureUrl;
};

ExitRules readExitRules(std::string_view text);
StartRules readStartRules(std::string_view text);

// The pieces the readers are built from, for the panel that re-reads the start rules.
// `text` cut at every `separator`; an empty text gives one empty field, like any other.
std::vector<std::string> splitPromotionFields(std::string_view text, char separator, size_t maxFields);
// The value of a start rules field: the text after its last "=", or all of it when it has none.
std::string promotionFieldValue(std::string_view field);
// Base 10 with an optional sign; text that is not a number reads as 0; out of range values are clamped.
int32_t promotionNumber(std::string_view value);
