// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>

namespace orv {

// An SVG view box: x, y, width, height.
using SvgViewBox = std::array<float, 4>;

// The value of the root element's attribute `name` as written; "" when absent.
std::string SvgRootAttribute(const std::string& svg, const std::string& name);

// The four numbers of a view box text (separated by spaces and/or commas); nullopt
// unless it starts with four numbers.
std::optional<SvgViewBox> ParseSvgViewBox(const std::string& text);

// The same picture with its root declared anew at width x height over `box`, stretched to
// it (preserveAspectRatio="none"); the root's own size, view box and alignment go. The new
// attributes come first, where the rasteriser looks for the size. "" without a root element.
std::string SvgWithRoot(const std::string& svg, float width, float height, const SvgViewBox& box);

}  // namespace orv
