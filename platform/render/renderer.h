// Drawing goes through a Renderer: the null one (headless runs), the recording one (tests) and
// the desktop one (platform/desktop/, built with SDL2). The renderer keeps the transform stack; nodes push
// their own transform in visit() and draw in the current one.
#pragma once

#include <string>
#include <vector>

#include "platform/base/geometry.h"

namespace pf {

class Texture;
class ParticleEmitter;
class TrueTypeLabel;
class BitmapLabel;

class Renderer {
 public:
  virtual ~Renderer() = default;

  void pushTransform(const Affine& local);  // current = current * local
  void popTransform();                      // an unbalanced pop is ignored
  const Affine& transform() const { return stack_.empty() ? identity_ : stack_.back(); }
  std::size_t depth() const { return stack_.size(); }
  void resetTransforms() { stack_.clear(); }

  virtual void beginFrame() {}
  virtual void endFrame() {}
  // A textured quad of size `sizePoints` at the origin of the current transform.
  virtual void quad(const Texture* texture, Rect texRectPoints, Size sizePoints, Color4B color,
                    BlendFunc blend, bool flipX, bool flipY) = 0;
  virtual void solidRect(Rect rect, Color4B color) = 0;
  virtual void scissorOn(int x, int y, int w, int h) = 0;  // device pixels
  virtual void scissorOff() = 0;
  virtual void particles(const ParticleEmitter& emitter) = 0;
  virtual void pageTurn(float progress, bool backward) = 0;
  // Text for renderers that can show it; the others (null, recording) ignore it.
  virtual void text(const TrueTypeLabel&) {}
  // A bitmap label without its font file: the boxes of its characters as it measures them.
  virtual void glyphBoxes(const BitmapLabel&) {}

 private:
  std::vector<Affine> stack_;
  Affine identity_;
};

class NullRenderer : public Renderer {
 public:
  void quad(const Texture*, Rect, Size, Color4B, BlendFunc, bool, bool) override {}
  void solidRect(Rect, Color4B) override {}
  void scissorOn(int, int, int, int) override {}
  void scissorOff() override {}
  void particles(const ParticleEmitter&) override {}
  void pageTurn(float, bool) override {}
};

// Keeps every drawing call with the transform it was made under.
class RecordingRenderer : public Renderer {
 public:
  enum class Kind { Quad, SolidRect, ScissorOn, ScissorOff, Particles, PageTurn };
  struct Op {
    Kind kind = Kind::Quad;
    Affine transform;
    const Texture* texture = nullptr;
    const ParticleEmitter* emitter = nullptr;
    Rect rect;  // the texture rectangle of a quad, or the solid rectangle
    Size size;  // a quad's size
    Color4B color;
    BlendFunc blend;
    bool flipX = false, flipY = false;
    int scissor[4] = {0, 0, 0, 0};
    float progress = 0;
    bool backward = false;
  };

  void quad(const Texture* texture, Rect texRectPoints, Size sizePoints, Color4B color, BlendFunc blend,
            bool flipX, bool flipY) override;
  void solidRect(Rect rect, Color4B color) override;
  void scissorOn(int x, int y, int w, int h) override;
  void scissorOff() override;
  void particles(const ParticleEmitter& emitter) override;
  void pageTurn(float progress, bool backward) override;

  const std::vector<Op>& ops() const { return ops_; }
  std::size_t count(Kind k) const;
  void clear() { ops_.clear(); }

 private:
  Op& add(Kind k);
  std::vector<Op> ops_;
};

}  // namespace pf
