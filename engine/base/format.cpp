/*
 * Turns numbers, glm vectors, quaternions and clock times into text under short format strings,
 * fills "{0,8:F2}" style templates, and reads numbers and booleans back from text. Each numeric
 * ToString wraps its value in a Num and passes it to formatNumber, which picks a standard letter
 * format or a custom pattern. Both work on a Dec, a string of decimal digits rounded in text, so
 * midpoints are decided on the exact value before the append helpers lay the digits out.
 * FormatListTo splits a template into items and hands each argument its own format, which leads
 * back to ToString for numbers. Parsers return none on bad input, and a template item that can't
 * be resolved stays in the text as written.
 */
#include "engine/base/format.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

namespace engine {

namespace {

// A decimal number as digits and the place of the point: |value| = 0.DIGITS x 10^scale.
// `digits` has no leading or trailing zeros; empty means zero.
struct Dec {
    std::string digits;
    // Counts the digits before the point and may be negative: 123.45 is "12345" with scale 3, and
    // 0.05 is "5" with scale -1. It may also exceed the digit count, as 1200 is "12" with scale 4.
    int scale = 0;
    bool neg = false;
    bool zero() const { return digits.empty(); }
};

// Restores the rule that the digits neither start nor end with a zero. A dropped leading zero
// moves the point, so the scale falls with it, while a dropped trailing zero changes nothing:
// "0050" with scale 2 becomes "5" with scale 0. Zero always ends as empty digits and scale 0.
void normalise(Dec& d) {
    std::size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
    std::size_t last = d.digits.find_last_not_of('0');
    d.digits.erase(last + 1);
}

// "123.4500" (no sign) to digits and scale.
Dec fromPlain(std::string_view s) {
    Dec d;
    std::size_t dot = s.find('.');
    std::string_view ip = dot == std::string_view::npos ? s : s.substr(0, dot);
    d.digits.assign(ip);
    if (dot != std::string_view::npos) d.digits.append(s.substr(dot + 1));
    // Taken before normalise, which lowers it for each leading zero: "0.05" gives "005" with scale
    // 1, then "5" with scale -1.
    d.scale = static_cast<int>(ip.size());
    normalise(d);
    return d;
}

// Keeps `pos` digits (counted from the first), rounding the rest half up.
void roundAt(Dec& d, int pos) {
    // Nothing lies beyond `pos`, so the number is already short enough. The check also keeps the
    // read of digits[pos] in range.
    if (pos >= static_cast<int>(d.digits.size())) return;
    // The cut lies at least one place left of the first digit, so the value is under a tenth of
    // the last kept unit and rounds to zero. At `pos` 0 it can still round up: 0.7 to no places is
    // 1.
    if (pos < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    bool up = d.digits[pos] >= '5';
    d.digits.resize(pos);
    if (up) {
        int i = pos - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        // Every kept digit was a 9, or none was kept, so the carry becomes a new leading digit and
        // the point moves right: "999" with scale 0 cut at 2 becomes "100" with scale 1, which is
        // 1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.scale += 1;
        } else {
            d.digits[i] += 1;
        }
    }
    normalise(d);
}

std::string_view charsOf(char* b, std::to_chars_result r) { return std::string_view(b, r.ptr - b); }

// Digits of a finite, non-negative double rounded to `frac` places after the point,
// midpoints away from zero. A midpoint can only occur when the value is exact at
// frac + 1 places, which holds when value * 2^(frac+1) is whole; then those digits are
// exact and are rounded by hand. Otherwise the nearest is unique and to_chars gives it.
Dec exactFixed(double a, int frac) {
    // Bounds the text: 309 digits before the point, the point itself and 331 places make 641
    // characters, which fit in `buf`. A larger cap has to be checked against the buffer.
    if (frac > 330) frac = 330;
    if (a == 0) return {};
    char buf[420 + 330];
    double scaled = std::ldexp(a, frac + 1);
    // An overflow to infinity also counts as exact: `frac` + 1 is at most 331, so the value must
    // then be above 2^692, and a double that large is whole.
    bool exactNext = !std::isfinite(scaled) || scaled == std::floor(scaled);
    if (exactNext) {
        auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, frac + 1);
        Dec d = fromPlain(charsOf(buf, r));
        // Half up on exact digits: 0.125 to 2 places is scaled to 1, which is whole, so "0.125" is
        // cut to "12" and the 5 lifts it to 0.13, where to_chars would settle the tie on the even
        // 0.12.
        roundAt(d, d.scale + frac);
        return d;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, frac);
    return fromPlain(charsOf(buf, r));
}

// Digits of a finite, non-negative double rounded to `sig` significant digits.
Dec exactSig(double a, int sig) {
    if (a == 0) return {};
    if (sig < 1) sig = 1;
    if (sig > 120) sig = 120;
    char buf[200];
    // Serves mainly to learn the decimal exponent after rounding. 9.996 at 3 digits gives
    // "1.00e+01", so the exponent is 1 and not 0.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, sig - 1);
    std::string_view s = charsOf(buf, r);
    int e = 0;
    // from_chars takes a leading '-' but no '+', so the plus sign is stepped over and the minus is
    // left for it to read.
    std::from_chars(s.data() + s.find('e') + (s[s.find('e') + 1] == '+' ? 2 : 1), s.data() + s.size(), e);
    // Places after the point that leave `sig` digits: 1234.5 at 6 digits has exponent 3, so 2
    // places. A negative result means the cut falls left of the point, which exactFixed can't do.
    int frac = sig - 1 - e;
    if (frac >= 0) return exactFixed(a, frac);
    if (a == std::floor(a)) {
        // Whole: its fixed text is exact.
        char big[400];
        auto r2 = std::to_chars(big, big + sizeof big, a, std::chars_format::fixed, 0);
        Dec d = fromPlain(charsOf(big, r2));
        // Rounds 125 at 2 digits to 130, since the exact text shows the 5 and roundAt goes up.
        roundAt(d, sig);
        return d;
    }
    // Not whole and rounded left of the point: no midpoint is possible.
    std::string_view mant = s.substr(0, s.find('e'));
    Dec d;
    for (char c : mant)
        if (c != '.') d.digits.push_back(c);
    d.scale = e + 1;
    normalise(d);
    return d;
}

// The fewest digits that read back as the same value. `single` matters because 0.1f widened to
// double would otherwise show as 0.10000000149011612 and not as 0.1.
Dec shortestDigits(double a, bool single) {
    if (a == 0) return {};
    char buf[64];
    auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(a), std::chars_format::scientific)
                    : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    std::string_view s = charsOf(buf, r);
    std::size_t ep = s.find('e');
    int e = 0;
    std::from_chars(s.data() + ep + (s[ep + 1] == '+' ? 2 : 1), s.data() + s.size(), e);
    Dec d;
    for (char c : s.substr(0, ep))
        if (c != '.') d.digits.push_back(c);
    // The text has one digit before its point, while a Dec has none, hence the extra one:
    // "1.5e+03" is "15" with scale 4.
    d.scale = e + 1;
    normalise(d);
    return d;
}

// The value being formatted: a whole number (exact digits) or a float / double.
struct Num {
    // The order of the members matters: the ToString overloads fill a Num by position as kind, i,
    // u, d. Only the field that fits `kind` holds the value.
    enum Kind { Int, UInt, Float, Double } kind;
    long long i = 0;
    unsigned long long u = 0;
    double d = 0;

    bool floating() const { return kind == Float || kind == Double; }
    bool negative() const {
        // signbit also reports -0.0 as negative, so the methods below drop the sign again when the
        // digits come out as zero.
        return kind == Int ? i < 0 : floating() ? std::signbit(d) : false;
    }
    double magnitude() const { return std::fabs(d); }
    Dec intDigits() const {
        // Negated as unsigned, because the smallest long long has no positive counterpart and
        // negating it as signed would overflow.
        unsigned long long m = kind == Int ? (i < 0 ? 0ull - static_cast<unsigned long long>(i) : i) : u;
        Dec x;
        x.digits = std::to_string(m);
        x.scale = static_cast<int>(x.digits.size());
        normalise(x);
        return x;
    }
    Dec fixed(int frac) const {
        Dec x;
        if (floating()) {
            x = exactFixed(magnitude(), frac);
        } else {
            x = intDigits();
            roundAt(x, x.scale + frac);
        }
        // Checked after rounding, so -0.001 to 2 places gives "0.00" and not "-0.00".
        x.neg = negative() && !x.zero();
        return x;
    }
    Dec sig(int n) const {
        Dec x;
        if (floating()) {
            x = exactSig(magnitude(), n);
        } else {
            x = intDigits();
            roundAt(x, n);
        }
        x.neg = negative() && !x.zero();
        return x;
    }
    Dec shortest() const {
        Dec x = floating() ? shortestDigits(magnitude(), kind == Float) : intDigits();
        x.neg = negative() && !x.zero();
        return x;
    }
    // Digits that custom patterns start from: 15 significant for doubles, 7 for floats.
    Dec forCustom() const {
        if (!floating()) {
            Dec x = intDigits();
            x.neg = negative() && !x.zero();
            return x;
        }
        // Cutting to 15 or 7 digits hides binary noise: 0.1 + 0.2 starts a pattern as 0.3. Whole
        // numbers above keep all their digits.
        Dec x = exactSig(magnitude(), kind == Float ? 7 : 15);
        x.neg = negative();
        return x;
    }
};

// Supplies the zeros that a Dec doesn't store, on either side: a negative index is a zero between
// the point and the first digit, and an index past the end is a stripped trailing zero.
char digitAt(const Dec& d, int i) {
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
}

// Integer part with optional group separators, then `frac` places.
void appendFixed(std::string& out, const Dec& d, int frac, bool groups) {
    if (d.neg) out += '-';
    if (d.scale <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.scale; ++i) {
            out += digitAt(d, i);
            int left = d.scale - 1 - i;
            // A separator follows when a multiple of three digits is left before the point:
            // 1234567 gets one with 6 left and one with 3 left, giving 1,234,567.
            if (groups && left > 0 && left % 3 == 0) out += ',';
        }
    }
    if (frac > 0) {
        out += '.';
        // For 0.05 with scale -1 and 2 places this reads indices -1 and 0, giving "05".
        for (int i = 0; i < frac; ++i) out += digitAt(d, d.scale + i);
    }
}

void appendExponent(std::string& out, int e, char letter, int minDigits, bool plus) {
    out += letter;
    if (e < 0) out += '-';
    else if (plus) out += '+';
    std::string n = std::to_string(e < 0 ? -e : e);
    if (static_cast<int>(n.size()) < minDigits) out.append(minDigits - n.size(), '0');
    out += n;
}

// "G" text: fixed unless the exponent reaches `limit` or is below -4; no trailing zeros.
void appendGeneral(std::string& out, const Dec& d, int limit, char e) {
    if (d.neg) out += '-';
    if (d.zero()) {
        out += '0';
        return;
    }
    // The exponent in d.ddd form, one less than the scale because a Dec has its point before the
    // first digit.
    int exp = d.scale - 1;
    if (exp >= limit || exp < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        appendExponent(out, exp, e, 2, true);
        return;
    }
    if (d.scale <= 0) {
        out += "0.";
        // Zeros between the point and the first digit: 0.0001 is "1" with scale -3, so three of
        // them. Its exponent is -4, the lowest still written plainly.
        out.append(-d.scale, '0');
        out += d.digits;
        return;
    }
    for (int i = 0; i < d.scale; ++i) out += digitAt(d, i);
    if (static_cast<int>(d.digits.size()) > d.scale) {
        out += '.';
        out.append(d.digits, d.scale);
    }
}

std::string shortestText(const Num& n) {
    Dec d = n.shortest();
    std::string out;
    // A number whose digits reach down to its units stays plain even past the usual limit:
    // 1234567890123456 has 16 digits and exponent 15, so the limit becomes 16. 1E+15 has one digit
    // and exponent 15, so it gets an exponent.
    int limit = std::max<int>(static_cast<int>(d.digits.size()), n.kind == Num::Float ? 7 : 15);
    appendGeneral(out, d, limit, 'E');
    return out;
}

// ---- custom patterns ----------------------------------------------------------------

// Start of section `section` (0 positive, 1 negative, 2 zero), or 0 when it is absent or empty.
std::size_t findSection(std::string_view f, int section) {
    if (section == 0) return 0;
    std::size_t i = 0;
    while (i < f.size()) {
        char c = f[i++];
        if (c == '\'' || c == '"') {
            while (i < f.size() && f[i] != c) ++i;
            // Steps over the closing quote, so that a ';' inside quotes or after a backslash never
            // counts as a separator.
            if (i < f.size()) ++i;
        } else if (c == '\\') {
            if (i < f.size()) ++i;
        } else if (c == ';') {
            if (--section != 0) continue;
            // In "0.0;(0.0);-" section 1 starts at 4 and section 2 at 10. An empty section, as in
            // "0;;x" for negatives, falls back to the first one.
            if (i < f.size() && f[i] != ';') return i;
            return 0;
        }
    }
    return 0;
}

std::string formatCustom(const Num& n, std::string_view f) {
    Dec d = n.forCustom();
    bool negative = n.negative();
    // The first pass measures the chosen section and the second writes it. Zero is looked at
    // before the sign, so -0.0 takes the zero section.
    std::size_t section = findSection(f, d.zero() ? 2 : negative ? 1 : 0);

    int digitCount, decimalPos, firstDigit, lastDigit, thousandPos, thousandCount;
    bool scientific, thousandSeps;
    // Runs once, or a second time when rounding turns the value into zero and the zero section
    // differs. The second run can't repeat, since the digits are empty by then.
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandCount = 0;
        thousandSeps = false;
        int scaleAdjust = 0;
        std::size_t i = section;
        while (i < f.size() && f[i] != ';') {
            char c = f[i++];
            switch (c) {
                case '#': ++digitCount; break;
                case '0':
                    // Both marks are counts of placeholders from the left: for "#0.0#"
                    // `firstDigit` is 1, `decimalPos` 2 and `lastDigit` 3.
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma means two things. Between placeholders, as in "#,##0", it asks for
                    // group separators. Directly before the point or the end of the integer part
                    // it divides by a thousand, and a repeated one divides again: "0,," shows
                    // 12345678 as 12.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%': scaleAdjust += 2; break;
                case '\'':
                case '"':
                    while (i < f.size() && f[i] != c) ++i;
                    if (i < f.size()) ++i;
                    break;
                case '\\':
                    if (i < f.size()) ++i;
                    break;
                case 'E':
                case 'e':
                    // An 'E' is an exponent only when a zero follows, with or without a sign.
                    // Otherwise it is plain text, and the writing pass makes the same choice.
                    if ((i < f.size() && f[i] == '0') ||
                        (i + 1 < f.size() && (f[i] == '+' || f[i] == '-') && f[i + 1] == '0')) {
                        while (++i < f.size() && f[i] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    // The per-mille sign in UTF-8.
                    if (c == '\xE2' && i + 1 < f.size() && f[i] == '\x80' && f[i + 1] == '\xB0') {
                        scaleAdjust += 3;
                        i += 2;
                    }
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos) scaleAdjust -= thousandCount * 3;
            else thousandSeps = true;
        }
        if (!d.zero()) {
            d.scale += scaleAdjust;
            // How many digits survive: with an exponent one for each placeholder, otherwise the
            // integer digits plus the places after the point. 1234.567 with "0.00" has scale 4, so
            // 4 + 3 - 1 = 6 digits and 1234.57.
            int pos = scientific ? digitCount : d.scale + digitCount - decimalPos;
            roundAt(d, pos);
            if (d.zero()) {
                // A value such as -0.001 under "0.00;(0.00)" rounds to zero here. It must not show
                // as "(0.00)", so the zero section is measured, or the first one when there is
                // none.
                std::size_t z = findSection(f, 2);
                if (z != section) {
                    section = z;
                    continue;
                }
            }
        } else {
            d.scale = 0;
        }
        break;
    }

    // From here on both marks are places counted from the point: `firstDigit` is how many integer
    // places are forced to show and `lastDigit` is minus the number of forced decimals. "0.0#"
    // gives 1 and -1.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos, adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // `digPos` is the place of the next digit: 1 for units, 0 for the first decimal, then
        // negative. `adjust` is the surplus of integer digits over integer placeholders. It is
        // negative when placeholders outnumber the digits.
        digPos = std::max(d.scale, decimalPos);
        adjust = d.scale - decimalPos;
    }

    // Places (counted from the point) after which a group separator goes.
    std::vector<int> seps;
    if (thousandSeps) {
        int total = digPos + (adjust < 0 ? adjust : 0);
        // Forced zeros count as digits too, so 12 under "0,000" becomes "0,012".
        int numDigits = std::max(firstDigit, total);
        for (int g = 3; numDigits > g; g += 3) seps.push_back(g);
    }
    // Separators are used from the largest place down, because the text is written from left to
    // right.
    int sepIdx = static_cast<int>(seps.size()) - 1;

    std::string out;
    // The sign is added only under the first section. A negative section writes its own, so -5
    // under "0;(0)" is "(5)".
    if (negative && section == 0 && !d.zero()) out += '-';
    std::size_t dig = 0;
    auto nextDigit = [&]() -> char { return dig < d.digits.size() ? d.digits[dig] : '\0'; };
    auto afterDigit = [&]() {
        if (thousandSeps && digPos > 1 && sepIdx >= 0 && seps[sepIdx] == digPos - 1) {
            out += ',';
            --sepIdx;
        }
    };
    bool decimalWritten = false;
    std::size_t i = section;
    while (i < f.size() && f[i] != ';') {
        char c = f[i++];
        // The first placeholder takes all the surplus digits: 1234.5 under "0.0" writes 1, 2 and 3
        // here and leaves the 4 for the '0'. Literal text before it has been written already, so
        // it stays in front of the number.
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            while (adjust > 0) {
                char dc = nextDigit();
                if (dc) ++dig;
                out += dc ? dc : '0';
                afterDigit();
                --digPos;
                --adjust;
            }
        }
        switch (c) {
            case '#':
            case '0': {
                char dc;
                if (adjust < 0) {
                    ++adjust;
                    // No digit reaches this place yet. A zero is written from the first forced
                    // place on, so 5 under "000" is "005" while under "###" it is "5", and 0 under
                    // "#" gives no text.
                    dc = digPos <= firstDigit ? '0' : '\0';
                } else {
                    dc = nextDigit();
                    if (dc) ++dig;
                    else dc = digPos > lastDigit ? '0' : '\0';
                }
                if (dc) {
                    out += dc;
                    afterDigit();
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point appears only when a decimal follows it, so 5 under "0.##" is "5" and
                // not "5.".
                if (lastDigit < 0 || (decimalPos < digitCount && nextDigit())) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case ',': break;
            case '%': out += '%'; break;
            case '\'':
            case '"':
                while (i < f.size() && f[i] != c) out += f[i++];
                if (i < f.size()) ++i;
                break;
            case '\\':
                if (i < f.size()) out += f[i++];
                break;
            case 'E':
            case 'e': {
                if (!scientific) {
                    out += c;
                    if (i < f.size() && (f[i] == '+' || f[i] == '-')) out += f[i++];
                    while (i < f.size() && f[i] == '0') out += f[i++];
                    break;
                }
                bool plus = false;
                int count = 0;
                if (i < f.size() && f[i] == '0') ++count;
                else if (i + 1 < f.size() && f[i] == '+' && f[i + 1] == '0') plus = true;
                else if (i + 1 < f.size() && f[i] == '-' && f[i + 1] == '0') {
                } else {
                    out += c;
                    break;
                }
                while (++i < f.size() && f[i] == '0') ++count;
                count = std::min(count, 10);
                // Uses the scale after rounding, less the placeholders before the point: 12345
                // under "0.0E+00" is "12" with scale 5, so the exponent is 4 and the text
                // "1.2E+04".
                int e = d.zero() ? 0 : d.scale - decimalPos;
                appendExponent(out, e, c, count, plus);
                // Only the first exponent is filled in. A later one in the same section is copied
                // as text.
                scientific = false;
                break;
            }
            default:
                if (c == '\xE2' && i + 1 < f.size() && f[i] == '\x80' && f[i + 1] == '\xB0') {
                    out += "\xE2\x80\xB0";
                    i += 2;
                } else {
                    out += c;
                }
                break;
        }
    }
    return out;
}

// ---- standard formats ---------------------------------------------------------------

bool parseStandard(std::string_view f, char& letter, int& precision) {
    // At most a letter and three digits. Everything else, such as "0.00", is read as a custom
    // pattern, and so is a single letter that formatNumber has no case for.
    if (f.empty() || !std::isalpha(static_cast<unsigned char>(f[0])) || f.size() > 4) return false;
    precision = -1;
    if (f.size() > 1) {
        int p = 0;
        for (char c : f.substr(1)) {
            if (c < '0' || c > '9') return false;
            p = p * 10 + (c - '0');
        }
        precision = p;
    }
    letter = f[0];
    return true;
}

std::string hexText(unsigned long long v, int minDigits, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    do {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, minDigits - s.size(), '0');
    return s;
}

std::string formatNumber(const Num& n, std::string_view f) {
    // Settled before the format is looked at, since the digit helpers need a finite value. The
    // format has no effect on these texts.
    if (n.floating() && !std::isfinite(n.d)) {
        if (std::isnan(n.d)) return "NaN";
        return n.d < 0 ? "-Infinity" : "Infinity";
    }
    if (f.empty()) {
        if (n.floating()) return shortestText(n);
        f = "D";
    }
    char letter;
    int prec;
    if (!parseStandard(f, letter, prec)) return formatCustom(n, f);
    std::string out;
    switch (letter) {
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            int p = prec < 0 ? 2 : prec;
            appendFixed(out, n.fixed(p), p, letter == 'N' || letter == 'n');
            return out;
        }
        case 'D':
        case 'd': {
            Dec x = n.fixed(0);
            if (x.neg) out += '-';
            // Puts back the trailing zeros that a Dec drops: 1200 is "12" with scale 4, so two are
            // added. The sign is already written, so padding goes after it and -5 under "D3" is
            // "-005".
            std::string ds = x.zero() ? "0" : x.digits + std::string(x.scale - x.digits.size(), '0');
            if (prec > 0 && static_cast<int>(ds.size()) < prec) ds.insert(0, prec - ds.size(), '0');
            return out + ds;
        }
        case 'E':
        case 'e': {
            int p = prec < 0 ? 6 : prec;
            // One digit before the point and `p` after it: 1234.5 under "E2" keeps 3 digits and
            // becomes "1.23E+003".
            Dec x = n.sig(p + 1);
            if (x.neg) out += '-';
            out += x.zero() ? '0' : x.digits[0];
            if (p > 0) {
                out += '.';
                for (int i = 1; i <= p; ++i) out += digitAt(x, i);
            }
            appendExponent(out, x.zero() ? 0 : x.scale - 1, letter, 3, true);
            return out;
        }
        case 'G':
        case 'g': {
            if (prec <= 0) {
                if (n.floating()) return shortestText(n);
                Dec x = n.shortest();
                // The limit is at least the scale, which is one above the exponent, so a whole
                // number without a precision never gets an exponent.
                appendGeneral(out, x, std::max<int>(19, x.scale), letter == 'g' ? 'e' : 'E');
                return out;
            }
            appendGeneral(out, n.sig(prec), prec, letter == 'g' ? 'e' : 'E');
            return out;
        }
        case 'R':
        case 'r': return n.floating() ? shortestText(n) : formatNumber(n, {});
        case 'P':
        case 'p': {
            int p = prec < 0 ? 2 : prec;
            Dec x = n.fixed(p + 2);
            // Multiplies by 100 by moving the point, with no floating-point product to add an
            // error: 0.1234 under "P1" is rounded to 0.123 and shown as "12.3 %". Zero keeps scale
            // 0, or it would print as "00".
            if (!x.zero()) x.scale += 2;
            appendFixed(out, x, p, true);
            return out + " %";
        }
        case 'X':
        case 'x': {
            if (n.floating()) return formatCustom(n, f);
            unsigned long long v = n.kind == Num::Int ? static_cast<unsigned long long>(n.i) : n.u;
            // The value was widened to long long, so a negative one that fits an int is cut back
            // to 32 bits: -1 gives "FFFFFFFF". Below the int range all 64 bits are shown.
            if (n.kind == Num::Int && n.i < 0 && n.i >= std::numeric_limits<int>::min())
                v &= 0xFFFFFFFFull;  // an int's own width
            return hexText(v, prec, letter == 'X');
        }
        case 'C':
        case 'c': {
            int p = prec < 0 ? 2 : prec;
            Dec x = n.fixed(p);
            bool neg = x.neg;
            // The sign goes before the currency sign, so it is written by hand and cleared here to
            // keep appendFixed from adding a second one.
            x.neg = false;
            out = neg ? "-\xC2\xA4" : "\xC2\xA4";
            appendFixed(out, x, p, true);
            return out;
        }
        default: return formatCustom(n, f);
    }
}

template <class V>
void appendVector(std::string& out, const V& v, int count, std::string_view f, std::string_view fallback) {
    std::string_view use = f.empty() ? fallback : f;
    out += '(';
    for (int i = 0; i < count; ++i) {
        if (i) out += ", ";
        out += ToString(v[i], use);
    }
    out += ')';
}
template <class V>
std::string vectorText(const V& v, int count, std::string_view f, std::string_view fallback) {
    std::string out;
    appendVector(out, v, count, f, fallback);
    return out;
}

}  // namespace

std::string ToString(double v) { return formatNumber(Num{Num::Double, 0, 0, v}, {}); }
std::string ToString(float v) { return formatNumber(Num{Num::Float, 0, 0, v}, {}); }
std::string ToString(double v, std::string_view f) { return formatNumber(Num{Num::Double, 0, 0, v}, f); }
std::string ToString(float v, std::string_view f) { return formatNumber(Num{Num::Float, 0, 0, v}, f); }
std::string ToString(long long v, std::string_view f) { return formatNumber(Num{Num::Int, v, 0, 0}, f); }
std::string ToString(unsigned long long v, std::string_view f) { return formatNumber(Num{Num::UInt, 0, v, 0}, f); }

std::string ToString(const glm::vec2& v, std::string_view f) { return vectorText(v, 2, f, "F2"); }
std::string ToString(const glm::vec3& v, std::string_view f) { return vectorText(v, 3, f, "F2"); }
// The AppendText overloads add to what `out` already holds, unlike FormatListTo, which clears it
// first.
void AppendText(std::string& out, const glm::vec2& v, std::string_view f) { appendVector(out, v, 2, f, "F2"); }
void AppendText(std::string& out, const glm::vec3& v, std::string_view f) { appendVector(out, v, 3, f, "F2"); }
void AppendText(std::string& out, const glm::vec4& v, std::string_view f) { appendVector(out, v, 4, f, "F2"); }
std::string ToString(const glm::vec4& v, std::string_view f) { return vectorText(v, 4, f, "F2"); }
std::string ToString(const glm::ivec2& v, std::string_view f) {
    return "(" + ToString(v.x, f) + ", " + ToString(v.y, f) + ")";
}
std::string ToString(const glm::ivec3& v, std::string_view f) {
    return "(" + ToString(v.x, f) + ", " + ToString(v.y, f) + ", " + ToString(v.z, f) + ")";
}
std::string ToString(const glm::quat& q, std::string_view f) {
    std::string_view use = f.empty() ? std::string_view("F5") : f;
    // Written as x, y, z, w by name, while glm's quaternion constructor takes w first.
    return "(" + ToString(q.x, use) + ", " + ToString(q.y, use) + ", " + ToString(q.z, use) + ", " +
           ToString(q.w, use) + ")";
}

double RoundHalfAway(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    Dec d = exactFixed(std::fabs(v), std::max(0, decimals));
    // The digits become text such as "0.13e0" and are read back, which gives the double nearest to
    // the decimal result. Scaling by a power of ten would add an error of its own.
    std::string s = d.zero() ? "0" : "0." + d.digits + "e" + std::to_string(d.scale);
    double r = 0;
    std::from_chars(s.data(), s.data() + s.size(), r);
    return std::signbit(v) ? -r : r;
}

double RoundHalfEven(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    decimals = std::max(0, decimals);
    if (decimals == 0) {
        // To a whole number without text (a sample of a sound goes through here): the distance
        // to the whole part is exact, so only a true tie goes to the even neighbour.
        return std::fabs(v - std::trunc(v)) == 0.5 ? 2.0 * std::round(v / 2.0) : std::round(v);
    }
    // to_chars rounds the exact value to nearest with ties to even.
    char buf[420];
    // Decimals beyond 60 count as 60, which keeps the longest text, 309 digits with a sign, a
    // point and the places, inside `buf`. Here 0.125 to 2 places is 0.12, where RoundHalfAway
    // gives 0.13.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::min(decimals, 60));
    double out = 0;
    std::from_chars(buf, r.ptr, out);
    return out;
}

// ---- dates ---------------------------------------------------------------------------

std::string FormatDateTime(Clock::time_point t, std::string_view p) {
    std::time_t tt = Clock::to_time_t(t);
    std::tm tm{};
    // Gives local time, and fills the caller's own struct, so threads formatting dates don't share
    // a buffer.
    localtime_r(&tt, &tm);
    auto sinceSecond = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    if (sinceSecond < 0) sinceSecond += 1000;
    auto pad = [](long v, std::size_t w) {
        std::string s = std::to_string(v);
        if (s.size() < w) s.insert(0, w - s.size(), '0');
        return s;
    };
    std::string out;
    std::size_t i = 0;
    while (i < p.size()) {
        char c = p[i];
        // A run of the same letter is one field, and its length sets the width: "yyyy" is the full
        // year and "yy" its last two digits. Month, day and time fields stop at two digits, so
        // "MMM" is still a number.
        std::size_t run = 1;
        while (i + run < p.size() && p[i + run] == c) ++run;
        switch (c) {
            case 'y':
                if (run <= 2) out += pad((tm.tm_year + 1900) % 100, run);
                else out += pad(tm.tm_year + 1900, run);
                break;
            case 'M': out += pad(tm.tm_mon + 1, std::min<std::size_t>(run, 2)); break;
            case 'd': out += pad(tm.tm_mday, std::min<std::size_t>(run, 2)); break;
            case 'H': out += pad(tm.tm_hour, std::min<std::size_t>(run, 2)); break;
            // Midnight and noon both show as 12 on the 12-hour clock.
            case 'h': out += pad(tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, std::min<std::size_t>(run, 2)); break;
            case 'm': out += pad(tm.tm_min, std::min<std::size_t>(run, 2)); break;
            case 's': out += pad(tm.tm_sec, std::min<std::size_t>(run, 2)); break;
            case 'f': {
                std::string ms = pad(static_cast<long>(sinceSecond), 3);
                // Cuts and doesn't round: 7 ms is "007", so "ff" gives "00". Places past the third
                // are filled with zeros.
                out += ms.substr(0, std::min<std::size_t>(run, 3));
                if (run > 3) out.append(run - 3, '0');
                break;
            }
            case 't': out += run == 1 ? (tm.tm_hour < 12 ? "A" : "P") : (tm.tm_hour < 12 ? "AM" : "PM"); break;
            case '\'':
            case '"': {
                std::size_t j = i + 1;
                while (j < p.size() && p[j] != c) out += p[j++];
                // Moves past the closing quote, or to the end when there is none. The `continue`
                // skips the step by `run`, which counts equal characters and would misplace the
                // index here.
                i = j < p.size() ? j + 1 : j;
                continue;
            }
            case '\\':
                if (i + 1 < p.size()) out += p[i + 1];
                i += 2;
                continue;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::string FormatDateTime(Clock::time_point t) { return FormatDateTime(t, "MM/dd/yyyy HH:mm:ss"); }

// ---- parsing -------------------------------------------------------------------------

namespace {
// Drops whitespace of every kind isspace knows, tabs and line breaks included. The casts matter
// because isspace is undefined for a negative char, as a UTF-8 byte can be.
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<double> ParseDouble(std::string_view s) {
    s = trimSpaces(s);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return std::nullopt;
    // Only digits, one point, sign and exponent: no "inf", "nan" or hexadecimal.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be used up, so "1-2" is refused although its start is a number, and so
    // is "1e999", which no double can hold.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    auto d = ParseDouble(s);
    if (!d) return std::nullopt;
    // Checked before the cast, since converting a double outside float's range is undefined.
    if (std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*d);
}

std::optional<long long> ParseLong(std::string_view s) {
    s = trimSpaces(s);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return std::nullopt;
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Decimal digits only: "12.0" and "1e3" stop early and are refused, as is a value too large
    // for a long long.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<int> ParseInt(std::string_view s) {
    auto v = ParseLong(s);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<bool> ParseBool(std::string_view s) {
    s = trimSpaces(s);
    auto eq = [&](std::string_view w) {
        return s.size() == w.size() && std::equal(s.begin(), s.end(), w.begin(), [](char a, char b) {
                   // Only the input is lowered, so the words passed to `eq` have to be in lower
                   // case.
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (eq("true")) return true;
    if (eq("false")) return false;
    return std::nullopt;
}

// ---- composite -----------------------------------------------------------------------

std::string FormatArg::text(std::string_view f) const {
    switch (kind_) {
        case Kind::Int: return ToString(i_, f);
        case Kind::UInt: return ToString(u_, f);
        case Kind::Float: return ToString(f_, f);
        case Kind::Double: return ToString(d_, f);
        // Bool, char and text arguments ignore the format. Only numbers and custom arguments use
        // it.
        case Kind::Bool: return b_ ? "True" : "False";
        case Kind::Char: return std::string(1, c_);
        case Kind::Text: return std::string(s_);
        case Kind::Custom: {
            std::string out;
            call_(obj_, f, out);
            return out;
        }
    }
    return {};
}

// Writes straight into the output, so text and custom arguments need no temporary string.
void FormatArg::appendTo(std::string& out, std::string_view f) const {
    switch (kind_) {
        case Kind::Bool: out += b_ ? "True" : "False"; return;
        case Kind::Char: out += c_; return;
        case Kind::Text: out += s_; return;
        case Kind::Custom: call_(obj_, f, out); return;
        default: out += text(f); return;   // a number's text is short: the string's own buffer
    }
}

std::string FormatList(std::string_view f, std::span<const FormatArg> args) {
    // No room asked for ahead: a short text stays in the string itself, with no allocation.
    std::string out;
    FormatListTo(out, f, args);
    return out;
}

void FormatListTo(std::string& out, std::string_view f, std::span<const FormatArg> args) {
    // The old text goes first, so `f` must not be a view into `out`.
    out.clear();
    std::size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        if (c == '}') {
            out += '}';
            // "}}" stands for one brace, and a lone '}' is kept as it is.
            i += (i + 1 < f.size() && f[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        std::size_t close = f.find('}', i);
        if (close == std::string_view::npos) {
            // An item that is never closed ends the parsing, and the rest is copied with its
            // brace.
            out.append(f.substr(i));
            break;
        }
        std::string_view item = f.substr(i + 1, close - i - 1);
        std::string_view itemFormat;
        // The format is split off before the comma is looked for, so the comma in "{0:#,##0}"
        // isn't taken for a width. Only the first colon splits, which leaves "HH:mm" whole.
        if (std::size_t colon = item.find(':'); colon != std::string_view::npos) {
            itemFormat = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int align = 0;
        bool ok = true;
        if (std::size_t comma = item.find(','); comma != std::string_view::npos) {
            // A width beyond kMaxAlignment is no width a text needs: the item stays as written.
            auto a = ParseInt(item.substr(comma + 1));
            ok = a && *a >= -kMaxAlignment && *a <= kMaxAlignment;
            align = ok ? *a : 0;
            item = item.substr(0, comma);
        }
        auto index = ParseInt(item);
        // A missing, malformed or out-of-range index leaves the item in the text, so "{5}" with
        // two arguments shows as "{5}".
        if (!ok || !index || *index < 0 || static_cast<std::size_t>(*index) >= args.size()) {
            out.append(f.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        const std::size_t start = out.size();
        args[*index].appendTo(out, itemFormat);
        std::size_t width = static_cast<std::size_t>(align < 0 ? -align : align);
        std::size_t len = 0;  // in code points
        // Counts each byte that doesn't continue a UTF-8 sequence, so "é" takes one column
        // although it is two bytes. Counting starts at `start`, since earlier text is not part of
        // this item.
        for (std::size_t k = start; k < out.size(); ++k) len += (static_cast<unsigned char>(out[k]) & 0xC0) != 0x80;
        if (len < width) {
            // A positive width pads on the left and a negative one on the right: 42 under "{0,5}"
            // gets three spaces before it. Text longer than the width is never cut.
            if (align > 0) out.insert(start, width - len, ' ');
            else out.append(width - len, ' ');
        }
        i = close + 1;
    }
}

}  // namespace engine
