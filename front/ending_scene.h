// The result screen after every play. Building it records the play: the play report goes to the
// game server, a better score becomes the stage's high score, and the player's total score is
// posted to the social network when logged in. On entering it shows the stars of a clear one by
// one, then counts up the held share, the gold and the score, each count skipped (its final text
// shown at once) when it is too small to count. Its OK button, shown once the counts have ended,
// goes back through the loading scene to chapter or stage select, or after a first three-star clear
// of a picture stage asks first whether to see the picture in the gallery.
//
// Rendering thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/base/object.h"
#include "platform/scene/layer.h"

namespace pf {
class BitmapLabel;
class Menu;
class Scene;
class Sprite;
}  // namespace pf

class EndingScene : public pf::Layer {
 public:
  static constexpr int kOkTag = 1;
  static constexpr int kExitDialogTag = 1;
  static constexpr int kStarFrames = 20;  // frames between two stars
  static constexpr int kPopupZOrder = 100;

  static pf::Scene* scene();  // null when the layer cannot be made
  static EndingScene* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void onBackKey() override;
  void alertAction(int tag, int button);

  void menuAction(pf::Object* sender);
  void goGallery();
  void cancelGallery();
  void fbSendedScore(nlohmann::json value);

  // The count chain: stars, percentage, gold, score, then the OK button.
  void startStarAnimation();
  void starAnimation(float dt);
  void stopStarAnimation();
  void startPercentageAnimation();
  void percentageAnimation(float dt);
  void stopPercentageAnimation();
  void startGoldAnimation();
  void goldAnimation(float dt);
  void stopGoldAnimation();
  void startScoreAnimation();
  void scoreAnimation(float dt);
  void stopScoreAnimation();

  // The social network's score: 100000 per stored star plus the stored high scores over 1000.
  static int socialScore();

  pf::Menu* okMenu() const { return okMenu_; }
  const std::vector<pf::Ref<pf::Sprite>>& stars() const { return stars_; }
  pf::BitmapLabel* scoreLabel() const { return scoreLabel_; }
  pf::BitmapLabel* earnedGoldLabel() const { return earnedGoldLabel_; }
  pf::BitmapLabel* totalGoldLabel() const { return totalGoldLabel_; }
  pf::BitmapLabel* percentageLabel() const { return percentageLabel_; }
  bool isCountSoundOn() const { return isCountSound_; }

 private:
  // One count: it adds rate x dt (whole units) a frame, or the rest when that is below one unit or
  // more than is left. False once nothing was left.
  struct Count {
    float rate = 0, remaining = 0, shown = 0;
    bool advance(float dt);
  };

  void sendReport();
  void storeHighScore();
  void postSocialScore();
  void startCountSound();
  void endChain();
  // Withdraws the social answer, writes the next-scene code and goes to the loading scene.
  void leaveThroughLoading();
  int goldEarned() const;

  pf::Menu* okMenu_ = nullptr;  // children
  std::vector<pf::Ref<pf::Sprite>> stars_;
  pf::BitmapLabel* scoreLabel_ = nullptr;
  pf::BitmapLabel* earnedGoldLabel_ = nullptr;
  pf::BitmapLabel* totalGoldLabel_ = nullptr;
  pf::BitmapLabel* percentageLabel_ = nullptr;
  bool isCountSound_ = false;
  bool isOkPressed_ = false;
  int starFrame_ = 0;
  Count percentage_;
  Count gold_;
  float goldBase_ = 0;
  Count score_;
  float scoreTotal_ = 0;
};
