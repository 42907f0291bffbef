#pragma once
// Element identifiers and names of the Penrose tiling. An element is one step of a tour:
// star digits (none for the centre, star 0), one upper-case ring letter and group digits,
// "3C7"; a tile's element names add one lower-case suffix, "3C7b". Identifiers are kept
// and compared as canonical text (no leading zeros, no star digits for star 0), so every
// look-up by identifier goes through MakeElementId or ElementIdOfName first. Digit runs too
// long for a 32-bit integer are outside the grammar and fail to parse.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace museum::RizezOvorido {

class RizezOvoridoElementId {
public:
    // Out-values are cleared (0, '\0') first and meant only when the result is true.
    static bool TryParseName(std::string_view name, int& star, char& letter, int& group, char& suffix);
    static bool TryParseElementId(std::string_view elementId, int& star, char& letter, int& group);
    // The canonical identifier of a name, or "" when the name does not parse.
    static std::string ElementIdOfName(std::string_view name);
    static std::string MakeElementId(int star, char letter, int group);
    // '?' when the identifier does not parse.
    static char RingLetterOf(std::string_view elementId);
    // -1 when the identifier does not parse.
    static int StarOf(std::string_view elementId);
    // The distinct identifiers of the names, in the order they first appear; names that do
    // not parse are left out.
    static std::vector<std::string> ComputeElementIds(const std::vector<std::string>& names);
    // The element a click on the tile starts: on thin tiles, mask 2 picks ring D, 10 ring B and
    // 4 ring C, and the first name of that ring gives it. None for thick tiles and other masks.
    static std::optional<std::string> ComputeClickableElementId(bool thick, int groupMask,
                                                                 const std::vector<std::string>& names);
};

}  // namespace museum::RizezOvorido
