// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <random>

namespace orv {

// The one shared generator. The app never seeds it; tests and --seed do.
class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static void Seed(uint64_t seed);
    static std::mt19937_64& Engine();
};

}  // namespace orv
