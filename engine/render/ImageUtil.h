// Image files and upload preparation: PNG out (screenshots, golden images), any SDL2_image format
// in, and the colour bleed that keeps linear filtering from drawing dark fringes round sprites.
#pragma once

#include <string>

#include "engine/render/Image.h"

namespace eng {

/// Writes `image` as a PNG. False, with *error naming the file and the reason, on failure.
bool SavePng(const Image& image, const std::string& path, std::string* error = nullptr);
/// Reads a PNG (or any format SDL2_image knows) into straight RGBA8. False, with *error, on failure.
bool LoadImageFile(const std::string& path, Image& out, std::string* error = nullptr);
/// Gives fully transparent pixels next to visible ones the average colour of those neighbours
/// (alpha stays 0), `passes` pixels deep. With straight alpha and linear filtering, edge texels
/// blend with their transparent neighbours' colour, which is black in art made with Cairo.
void BleedTransparentEdges(Image& image, int passes = 2);

/// A quarter turn clockwise: texel (x, y) goes to (height - 1 - y, x), so the left edge becomes the top.
Image RotateClockwise(const Image& in);

}  // namespace eng
