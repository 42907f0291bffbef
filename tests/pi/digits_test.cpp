// The digits of pi in the room's four bases: the strings built into the room and the longer
// text resources, both computed by the build.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/base/resources.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "rooms/others/pi/pi_digits.hpp"

using namespace museum;

namespace {

struct Base {
    const char* name;
    int base;
    std::string_view builtIn;
    const char* opening;   // the published first twenty characters
};

const Base kBases[] = {
    {"pi_base10", 10, pidigits::kBase10, "31415926535897932384"},
    {"pi_base12", 12, pidigits::kBase12, "3184809493b918664573"},
    {"pi_base7", 7, pidigits::kBase7, "30663651432036134110"},
    {"pi_base5", 5, pidigits::kBase5, "30323221430334324112"},
};

}  // namespace

TEST(PiDigits, EachBuiltInStringIsAThousandDigitsOfItsBaseOpeningAsPublished) {
    for (const Base& b : kBases) {
        SCOPED_TRACE(b.name);
        ASSERT_EQ(b.builtIn.size(), 1000u);
        EXPECT_EQ(b.builtIn.substr(0, 20), b.opening);
        for (char c : b.builtIn) {
            const int v = GameManagerPI::DigitValue(c);
            ASSERT_GE(v, 0) << "'" << c << "'";
            ASSERT_LT(v, b.base) << "'" << c << "'";
        }
    }
    // The 999th digit after the point and the nine before it.
    EXPECT_EQ(pidigits::kBase10.substr(990), "9216420198");
}

TEST(PiDigits, EachResourceHoldsThirtyOneThousandFourHundredSixteenCharactersBeginningWithTheBuiltInString) {
    for (const Base& b : kBases) {
        SCOPED_TRACE(b.name);
        const auto text = engine::Resources::LoadText(std::string("Texts/PiBases/") + b.name);
        ASSERT_TRUE(text.has_value());
        ASSERT_EQ(text->size(), 31416u);
        EXPECT_EQ(std::string_view(*text).substr(0, 1000), b.builtIn);
        EXPECT_EQ(text->find_first_not_of(std::string("0123456789ab").substr(0, b.base)), std::string::npos);
    }
    // Digits 31,406 to 31,415 after the point.
    EXPECT_EQ(engine::Resources::LoadText("Texts/PiBases/pi_base10")->substr(31406), "6657388251");
}
