// Tiny PNG files made with libpng, for the picture tests.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Encodes pixels (rows top first) of the given libpng format (PNG_FORMAT_RGBA, _GRAY, ...).
inline std::vector<uint8_t> encodePng(int w, int h, uint32_t format, const std::vector<uint8_t>& pixels) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = format;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

// A PNG of w x h of one colour.
inline std::vector<uint8_t> solidPng(int w, int h) {
  return encodePng(w, h, PNG_FORMAT_RGBA, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0x80));
}

// The CRC of PNG chunks (polynomial 0xEDB88320), to forge a header that still checks.
inline uint32_t pngCrc(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

// A valid PNG whose header claims w x h (its pixel data stays that of a 1 x 1 picture).
inline std::vector<uint8_t> pngClaiming(uint32_t w, uint32_t h) {
  std::vector<uint8_t> png = solidPng(1, 1);
  // Signature (8), IHDR length (4), "IHDR" (4), then width and height, big-endian.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  put32(16, w);
  put32(20, h);
  put32(29, pngCrc(png.data() + 12, 17));  // over "IHDR" and its 13 data bytes
  return png;
}
