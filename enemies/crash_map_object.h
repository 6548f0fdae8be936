// The attack objects that break held ground back into empty ground, and what they share:
//  - CrashMapObject: crashMapForIntPoint() runs the core's one crashCell on a cell in the object
//    variant, then the object's own hooks: zephDie() after a kill on the cursor's cell, lineDie()
//    after a kill on the line being drawn. After the end of the play nothing is crashed.
//  - the stamps: the shapes the objects break, as row tables in the order they are walked. The
//    order matters: a kill in mid-pass ends the play, and the rest of the pass changes nothing.
//  - the aim with its jitter, the heading, and the blast of the bomb, the ball and the meteor.
//
// Rendering thread only.
#pragma once

#include <span>
#include <string>

#include "platform/base/geometry.h"
#include "platform/scene/node.h"
#include "play/int_geometry.h"

namespace pf {
class ParticleEmitter;
class Sprite;
}  // namespace pf

class CrashMapObject : public pf::Node {
 public:
  void crashMapForIntPoint(IntPoint cell);
  virtual void zephDie() = 0;
  virtual void lineDie(IntPoint cell) = 0;

 protected:
  // The usual lineDie: "UI_showLineDiePosition" with the cell.
  static void showLineDeath(IntPoint cell);
};

namespace enemy {

// ---- aim

// From the boss towards the cursor (both cell centres), plus a whole number of degrees drawn as
// -15..+15 at 200 points or more, -45..+45 closer.
float aimWithJitter(pf::Point from, pf::Point to);
pf::Point heading(float degrees);  // (cos a, sin a)
// An angle brought into [-180, 180).
float wrapDegrees(float degrees);

// ---- stamps

// A shape symmetric about its centre: the outer offset runs from -r to +r (r = half.size() - 1),
// and at each the inner offset from -half[|outer|] to +half[|outer|], both ascending.
struct SymmetricStamp {
  const char* name;
  bool outerIsX;
  std::span<const int> half;
};
inline constexpr int kSmallDiscHalf[] = {8, 8, 8, 8, 7, 7, 6, 5, 3};
inline constexpr int kBigDiscHalf[] = {14, 14, 14, 14, 13, 13, 13, 12, 12, 11, 10, 9, 8, 6, 3};
inline constexpr int kBombDiscHalf[] = {20, 20, 20, 20, 20, 19, 19, 19, 19, 18, 17,
                                        17, 16, 15, 15, 14, 12, 11, 9,  8,  4};
inline constexpr int kBeamEllipseHalf[] = {20, 20, 20, 19, 19, 18, 17, 15, 13, 11, 6};
inline constexpr SymmetricStamp kSmallDisc{"ball disc", true, kSmallDiscHalf};
inline constexpr SymmetricStamp kBigDisc{"big ball disc", true, kBigDiscHalf};
inline constexpr SymmetricStamp kBombDisc{"bomb disc", true, kBombDiscHalf};
inline constexpr SymmetricStamp kBeamEllipse{"beam ellipse", false, kBeamEllipseHalf};

template <class F>
void forEachCell(const SymmetricStamp& s, IntPoint c, F&& f) {
  int r = static_cast<int>(s.half.size()) - 1;
  for (int o = -r; o <= r; ++o) {
    int w = s.half[static_cast<std::size_t>(o < 0 ? -o : o)];
    for (int i = -w; i <= w; ++i) f(s.outerIsX ? IntPoint(c.x + o, c.y + i) : IntPoint(c.x + i, c.y + o));
  }
}

// A straight run of cells from (origin + (dx, dy)), `count` long, along x or along y.
struct StampRun {
  int dx, dy, count;
  bool alongX;
};
// The meteor's landing fringe, from the block's lower-left cell (cx - 15, cy - 15).
inline constexpr StampRun kMeteorFringe[] = {{-1, 2, 11, false}, {-2, 4, 7, false}, {-3, 7, 1, false},
                                             {2, -1, 11, true},  {4, -2, 7, true},  {7, -3, 1, true}};
inline constexpr int kMeteorReach = 15;  // the block runs from the meteor's cell 15 cells back

template <class F>
void forEachCell(std::span<const StampRun> runs, IntPoint origin, F&& f) {
  for (const StampRun& r : runs)
    for (int i = 0; i < r.count; ++i)
      f(r.alongX ? IntPoint(origin.x + r.dx + i, origin.y + r.dy)
                 : IntPoint(origin.x + r.dx, origin.y + r.dy + i));
}

// ---- pictures

// A sprite of the first frame of a strip, cycling forever through frames of w x h points at the
// given offsets, `delay` seconds each; null when the picture cannot be had.
pf::Sprite* animatedStrip(const std::string& file, float w, float h, std::span<const pf::Point> at,
                          float delay);

// ---- the blast

pf::ParticleEmitter* makeBlast(const std::string& picture, float speed, float endSize, pf::Point at);

}  // namespace enemy
