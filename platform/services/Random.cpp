// SPDX-License-Identifier: MIT
#include "platform/services/Random.h"

namespace orv {

// Hands out random numbers from one engine, created on first use: both Range overloads and Value
// draw from it, so Seed restarts the sequence for all of them.
std::mt19937_64& Random::Engine() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return static_cast<float>(d(Engine()));
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

}  // namespace orv
