/*
 * Builds sprites and sprite batches and hands each sprite's picture to the renderer as one quad.
 * The create functions pass an init call to made, and the textured inits all end in
 * initWithTexture(texture, rect), which sets the anchor, takes the texture and lets setTextureRect
 * fix the rectangle and content size. Files go through the shared TextureCache, so sprites of one
 * file share a texture while it stays cached. A batch holds a texture and a capacity that catches
 * up with its child count when it is visited or asked.
 */
#include "platform/scene/sprite.h"

#include "platform/actions/frame_animation.h"
#include "platform/render/renderer.h"
#include "platform/scene/made.h"
#include "platform/scene/texture.h"

namespace pf {
namespace {

// Null has to be accepted: initWithTexture(texture) calls this before the longer overload tests
// the pointer. The size is in points, so a picture 256 pixels wide at scale 2 gives 128.
Rect wholeOf(const Texture* t) {
  return t ? Rect{{0, 0}, t->contentSize()} : Rect{};
}

}  // namespace

// ---- Sprite

Sprite* Sprite::create() {
  return made<Sprite>([](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& file) {
  return made<Sprite>([&](Sprite& s) { return s.initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, Rect rectPoints) {
  return made<Sprite>([&](Sprite& s) { return s.initWithFile(file, rectPoints); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  return made<Sprite>([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, Rect rectPoints) {
  return made<Sprite>([&](Sprite& s) { return s.initWithTexture(texture, rectPoints); });
}

bool Sprite::init() {
  setAnchor({0.5f, 0.5f});
  return true;
}

bool Sprite::initWithFile(const std::string& file) {
  Texture* t = TextureCache::shared().add(file);
  return t && initWithTexture(t, wholeOf(t));
}

bool Sprite::initWithFile(const std::string& file, Rect rectPoints) {
  Texture* t = TextureCache::shared().add(file);
  return t && initWithTexture(t, rectPoints);
}

bool Sprite::initWithTexture(Texture* texture) {
  return initWithTexture(texture, wholeOf(texture));
}

bool Sprite::initWithTexture(Texture* texture, Rect rectPoints) {
  if (!texture || !init()) return false;
  texture_ = texture;
  setTextureRect(rectPoints);
  return true;
}

void Sprite::setTexture(Texture* texture) {
  bool wasEmpty = !texture_;
  texture_ = texture;
  // Both tests matter: a rectangle set on the empty sprite beforehand survives its first texture,
  // and wasEmpty is read before the assignment because afterwards it would be false.
  if (wasEmpty && texture_ && rect_.size == Size{}) setTextureRect(wholeOf(texture));
}

void Sprite::setTextureRect(Rect rectPoints) {
  rect_ = rectPoints;
  setContentSize(rectPoints.size);
}

void Sprite::setDisplayFrame(Frame* frame) {
  if (!frame) return;
  // A frame with a rectangle but no Texture of its own moves the rectangle over the picture the
  // sprite already has.
  if (frame->hasRect()) {
    if (auto* t = frame->textureAs<Texture>()) texture_ = t;
    setTextureRect(frame->rect());
    return;
  }
  // When the file cannot be had, the sprite goes on showing its old picture and rectangle.
  if (Texture* t = TextureCache::shared().add(frame->file())) {
    texture_ = t;
    setTextureRect(wholeOf(t));
  }
}

void Sprite::drawQuad(Renderer& r) const {
  if (!texture_) return;
  r.quad(texture_.get(), rect_, contentSize(), drawColor(), blend_, flipX_, flipY_);
}

void Sprite::draw(Renderer& r) {
  drawQuad(r);
}

// ---- SpriteBatch

SpriteBatch* SpriteBatch::create(const std::string& file, unsigned capacity) {
  return made<SpriteBatch>([&](SpriteBatch& b) { return b.initWithFile(file, capacity); });
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture, unsigned capacity) {
  return made<SpriteBatch>([&](SpriteBatch& b) { return b.initWithTexture(texture, capacity); });
}

bool SpriteBatch::initWithFile(const std::string& file, unsigned capacity) {
  // A failed add gives null, which initWithTexture turns into false.
  return initWithTexture(TextureCache::shared().add(file), capacity);
}

bool SpriteBatch::initWithTexture(Texture* texture, unsigned capacity) {
  if (!texture || !init()) return false;
  texture_ = texture;
  capacity_ = capacity;
  return true;
}

void SpriteBatch::setTexture(Texture* texture) {
  if (texture) texture_ = texture;
}

// Growth is lazy, and const because capacity() needs it. With capacity 29 and 30 children the new
// capacity is 29 + 9 + 1 = 39; from 0 with 5 children the step gives only 1, so the need of 5
// wins.
void SpriteBatch::grow() const {
  std::size_t need = childCount();
  if (need <= capacity_) return;
  // A third more each time, as a vertex store would grow; never less than what is needed.
  std::size_t next = capacity_ + capacity_ / 3 + 1;
  capacity_ = next < need ? need : next;
}

std::size_t SpriteBatch::capacity() const {
  grow();
  return capacity_;
}

void SpriteBatch::visit(Renderer& r) {
  grow();
  Node::visit(r);
}

}  // namespace pf
