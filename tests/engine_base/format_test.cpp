/*
 * Pins the exact text that number, composite and date formatting produce, together with the
 * rounding helpers and the parsers. Expected results are literal strings, so a change of one
 * digit, sign or padding character fails. Patterns for single values are checked first, then the
 * holes of Format that take the same patterns after a colon, then FormatTo, which must agree with
 * Format on identical arguments. The types in fmtcase stand in for a caller's own types, which
 * bring their text functions with them. Each test builds its own data, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/base/format.hpp"
#include "engine/base/math.hpp"

using namespace engine;

namespace fmtcase {
// Mode has an EnumName beside it and prints as a name, while Bare has none and prints as its
// number. The Composite test shows both in one call: Fly and B give "Fly 1".
enum class Mode { Walk, Fly };
inline const char* EnumName(Mode m) { return m == Mode::Walk ? "Walk" : "Fly"; }
enum class Bare { A, B };
struct Point {
    int x, y;
};
// Lives in the same namespace as Point, so argument-dependent lookup can find it for a type the
// engine does not know.
inline std::string ToString(const Point& p) { return "P" + std::to_string(p.x) + "/" + std::to_string(p.y); }
}  // namespace fmtcase

TEST(Format, DoublePatterns) {
    struct Case {
        double v;
        const char* format;
        const char* text;
    };
    // An exact tie goes away from zero: 0.25 with F1 gives 0.3. As a double 2.675 lies just under
    // the tie, so F2 gives 2.67, yet 0.## gives 2.68 because custom patterns round the decimal
    // digits 2.675. A value that rounds to zero loses its minus sign. Three sections serve
    // positive, negative and zero, and 0.001 takes the zero section because it rounds to 0 there.
    // A percent sign multiplies by 100 first, so 0.256 becomes 25.6.
    const Case cases[] = {
        {0.25, "F1", "0.3"},       {-0.25, "F1", "-0.3"},     {0.125, "F2", "0.13"},
        {2.675, "F2", "2.67"},     {2.5, "F0", "3"},          {-2.5, "F0", "-3"},
        {1.0, "F4", "1.0000"},     {-0.001, "F2", "0.00"},    {1e21, "F0", "1000000000000000000000"},
        {2.0, "0.##", "2"},        {2.675, "0.##", "2.68"},   {0.5, "0.###", "0.5"},
        {1.23456, "0.####", "1.2346"}, {3.14159, "0.000000", "3.141590"},
        {0.1, "0.#########", "0.1"},   {-5, "000", "-005"},   {7.256, "000.00", "007.26"},
        {0.05, "0.0", "0.1"},      {-0.04, "0.0", "0.0"},     {12.3456, "0.00", "12.35"},
        {0.0, "0", "0"},           {1234.5, "G4", "1235"},    {0.000012345, "G3", "1.23E-05"},
        {123456, "G2", "1.2E+05"}, {0.5, "G6", "0.5"},        {1234.5678, "G6", "1234.57"},
        {5, "+0;-0;0", "+5"},      {-5, "+0;-0;0", "-5"},     {0, "+0;-0;0", "0"},
        {0.001, "+0;-0;0", "0"},   {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234567, "N0", "1,234,567"}, {0.256, "P1", "25.6 %"}, {1234.5, "E2", "1.23E+003"},
        {0.25, "0%", "25%"},       {1234.0, "0.0E+00", "1.2E+03"}, {42, "'#'0", "#42"},
        {1.5, "R", "1.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(c.v, c.format), c.text) << c.v << " with " << c.format;
}

// Without a pattern the text has the fewest digits that still read back as the same value of the
// same type. The float sum 0.1f + 0.2f is the float nearest 0.3 and prints so, while the double
// sum is a neighbour of 0.3 and needs 17 digits.
TEST(Format, DefaultFloatTextIsShortestRoundTrip) {
    EXPECT_EQ(ToString(1.7f), "1.7");
    EXPECT_EQ(ToString(0.5f), "0.5");
    EXPECT_EQ(ToString(160.0f), "160");
    EXPECT_EQ(ToString(0.1), "0.1");
    EXPECT_EQ(ToString(0.1f + 0.2f), "0.3");
    EXPECT_EQ(ToString(0.1 + 0.2), "0.30000000000000004");
    // The switch to exponent form depends on the type: double stays plain at 1e14 and changes at
    // 1e15, float has changed by 1e7. At the small end 0.0001 is still plain and 0.00001 is not.
    EXPECT_EQ(ToString(1e15), "1E+15");
    EXPECT_EQ(ToString(1e14), "100000000000000");
    EXPECT_EQ(ToString(1e7f), "1E+07");
    EXPECT_EQ(ToString(0.0001), "0.0001");
    EXPECT_EQ(ToString(0.00001), "1E-05");
    EXPECT_EQ(ToString(-0.0), "0");
    EXPECT_EQ(ToString(std::nan("")), "NaN");
    EXPECT_EQ(ToString(-std::numeric_limits<double>::infinity()), "-Infinity");
    // Exact equality is intended here, since a tolerance would hide a text that is one digit too
    // short.
    for (float f : {1.7f, 3.14159f, 1e-7f, 123456.78f, 0.3f}) EXPECT_EQ(*ParseFloat(ToString(f)), f);
}

TEST(Format, Integers) {
    EXPECT_EQ(ToString(7, "D2"), "07");
    // The width of D counts digits only, so the minus sign comes on top of the three. A number
    // longer than the width is not cut, as 1234 with D2 shows.
    EXPECT_EQ(ToString(-7, "D3"), "-007");
    EXPECT_EQ(ToString(1234, "D2"), "1234");
    EXPECT_EQ(ToString(5, "000"), "005");
    EXPECT_EQ(ToString(255, "X2"), "FF");
    // Hex shows the two's complement bits of a 32-bit int, hence eight digits for -1 and no sign.
    EXPECT_EQ(ToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(ToString(3, "F1"), "3.0");
    EXPECT_EQ(ToString(1234567, "#,##0"), "1,234,567");
    // The lowest long long has no positive counterpart, so code that negates first and prints
    // digits afterwards would overflow on it.
    EXPECT_EQ(ToString(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

TEST(Format, HalfEvenBesideHalfAway) {
    EXPECT_EQ(RoundHalfEven(12.5), 12);
    EXPECT_EQ(RoundHalfEven(13.5), 14);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    // 0.125 is exact in binary, so this is a true tie at 12.5 hundredths. The even rule gives
    // 0.12, and the away rule at the end of this test gives 0.13.
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.125, 2), 0.12);
    // To whole numbers: only an exact tie goes to the even side, the sign of a zero is kept.
    const std::pair<double, double> whole[] = {{0.5, 0},
                                               {1.5, 2},
                                               {-1.5, -2},
                                               {0.49999999999999994, 0},
                                               {2.5000000000000004, 3},
                                               {-3.4999999999999996, -3},
                                               {32766.5, 32766},
                                               {4503599627370497.0, 4503599627370497.0},
                                               {1e300, 1e300}};
    // The odd values defeat the shortcut of adding 0.5 and taking the floor. 0.49999999999999994
    // plus 0.5 rounds up to 1.0 in a double, and 4503599627370497 is 2^52 + 1, where adding 0.5
    // would move an already whole number to the next one.
    for (const auto& [v, want] : whole) EXPECT_EQ(RoundHalfEven(v), want) << v;
    // -0.0 compares equal to 0.0, so only the sign bit can show that the sign was kept.
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.25)));
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
    EXPECT_EQ(RoundHalfAway(12.5), 13);
    EXPECT_EQ(RoundHalfAway(-0.5), -1);
    EXPECT_DOUBLE_EQ(RoundHalfAway(0.125, 2), 0.13);
}

TEST(Format, Composite) {
    EXPECT_EQ(Format("{0:F1} and {1}", 0.25, "x"), "0.3 and x");
    EXPECT_EQ(Format("{0:F1}", -0.25), "-0.3");
    EXPECT_EQ(Format("ForcePC = {0}", false), "ForcePC = False");
    EXPECT_EQ(Format("{1}{0}{1}", 1, std::string("ab")), "ab1ab");
    EXPECT_EQ(Format("{{literal}} {0}", 1.7f), "{literal} 1.7");
    // A positive alignment pads on the left and a negative one on the right, to a total width of
    // 5.
    EXPECT_EQ(Format("[{0,5}] [{0,-5}]", 42), "[   42] [42   ]");
    EXPECT_EQ(Format("{0} {1}", fmtcase::Mode::Fly, fmtcase::Bare::B), "Fly 1");
    EXPECT_EQ(Format("{0}", fmtcase::Point{1, 2}), "P1/2");
    // A vector applies the pattern to each component and uses two decimals when none is given.
    EXPECT_EQ(Format("{0} {1:F1}", Vector3(1, 2.5f, -3), Vector3(0.25f, 0, 0)), "(1.00, 2.50, -3.00) (0.3, 0.0, 0.0)");
    EXPECT_EQ(Format("{0}", 'c'), "c");
    // A hole without its argument is kept as written, never a crash.
    EXPECT_EQ(Format("{0} {1} {x} {", 5), "5 {1} {x} {");
    // So is one whose alignment is out of bounds (it once asked for 2 GB of padding, or
    // overflowed when its sign was flipped).
    EXPECT_EQ(Format("{0,1000}", 1).size(), 1000u);
    // The bar after the hole adds the one character above 1000. Width 1000 is still padded in both
    // directions, while the next check shows 1001 being left as written.
    EXPECT_EQ(Format("{0,-1000}|", 1).size(), 1001u);
    EXPECT_EQ(Format("{0,2000000000}|{0,-2147483648}|{0,1001}", 7), "{0,2000000000}|{0,-2147483648}|{0,1001}");
    // The cast is needed to select the C string form, and a null one prints as empty text.
    EXPECT_EQ(Format("{0}", static_cast<const char*>(nullptr)), "");
}

// FormatTo writes what Format gives into the string it is handed, whatever it held before.
TEST(Format, FormatToReplacesTheTextWithWhatFormatGives) {
    // Longer than the first expected text, so a leftover tail would show. Later calls reuse the
    // same string, and each one therefore starts from the previous result.
    std::string out = "an older and longer text, left from the frame before";
    auto same = [&](std::string expected, auto... args) {
        FormatTo(out, args...);
        EXPECT_EQ(out, expected);
        EXPECT_EQ(Format(args...), expected);
    };
    same("0.3 and x", "{0:F1} and {1}", 0.25, "x");
    same("[   42] [42   ]", "[{0,5}] [{0,-5}]", 42);
    same("Fly 1", "{0} {1}", fmtcase::Mode::Fly, fmtcase::Bare::B);
    same("P1/2", "{0}", fmtcase::Point{1, 2});
    same("(1.00, 2.50, -3.00) (0.3, 0.0, 0.0)", "{0} {1:F1}", Vector3(1, 2.5f, -3), Vector3(0.25f, 0, 0));
    // Alignment applies to the finished text, not to each component: "(1.0, 2.0)" has 10
    // characters, so width 11 adds one space.
    same("[ (1.0, 2.0)]", "[{0,11:F1}]", Vector2(1, 2));
    same("RGBA(1.000, 0.500, 0.000, 1.000)", "{0}", Color(1, 0.5f, 0));
    same("5 {1} {x} {", "{0} {1} {x} {", 5);
    // The string still holds the previous result here, so an empty format has to clear it and not
    // just append nothing.
    same("", "");
}

TEST(Format, DatesInLocalTime) {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024.
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 7;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 3;
    // A negative value lets mktime decide whether summer time applies. A fixed flag could shift
    // the hour in some time zones.
    tm.tm_isdst = -1;
    // mktime knows whole seconds only, so the 42 milliseconds are added afterwards and appear as
    // 042 under fff.
    auto t = Clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(42);
    EXPECT_EQ(FormatDateTime(t, "yyMMdd_HHmm"), "240307_0905");
    EXPECT_EQ(FormatDateTime(t, "yyMMddHHmm"), "2403070905");
    EXPECT_EQ(FormatDateTime(t, "yyyyMMdd_HHmmss"), "20240307_090503");
    EXPECT_EQ(FormatDateTime(t, "HH:mm:ss.fff"), "09:05:03.042");
    // Quoted text is copied as it is, and a single h gives the 12-hour clock without a leading
    // zero.
    EXPECT_EQ(FormatDateTime(t, "'at' h tt"), "at 9 AM");
    EXPECT_EQ(FormatDateTime(t), "03/07/2024 09:05:03");
}

TEST(Format, ParsingRejectsWhatIsNotAFiniteNumber) {
    // An empty optional equals no number, so these comparisons check success and value at once.
    EXPECT_EQ(ParseDouble(" 1.5 "), 1.5);
    EXPECT_EQ(ParseDouble("+2e3"), 2000.0);
    EXPECT_EQ(ParseDouble("-0.25"), -0.25);
    // Several of these would pass a plain strtod, namely inf, nan and the hex form. 1e999 is well
    // formed but too large for a double.
    for (const char* bad : {"", "abc", "1,5", "inf", "nan", "1e999", "0x10", "1.5x", "++1"})
        EXPECT_FALSE(ParseDouble(bad).has_value()) << bad;
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the range check must use
    // the narrower type.
    EXPECT_FALSE(ParseFloat("1e39").has_value());
    EXPECT_EQ(ParseInt("42"), 42);
    // This is 2^32, which would turn into 0 if it were cut to 32 bits.
    EXPECT_FALSE(ParseInt("4294967296").has_value());
    EXPECT_FALSE(ParseInt("4.2").has_value());
    EXPECT_EQ(ParseBool("TRUE"), true);
    EXPECT_FALSE(ParseBool("yes").has_value());
}
