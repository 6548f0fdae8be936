// The picture decoders on bytes from memory: the whole decode, the size from the header alone,
// and their agreement. Shared by the PNG and the JPEG harness.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/scene/texture.h"
#include "platform/storage/assets.h"
#include "platform/storage/jpeg.h"

// own: the size reader of the harness's format, which must agree with a decode of that format.
inline void checkPicture(const uint8_t* data, size_t size, pf::Image::Format format,
                         std::optional<pf::PixelSize> own) {
  std::vector<uint8_t> bytes(data, data + size);
  auto fault = [](const char* what) {
    std::fprintf(stderr, "picture: %s\n", what);
    std::abort();
  };
  std::optional<pf::PixelSize> header = pf::pictureSizeOf(bytes);

  pf::Image image;
  if (!image.initWithBytes(data, size)) {
    if (image.error().empty()) fault("a failed decode gives no reason");
    if (image.width() != 0 || image.height() != 0 || !image.rgba().empty())
      fault("a failed decode left pixels");
    return;
  }
  int w = image.width(), h = image.height();
  if (w <= 0 || h <= 0 || w > pf::Image::kMaxSide || h > pf::Image::kMaxSide ||
      int64_t{w} * h > pf::Image::kMaxPixels)
    fault("a decoded picture outside the limits");
  if (image.rgba().size() != static_cast<size_t>(w) * h * 4) fault("pixel bytes do not match the size");
  if (!header || header->width != w || header->height != h)
    fault("the header's size differs from the decode");
  if (pf::Image::detect(data, size) == format && (!own || own->width != w || own->height != h))
    fault("the format's own size reader differs from the decode");
}
