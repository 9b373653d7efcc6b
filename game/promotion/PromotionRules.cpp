/*
 * Turns the two rule documents into structs in two stages: the text is cut at a separator, then
 * each piece is read by its position. Malformed text is not reported: missing pieces leave strings
 * empty, switches off and policy numbers unset, so callers must check the values they need.
 */
#include "promotion/PromotionRules.h"

#include <cctype>
#include <limits>

std::vector<std::string> splitPromotionFields(std::string_view text, char separator, size_t maxFields) {
    std::vector<std::string> fields;
    size_t start = 0;
    // The cap drops the rest of the text instead of folding it into the last field: with a cap of
    // 2, "a,b,c" gives "a" and "b". A trailing separator gives one more empty field, as substr
    // accepts a start equal to the size.
    while (fields.size() < maxFields) {
        size_t end = text.find(separator, start);
        fields.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return fields;
}

std::string promotionFieldValue(std::string_view field) {
    size_t equals = field.rfind('=');
    // When "=" is the last character the start equals the size, which substr accepts, so the value
    // is empty.
    return std::string(equals == std::string_view::npos ? field : field.substr(equals + 1));
}

int32_t promotionNumber(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i])))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    int64_t number = 0;
    // One past the int32 maximum, so that "-2147483648" can reach its full magnitude before the
    // sign is applied.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    // From the limit on, digits are passed over without being added, so a long run cannot overflow
    // the 64-bit value: "99999999999" stops at 9999999999 and is clamped to 2147483647. The first
    // non-digit ends the number: "12s" reads as 12.
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i)
        if (number < kLimit) number = number * 10 + (value[i] - '0');
    if (negative) number = -number;
    if (number > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (number < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

namespace {

// The part of `text` after the last `marker`; all of it when there is none.
std::string afterLast(std::string_view text, std::string_view marker) {
    size_t at = text.rfind(marker);
    return std::string(at == std::string_view::npos ? text : text.substr(at + marker.size()));
}

// The part of `text` before the first `marker`; all of it when there is none.
std::string beforeFirst(std::string_view text, std::string_view marker) {
    // Without a marker find gives npos, which as a length means up to the end.
    return std::string(text.substr(0, text.find(marker)));
}

// The part of `text` between the first `open` and the first `close` after it; empty unless both are there.
std::string between(std::string_view text, std::string_view open, std::string_view close) {
    size_t from = text.find(open);
    if (from == std::string_view::npos) return {};
    from += open.size();
    size_t to = text.find(close, from);
    if (to == std::string_view::npos) return {};
    return std::string(text.substr(from, to - from));
}

} // namespace

ExitRules readExitRules(std::string_view text) {
    ExitRules rules;
    rules.fields = splitPromotionFields(text, ',', kPromotionMaxFields);
    const std::vector<std::string>& e = rules.fields;
    // The cut gives at least one field even for an empty text, so only the later ones need a size
    // check.
    rules.ids[0] = afterLast(e[0], "<ids>");
    if (e.size() > 1) rules.ids[1] = e[1];
    if (e.size() > 2) rules.ids[2] = e[2];
    if (e.size() > 3) {
        rules.ids[3] = beforeFirst(e[3], "</ids>");
        // The cut at "," comes first, so both picture tags must lie in this fourth piece;
        // otherwise the URL stays empty.
        rules.pictureUrl = between(e[3], "<img>", "</img>");
    }
    return rules;
}

StartRules readStartRules(std::string_view text) {
    StartRules rules;
    rules.fields = splitPromotionFields(text, '|', kPromotionMaxFields);
    const size_t count = rules.fields.size();
    auto value = [&](size_t index) {
        return index < count ? promotionFieldValue(rules.fields[index]) : std::string();
    };
    auto number = [&](size_t index) -> std::optional<int32_t> {
        // A missing field gives no value, while a field that is there but holds no number gives 0.
        if (index >= count) return std::nullopt;
        return promotionNumber(value(index));
    };
    // The match is exact: "On", or "on" with a space after it, reads as off.
    rules.switchA = value(0) == "on";
    rules.switchB = value(1) == "on";
    rules.useCase = number(2);
    rules.load = number(3);
    rules.show = number(4);
    // Splitting an empty value would give one empty id, so the list is left empty instead.
    if (std::string ids = value(5); !ids.empty())
        rules.newAppIds = splitPromotionFields(ids, ',', kPromotionMaxNewApps);
    rules.thumbnailUrl = value(6);
    rules.promotionAppId = value(7);
    rules.promotionPictureUrl = value(8);
    return rules;
}
