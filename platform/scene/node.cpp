/*
 * Maintains the tree of nodes and carries stage, pause and drawing state through it. Adding a
 * child to a running parent enters it, and detaching a running child exits it before the link is
 * cut. Whenever running_ or paused_ changes, applyPauseState passes the combined result to the
 * scheduler and the action manager, which hold the timers and actions. Placement fields are turned
 * into transforms on demand, used both by visit for drawing and by the conversions between node
 * and world space.
 */
#include "platform/scene/node.h"

#include <algorithm>

#include "platform/actions/action.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/render/renderer.h"

namespace pf {

Node* Node::create() {
  return createWith<Node>();
}

Node::Node() = default;

Node::~Node() {
  // Nothing may keep calling a dead node.
  if (Director* d = Director::existing()) {
    d->actions().removeAll(this);
    d->scheduler().unscheduleAll(this);
  }
  std::vector<Node*> kids;
  // Empties children_ before any release, so code run by a dying child cannot reach a
  // half-released list. A child held elsewhere lives on, hence its parent_ is cleared.
  kids.swap(children_);
  for (Node* c : kids) {
    c->parent_ = nullptr;
    c->release();
  }
}

void Node::insertChild(Node* child, int z) {
  // After every child of a lower or equal z: equal z keeps the order of arrival.
  auto at =
      std::upper_bound(children_.begin(), children_.end(), z, [](int v, const Node* c) { return v < c->z_; });
  children_.insert(at, child);
  child->z_ = z;
}

void Node::addChild(Node* child, int z, int tag) {
  if (!child) return;
  if (child->parent_) {
    log("addChild: the child already has a parent");
    return;
  }
  // Starts at this node, so adding a node to itself is caught too. A cycle would make the walks up
  // parent_ endless.
  for (const Node* n = this; n; n = n->parent_) {
    if (n == child) {
      log("addChild: a node cannot hold itself or an ancestor");
      return;
    }
  }
  child->retain();
  child->parent_ = this;
  // With kNoTag the child keeps the tag it already had.
  if (tag != kNoTag) child->tag_ = tag;
  insertChild(child, z);
  // Comes last, so that the child's onEnter sees its parent, tag and place in the order already
  // set.
  if (running_) child->onEnter();
}

void Node::reorderChild(Node* child, int z) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // Only the position in the list changes: the parent's reference stays, and the child neither
  // exits nor enters.
  children_.erase(it);
  insertChild(child, z);
}

void Node::detachChild(Node* child, bool cleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // The child exits and is cleaned up while still attached, so overrides can reach their parent.
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // onExit may have removed it already.
  it = std::find(children_.begin(), children_.end(), child);
  // Stopping here keeps the release single when a nested removal has already done it.
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = childByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Node*> kids = children_;
  for (Node* c : kids) c->retain();  // so that each pointer stays valid until its turn
  for (Node* c : kids) {
    // A callback of an earlier child may have taken this one out already; then only the extra
    // reference is dropped.
    if (c->parent_ == this) detachChild(c, cleanup);
    c->release();
  }
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::childByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

// Moves the anchor to the origin, scales, rotates, then moves it to its place in the parent. With
// size 100 x 50, anchor (0.5, 0.5) and position (10, 20), a is (50, 25). Unscaled and unrotated,
// the lower-left corner lands at (-40, -5), or at (10, 20) when the anchor is ignored for
// position.
Affine Node::nodeToParent() const {
  Point a{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  Point at = ignoreAnchor_ ? position_ + a : position_;
  return Affine::translation(at.x, at.y) * Affine::rotationClockwise(rotation_) *
         Affine::scaling(scaleX_, scaleY_) * Affine::translation(-a.x, -a.y);
}

Affine Node::nodeToWorld() const {
  Affine t = nodeToParent();
  // Each ancestor goes on the left, so the node's own transform is applied first and the root's
  // last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
  return t;
}

Rect Node::boundingBox() const {
  return nodeToParent().apply(Rect({0, 0}, contentSize_));
}

Point Node::toNodeSpace(Point world) const {
  return nodeToWorld().inverted().apply(world);
}

Point Node::toWorldSpace(Point local) const {
  return nodeToWorld().apply(local);
}

void Node::forEachChild(const std::function<void(Node*)>& fn) {
  // Walks a copy that holds references. Children added by fn are not visited, and those it removes
  // are skipped by the parent check but stay valid until the walk ends.
  std::vector<Ref<Node>> kids(children_.begin(), children_.end());
  for (const Ref<Node>& c : kids)
    if (c->parent_ == this) fn(c.get());
}

void Node::walk(const std::function<void(Node*)>& fn) {
  fn(this);
  forEachChild([&](Node* c) { c->walk(fn); });
}

void Node::applyPauseState() {
  Director* d = Director::shared();
  if (!isActive()) {
    d->scheduler().pause(this);
    d->actions().pause(this);
  } else {
    d->scheduler().resume(this);
    d->actions().resume(this);
  }
}

void Node::onEnter() {
  // Set before the children enter, so a child added meanwhile is entered by addChild; the running_
  // check below avoids entering such a child twice.
  running_ = true;
  forEachChild([](Node* c) {
    if (!c->running_) c->onEnter();
  });
  applyPauseState();
}

void Node::onExit() {
  // Cleared first, so a child added during the exit is not entered.
  running_ = false;
  applyPauseState();
  forEachChild([](Node* c) {
    if (c->running_) c->onExit();
  });
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  forEachChild([](Node* c) { c->cleanup(); });
}

void Node::schedule(SelFloat fn, float interval) {
  schedule(fn, interval, Scheduler::kForever, 0);
}

void Node::schedule(SelFloat fn, float interval, unsigned repeat, float delay) {
  // The last argument starts the timer paused when the node is off the stage or paused;
  // applyPauseState resumes it later.
  Director::shared()->scheduler().schedule(this, fn, interval, repeat, delay, !isActive());
}

void Node::scheduleOnce(SelFloat fn, float delay) {
  // No repeats after the first call, which comes once the delay has passed.
  schedule(fn, 0, 0, delay);
}

void Node::unschedule(SelFloat fn) {
  Director::shared()->scheduler().unschedule(this, fn);
}

void Node::unscheduleAll() {
  Director::shared()->scheduler().unscheduleAll(this);
}

bool Node::isScheduled(SelFloat fn) const {
  return Director::shared()->scheduler().isScheduled(this, fn);
}

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  if (action->target()) {
    log("runAction: the action already runs on a node");
    return nullptr;
  }
  Director::shared()->actions().add(action, this, !isActive());
  return action;
}

void Node::stopAction(Action* action) {
  // The target check keeps a node from stopping an action that runs on another one.
  if (action && action->target() == this) Director::shared()->actions().remove(action);
}

void Node::stopActionByTag(int tag) {
  Director::shared()->actions().removeByTag(this, tag);
}

void Node::stopAllActions() {
  Director::shared()->actions().removeAll(this);
}

Action* Node::actionByTag(int tag) const {
  return Director::shared()->actions().byTag(this, tag);
}

std::size_t Node::runningActionCount() const {
  return Director::shared()->actions().running(this);
}

void Node::pauseNode(bool includeSubtree) {
  paused_ = true;
  // Pausing is kept per node, so without includeSubtree the children's timers and actions go on.
  applyPauseState();
  if (includeSubtree) forEachChild([](Node* c) { c->pauseNode(true); });
}

void Node::resumeNode(bool includeSubtree) {
  paused_ = false;
  applyPauseState();
  if (includeSubtree) forEachChild([](Node* c) { c->resumeNode(true); });
}

void Node::setPageTurn(float progress, bool backward) {
  pageTurnActive_ = true;
  pageTurnProgress_ = progress;
  pageTurnBackward_ = backward;
}

void Node::visit(Renderer& r) {
  // Hides the whole subtree, since the children are visited from here.
  if (!visible_) return;
  r.pushTransform(nodeToParent());
  if (pageTurnActive_) r.pageTurn(pageTurnProgress_, pageTurnBackward_);
  std::size_t i = 0;
  // Relies on children_ being sorted by z. Children at -1, 0 and 2 give the order -1, this node,
  // 0, 2.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r);
  draw(r);
  for (; i < children_.size(); ++i) children_[i]->visit(r);
  r.popTransform();
}

Scene* Scene::create() {
  return createWith<Scene>();
}

bool Scene::init() {
  setContentSize(Director::shared()->winSize());
  setAnchor({0.5f, 0.5f});
  setIgnoreAnchorForPosition(true);
  return true;
}

}  // namespace pf
