/*
 * Reads the random transition table from its JSON text and answers a chain's question of where to
 * go next. Read turns the text into a table or a reason for having none, Find gets the entry for a
 * tour and its last element, and Pick draws one of that entry's nearest allowed candidates. The
 * results of Find and Pick point into the table, so it must outlive them. The key functions
 * convert between compact tour keys and their parts, and nothing here keeps state between calls.
 */
#include "rooms/tilings/penrose/playback/random_transitions.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "engine/base/json.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"

namespace museum::RizezOvorido {

std::string RizezOvoridoRandomTransitions::TourKeyOf(int star, char letter) { return std::to_string(star) + letter; }

std::optional<std::string> RizezOvoridoRandomTransitions::TourKeyOfElement(std::string_view elementId) {
    int star = 0, group = 0;
    char letter = '\0';
    if (!RizezOvoridoElementId::TryParseElementId(elementId, star, letter, group)) return std::nullopt;
    return TourKeyOf(star, letter);
}

bool RizezOvoridoRandomTransitions::TryParseTourKey(std::string_view key, int& star, char& letter) {
    star = 0;
    letter = '?';
    if (key.size() < 2) return false;
    letter = key.back();
    std::string_view rest = key.substr(0, key.size() - 1);
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && blank(rest.back())) rest.remove_suffix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) return false;
    long long value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Checking after each digit stops a long number before it can overflow the 64-bit value.
        // 2147483648 itself must pass here, since it is valid with a minus sign; the check after
        // the sign refuses it when positive.
        if (value > 2147483648LL) return false;   // past 32 bits
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return false;
    star = static_cast<int>(value);
    return true;
}

// Padding makes text order follow star order up to 999: "3B" gives "0031" and "12A" gives "0120",
// whereas the plain keys would put 12A first.
std::string RizezOvoridoRandomTransitions::SortKey(std::string_view tourKey) {
    int star = 0;
    char letter = '?';
    if (!TryParseTourKey(tourKey, star, letter)) return std::string(tourKey);
    // At least three digits, the sign before them ("-001").
    char digits[24];
    // Widened first, because the smallest 32-bit star has no positive counterpart in an int.
    const long long value = star;
    std::snprintf(digits, sizeof digits, "%s%03lld", value < 0 ? "-" : "", value < 0 ? -value : value);
    static constexpr std::string_view kLetters = "ABCD";
    const std::size_t at = kLetters.find(letter);
    return std::string(digits) + (at == std::string_view::npos ? std::string("-1") : std::to_string(at));
}

// Compares the texts exactly, so "03B" doesn't find an entry for "3B".
const RizezOvoridoRandomTransitions::Entry* RizezOvoridoRandomTransitions::Find(const Table* f,
                                                                               std::string_view tourKey,
                                                                               std::string_view lastElement) {
    if (!f) return nullptr;
    for (const Entry& e : f->entries)
        if (e.tour == tourKey && e.lastElement == lastElement) return &e;
    return nullptr;
}

// Relies on candidates listed by rising distance. With distances 1.0, 1.04 and 1.2 and a tolerance
// of 0.05 the limit is 1.05, so two tie; a draw of 0.7 scales to 1.4 and gives the second.
const RizezOvoridoRandomTransitions::Candidate* RizezOvoridoRandomTransitions::Pick(
    const Entry* entry, const std::function<bool(const std::string&)>& tourExcluded, double tieTolerance,
    const std::function<double()>& rand01, int& tieCount) {
    tieCount = 0;
    if (!entry) return nullptr;
    std::vector<const Candidate*> ties;
    std::optional<double> reference;
    for (const Candidate& c : entry->candidates) {
        if (tourExcluded && tourExcluded(c.tour)) continue;
        // The nearest candidate left after exclusion sets the limit, so excluding a close tour
        // moves the whole range outward.
        if (!reference) reference = c.dist;
        // Ends the search at the first candidate beyond the limit; an unsorted list would lose
        // nearer ones behind it.
        if (c.dist > (1 + tieTolerance) * *reference + 1e-12) break;
        ties.push_back(&c);
    }
    if (ties.empty()) return nullptr;
    const int n = static_cast<int>(ties.size());
    tieCount = n;
    if (n == 1) return ties[0];
    // Without a random source the draw is 0, which gives the nearest candidate.
    const double scaled = (rand01 ? rand01() : 0.0) * n;
    // Limited to 0 .. n - 1: a draw of 1 (or more) gives the last, a negative one (or NaN) the first.
    const int index = !(scaled > 0) ? 0 : scaled >= n ? n - 1 : static_cast<int>(scaled);
    return ties[static_cast<std::size_t>(index)];
}

std::optional<RizezOvoridoRandomTransitions::Table> RizezOvoridoRandomTransitions::Read(std::string_view text,
                                                                                       ReadFailure& failure,
                                                                                       std::string* error) {
    failure = ReadFailure::None;
    Table table;
    table.entries.clear();
    if (!engine::Json::Overlay(text, table, error)) {
        failure = ReadFailure::NotJson;
        return std::nullopt;
    }
    // The version is checked before the entries, so an empty table of another version is reported
    // as OtherVersion.
    if (table.version != FileVersion) {
        failure = ReadFailure::OtherVersion;
        return std::nullopt;
    }
    if (table.entries.empty()) {
        failure = ReadFailure::NoEntries;
        return std::nullopt;
    }
    return table;
}

std::string EnumName(RizezOvoridoRandomTransitions::AdjacencyRule rule) {
    switch (rule) {
        case RizezOvoridoRandomTransitions::AdjacencyRule::ShareTile: return "ShareTile";
        case RizezOvoridoRandomTransitions::AdjacencyRule::ShareEdge: return "ShareEdge";
        case RizezOvoridoRandomTransitions::AdjacencyRule::ShareVertex: return "ShareVertex";
    }
    // A value outside the three rules comes out as its number, so 7 gives "7".
    return std::to_string(static_cast<int>(rule));
}

}  // namespace museum::RizezOvorido
