/*
 * Identifiers start as sixteen random bytes, get their version and variant bits forced, and are
 * then printed from that byte array alone.
 */
#include "engine/base/guid.hpp"

#include <random>

namespace engine {

Guid Guid::NewGuid() {
    // One device per thread, so concurrent callers do not share it.
    static thread_local std::random_device device;
    Guid g;
    for (std::size_t i = 0; i < g.bytes.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t k = 0; k < 4; ++k) g.bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    g.bytes[6] = static_cast<std::uint8_t>((g.bytes[6] & 0x0F) | 0x40);   // version 4
    g.bytes[8] = static_cast<std::uint8_t>((g.bytes[8] & 0x3F) | 0x80);   // RFC 4122 variant
    return g;
}

std::string Guid::ToHexString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(32);
    for (std::uint8_t b : bytes) {
        s.push_back(kHex[b >> 4]);
        s.push_back(kHex[b & 0x0F]);
    }
    return s;
}

std::string Guid::ToString() const {
    const std::string hex = ToHexString();
    // The three groups of four start at 8, 12 and 16, and the last substr takes the remaining 12
    // digits.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

}  // namespace engine
