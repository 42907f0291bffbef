/*
 * Handles UTF-8 text by code point on top of one decoder, step, which reads the code point at a
 * byte offset and reports how many bytes it takes. Counting, searching, case mapping and trimming
 * walk the text through it, so they agree on where a code point begins. Index-based calls walk
 * from the start of the text, so a loop over indices repeats that walk each time. No state is kept
 * between calls; the trimming functions return views into the caller's text.
 */
#include "engine/base/strings.hpp"

#include <algorithm>

namespace engine::Str {

namespace {
// Length of the valid UTF-8 sequence at s[i] (1 for an invalid byte) and its code point.
std::size_t step(std::string_view s, std::size_t i, char32_t& cp) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    std::size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // A sequence that would run past the end of the text counts as a single bad byte; without this
    // test the loop below would read beyond the view.
    if (n == 0 || i + n > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    // The lead byte gives its low bits and each continuation byte adds six more. For E2 82 AC, c
    // goes 0x2, 0x82, 0x20AC.
    char32_t c = b & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char t = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is given up, so reading resumes right after it: in E2 41 42 the E2 is
        // bad, then A and B are read normally.
        if ((t & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        c = (c << 6) | (t & 0x3F);
    }
    // E0 80 AF would decode to 0x2F, a second spelling of the slash. Two-byte forms need no such
    // test, since the lowest lead taken, 0xC2, already yields 0x80.
    bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        cp = 0xFFFD;
        return 1;
    }
    cp = c;
    return n;
}

// Start of the code point that ends at byte `end` (exclusive).
std::size_t backStep(std::string_view s, std::size_t end) {
    // Needs end above 0. At most three continuation bytes are stepped over, as a sequence has at
    // most four bytes.
    std::size_t i = end - 1;
    std::size_t limit = end >= 4 ? end - 4 : 0;
    while (i > limit && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    char32_t cp;
    // The candidate must decode to exactly the bytes up to end. For an 'a' followed by a stray
    // 0x82, i lands on the 'a', step gives 1 instead of 2, and the stray byte alone is the last
    // unit.
    if (step(s, i, cp) == end - i) return i;
    return end - 1;
}

// U+FFFD is not in this set, so a bad byte stops trimming at either end.
bool isSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

// Code points without a rule come back unchanged. 0xF7 is the division sign among the Latin-1
// letters, and 0x3C2, the final sigma, would land on the unassigned 0x3A2.
char32_t upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;  // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;                // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}
char32_t lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

template <class F>
std::string mapCase(std::string_view s, F f) {
    std::string out;
    // The case mappings keep the UTF-8 length of each code point, so the result is as long as the
    // input.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t n = step(s, i, cp);
        // A real U+FFFD in the text takes three bytes, so n == 1 tells a bad byte from it.
        if (cp == 0xFFFD && n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) out += s[i];  // keep bad bytes
        else AppendCodePoint(out, f(cp));
        i += n;
    }
    return out;
}
}  // namespace

// Surrogates and values above 0x10FFFF have no UTF-8 form and are written as U+FFFD.
void AppendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        AppendCodePoint(out, 0xFFFD);
    }
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        i += step(s, i, cp);
        out += cp;
    }
    return out;
}

std::string Encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) AppendCodePoint(out, c);
    return out;
}

std::size_t Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) {
        char32_t cp;
        i += step(s, i, cp);
    }
    return n;
}

std::size_t ByteOffset(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < index && i < s.size(); ++k) {
        char32_t cp;
        i += step(s, i, cp);
    }
    return i;
}

std::string Substring(std::string_view s, std::size_t start, std::size_t count) {
    std::size_t b = ByteOffset(s, start);
    if (count == npos) return std::string(s.substr(b));
    // Counted from b, so the part before start is not walked twice. For "né1" with start 1 and
    // count 1, b is 1 and e is 3.
    std::size_t e = b + ByteOffset(s.substr(b), count);
    return std::string(s.substr(b, e - b));
}

// The search works on bytes, the result counts code points: in "é=1" the '=' is at byte 2 and the
// walk returns 1. An empty needle matches at from, clipped to the length.
std::size_t IndexOf(std::string_view s, std::string_view needle, std::size_t from) {
    std::size_t b = ByteOffset(s, from);
    if (b > s.size()) return npos;
    std::size_t pos = s.find(needle, b);
    // A match must start on a code point boundary: walk the code points to count it.
    while (pos != std::string_view::npos) {
        std::size_t i = 0, k = 0;
        while (i < pos) {
            char32_t cp;
            i += step(s, i, cp);
            ++k;
        }
        // If the walk jumped past pos, the hit began inside a longer sequence, as a lone
        // continuation byte would, and the search moves on.
        if (i == pos) return k;
        pos = s.find(needle, pos + 1);
    }
    return npos;
}

std::size_t LastIndexOf(std::string_view s, std::string_view needle) {
    std::size_t pos = s.rfind(needle);
    while (pos != std::string_view::npos) {
        std::size_t i = 0, k = 0;
        while (i < pos) {
            char32_t cp;
            i += step(s, i, cp);
            ++k;
        }
        if (i == pos) return k;
        if (pos == 0) break;
        pos = s.rfind(needle, pos - 1);
    }
    return npos;
}

std::string Truncate(std::string_view s, std::size_t maxLength) { return Substring(s, 0, maxLength); }

std::string PadLeft(std::string_view s, std::size_t width, char fill) {
    std::size_t n = Length(s);
    // Testing n >= width first keeps the unsigned width - n from wrapping.
    return n >= width ? std::string(s) : std::string(width - n, fill) + std::string(s);
}
std::string PadRight(std::string_view s, std::size_t width, char fill) {
    std::size_t n = Length(s);
    return n >= width ? std::string(s) : std::string(s) + std::string(width - n, fill);
}

int CompareOrdinal(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Folding to upper case decides where the characters between 'Z' and 'a' fall: "a" sorts before
// "_" here (0x41 < 0x5F) but after it in CompareOrdinal.
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x, y;
        i += step(a, i, x);
        j += step(b, j, y);
        x = upper(x);
        y = upper(y);
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return CompareOrdinalIgnoreCase(a, b) == 0; }
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view x) {
    return s.size() >= x.size() && s.substr(s.size() - x.size()) == x;
}
bool StartsWithIgnoreCase(std::string_view s, std::string_view p) {
    std::string up = ToUpper(s), pp = ToUpper(p);
    return StartsWith(up, pp);
}
bool EndsWithIgnoreCase(std::string_view s, std::string_view x) {
    std::string us = ToUpper(s), ux = ToUpper(x);
    return EndsWith(us, ux);
}
bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
bool ContainsIgnoreCase(std::string_view s, std::string_view part) {
    return ToUpper(s).find(ToUpper(part)) != std::string::npos;
}

std::string ToUpper(std::string_view s) { return mapCase(s, upper); }
std::string ToLower(std::string_view s) { return mapCase(s, lower); }

std::string_view TrimStart(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t cp;
        std::size_t n = step(s, i, cp);
        if (!isSpace(cp) || (cp == 0xFFFD && n == 1)) break;
        i += n;
    }
    return s.substr(i);
}

std::string_view TrimEnd(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0) {
        std::size_t b = backStep(s, end);
        char32_t cp;
        step(s, b, cp);
        if (!isSpace(cp)) break;
        end = b;
    }
    return s.substr(0, end);
}

std::string_view Trim(std::string_view s) { return TrimEnd(TrimStart(s)); }
bool IsNullOrWhiteSpace(std::string_view s) { return Trim(s).empty(); }

std::vector<std::string> Split(std::string_view s, std::string_view sep, bool skipEmpty) {
    std::vector<std::string> out;
    // An empty separator would match without moving start on, and the loop below would never end.
    if (sep.empty()) {
        if (!s.empty() || !skipEmpty) out.emplace_back(s);
        return out;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t p = s.find(sep, start);
        std::string_view part = s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start);
        // "a,,b" gives a, an empty part and b, and a trailing separator gives a last empty part,
        // unless skipEmpty drops them.
        if (!part.empty() || !skipEmpty) out.emplace_back(part);
        if (p == std::string_view::npos) break;
        start = p + sep.size();
    }
    return out;
}

std::vector<std::string> Split(std::string_view s, char sep, bool skipEmpty) {
    return Split(s, std::string_view(&sep, 1), skipEmpty);
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        std::size_t p = s.find(from, start);
        if (p == std::string_view::npos) break;
        out.append(s.substr(start, p - start));
        out.append(to);
        // The search goes on behind the match in the source, so inserted text is not searched
        // again: "aaa" with "aa" replaced by "b" gives "ba".
        start = p + from.size();
    }
    out.append(s.substr(start));
    return out;
}

}  // namespace engine::Str
