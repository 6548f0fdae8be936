// The scene graph: nodes, and scenes at their root.
//
// A parent retains its children and keeps them in (z, arrival) order; negative z is drawn behind the
// parent. A node's timers and actions run only while it is on the stage (running) and not paused;
// ones set before it enters wait until it does. Hidden nodes keep running. Removing a child with
// cleanup stops its actions and timers for good; without cleanup they only wait (as off the stage).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/object.h"

namespace pf {

class Action;
class Frame;
class Renderer;

class Node : public Object {
 public:
  static constexpr int kNoTag = -1;

  static Node* create();
  Node();
  ~Node() override;
  virtual bool init() { return true; }

  // Children. A node that already has a parent, null, or an ancestor of this node is refused.
  void addChild(Node* child, int z = 0, int tag = kNoTag);
  void reorderChild(Node* child, int z);  // the child goes last among its new z
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  Node* childByTag(int tag) const;  // the first in drawing order
  const std::vector<Node*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Node* parent() const { return parent_; }
  int zOrder() const { return z_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // Placement. The anchor is a fraction of the content size; a plain node anchors at (0, 0).
  // With the anchor ignored for position, the position names the content's lower-left corner while
  // scale and rotation still turn about the anchor (layers and scenes work this way).
  void setPosition(Point p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  Point position() const { return position_; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }
  void setAnchor(Point a) { anchor_ = a; }
  Point anchor() const { return anchor_; }
  void setIgnoreAnchorForPosition(bool on) { ignoreAnchor_ = on; }
  bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float scale() const { return scaleX_; }  // the x scale when they differ
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setRotation(float deg) { rotation_ = deg; }  // clockwise positive
  float rotation() const { return rotation_; }
  virtual void setVisible(bool on) { visible_ = on; }
  bool isVisible() const { return visible_; }
  virtual void setContentSize(Size s) { contentSize_ = s; }
  Size contentSize() const { return contentSize_; }

  Affine nodeToParent() const;
  Affine nodeToWorld() const;
  Rect boundingBox() const;  // the content box in the parent's space
  Point toNodeSpace(Point world) const;
  Point toWorldSpace(Point local) const;

  // Looks for subclasses that draw (sprites, labels, colour layers); a plain node ignores them.
  virtual void setOpacity(uint8_t) {}
  virtual uint8_t opacity() const { return 255; }
  virtual void setColor(Color3B) {}
  virtual Color3B color() const { return {}; }
  virtual void setDisplayFrame(Frame*) {}  // frame animations show their frames through this

  // The stage.
  virtual void onEnter();
  virtual void onExit();
  virtual void cleanup();  // stops actions and timers of the subtree for good
  bool isRunning() const { return running_; }
  bool isActive() const { return running_ && !paused_; }  // its timers and actions run

  // Timers (see Scheduler): every frame by default, or at an interval in seconds.
  void schedule(SelFloat fn, float interval = 0);
  void schedule(SelFloat fn, float interval, unsigned repeat, float delay);
  void scheduleOnce(SelFloat fn, float delay);
  void unschedule(SelFloat fn);
  void unscheduleAll();
  bool isScheduled(SelFloat fn) const;

  // Actions (see ActionManager). runAction returns the action, or null when refused.
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActions();
  Action* actionByTag(int tag) const;
  std::size_t runningActionCount() const;

  // Freezes the node's timers and actions (and its subtree's, when asked) until resumeNode.
  void pauseNode(bool includeSubtree = false);
  void resumeNode(bool includeSubtree = false);
  bool isNodePaused() const { return paused_; }

  // Drawing. visit() pushes this node's transform, draws children below z 0, itself, then the rest.
  virtual void visit(Renderer& r);
  virtual void draw(Renderer& r) {}

  // The page turn shows through this state; the renderer learns of it in visit().
  void setPageTurn(float progress, bool backward);
  void clearPageTurn() { pageTurnActive_ = false; }
  bool hasPageTurn() const { return pageTurnActive_; }
  float pageTurnProgress() const { return pageTurnProgress_; }
  bool pageTurnBackward() const { return pageTurnBackward_; }

  // Every node of the subtree, this one first, in drawing order of the children.
  void walk(const std::function<void(Node*)>& fn);

 protected:
  // Calls fn on each child, safe against children added or removed by fn.
  void forEachChild(const std::function<void(Node*)>& fn);

 private:
  void insertChild(Node* child, int z);
  void detachChild(Node* child, bool cleanup);
  void applyPauseState();

  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  int z_ = 0;
  int tag_ = kNoTag;
  Point position_;
  Point anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  bool ignoreAnchor_ = false;
  bool running_ = false;
  bool paused_ = false;
  bool pageTurnActive_ = false;
  bool pageTurnBackward_ = false;
  float pageTurnProgress_ = 0;
};

// A node drawn in a colour and an opacity of its own.
class TintedNode : public Node {
 public:
  void setColor(Color3B c) override { color_ = c; }
  Color3B color() const override { return color_; }
  void setOpacity(uint8_t o) override { opacity_ = o; }
  uint8_t opacity() const override { return opacity_; }

 protected:
  Color4B drawColor() const { return {color_.r, color_.g, color_.b, opacity_}; }

 private:
  Color3B color_;
  uint8_t opacity_ = 255;
};

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;  // the win size, turning about its centre, placed by its lower-left corner
};

// Builds T, runs init() and autoreleases it; null (and nothing leaks) when init fails.
template <class T, class... A>
T* createWith(A&&... args) {
  T* n = new T;
  if (!n->init(std::forward<A>(args)...)) {
    delete n;
    return nullptr;
  }
  n->autorelease();
  return n;
}

// A new scene holding a new T as its only child; null when T cannot be made.
template <class T>
Scene* sceneWith() {
  T* layer = T::create();
  if (!layer) return nullptr;
  Scene* s = Scene::create();
  s->addChild(layer);
  return s;
}

}  // namespace pf
