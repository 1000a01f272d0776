// A CPU-side picture: straight (not premultiplied) RGBA8 pixels, row by row, top row first.
// Generated art is made as Images and uploaded to the renderer as textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, R G B A

  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace eng
