// Sprites and sprite batches.
//
// A sprite shows a rectangle (in points) of a texture, its content size being the rectangle's
// size, centred on its position. It holds its own reference to the texture, so emptying the
// texture cache leaves it drawn. An empty sprite (no texture) draws nothing until it gets one.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/geometry.h"
#include "platform/base/object.h"
#include "platform/scene/node.h"
#include "platform/scene/texture.h"

namespace pf {

class Sprite : public TintedNode {
 public:
  // Autoreleased, or null when the picture cannot be had.
  static Sprite* create();
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, Rect rectPoints);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, Rect rectPoints);

  bool init() override;  // empty
  virtual bool initWithFile(const std::string& file);
  virtual bool initWithFile(const std::string& file, Rect rectPoints);
  virtual bool initWithTexture(Texture* texture);
  virtual bool initWithTexture(Texture* texture, Rect rectPoints);

  // A new texture keeps the rectangle and the size; an empty sprite takes the whole picture.
  void setTexture(Texture* texture);
  Texture* texture() const { return texture_.get(); }
  void setTextureRect(Rect rectPoints);  // also the content size
  Rect textureRect() const { return rect_; }
  void setDisplayFrame(Frame* frame) override;

  void setFlipX(bool on) { flipX_ = on; }
  void setFlipY(bool on) { flipY_ = on; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }
  void setBlend(BlendFunc b) { blend_ = b; }
  BlendFunc blend() const { return blend_; }

  // The sprite's own quad under the renderer's current transform, without its position, anchor,
  // scale or children: for passes that place the picture themselves.
  void drawQuad(Renderer& r) const;
  void draw(Renderer& r) override;

 private:
  Ref<Texture> texture_;
  Rect rect_;
  BlendFunc blend_;
  bool flipX_ = false, flipY_ = false;
};

// A node whose children are sprites of one texture. The capacity is the room it starts with;
// more children simply make it grow.
class SpriteBatch : public Node {
 public:
  static SpriteBatch* create(const std::string& file, unsigned capacity);
  static SpriteBatch* createWithTexture(Texture* texture, unsigned capacity);
  virtual bool initWithFile(const std::string& file, unsigned capacity);
  virtual bool initWithTexture(Texture* texture, unsigned capacity);

  Texture* texture() const { return texture_.get(); }
  void setTexture(Texture* texture);  // null is ignored
  std::size_t capacity() const;       // at least the number of children
  void visit(Renderer& r) override;

 private:
  void grow() const;

  Ref<Texture> texture_;
  mutable std::size_t capacity_ = 0;
};

}  // namespace pf
