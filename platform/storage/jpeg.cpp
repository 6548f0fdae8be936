#include "platform/storage/jpeg.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <csetjmp>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace pf {
namespace {

// libjpeg reports a fatal error by calling error_exit, which by default ends the process: jump
// back out instead. Only trivially destructible objects may live between setjmp and longjmp.
struct ErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
  bool cutShort;  // libjpeg pads a cut stream with grey and only warns
};

void jumpOut(j_common_ptr info) {
  auto* e = reinterpret_cast<ErrorJump*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->back, 1);
}

// Nothing is printed; a cut stream is remembered so that it fails like a damaged one.
void noteWarning(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
    reinterpret_cast<ErrorJump*>(info->err)->cutShort = true;
}

void useErrorJump(jpeg_decompress_struct* info, ErrorJump* e) {
  info->err = jpeg_std_error(&e->mgr);
  e->mgr.error_exit = jumpOut;
  e->mgr.emit_message = noteWarning;
  e->message[0] = '\0';
  e->cutShort = false;
}

// What the header says, or false (the message in e) when the stream has no readable header.
bool readHeader(jpeg_decompress_struct* info, ErrorJump* e, const uint8_t* data, size_t size) {
  if (setjmp(e->back)) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  return jpeg_read_header(info, TRUE) == JPEG_HEADER_OK;
}

// Decodes into `out`, which the caller made before the jump point.
bool readPixels(jpeg_decompress_struct* info, ErrorJump* e, JpegLimits limits, std::vector<uint8_t>* out,
                const char** refusal) {
  if (setjmp(e->back)) return false;
  if (info->num_components != 1 && info->num_components != 3) {
    *refusal = "unsupported JPEG colour space";
    return false;
  }
  int64_t w = info->image_width, h = info->image_height;
  if (w == 0 || h == 0 || w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels) {
    *refusal = "picture too large";
    return false;
  }
  info->out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(info);
  out->resize(static_cast<size_t>(w * h * 4));
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = out->data() + static_cast<size_t>(info->output_scanline) * static_cast<size_t>(w) * 4;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  if (e->cutShort) *refusal = "the JPEG stream ends early";
  return !e->cutShort;
}

}  // namespace

std::optional<PixelSize> jpegSize(const uint8_t* data, size_t size) {
  if (!data || size == 0) return std::nullopt;
  jpeg_decompress_struct info{};
  ErrorJump e;
  useErrorJump(&info, &e);
  std::optional<PixelSize> result;
  if (readHeader(&info, &e, data, size))
    result = PixelSize{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
  jpeg_destroy_decompress(&info);
  return result;
}

bool decodeJpeg(const uint8_t* data, size_t size, JpegLimits limits, int* width, int* height,
                std::vector<uint8_t>* rgba, std::string* error) {
  *width = *height = 0;
  rgba->clear();
  if (!data || size == 0) {
    *error = "no bytes";
    return false;
  }
  jpeg_decompress_struct info{};
  ErrorJump e;
  useErrorJump(&info, &e);
  const char* refusal = nullptr;
  bool ok = readHeader(&info, &e, data, size) && readPixels(&info, &e, limits, rgba, &refusal);
  if (ok) {
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
  } else {
    rgba->clear();
    *error = refusal ? refusal : (e.message[0] ? e.message : "not a JPEG picture");
  }
  jpeg_destroy_decompress(&info);
  return ok;
}

}  // namespace pf
