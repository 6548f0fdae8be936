// JPEG pictures through libjpeg: the size from the header alone, or the whole picture as RGBA.
// Damaged or cut streams fail with a reason; libjpeg never ends the process or prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/assets.h"

namespace pf {

std::optional<PixelSize> jpegSize(const uint8_t* data, size_t size);

struct JpegLimits {
  int maxSide = 0;        // per side, in pixels
  int64_t maxPixels = 0;  // width x height
};

// Rows top first, 4 bytes a pixel (grey pictures come out grey in RGB, alpha 255). A picture over
// the limits is refused before any pixel is allocated. On failure `rgba` is empty and `error` says why.
bool decodeJpeg(const uint8_t* data, size_t size, JpegLimits limits, int* width, int* height,
                std::vector<uint8_t>* rgba, std::string* error);

}  // namespace pf
