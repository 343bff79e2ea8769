/*
 * Draws all its numbers from one shared generator that starts from seed 1, so a run that makes the
 * same calls in the same order gets the same numbers.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 gen(1);
    return gen;
}

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both its ends: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Generator());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Generator());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
