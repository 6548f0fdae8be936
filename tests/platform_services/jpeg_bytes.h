// Tiny JPEG files made with libjpeg, for the picture tests.
#pragma once

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <vector>

// Encodes pixels (rows top first) of 3 components (RGB) or 1 (grey).
inline std::vector<uint8_t> encodeJpeg(int w, int h, int components, const std::vector<uint8_t>& pixels) {
  jpeg_compress_struct info{};
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto* row =
        const_cast<JSAMPLE*>(pixels.data() + size_t(info.next_scanline) * size_t(w) * size_t(components));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

// A w x h JPEG of one colour: RGB, or grey when `grey` is set (then only r is used).
inline std::vector<uint8_t> solidJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b, bool grey = false) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < w * h; ++i) {
    pixels.push_back(r);
    if (!grey) pixels.insert(pixels.end(), {g, b});
  }
  return encodeJpeg(w, h, grey ? 1 : 3, pixels);
}

// A w x h JPEG of noise-like stripes, whose scan data is long.
inline std::vector<uint8_t> busyJpeg(int w, int h) {
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 7919u) >> 3);
  return encodeJpeg(w, h, 3, pixels);
}

// A valid JPEG whose frame header claims w x h.
inline std::vector<uint8_t> jpegClaiming(uint16_t w, uint16_t h) {
  std::vector<uint8_t> jpg = solidJpeg(8, 8, 10, 20, 30);
  for (size_t i = 0; i + 8 < jpg.size(); ++i) {
    if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {  // baseline frame: length, precision, height, width
      jpg[i + 5] = uint8_t(h >> 8), jpg[i + 6] = uint8_t(h);
      jpg[i + 7] = uint8_t(w >> 8), jpg[i + 8] = uint8_t(w);
      break;
    }
  }
  return jpg;
}
