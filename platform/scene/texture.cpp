/*
 * Decodes PNG and JPEG bytes into RGBA images, describes pictures as reference-counted textures
 * and caches textures and named frames. The newFrom functions return a texture with one owned
 * reference: fromImage and fromFile pass it to autorelease, while TextureCache keeps it as a raw
 * pointer and must release it by hand. A texture from a file carries just a size, one from an
 * image also holds the Image, and reload treats the two differently.
 */
#include "platform/scene/texture.h"

#include <png.h>

#include <cstring>

#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/storage/jpeg.h"

namespace pf {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

float pictureScale() {
  Director* d = Director::existing();
  return d ? d->contentScaleFactor() : 1.0f;
}

// ---- Image

Image::Format Image::detect(const uint8_t* data, size_t size) {
  // The length is tested before memcmp, so a short buffer is not read past its end.
  if (data && size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
    return Format::Png;
  if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
  return Format::Unknown;
}

bool Image::initWithBytes(const uint8_t* data, size_t size) {
  // The previous picture goes first, so a failed PNG decode leaves an empty image instead of the
  // old one.
  width_ = height_ = 0;
  rgba_.clear();
  error_.clear();
  switch (detect(data, size)) {
    case Format::Png:
      break;
    case Format::Jpeg:
      return decodeJpeg(data, size, JpegLimits{kMaxSide, kMaxPixels}, &width_, &height_, &rgba_, &error_);
    case Format::Unknown:
      error_ = size == 0 ? "no bytes" : "not a picture";
      return false;
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  // libpng wants the struct zeroed and the version set before the begin call, which reads only the
  // header.
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) {
    error_ = img.message;
    png_image_free(&img);
    return false;
  }
  // Checked between header and allocation, with the product widened to 64 bits. 8192 x 2048 is
  // exactly kMaxPixels and passes; 8192 x 2049 is refused.
  if (img.width == 0 || img.height == 0 || img.width > kMaxSide || img.height > kMaxSide ||
      int64_t{img.width} * img.height > kMaxPixels) {
    error_ = "picture too large";
    png_image_free(&img);
    return false;
  }
  // Must follow the begin call, which fills in the file's own format, and precede PNG_IMAGE_SIZE,
  // which depends on it. libpng then converts grey or palette pictures to 4 bytes a pixel.
  img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
    error_ = img.message;  // a cut or damaged stream
    png_image_free(&img);
    return false;
  }
  // Nothing is stored until the whole stream has decoded, so size and pixels agree.
  width_ = static_cast<int>(img.width);
  height_ = static_cast<int>(img.height);
  rgba_ = std::move(pixels);
  return true;
}

bool Image::initWithFile(const std::string& name) {
  auto bytes = assets().read(name);
  if (!bytes) {
    width_ = height_ = 0;
    rgba_.clear();
    error_ = "cannot read " + name;
    return false;
  }
  return initWithBytes(bytes->data(), bytes->size());
}

namespace {

template <class Init>
Image* madeOrNull(Init init) {
  // The new image's one reference is either released on failure or handed to autorelease.
  auto* img = new Image;
  if (!init(*img)) {
    img->release();
    return nullptr;
  }
  return static_cast<Image*>(img->autorelease());
}

}  // namespace

Image* Image::fromBytes(const uint8_t* data, size_t size) {
  return madeOrNull([&](Image& i) { return i.initWithBytes(data, size); });
}

Image* Image::fromFile(const std::string& name) {
  return madeOrNull([&](Image& i) { return i.initWithFile(name); });
}

// ---- Texture

Texture* Texture::newFromImage(Image* image, std::string key) {
  if (!image) return nullptr;
  auto* t = new Texture;
  t->key_ = std::move(key);
  t->px_ = {image->width(), image->height()};
  t->image_ = image;
  return t;
}

Texture* Texture::newFromFile(const std::string& file) {
  bool placeholder = false;
  auto size = assets().pictureSizeOrPlaceholder(file, &placeholder);
  if (!size) return nullptr;
  auto* t = new Texture;
  t->key_ = file;
  t->px_ = *size;
  t->placeholder_ = placeholder;
  t->loads_ = 1;
  return t;
}

Texture* Texture::fromImage(Image* image, std::string key) {
  Texture* t = newFromImage(image, std::move(key));
  return t ? static_cast<Texture*>(t->autorelease()) : nullptr;
}

Texture* Texture::fromFile(const std::string& file) {
  Texture* t = newFromFile(file);
  return t ? static_cast<Texture*>(t->autorelease()) : nullptr;
}

// Worked out on each call, so a changed scale factor shows at once here, while sprites keep the
// rectangle they copied earlier.
Size Texture::contentSize() const {
  return pixelSize() * (1.0f / pictureScale());
}

bool Texture::reload() {
  if (image_) return true;  // the pixels are here already
  // Asks for the real size only, so a placeholder whose file has turned up becomes a true picture.
  if (auto size = assets().pictureSize(key_)) {
    px_ = *size;
    placeholder_ = false;
    ++loads_;
    return true;
  }
  assets().reportMissing(key_);
  return placeholder_;  // a placeholder stays one; a picture that went keeps its size
}

// ---- TextureCache

TextureCache& TextureCache::shared() {
  static auto* c = new TextureCache;  // never freed: sprites may outlive static teardown
  return *c;
}

Texture* TextureCache::add(const std::string& file) {
  if (Texture* t = find(file)) return t;
  Texture* t = Texture::newFromFile(file);
  if (!t) return nullptr;
  // The reference from newFromFile moves into the map. Failures are not stored, so the next add
  // tries the file again.
  textures_[file] = t;
  return t;
}

Texture* TextureCache::addImage(Image* image, const std::string& key) {
  // Made before the old entry is removed: a null image leaves that entry alone, and an image held
  // only by the old texture gains a second holder in time.
  Texture* t = Texture::newFromImage(image, key);
  if (!t) return nullptr;
  remove(key);  // a newer picture under the same key replaces the old one
  textures_[key] = t;
  return t;
}

Texture* TextureCache::find(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::remove(const std::string& key) {
  auto it = textures_.find(key);
  if (it == textures_.end()) return;
  Texture* t = it->second;
  // Erased before the release, so the map does not point at a texture that may be gone.
  textures_.erase(it);
  t->release();
}

void TextureCache::removeAll() {
  // The map is emptied before any release, for the same reason as in remove.
  auto all = std::move(textures_);
  textures_.clear();
  for (auto& [key, t] : all) t->release();
}

void TextureCache::reloadAll() {
  for (auto& [key, t] : textures_)
    if (!t->reload()) log("texture reload failed: %s", key.c_str());
}

// ---- FrameCache

FrameCache& FrameCache::shared() {
  static auto* c = new FrameCache;
  return *c;
}

void FrameCache::add(const std::string& name, Texture* texture, Rect rectPoints) {
  if (!texture) return;
  // The frame takes its own reference, so its texture outlives an emptied TextureCache.
  frames_[name] = Frame{texture, rectPoints};
}

std::optional<FrameCache::Frame> FrameCache::find(const std::string& name) const {
  auto it = frames_.find(name);
  if (it == frames_.end()) return std::nullopt;
  return it->second;
}

void FrameCache::removeAll() {
  auto all = std::move(frames_);
  frames_.clear();
}

}  // namespace pf
