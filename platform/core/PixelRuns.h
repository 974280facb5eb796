// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

// Pixels packed by runs: a run of one colour as (kPixelRun | count, colour), the rest as
// (count, colours...). Flat panels, gradients that change by row and transparent margins
// pack to a small part of their size.
constexpr uint32_t kPixelRun = 0x80000000u;
std::vector<uint32_t> PackPixelRuns(const uint32_t* px, size_t n);
// False (with `px` partly written) when the words are not exactly n pixels' worth.
bool UnpackPixelRuns(const uint32_t* in, size_t words, uint32_t* px, size_t n);

}  // namespace orv
