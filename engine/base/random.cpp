/*
 * Produces repeatable random numbers from 256 bits of state. InitState spreads a 64-bit seed over
 * the state, next() steps it and returns a raw word, and the other methods shape such words into
 * ranges. Default-made sources draw on a shared counter, so repeating a run also needs them to be
 * made in the same order.
 */
#include "engine/base/random.hpp"

#include <atomic>
#include <utility>

#include "engine/core/application.hpp"

namespace engine {

namespace {
// Advances x through the reference, so repeated calls give different words. This way even seed 0
// fills the state with non-zero words; next() could never leave an all-zero state.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie in 1 to 63, as a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
std::atomic<std::uint64_t> made{0};
}  // namespace

// The shift leaves the low 20 bits to the counter: with seed 1 the third source gets 1048576 ^ 2 =
// 1048578.
Random::Random() { InitState((static_cast<std::uint64_t>(Application::seed()) << 20) ^ made.fetch_add(1)); }

void Random::InitState(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& w : s_) w = splitmix(x);
}

// xoshiro256**
std::uint64_t Random::next() {
    std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, because the distance between two ints can reach 4294967295.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: no bias.
    std::uint64_t x = next() >> 32;
    // The high half of the product is the offset from min: with span 6 and x = 2^31 it is 3.
    std::uint64_t m = x * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, 4 for a span of 6; draws whose low half is below it are repeated.
        // The outer test avoids the division in most cases.
        std::uint32_t threshold = static_cast<std::uint32_t>(-static_cast<std::uint32_t>(span) % span);
        while (low < threshold) {
            x = next() >> 32;
            m = x * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

// A float holds 24 bits exactly, so the largest result is 1 - 2^-24 and never rounds up to 1.
float Random::value() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }

double Random::valueDouble() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

float Random::Range(float min, float max) {
    // 2^24 + 1 evenly spaced steps, so both ends can come out.
    std::uint64_t k = next() % 16777217ull;
    float t = static_cast<float>(k) / 16777216.0f;
    return min + (max - min) * t;
}

Random& Random::shared() {
    // Seeded on the first call, so the run's seed must be set before then. It leaves the counter
    // of default-made sources untouched.
    static Random r(static_cast<std::uint64_t>(Application::seed()) * 0x2545F4914F6CDD1Dull + 1);
    return r;
}

}  // namespace engine
