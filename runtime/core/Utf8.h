// UTF-8 checks for text that comes from outside (server documents, files): what is a valid sequence, and
// a valid copy of any bytes. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// The length of the valid UTF-8 sequence starting at text[i] (1 for ASCII), or 0 when the bytes there are
// not one: no stray continuation bytes, no lead bytes C0, C1 or F5 to FF, no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short.
size_t utf8SequenceLength(std::string_view text, size_t i);
bool isValidUtf8(std::string_view text);
// `text` with every byte that is not part of a valid sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view text);

} // namespace rt
