#pragma once
// The engine's seeded random source, so that runs repeat.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Whole numbers in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Real numbers in [min, max].
    static float Range(float min, float max);
    static float Value();  // [0, 1]
    static std::mt19937_64& Generator();
};

}  // namespace engine
