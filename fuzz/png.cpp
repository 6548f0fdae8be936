// PNG bytes through the picture decoders (see picture_check.h).
#include "fuzz/picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkPicture(data, size, pf::Image::Format::Png, pf::pngSize(std::vector<uint8_t>(data, data + size)));
  return 0;
}
