// The world map on a running scene, built from a save each case writes itself (every chapter
// closed and unplayed unless the case says otherwise), with an owner that counts its callbacks.
// The clock stands still unless a case lets time pass, so touch times are the case's own.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/layer.h"
#include "stages_fixture.h"

class ChapterPopup;
class NewChapterSelector;

// What the chapter-select scene is to the map: its owner, leave callback and social receiver.
class MapOwner : public pf::Layer {
 public:
  static MapOwner* create();
  void leave() { ++leaves; }
  void socialAnswer(nlohmann::json) { ++answers; }
  void friendChanged(const std::string&) {}
  void managerReady() { ++ready; }
  int leaves = 0;
  int answers = 0;
  int ready = 0;
};

class WorldMapTest : public StagesTest {
 protected:
  void SetUp() override;

  // The five stage ranks of a chapter.
  void ranks(int chapter, const std::vector<int>& r);
  void highScores(int chapter, const std::vector<int>& s);
  void opened(const std::vector<int>& chapters);
  void gold(int amount);

  // The owner on the running scene and the map on it; the map has entered the stage.
  NewChapterSelector* openMap();
  float mapX() const;
  // The popup the map shows, or null.
  ChapterPopup* popup() const;

  // One touch, by its screen point; y 300 lies in the drag band.
  void press(float x, float y = 300) { tp.touchDown({x, y}); }
  void moveTo(float x, float y = 300) { tp.touchMove({x, y}); }
  void lift(float x, float y = 300) { tp.touchUp({x, y}); }
  void letPass(double seconds) { tp.clock().advance(seconds); }
  // Taps a menu's only item where it is now on the screen.
  void tapItemOf(pf::Node* menu);

  // The sprites on land j showing a picture, left to right.
  std::vector<pf::Node*> onLand(int land, const std::string& file) const;
  // Whether the last frame drew a picture.
  bool drawn(const std::string& file);

  MapOwner* owner = nullptr;
  NewChapterSelector* map = nullptr;
};
