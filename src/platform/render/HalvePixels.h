#pragma once
// HalvePixels: an RGBA picture at half its size, each pixel the mean of the (up to) four
// it covers, weighted by their alpha so that transparent pixels lend no colour to an edge.
// An odd side is rounded up: its last pixel covers one row or column.
#include <cstdint>
#include <vector>

namespace platform::render {

// Replaces `rgba` (width * height * 4 bytes) with the halved picture and sets the new size.
void HalvePixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

}  // namespace platform::render
