/*
 * Parses and prints the text identifiers of the tiling's elements. One scanner checks the grammar
 * for both names and identifiers, and one printer writes the canonical form, so the identifier of
 * a name is parsed into numbers and printed anew rather than cut out of the text. The list and
 * click look-ups are built on those two steps, and no state is kept between calls.
 */
#include "rooms/tilings/penrose/geometry/element_id.hpp"

#include "engine/base/format.hpp"

namespace museum::RizezOvorido {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// The shared grammar: star digits, an upper-case letter, group digits, then either the end
// (an identifier) or exactly one lower-case suffix (a name).
bool ParseParts(std::string_view text, bool withSuffix, int& star, char& letter, int& group, char& suffix) {
    star = 0;
    letter = '\0';
    group = 0;
    suffix = '\0';
    if (text.empty()) return false;
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == text.size() || !IsUpper(text[i])) return false;
    // For "3C7b" the letter is at 1, the group starts at 2 and ends at 3, where the suffix stands.
    const std::size_t letterAt = i++;
    const std::size_t groupAt = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == groupAt) return false;
    const std::size_t groupEnd = i;
    if (withSuffix) {
        // The length test comes first, so text[i] is read only when exactly one character is left;
        // "3C7" and "3C7bc" both fail here.
        if (i + 1 != text.size() || !IsLower(text[i])) return false;
    } else if (i != text.size()) {
        return false;
    }
    // No digits before the letter mean star 0, supplied here because there is no text to convert.
    std::optional<int> s = letterAt == 0 ? std::optional<int>(0) : engine::ParseInt(text.substr(0, letterAt));
    std::optional<int> g = engine::ParseInt(text.substr(groupAt, groupEnd - groupAt));
    if (!s || !g) return false;
    star = *s;
    letter = text[letterAt];
    group = *g;
    if (withSuffix) suffix = text[groupEnd];
    return true;
}

}  // namespace

bool RizezOvoridoElementId::TryParseName(std::string_view name, int& star, char& letter, int& group, char& suffix) {
    if (ParseParts(name, true, star, letter, group, suffix)) return true;
    star = 0, letter = '\0', group = 0, suffix = '\0';
    return false;
}

bool RizezOvoridoElementId::TryParseElementId(std::string_view elementId, int& star, char& letter, int& group) {
    char suffix = '\0';
    if (ParseParts(elementId, false, star, letter, group, suffix)) return true;
    star = 0, letter = '\0', group = 0;
    return false;
}

std::string RizezOvoridoElementId::ElementIdOfName(std::string_view name) {
    int star, group;
    char letter, suffix;
    // Empty can stand for failure because a real identifier holds at least a letter and one digit.
    if (!TryParseName(name, star, letter, group, suffix)) return {};
    return MakeElementId(star, letter, group);
}

std::string RizezOvoridoElementId::MakeElementId(int star, char letter, int group) {
    // Star 0 and below print no digits: 0, 'C', 7 gives "C7", while 3, 'C', 7 gives "3C7".
    std::string id = star <= 0 ? std::string() : std::to_string(star);
    id += letter;
    id += std::to_string(group);
    return id;
}

char RizezOvoridoElementId::RingLetterOf(std::string_view elementId) {
    int star, group;
    char letter;
    return TryParseElementId(elementId, star, letter, group) ? letter : '?';
}

int RizezOvoridoElementId::StarOf(std::string_view elementId) {
    int star, group;
    char letter;
    // The grammar has no minus sign, so -1 stays distinct from the centre's star 0.
    return TryParseElementId(elementId, star, letter, group) ? star : -1;
}

std::vector<std::string> RizezOvoridoElementId::ComputeElementIds(const std::vector<std::string>& names) {
    std::vector<std::string> ids;
    for (const std::string& name : names) {
        std::string id = ElementIdOfName(name);
        if (id.empty()) continue;
        bool seen = false;
        // Names "3C7a", "3C7b", "C1a" give "3C7", "C1". The linear search keeps the first-seen
        // order at a cost that grows with the number of distinct identifiers.
        for (const std::string& known : ids) seen = seen || known == id;
        if (!seen) ids.push_back(std::move(id));
    }
    return ids;
}

std::optional<std::string> RizezOvoridoElementId::ComputeClickableElementId(bool thick, int groupMask,
                                                                            const std::vector<std::string>& names) {
    if (thick || groupMask == 0) return std::nullopt;
    char wanted = '\0';
    switch (groupMask) {
        case 2: wanted = 'D'; break;
        case 10: wanted = 'B'; break;
        case 4: wanted = 'C'; break;
        default: return std::nullopt;
    }
    for (const std::string& name : names) {
        int star, group;
        char letter, suffix;
        // With mask 4 and names "2B1a", "3C7b", "5C2a" the wanted letter is 'C' and the result is
        // "3C7"; later matches are not looked at.
        if (TryParseName(name, star, letter, group, suffix) && letter == wanted)
            return MakeElementId(star, letter, group);
    }
    return std::nullopt;
}

}  // namespace museum::RizezOvorido
