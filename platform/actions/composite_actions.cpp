/*
 * Runs actions built from other actions, handing each step down to the parts and asking isDone()
 * when to move on. Parts are held by Ref, started with the composite's own target and stopped
 * before they are started again. Stepping a part may run code that stops the composite itself, so
 * target_ is looked at afterwards and a null one ends the step. runInstantPrefix() lets zero-frame
 * parts at the head of a newly started action run in a step whose frame is already spent.
 */
#include "platform/actions/composite_actions.h"

#include <algorithm>

namespace pf {
namespace {

// Drops null entries, so parts_ of a Sequence or Spawn holds no null and the methods below call
// through each part without a check.
std::vector<Ref<TimedAction>> kept(const std::vector<TimedAction*>& parts) {
  std::vector<Ref<TimedAction>> out;
  for (TimedAction* p : parts)
    if (p) out.emplace_back(p);
  return out;
}

// Each part reversed; empty when one has no reverse.
std::vector<TimedAction*> reversedParts(const std::vector<Ref<TimedAction>>& parts) {
  std::vector<TimedAction*> out;
  for (const Ref<TimedAction>& p : parts) {
    TimedAction* r = p->reversed();
    // One part without a reverse gives up the whole list; the callers notice it by a size that
    // differs from parts_.
    if (!r) return {};
    out.push_back(r);
  }
  return out;
}

}  // namespace

Sequence::Sequence(std::vector<Ref<TimedAction>> parts, int frames)
    : TimedAction(0, frames), parts_(std::move(parts)) {}

Sequence* Sequence::create(std::initializer_list<TimedAction*> parts) {
  return create(std::vector<TimedAction*>(parts));
}

Sequence* Sequence::create(const std::vector<TimedAction*>& parts) {
  std::vector<Ref<TimedAction>> k = kept(parts);
  int frames = 0;
  for (const Ref<TimedAction>& p : k) frames += p->frames();
  auto* s = new Sequence(std::move(k), frames);
  return static_cast<Sequence*>(s->autorelease());
}

void Sequence::start(Node* target) {
  TimedAction::start(target);
  // Only the cursor is reset. advance() starts each part when its turn comes, so a MoveTo in
  // second place reads the position the first part left behind.
  index_ = 0;
  currentStarted_ = false;
}

// Goes on from the current part until one has to wait for a frame; frameUsed says that this
// frame's one step of a timed part is spent. With parts of 2, 0 and 3 frames, step 1 steps the
// first; step 2 ends it, runs the instant one and starts the third; step 3 is the third's first
// step, so the whole takes 5.
void Sequence::advance(bool frameUsed) {
  while (index_ < parts_.size()) {
    TimedAction* part = parts_[index_].get();
    bool fresh = !currentStarted_;
    if (fresh) {
      part->start(target_);
      currentStarted_ = true;
    }
    if (part->isInstant()) {
      part->step();
    } else if (frameUsed) {
      // A nested composite may open with instant parts. They run only in the pass that started it,
      // so they are not run twice.
      if (fresh) part->runInstantPrefix();
      return;
    } else {
      part->step();
      frameUsed = true;
    }
    if (!target_) return;  // the sequence was stopped from inside the step
    if (!part->isDone()) return;
    // Must come before the index moves, because stop() on the whole sequence reaches only the part
    // at index_.
    part->stop();
    ++index_;
    currentStarted_ = false;
  }
}

void Sequence::stop() {
  if (index_ < parts_.size() && currentStarted_) parts_[index_]->stop();
  TimedAction::stop();
}

TimedAction* Sequence::reversed() const {
  std::vector<TimedAction*> r = reversedParts(parts_);
  // A shorter list means that some part has no reverse. An empty sequence passes, 0 against 0, and
  // reverses to another empty one.
  if (r.size() != parts_.size()) return nullptr;
  std::reverse(r.begin(), r.end());
  return create(r);
}

Spawn::Spawn(std::vector<Ref<TimedAction>> parts, int frames)
    : TimedAction(0, frames), parts_(std::move(parts)) {}

Spawn* Spawn::create(std::initializer_list<TimedAction*> parts) {
  return create(std::vector<TimedAction*>(parts));
}

Spawn* Spawn::create(const std::vector<TimedAction*>& parts) {
  std::vector<Ref<TimedAction>> k = kept(parts);
  int frames = 0;
  // Parts of 10 and 25 frames give 25; no parts give 0.
  for (const Ref<TimedAction>& p : k) frames = std::max(frames, p->frames());
  auto* s = new Spawn(std::move(k), frames);
  return static_cast<Spawn*>(s->autorelease());
}

void Spawn::start(Node* target) {
  TimedAction::start(target);
  for (Ref<TimedAction>& p : parts_) p->start(target);
}

void Spawn::step() {
  ++steps_;
  for (Ref<TimedAction>& p : parts_) {
    if (p->isDone()) continue;
    p->step();
    if (!target_) return;
  }
}

// Steps instant parts at once and passes the call down to the others; step() later skips those
// that report done. steps_ is left alone.
void Spawn::runInstantPrefix() {
  for (Ref<TimedAction>& p : parts_) {
    if (p->isInstant())
      p->step();
    else
      p->runInstantPrefix();
    if (!target_) return;
  }
}

bool Spawn::isDone() const {
  // all_of over no parts is true, so without this line an empty spawn would be done before its
  // first step.
  if (parts_.empty()) return steps_ > 0;
  return std::all_of(parts_.begin(), parts_.end(), [](const Ref<TimedAction>& p) { return p->isDone(); });
}

void Spawn::stop() {
  // Parts that finished early are stopped here too, not at the moment they end.
  for (Ref<TimedAction>& p : parts_) p->stop();
  TimedAction::stop();
}

TimedAction* Spawn::reversed() const {
  std::vector<TimedAction*> r = reversedParts(parts_);
  if (r.size() != parts_.size()) return nullptr;
  return create(r);
}

// The frame count is multiplied in 64 bits and capped at 2^30 to fit an int: 100000 frames 50000
// times would be 5000000000 and becomes 1073741824.
Repeat::Repeat(TimedAction* inner, unsigned times)
    : TimedAction(inner->duration() * float(times),
                  int(std::min<long long>(1LL << 30, 1LL * inner->frames() * times))),
      inner_(inner),
      times_(times) {}

Repeat* Repeat::create(TimedAction* inner, unsigned times) {
  if (!inner) return nullptr;
  return static_cast<Repeat*>((new Repeat(inner, times))->autorelease());
}

void Repeat::start(Node* target) {
  TimedAction::start(target);
  done_ = 0;
  // With zero times the inner action is not started, and isDone() is true from the outset.
  if (times_ > 0) inner_->start(target);
}

// Closes one run and opens the next. After the last run the inner action stays stopped, which is
// why step() first checks done_.
void Repeat::restart() {
  inner_->stop();
  ++done_;
  if (done_ < times_) inner_->start(target_);
}

void Repeat::step() {
  if (done_ >= times_) return;
  if (inner_->isInstant()) {
    // All the runs of an instant action happen in this one step.
    while (done_ < times_ && target_) {
      inner_->step();
      if (!target_) return;
      restart();
    }
    return;
  }
  inner_->step();
  if (!target_ || !inner_->isDone()) return;
  restart();
  if (done_ < times_) inner_->runInstantPrefix();
}

void Repeat::stop() {
  inner_->stop();
  TimedAction::stop();
}

TimedAction* Repeat::reversed() const {
  TimedAction* r = inner_->reversed();
  return r ? create(r, times_) : nullptr;
}

// Derives from Action rather than TimedAction, having no length, so it cannot be a part of a
// Sequence, Spawn or Repeat.
RepeatForever* RepeatForever::create(TimedAction* inner) {
  if (!inner) return nullptr;
  return static_cast<RepeatForever*>((new RepeatForever(inner))->autorelease());
}

void RepeatForever::start(Node* target) {
  Action::start(target);
  inner_->start(target);
}

void RepeatForever::step() {
  inner_->step();
  if (!target_ || !inner_->isDone()) return;
  inner_->stop();
  inner_->start(target_);
  // The next round's leading instant parts belong to the step the last round ended in.
  if (!inner_->isInstant()) inner_->runInstantPrefix();
}

void RepeatForever::stop() {
  inner_->stop();
  Action::stop();
}

}  // namespace pf
