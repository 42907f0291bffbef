/*
 * Draws GUIDs in bulk and checks their version and variant marks, the agreement of the two text
 * forms, and the absence of repeats. It also checks that drawing one takes nothing from the seeded
 * random sources.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "engine/base/guid.hpp"
#include "engine/base/random.hpp"

using engine::Guid;

TEST(Guid, NewGuidsCarryVersionFourAndTheStandardVariantInBothTextForms) {
    for (int i = 0; i < 200; ++i) {
        const Guid g = Guid::NewGuid();
        EXPECT_EQ(g.Version(), 4);
        EXPECT_EQ(g.Variant(), 2);
        const std::string hex = g.ToHexString();
        // Asserted, not just expected, because the fixed positions 12 and 16 are read below.
        ASSERT_EQ(hex.size(), 32u);
        for (char c : hex) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c)) << hex;
        EXPECT_EQ(hex[12], '4');
        // Variant 2 means the top two bits of this digit are 10, which leaves 8, 9, a and b.
        EXPECT_NE(std::string("89ab").find(hex[16]), std::string::npos) << hex;
        const std::string dashed = g.ToString();
        ASSERT_EQ(dashed.size(), 36u);
        for (std::size_t p : {8u, 13u, 18u, 23u}) EXPECT_EQ(dashed[p], '-') << dashed;
        std::string joined = dashed;
        std::erase(joined, '-');
        EXPECT_EQ(joined, hex);
    }
}

TEST(Guid, ManyDrawsNeverRepeatAndDoNotFollowTheSeededRunSource) {
    std::set<std::string> seen;
    for (int i = 0; i < 20000; ++i) EXPECT_TRUE(seen.insert(Guid::NewGuid().ToHexString()).second);
    // Drawing GUIDs leaves the run's source where it was: a seeded run repeats.
    engine::Random a(42), b(42);
    Guid::NewGuid();
    EXPECT_EQ(a.next(), b.next());
    engine::Random::shared().InitState(7);
    const std::uint64_t first = engine::Random::shared().next();
    // Seeding again replays the source from its start. If NewGuid drew from it, the next number
    // would be the second of the sequence and differ from first.
    engine::Random::shared().InitState(7);
    Guid::NewGuid();
    EXPECT_EQ(engine::Random::shared().next(), first);
}
