/*
 * Moves pictures between files and straight RGBA8 Images through temporary SDL surfaces, and
 * reworks Images in memory before upload. File functions report failure through the return value
 * and an optional message, and release their surfaces on each path. The pixel functions work on
 * the Image alone and cannot report an error.
 */
#include "engine/render/ImageUtil.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

namespace eng {

namespace {
void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}
}  // namespace

bool SavePng(const Image& image, const std::string& path, std::string* error) {
  // SDL reads height * width * 4 bytes from the buffer without knowing its size, so a short one is
  // refused here.
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    SetError(error, "cannot save '" + path + "': the image is empty");
    return false;
  }
  // The surface borrows the image's pixels, so freeing it leaves them alone; the cast is only
  // there because SDL takes a non-const pointer.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                         32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    SetError(error, "cannot save '" + path + "': " + SDL_GetError());
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    SetError(error, "cannot save '" + path + "': " + IMG_GetError());
    return false;
  }
  return true;
}

bool LoadImageFile(const std::string& path, Image& out, std::string* error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    SetError(error, "cannot load '" + path + "': " + IMG_GetError());
    return false;
  }
  // RGBA32 means the bytes R, G, B, A in memory on any byte order, matching Image.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) {
    SetError(error, "cannot load '" + path + "': " + SDL_GetError());
    return false;
  }
  // out is first touched here, so a failed load leaves it as it was.
  out.width = s->w;
  out.height = s->h;
  out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  // Copied row by row because the surface's pitch may exceed width * 4, while Image rows are
  // packed.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(out.Pixel(0, y), static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(s->w) * 4);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

void BleedTransparentEdges(Image& image, int passes) {
  if (image.Empty()) return;
  const int w = image.width, h = image.height;
  // 1 where a pixel's colour counts (visible, or filled by an earlier pass).
  std::vector<uint8_t> known(static_cast<size_t>(w) * h);
  bool anyHidden = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      known[static_cast<size_t>(y) * w + x] = image.Pixel(x, y)[3] > 0;
      anyHidden |= image.Pixel(x, y)[3] == 0;
    }
  if (!anyHidden) return;
  std::vector<uint32_t> filled;
  for (int pass = 0; pass < passes; ++pass) {
    filled.clear();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (known[static_cast<size_t>(y) * w + x]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          int ny = y + dy;
          if (ny < 0 || ny >= h) continue;
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx;
            if (nx < 0 || nx >= w || !known[static_cast<size_t>(ny) * w + nx]) continue;
            const uint8_t* p = image.Pixel(nx, ny);
            r += p[0], g += p[1], b += p[2], ++n;
          }
        }
        // No coloured neighbour yet; a later pass may reach this pixel.
        if (n == 0) continue;
        uint8_t* p = image.Pixel(x, y);
        p[0] = static_cast<uint8_t>(r / n), p[1] = static_cast<uint8_t>(g / n),
        p[2] = static_cast<uint8_t>(b / n);
        // Marking it known is put off until the scan ends. Otherwise pixels further right and down
        // would pick it up in the same pass, and the colour would run far beyond one pixel per
        // pass.
        filled.push_back(static_cast<uint32_t>(y) * w + x);
      }
    }
    // Nothing left to spread, as in a wholly transparent image, so further passes would change
    // nothing.
    if (filled.empty()) break;
    for (uint32_t i : filled) known[i] = 1;
  }
}

Image RotateClockwise(const Image& in) {
  Image out;
  out.width = in.height;
  out.height = in.width;
  out.rgba.resize(in.rgba.size());
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      const uint8_t* src = in.Pixel(x, y);
      // In a picture 2 wide and 3 high, (0, 2) goes to (0, 0) and (0, 0) goes to (2, 0): the
      // bottom-left texel becomes the top-left one.
      uint8_t* dst = out.Pixel(in.height - 1 - y, x);
      dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = src[3];
    }
  return out;
}

}  // namespace eng
