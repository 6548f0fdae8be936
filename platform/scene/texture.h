// Pictures and textures.
//
// An Image is a picture decoded to RGBA pixels (PNG or JPEG, told apart by its bytes). A Texture is a
// reference-counted picture for sprites: from a file it knows the file's size (headless, the pixels
// stay on disk); from an Image it keeps the pixels. The TextureCache holds one reference to each
// texture it made, so emptying it never breaks a sprite that still holds one, and a later add()
// reads the file again. All of this belongs to the rendering thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/object.h"
#include "platform/storage/assets.h"

namespace pf {

// Pixels per design point of every picture: the director's content scale factor (1 without one).
float pictureScale();

class Image : public Object {
 public:
  enum class Format { Unknown, Png, Jpeg };
  static Format detect(const uint8_t* data, size_t size);

  // Autoreleased, or null when the bytes are empty, of an unsupported format or undecodable.
  static Image* fromBytes(const uint8_t* data, size_t size);
  static Image* fromFile(const std::string& name);  // through assets()

  bool initWithBytes(const uint8_t* data, size_t size);
  bool initWithFile(const std::string& name);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& rgba() const { return rgba_; }  // rows top first, 4 bytes a pixel
  const std::string& error() const { return error_; }         // why the last init failed

  // Larger pictures are refused before any pixel is allocated.
  static constexpr int kMaxSide = 8192;
  static constexpr int64_t kMaxPixels = 4096 * 4096;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
  std::string error_;
};

class Texture : public Object {
 public:
  static Texture* fromImage(Image* image, std::string key = "");  // autoreleased; null for null
  // Reads the file's size; null when it is missing and missing pictures fail. Not cached.
  static Texture* fromFile(const std::string& file);

  Size pixelSize() const { return {static_cast<float>(px_.width), static_cast<float>(px_.height)}; }
  Size contentSize() const;  // in points: pixels / pictureScale()
  const std::string& key() const { return key_; }
  bool isPlaceholder() const { return placeholder_; }
  Image* image() const { return image_.get(); }  // null for a texture known by its file only
  int loads() const { return loads_; }           // reads of the file: 1, plus one per reload

  // Reads the file again (the graphics-reload path). A texture of an Image keeps its pixels. When
  // the file has gone since, the texture keeps the size it had and the answer is false.
  bool reload();

 private:
  friend class TextureCache;
  // Not autoreleased: the caller owns the one reference.
  static Texture* newFromImage(Image* image, std::string key);
  static Texture* newFromFile(const std::string& file);

  std::string key_;
  PixelSize px_;
  bool placeholder_ = false;
  Ref<Image> image_;
  int loads_ = 0;
};

class TextureCache {
 public:
  static TextureCache& shared();

  Texture* add(const std::string& file);  // the cached texture, else read now; null on failure
  Texture* addImage(Image* image, const std::string& key);  // a picture from memory, kept under key
  Texture* find(const std::string& key) const;
  size_t count() const { return textures_.size(); }
  void remove(const std::string& key);
  void removeAll();  // textures still held elsewhere stay valid
  void reloadAll();  // every cached texture reads its file again

 private:
  std::map<std::string, Texture*> textures_;  // one reference each
};

// Named sprite frames: a texture and a rectangle of it, in points.
class FrameCache {
 public:
  struct Frame {
    Ref<Texture> texture;
    Rect rect;
  };
  static FrameCache& shared();

  void add(const std::string& name, Texture* texture, Rect rectPoints);
  std::optional<Frame> find(const std::string& name) const;
  size_t count() const { return frames_.size(); }
  void removeAll();

 private:
  std::map<std::string, Frame> frames_;
};

}  // namespace pf
