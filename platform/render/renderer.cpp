/*
 * Keeps the stack of accumulated transforms and implements the recorder, which turns each drawing
 * call into an Op appended in call order. The recording methods all go through add(), which stamps
 * the kind and the transform current at that moment, and then fill in the fields their kind uses.
 */
#include "platform/render/renderer.h"

#include <algorithm>

namespace pf {

// Each entry is already multiplied by the ones below it, so popping restores the parent's
// transform without an inverse.
void Renderer::pushTransform(const Affine& local) {
  stack_.push_back(transform() * local);
}

void Renderer::popTransform() {
  if (!stack_.empty()) stack_.pop_back();
}

// The reference is good only until the next add(), which may reallocate ops_.
RecordingRenderer::Op& RecordingRenderer::add(Kind k) {
  Op& op = ops_.emplace_back();
  op.kind = k;
  op.transform = transform();
  return op;
}

void RecordingRenderer::quad(const Texture* texture, Rect texRectPoints, Size sizePoints, Color4B color,
                             BlendFunc blend, bool flipX, bool flipY) {
  Op& op = add(Kind::Quad);
  op.texture = texture;
  op.rect = texRectPoints;
  op.size = sizePoints;
  op.color = color;
  op.blend = blend;
  op.flipX = flipX;
  op.flipY = flipY;
}

void RecordingRenderer::solidRect(Rect rect, Color4B color) {
  Op& op = add(Kind::SolidRect);
  op.rect = rect;
  op.color = color;
}

void RecordingRenderer::scissorOn(int x, int y, int w, int h) {
  Op& op = add(Kind::ScissorOn);
  op.scissor[0] = x;
  op.scissor[1] = y;
  op.scissor[2] = w;
  op.scissor[3] = h;
}

void RecordingRenderer::scissorOff() {
  add(Kind::ScissorOff);
}

void RecordingRenderer::particles(const ParticleEmitter& emitter) {
  add(Kind::Particles).emitter = &emitter;
}

void RecordingRenderer::pageTurn(float progress, bool backward) {
  Op& op = add(Kind::PageTurn);
  op.progress = progress;
  op.backward = backward;
}

std::size_t RecordingRenderer::count(Kind k) const {
  return std::size_t(std::count_if(ops_.begin(), ops_.end(), [k](const Op& o) { return o.kind == k; }));
}

}  // namespace pf
