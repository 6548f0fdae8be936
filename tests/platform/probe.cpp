/*
 * Turns calls on test nodes into text entries in one shared journal, so a test can compare what
 * ran and in what order. Timer and callback entries end in the frame number, as in "pet.tick@12";
 * touch entries carry none and are also kept in the probe's own list.
 */
#include "probe.h"

#include "platform/app/director.h"

namespace probe {
namespace {
std::string at() {
  return "@" + std::to_string(pf::Director::shared()->frame());
}
}  // namespace

Probe* Probe::make(const std::string& n) {
  auto* p = pf::createWith<Probe>();
  p->name = n;
  return p;
}

void Probe::tick(float) {
  ++ticks;
  journal().push_back(name + ".tick" + at());
}

void Probe::call() {
  journal().push_back(name + ".call" + at());
}

void Probe::callWithNode(pf::Node* n) {
  // The cast gives null both for a null pointer and for a node that is not a Probe; either is
  // written as "?".
  auto* p = dynamic_cast<Probe*>(n);
  journal().push_back(name + ".node(" + (p ? p->name : "?") + ")" + at());
}

void Probe::callWithObject(pf::Object* o) {
  auto* p = dynamic_cast<Probe*>(o);
  journal().push_back(name + ".object(" + (p ? p->name : "?") + ")" + at());
}

TouchProbe* TouchProbe::make(const std::string& n, int priority, bool swallows, bool claims) {
  auto* p = pf::createWith<TouchProbe>();
  p->name = n;
  p->priority = priority;
  p->swallows = swallows;
  p->claims = claims;
  return p;
}

void TouchProbe::registerTouches() {
  pf::Director::shared()->touches().add(this, priority, swallows);
}

bool TouchProbe::touchBegan(pf::Touch&) {
  journal().push_back(name + ".began");
  seen.push_back("began");
  // Runs after the entry is written and before the claim is returned, so it can change the handler
  // list in mid-dispatch.
  if (onBegan) onBegan();
  return claims;
}

void TouchProbe::touchMoved(pf::Touch&) {
  journal().push_back(name + ".moved");
  seen.push_back("moved");
}

void TouchProbe::touchEnded(pf::Touch&) {
  journal().push_back(name + ".ended");
  seen.push_back("ended");
}

void TouchProbe::touchCancelled(pf::Touch&) {
  journal().push_back(name + ".cancelled");
  seen.push_back("cancelled");
}

}  // namespace probe
