#pragma once
// Version-4 (random) GUIDs, drawn from the system's random source rather than the run's
// seeded one: a seeded run repeats its choices, but never hands out the same identifier twice.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct Guid {
    std::array<std::uint8_t, 16> bytes{};

    static Guid NewGuid();
    // 32 lower-case hexadecimal digits ("3f2b...").
    std::string ToHexString() const;
    // The 36-character form with hyphens, 8-4-4-4-12 ("3f2b1c0d-...").
    std::string ToString() const;
    int Version() const { return bytes[6] >> 4; }
    // The variant bits of byte 8: 0b10 for the standard (RFC 4122) layout.
    int Variant() const { return bytes[8] >> 6; }
    bool operator==(const Guid&) const = default;
};

}  // namespace engine
