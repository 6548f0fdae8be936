// Frame animations: a list of frames shown one after another, each for the same number of frames
// of the loop. The last frame stays when the animation ends.
#pragma once

#include <string>
#include <vector>

#include "platform/actions/action.h"
#include "platform/base/geometry.h"

namespace pf {

class Texture;  // made by the texture cache

// One picture of an animation: a rectangle (in points) of a texture, or a whole picture file
// that the sprite resolves when it shows the frame.
class Frame : public Object {
 public:
  static Frame* create(Object* texture, Rect rectPoints);  // the texture is retained
  static Frame* fromFile(const std::string& file);
  Object* texture() const { return texture_.get(); }
  template <class T>
  T* textureAs() const {
    return static_cast<T*>(texture_.get());
  }
  Rect rect() const { return rect_; }
  const std::string& file() const { return file_; }  // empty for texture frames
  bool hasRect() const { return hasRect_; }

 private:
  Frame() = default;
  Ref<Object> texture_;
  Rect rect_;
  std::string file_;
  bool hasRect_ = false;
};

class Animation : public Object {
 public:
  // Null frames are skipped; the same frame may appear several times.
  static Animation* create(const std::vector<Frame*>& frames, float delayPerFrame);
  // Frames cut from one picture by rectangles in points, in the order given. Null when the
  // picture cannot be had (a null texture, or a missing file where missing pictures fail).
  static Animation* fromRects(Texture* texture, const std::vector<Rect>& rectsPoints, float delayPerFrame);
  static Animation* fromRects(const std::string& file, const std::vector<Rect>& rectsPoints,
                              float delayPerFrame);
  // One whole-picture frame per file, through the texture cache; names may repeat. The animation
  // holds the textures, so emptying the cache does not make it read the files again. Null when
  // one of the pictures cannot be had.
  static Animation* fromFiles(const std::vector<std::string>& files, float delayPerFrame);
  const std::vector<Ref<Frame>>& frames() const { return frames_; }
  float delayPerFrame() const { return delay_; }
  int loopFramesPerFrame() const;  // max(1, framesFor(delay))

 private:
  Animation() = default;
  std::vector<Ref<Frame>> frames_;
  float delay_ = 0;
};

class FrameAnimation : public TimedAction {
 public:
  static FrameAnimation* create(Animation* animation);  // null animation gives null
  void start(Node* target) override;
  void step() override;
  Animation* animation() const { return animation_.get(); }
  int shownIndex() const { return shown_; }  // -1 before the first step

 private:
  FrameAnimation(Animation* animation, int frames);
  Ref<Animation> animation_;
  int shown_ = -1;
};

}  // namespace pf
