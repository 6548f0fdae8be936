/*
 * Plays a list of pictures on a node by turning a count of steps into an index. An Animation holds
 * the frames and the delay; a FrameAnimation is one run over it with its own step count and last
 * shown index, so several runs can share one Animation. Each change of picture goes through the
 * target's setDisplayFrame().
 */
#include "platform/actions/frame_animation.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/texture.h"
#include "platform/sched/frames.h"

namespace pf {

Frame* Frame::create(Object* texture, Rect rectPoints) {
  auto* f = new Frame;
  f->texture_ = texture;
  f->rect_ = rectPoints;
  f->hasRect_ = true;
  return static_cast<Frame*>(f->autorelease());
}

// Keeps only the name: texture_ stays null and hasRect_ false, which tells such a frame from one
// made by create().
Frame* Frame::fromFile(const std::string& file) {
  auto* f = new Frame;
  f->file_ = file;
  return static_cast<Frame*>(f->autorelease());
}

Animation* Animation::create(const std::vector<Frame*>& frames, float delayPerFrame) {
  auto* a = new Animation;
  for (Frame* f : frames)
    if (f) a->frames_.emplace_back(f);
  a->delay_ = delayPerFrame;
  return static_cast<Animation*>(a->autorelease());
}

Animation* Animation::fromRects(Texture* texture, const std::vector<Rect>& rectsPoints, float delayPerFrame) {
  if (!texture) return nullptr;
  std::vector<Frame*> frames;
  for (const Rect& r : rectsPoints) frames.push_back(Frame::create(texture, r));
  return create(frames, delayPerFrame);
}

Animation* Animation::fromRects(const std::string& file, const std::vector<Rect>& rectsPoints,
                                float delayPerFrame) {
  return fromRects(TextureCache::shared().add(file), rectsPoints, delayPerFrame);
}

Animation* Animation::fromFiles(const std::vector<std::string>& files, float delayPerFrame) {
  std::vector<Frame*> frames;
  for (const std::string& file : files) {
    Texture* t = TextureCache::shared().add(file);
    if (!t) return nullptr;
    frames.push_back(Frame::create(t, Rect{{0, 0}, t->contentSize()}));
  }
  return create(frames, delayPerFrame);
}

int Animation::loopFramesPerFrame() const {
  // At least 1, so the division in FrameAnimation::step() is defined and a delay of 0 still gives
  // each picture a step.
  return std::max(1, framesFor(delay_));
}

FrameAnimation::FrameAnimation(Animation* animation, int frames)
    : TimedAction(animation->delayPerFrame() * float(animation->frames().size()), frames),
      animation_(animation) {}

FrameAnimation* FrameAnimation::create(Animation* animation) {
  if (!animation) return nullptr;
  int frames = int(animation->frames().size()) * animation->loopFramesPerFrame();
  return static_cast<FrameAnimation*>((new FrameAnimation(animation, frames))->autorelease());
}

void FrameAnimation::start(Node* target) {
  TimedAction::start(target);
  // Matches no index, so a new run shows picture 0 again on its first step.
  shown_ = -1;
}

// With 3 pictures of 4 loop frames each, steps 1 to 4 give index 0, 5 to 8 give 1 and 9 to 12 give
// 2; later steps stay at 2. The node is called only when the index changes.
void FrameAnimation::step() {
  ++steps_;
  const auto& frames = animation_->frames();
  if (frames.empty()) return;
  // Each picture is shown for the same number of loop frames, the first from the first step on.
  int index = std::min(int(frames.size()) - 1, (steps_ - 1) / animation_->loopFramesPerFrame());
  if (index == shown_) return;
  shown_ = index;
  target_->setDisplayFrame(frames[std::size_t(index)].get());
}

}  // namespace pf
