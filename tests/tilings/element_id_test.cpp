/*
 * Pins down the text grammar of element identifiers and tile names, and the helpers built on it.
 * An identifier is an optional star number, a capital ring letter and a group number; a name adds
 * one lowercase suffix. Several names can therefore lead to one identifier, which is what ties
 * tiles together into an element.
 */
#include <gtest/gtest.h>

#include "rooms/tilings/penrose/geometry/element_id.hpp"

using museum::RizezOvorido::RizezOvoridoElementId;

namespace {

// One row of the grammar table. Both flags may be false but never both true, since the suffix is
// required in a name and forbidden in an identifier.
struct Text {
    const char* text;
    bool isId, isName;
};

}  // namespace

TEST(ElementIds, IdentifiersAndNamesFollowTheirGrammarAndNothingElse) {
    for (const Text c : {Text{"A12", true, false}, Text{"A12a", false, true}, Text{"12", false, false},
                         Text{"a12", false, false}, Text{"A", false, false}, Text{"Ab", false, false},
                         Text{"A12ab", false, false}, Text{"A1a2", false, false}, Text{"", false, false},
                         Text{"12A3", true, false}, Text{"3C7b", false, true}, Text{"A12A", false, false},
                         Text{" A1", false, false}, Text{"A1 ", false, false}, Text{"-1A1", false, false},
                         // Digit runs beyond 32 bits are refused, never wrapped.
                         Text{"123456789012A1", false, false}, Text{"A99999999999a", false, false},
                         Text{"2147483647A2147483647", true, false}, Text{"2147483648A1", false, false}}) {
        // The outputs start with values that a refused text must not leave behind, so the checks
        // prove that failure resets them to zero.
        int star = -7, group = -7;
        char letter = 'x', suffix = 'x';
        EXPECT_EQ(RizezOvoridoElementId::TryParseElementId(c.text, star, letter, group), c.isId) << c.text;
        if (!c.isId) {
            EXPECT_EQ(std::tuple(star, letter, group), std::tuple(0, '\0', 0)) << c.text;
        }
        // The first parser has overwritten these, so they are spoiled again before the second one
        // runs.
        star = -7, group = -7, letter = 'x';
        EXPECT_EQ(RizezOvoridoElementId::TryParseName(c.text, star, letter, group, suffix), c.isName) << c.text;
        if (!c.isName) {
            EXPECT_EQ(std::tuple(star, letter, group, suffix), std::tuple(0, '\0', 0, '\0')) << c.text;
        }
    }
    int star, group;
    char letter, suffix;
    ASSERT_TRUE(RizezOvoridoElementId::TryParseElementId("12A3", star, letter, group));
    EXPECT_EQ(std::tuple(star, letter, group), std::tuple(12, 'A', 3));
    ASSERT_TRUE(RizezOvoridoElementId::TryParseName("A12a", star, letter, group, suffix));
    // A missing star number is read as 0, the centre.
    EXPECT_EQ(std::tuple(star, letter, group, suffix), std::tuple(0, 'A', 12, 'a'));
}

TEST(ElementIds, CanonicalFormsDropLeadingZerosAndTheCentresStar) {
    EXPECT_EQ(RizezOvoridoElementId::ElementIdOfName("0A5a"), "A5");
    EXPECT_EQ(RizezOvoridoElementId::ElementIdOfName("003B07c"), "3B7");
    // The suffix is dropped and zeros are trimmed, so both names give 3C7.
    EXPECT_EQ(RizezOvoridoElementId::ElementIdOfName("03C007b"), RizezOvoridoElementId::ElementIdOfName("3C7a"));
    EXPECT_EQ(RizezOvoridoElementId::ElementIdOfName("A12"), "");
    EXPECT_EQ(RizezOvoridoElementId::MakeElementId(0, 'B', 3), "B3");
    // A negative star is written like the centre, with no number.
    EXPECT_EQ(RizezOvoridoElementId::MakeElementId(-1, 'B', 3), "B3");
    EXPECT_EQ(RizezOvoridoElementId::MakeElementId(5, 'D', 10), "5D10");
    EXPECT_EQ(RizezOvoridoElementId::RingLetterOf("x"), '?');
    EXPECT_EQ(RizezOvoridoElementId::RingLetterOf("4C2"), 'C');
    // Unreadable text gives -1, because 0 already means the centre.
    EXPECT_EQ(RizezOvoridoElementId::StarOf("x"), -1);
    EXPECT_EQ(RizezOvoridoElementId::StarOf("A5"), 0);
    EXPECT_EQ(RizezOvoridoElementId::StarOf("4C2"), 4);
}

TEST(ElementIds, TileIdentifiersAreTheDistinctParsedNamesInFirstOrder) {
    EXPECT_EQ(RizezOvoridoElementId::ComputeElementIds({"B3a", "B3b", "C1a", "bad", "B3c"}),
              (std::vector<std::string>{"B3", "C1"}));
    EXPECT_TRUE(RizezOvoridoElementId::ComputeElementIds({}).empty());
}

TEST(ElementIds, TheClickableElementIsTheFirstNameOfTheRingTheThinTilesMaskNames) {
    using R = RizezOvoridoElementId;
    // Mask 10 selects ring B, 2 selects D and 4 selects C. The mask counts as a whole: 10 includes
    // the bit of 2, yet D4 is passed over although it comes first. Mask 8 alone selects nothing.
    EXPECT_EQ(R::ComputeClickableElementId(false, 10, {"D4a", "B2b"}), "B2");
    EXPECT_EQ(R::ComputeClickableElementId(false, 2, {"D4a", "B2b"}), "D4");
    EXPECT_EQ(R::ComputeClickableElementId(false, 4, {"1C3b", "2C1a"}), "1C3");
    EXPECT_EQ(R::ComputeClickableElementId(false, 8, {"D4a", "B2b"}), std::nullopt);
    EXPECT_EQ(R::ComputeClickableElementId(true, 4, {"C1a"}), std::nullopt);
    EXPECT_EQ(R::ComputeClickableElementId(false, 4, {"A1a"}), std::nullopt);
    EXPECT_EQ(R::ComputeClickableElementId(false, 0, {"C1a"}), std::nullopt);
    // C1 has no suffix, so it is an identifier and not a name. It is skipped, as is the unreadable
    // entry, and C2b decides.
    EXPECT_EQ(R::ComputeClickableElementId(false, 4, {"C1", "bad", "C2b"}), "C2");
}
