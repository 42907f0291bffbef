#pragma once
// A seedable random source. A default-made one is seeded from the run's seed
// (Application::seed(), set by --seed) and the number of sources made before it, so a
// seeded run repeats exactly; `Random::shared()` is the process-wide one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Random {
public:
    Random();
    explicit Random(std::uint64_t seed) { InitState(seed); }

    void InitState(std::uint64_t seed);

    // Whole number in [min, max); min when max <= min.
    int Range(int min, int max);
    // Number in [min, max], both ends included.
    float Range(float min, float max);
    // Number in [0, 1).
    float value();
    double valueDouble();
    bool Chance(float probability) { return value() < probability; }

    // A random element (undefined for an empty span: callers check).
    template <class T>
    const T& Pick(std::span<const T> items) {
        return items[static_cast<std::size_t>(Range(0, static_cast<int>(items.size())))];
    }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return Pick(std::span<const T>(items));
    }
    // Fisher-Yates shuffle in place.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(next() % i);
            std::swap(items[i - 1], items[j]);
        }
    }

    std::uint64_t next();

    // The process-wide source; reseeded by InitState.
    static Random& shared();

private:
    std::uint64_t s_[4]{};
};

}  // namespace engine
