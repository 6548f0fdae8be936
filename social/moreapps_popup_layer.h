// The more-apps panel: up to five of the maker's other apps from "getcpilist", each with the gold
// its install pays. An app's gold button registers the install ("addcpievent") and opens its
// store page; the reward button fetches the install rewards the server holds ("getrequests" of
// "cpievent"), stores every one at once and announces them one reward popup after the other.
// With nothing to show, the layer closes at once; it never stays as an invisible touch trap.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/layer.h"

namespace pf {
class Menu;
class Sprite;
}  // namespace pf
class TouchSuction;

struct MoreappData {
  std::string storeID;  // "store", handed to the host
  std::string cpiID;    // "id", sent as "aid"
};

class MoreappsPopupLayer : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr int kMaxApps = 5;

  // A store id the host may be handed: a package id such as "com.maker.app".
  static bool isStoreId(const std::string& id);

  // Null when the layer cannot be made. Sends "getcpilist" at once.
  static MoreappsPopupLayer* create();
  bool myInit();

  void getCPIList(nlohmann::json reply) const;
  void resultAddCPIEvent(nlohmann::json reply) const;
  void resultGetRequests(nlohmann::json reply) const;
  // The reward popup's confirmation: the next reward, or the end of the round.
  void getCpiReward();
  void menuAction(pf::Object* sender);
  void alertAction(int tag, int button);

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;
  void onExit() override;

  bool isShown() const { return shown; }
  pf::Sprite* panel() const { return panel_; }
  pf::Menu* closeMenu() const { return closeMenu_; }
  pf::Menu* rewardMenu() const { return rewardMenu_; }
  const std::vector<pf::Menu*>& rowMenus() const { return rowMenus_; }
  const std::map<int, MoreappData>& apps() const { return apps_; }
  TouchSuction* overlay() const { return overlay_; }

 private:
  void takeList(const nlohmann::json& reply);
  void takeAddEvent(const nlohmann::json& reply);
  void takeRequests(const nlohmann::json& reply);
  void askRewards();
  void showNextReward();
  void buildPanel(const std::vector<nlohmann::json>& entries);
  void endShowMoreapps();
  void closeMoreapps();
  void closeEnd();
  void addOverlay();
  void removeOverlay();
  void errorDialog();
  pf::Menu* menuAt(int touched) const;

  pf::Sprite* panel_ = nullptr;
  pf::Menu* closeMenu_ = nullptr;
  pf::Menu* rewardMenu_ = nullptr;
  std::vector<pf::Menu*> rowMenus_;
  bool shown = false;
  TouchSuction* overlay_ = nullptr;
  std::string pendingStore;
  int selectedTag = -1;
  std::vector<nlohmann::json> requestList;  // the rewards still to announce, in list order
  std::map<int, MoreappData> apps_;
  int touchedMenu = -1;  // 0 close, 1 reward, 2.. a row
  bool closing_ = false;
};
