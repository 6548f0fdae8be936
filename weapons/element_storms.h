// The element storms an item sets off when it is taken: pictures and timing only, they hurt
// nobody (the item deals the damage on its own frames). Each removes itself when done, except the
// lightning storm, which its item removes; the item's attack ends in the first frame it has no
// children left.
//
//   wind       three tornados spiralling into (160, 230) over 240 frames, then 0.3 s of ending
//   lightning  a start and a loop at (160, 240) until its item removes it
//   life       a snare at (160, 80): 0.2 s scale-in, 1.3 s of snare, bomb and fog
//   ice        300 shards thrown from (160, 240), each after a 1.0 s wait; gone when they are
//   fire       90 arrows over 180 frames, each falling 41 frames and exploding
//   plasma     0.2 s start, 121 frames of loop, 1.0 s of fog
//
// Positions are field points. Rendering thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/sprite.h"

namespace pf {
class SpriteBatch;
class TimedAction;
}  // namespace pf

namespace storm {
// Pictures `stem`first..last`suffix`, in rising order.
std::vector<std::string> numbered(const std::string& stem, int first, int last,
                                  const std::string& suffix = ".png");
// The pictures played once at `delay` each (a wait as long when they cannot be had).
pf::TimedAction* playOnce(const std::vector<std::string>& files, float delay);
void loopForever(pf::Node* sprite, const std::vector<std::string>& files, float delay);
}  // namespace storm

class Tornado : public pf::Node {
 public:
  static Tornado* create(pf::Point start, pf::Point centre);
  bool myInit(pf::Point start, pf::Point centre);
  void action1(float dt);
  void startEnding();
  void tornadoRemove();

  pf::Sprite* mainSprite = nullptr;
  pf::Point centre;
  int lifeFrames = 240;
  int frameCount = 0;
  float angle = 0;
  float angleStep = -3;
  float radius = 0;
  float radiusStep = 0;
};

class LightningStorm : public pf::Node {
 public:
  bool myInit();
  void startMyAction();
  void startRepeat();

  pf::Sprite* mainSprite = nullptr;
};

class AnkleSnare : public pf::Node {
 public:
  bool myInit();
  void startAnimation();
  void addBomb();
  void addFog();
  void removeMainImg();
  void removeFog();
  void removeBomb();
  void selfRemove(float dt);

  pf::Sprite* mainSprite = nullptr;
  pf::Sprite* fogSprite = nullptr;
  pf::Sprite* bombSprite = nullptr;
};

class IceFragment : public pf::Sprite {
 public:
  void stopMyAction();
  void myAction(float dt);

  pf::Point velocity;
};

class IceStorm : public pf::Node {
 public:
  bool myInit();
  void realStart();
  void myAction(float dt);
  void selfRemove(float dt);
  void realRemove();

  int frameCount = 0;
  pf::SpriteBatch* fragmentBatch = nullptr;
  pf::Sprite* mainSprite = nullptr;
};

class FireArrow : public pf::Sprite {
 public:
  bool myInit();
  void myAction(float dt);
  void selfRemove();

  pf::Point landingPoint;
  pf::Point velocity;
  pf::Point nextPosition;
};

class FireStorm : public pf::Node {
 public:
  void myAction(float dt);
  void selfRemove(float dt);

  int frameCount = 0;
};

class PlasmaStorm : public pf::Node {
 public:
  bool myInit();
  void initStorm();
  void repeatStorm();
  void framing(float dt);
  void mainRemove();
  void selfRemove();

  pf::Sprite* mainSprite = nullptr;
  int frameCount = 0;
  pf::Sprite* fogSprite = nullptr;
};
