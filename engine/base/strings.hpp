#pragma once
// Text helpers. Positions and lengths count code points of UTF-8 text, not bytes; a
// byte that is not valid UTF-8 counts as one code point and is kept as it is.
// Comparisons are ordinal (by code point), optionally ignoring case (ASCII and Latin-1).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Str {

inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Code points of the text (invalid bytes as U+FFFD) and back.
std::u32string Decode(std::string_view s);
std::string Encode(std::u32string_view s);
void AppendCodePoint(std::string& out, char32_t c);

// Length in code points.
std::size_t Length(std::string_view s);
// Byte offset of the code point at `index` (the size for an index at or past the end).
std::size_t ByteOffset(std::string_view s, std::size_t index);
// `count` code points from `start` (npos: to the end), clipped to the text.
std::string Substring(std::string_view s, std::size_t start, std::size_t count = npos);
// Code point index of the first `needle` at or after code point `from`; npos when absent.
std::size_t IndexOf(std::string_view s, std::string_view needle, std::size_t from = 0);
std::size_t LastIndexOf(std::string_view s, std::string_view needle);
// The text cut to at most `maxLength` code points.
std::string Truncate(std::string_view s, std::size_t maxLength);
// Pads on the left (right) with `fill` to `width` code points.
std::string PadLeft(std::string_view s, std::size_t width, char fill = ' ');
std::string PadRight(std::string_view s, std::size_t width, char fill = ' ');

// Ordinal comparison: <0, 0, >0. UTF-8 byte order is code point order.
int CompareOrdinal(std::string_view a, std::string_view b);
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix);
bool Contains(std::string_view s, std::string_view part);
bool ContainsIgnoreCase(std::string_view s, std::string_view part);
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);

// White space (and a byte-order mark) removed from both ends / the start / the end.
std::string_view Trim(std::string_view s);
std::string_view TrimStart(std::string_view s);
std::string_view TrimEnd(std::string_view s);
bool IsNullOrWhiteSpace(std::string_view s);

std::vector<std::string> Split(std::string_view s, char separator, bool skipEmpty = false);
std::vector<std::string> Split(std::string_view s, std::string_view separator, bool skipEmpty = false);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
std::string Replace(std::string_view s, std::string_view from, std::string_view to);

}  // namespace engine::Str
