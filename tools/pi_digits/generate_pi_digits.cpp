// The digits of pi in the bases the pi room plays: 10, 12, 7 and 5. Each string is the
// integer part "3" followed by the digits after the point, with no point, i.e. the base-b
// numeral of floor(pi * b^N); base 12 writes ten and eleven as "a" and "b".
//
// Pi comes from two arctangent formulas on binary fixed-point numbers (Machin's and
// Stormer's), each summed with exact integer division by small numbers and a margin of
// guard bits far wider than the truncation error of all terms. Both must give the same
// digits, and the part of pi after the last digit written must lie clear of a digit
// boundary by more than that error, so that no rounding can have changed a digit.
//
//   generate_pi_digits <resources dir> <builtin .cpp> [full length] [built-in length]
//
// writes <resources dir>/Texts/PiBases/pi_base{10,12,7,5}.txt (full length, 31,416) and the
// built-in strings (1,000 characters) as C++ source for the room.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A number in [0, 2^32) with a fixed binary point: limb 0 is the integer part, limbs 1..n-1
// the fraction, most significant first.
using Fixed = std::vector<std::uint32_t>;

void DivideSmall(Fixed& x, std::uint32_t d) {
    std::uint64_t rem = 0;
    for (auto& limb : x) {
        const std::uint64_t cur = (rem << 32) | limb;
        limb = static_cast<std::uint32_t>(cur / d);
        rem = cur % d;
    }
}

bool IsZero(const Fixed& x) {
    for (auto limb : x)
        if (limb) return false;
    return true;
}

void Add(Fixed& x, const Fixed& y) {
    std::uint64_t carry = 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        const std::uint64_t s = std::uint64_t(x[i]) + y[i] + carry;
        x[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
}

void Subtract(Fixed& x, const Fixed& y) {
    std::int64_t borrow = 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        std::int64_t s = std::int64_t(x[i]) - std::int64_t(y[i]) - borrow;
        borrow = s < 0;
        if (s < 0) s += std::int64_t(1) << 32;
        x[i] = static_cast<std::uint32_t>(s);
    }
}

// Multiplies by a small number and returns what overflows the integer limb.
std::uint32_t MultiplySmall(Fixed& x, std::uint32_t m, std::size_t from = 0) {
    std::uint64_t carry = 0;
    for (std::size_t i = x.size(); i-- > from;) {
        const std::uint64_t p = std::uint64_t(x[i]) * m + carry;
        x[i] = static_cast<std::uint32_t>(p);
        carry = p >> 32;
    }
    return static_cast<std::uint32_t>(carry);
}

// k * arctan(1 / q), added to (k > 0) or taken from (k < 0) `sum`; returns the number of
// terms. Each term is off by less than three units of the last limb (the running power by
// less than two, its division by 2j + 1 by one more), and the tail left off by less than one.
long AddArctanInverse(Fixed& sum, long k, std::uint32_t q) {
    const std::size_t n = sum.size();
    Fixed power(n, 0);   // |k| / q^(2j+1)
    power[0] = static_cast<std::uint32_t>(k < 0 ? -k : k);
    DivideSmall(power, q);
    Fixed term(n);
    long terms = 0;
    const std::uint64_t q2 = std::uint64_t(q) * q;
    for (std::uint32_t j = 0; !IsZero(power); ++j, ++terms) {
        term = power;
        DivideSmall(term, 2 * j + 1);
        const bool plus = (j % 2 == 0) == (k > 0);
        if (plus) Add(sum, term);
        else Subtract(sum, term);
        if (q2 <= 0xffffffffu) DivideSmall(power, static_cast<std::uint32_t>(q2));
        else {
            DivideSmall(power, q);
            DivideSmall(power, q);
        }
    }
    return terms;
}

struct Formula {
    const char* name;
    std::vector<std::pair<long, std::uint32_t>> terms;   // pi = sum of k * arctan(1 / q)
};

// pi to `limbs` limbs and a bound on its error in units of the last limb.
Fixed ComputePi(const Formula& f, std::size_t limbs, long& errorUnits) {
    Fixed pi(limbs, 0);
    errorUnits = 0;
    for (const auto& [k, q] : f.terms) errorUnits += 3 * (AddArctanInverse(pi, k, q) + 1);
    return pi;
}

// The first `length` characters of pi in base b, or an empty string when the digits could
// have been changed by the error (the rest of pi lies within it of a digit boundary).
std::string Digits(Fixed x, int base, std::size_t length) {
    static const char kDigit[] = "0123456789ab";
    std::string out;
    out.reserve(length);
    out += kDigit[x[0]];
    x[0] = 0;
    // Scaled by base^(length - 1) the error stays below errorUnits * 2^-96 of the last
    // digit, under 2^-56 since errorUnits < 2^40 (see main).
    for (std::size_t i = 1; i < length; ++i) {
        x[0] = 0;
        MultiplySmall(x, static_cast<std::uint32_t>(base));
        out += kDigit[x[0]];
    }
    x[0] = 0;
    // What follows the last digit, as a fraction: it must be clear of 0 and 1 by far more
    // than the error; within 2^-32 of either counts as too near.
    const bool nearZero = x[1] == 0;
    const bool nearOne = x[1] == 0xffffffffu;
    if (nearZero || nearOne) return {};
    return out;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    const auto tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: generate_pi_digits <resources dir> <builtin .cpp> [full length] [built-in length]\n";
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    const std::filesystem::path builtin = argv[2];
    const std::size_t fullLength = argc > 3 ? std::stoul(argv[3]) : 31416;
    const std::size_t builtinLength = argc > 4 ? std::stoul(argv[4]) : 1000;
    if (builtinLength > fullLength || fullLength < 2) {
        std::cerr << "generate_pi_digits: the built-in length must not exceed the full length\n";
        return 2;
    }

    const int bases[] = {10, 12, 7, 5};
    // Bits the largest base needs, plus 96 guard bits against the error (its bound is
    // checked below) and the limb of the integer part.
    double bits = 0;
    for (int b : bases) bits = std::max(bits, double(fullLength) * std::log2(double(b)));
    const std::size_t limbs = static_cast<std::size_t>(std::ceil(bits / 32)) + 4;

    const Formula machin{"Machin", {{16, 5}, {-4, 239}}};
    const Formula stormer{"Stormer", {{176, 57}, {28, 239}, {-48, 682}, {96, 12943}}};
    long errA = 0, errB = 0;
    const Fixed a = ComputePi(machin, limbs, errA);
    const Fixed b = ComputePi(stormer, limbs, errB);
    // Each error bound must sit well inside the two lowest (guard) limbs.
    if (errA >= (1L << 40) || errB >= (1L << 40)) {
        std::cerr << "generate_pi_digits: error bound too large\n";
        return 1;
    }

    std::string source =
        "// Generated by tools/pi_digits/generate_pi_digits.cpp: the first " + std::to_string(builtinLength) +
        " characters of pi in each base.\n#include \"rooms/others/pi/pi_digits.hpp\"\n\nnamespace museum::pidigits {\n";
    for (int base : bases) {
        const std::string da = Digits(a, base, fullLength);
        const std::string db = Digits(b, base, fullLength);
        if (da.empty() || db.empty()) {
            std::cerr << "generate_pi_digits: base " << base << ": the digits lie too near a boundary to be sure\n";
            return 1;
        }
        if (da != db) {
            std::size_t at = 0;
            while (at < da.size() && da[at] == db[at]) ++at;
            std::cerr << "generate_pi_digits: base " << base << ": the two formulas differ at character " << at << "\n";
            return 1;
        }
        if (!WriteFile(resources / "Texts" / "PiBases" / ("pi_base" + std::to_string(base) + ".txt"), da)) {
            std::cerr << "generate_pi_digits: cannot write the base " << base << " digits\n";
            return 1;
        }
        source += "const std::string_view kBase" + std::to_string(base) + " =\n";
        for (std::size_t i = 0; i < builtinLength; i += 100)
            source += "    \"" + da.substr(i, std::min<std::size_t>(100, builtinLength - i)) + "\"\n";
        source += "    ;\n";
    }
    source += "\n}  // namespace museum::pidigits\n";
    if (!WriteFile(builtin, source)) {
        std::cerr << "generate_pi_digits: cannot write " << builtin << "\n";
        return 1;
    }
    return 0;
}
