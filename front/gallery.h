// The gallery of the hidden pictures won by three-star clears of the 22 picture stages (stage 1 of
// chapters 1 and 11, stage 5 of every chapter). The grid page holds one tile per picture: a won one
// is a button, a missing one a cover. A tap on a tile, or a sideways swipe of more than 50 points,
// turns the page to a full picture; swipes go on from picture to picture, skipping missing ones,
// and past the last back to the grid. Forward changes lift the current page away, backward ones lay
// the next page down over it. Coming from the result screen, the tile just won is uncovered first.
// The home button on the grid leaves for chapter select.
//
// Rendering thread only.
#pragma once

#include <map>
#include <string>

#include "platform/base/geometry.h"
#include "platform/scene/layer.h"

class DataStorageHub;
namespace pf {
class Scene;
class Sprite;
}  // namespace pf

class Gallery : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr int kHomeTag = 0;  // also the back-to-grid button of a picture page
  static constexpr int kFirstTileTag = 2;
  static constexpr int kTileCount = 22;
  static constexpr int kGridTag = -1;  // the shown tag while the grid is shown
  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kRevealSeconds = 1.0f;
  static constexpr int kTurnGridX = 12, kTurnGridY = 15;
  static constexpr float kSwipePoints = 50;
  static constexpr float kTopBand = 430;  // touches beginning above it are not the gallery's
  static constexpr const char* kMissing = "tt";
  static constexpr const char* kCover = "gallery_temp_frame_uncovered.png";

  struct Stage {
    int chapter, stage;
  };
  // The stage of a tile tag 2 to 23, and where its tile lies on the grid page.
  static Stage stageOf(int tag);
  static pf::Point tilePosition(int tag);
  static std::string tileFile(Stage s);     // the tile picture
  static std::string pictureFile(Stage s);  // the whole picture

  static pf::Scene* scene();  // null when the layer cannot be made
  static Gallery* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;

  pf::Node* createPage();                         // the grid
  pf::Node* createPage(const std::string& file);  // one picture
  void addUncoveredImage(pf::Node* page, pf::Point at);
  void removeUncoverdImage();
  void changePage();
  void cleanPage();
  void menuAction(pf::Object* sender);

  bool isInputOpen() const { return isInputOpen_; }
  bool isGridShown() const { return isGridShown_; }
  int shownTag() const { return shownTag_; }
  pf::Node* currentPage() const { return currentPage_; }
  pf::Node* nextPage() const { return nextPage_; }
  pf::Sprite* revealCover() const { return revealCover_; }
  const std::map<int, std::string>& tileTable() const { return tiles_; }

 private:
  void openInput();
  void closeInput();
  void forward(pf::Node* next, int shownTag);
  void backward(pf::Node* next, int shownTag);
  pf::Node* pageOf(int shownTag);
  void swipeForward();
  void swipeBackward();
  bool isWon(int tag) const;

  bool isInputOpen_ = false;
  bool isGridShown_ = true;
  DataStorageHub* hub_ = nullptr;
  pf::Point touchStart_;
  pf::Node* currentPage_ = nullptr;  // children
  pf::Node* nextPage_ = nullptr;
  pf::Sprite* revealCover_ = nullptr;
  int shownTag_ = kGridTag;
  std::map<int, std::string> tiles_;
};
