// Chapter select: the world map, the small buttons (sound mode, more apps, gift code, gallery),
// the social panel (login, friends' scores with a daily invitation or brush request each, the
// requests received) and the walk through the requests the game server pushed (install rewards,
// house ads, update notices), one popup at a time.
//
// A pushed request leaves the stored "getrequests" reply once it is handled, so a reward is paid
// once however often the scene is entered; an entry whose values do not check out is logged and
// dropped. Every way out (the gallery, the map's leave, the exit dialog, the destructor) withdraws
// the server answers and social callbacks that could still reach the scene. Rendering thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/layer.h"
#include "ui/nv_table_view.h"

class FBMessageManager;
class NewChapterSelector;
class StartLoading;
class TouchSuction;

namespace pf {
class Menu;
class Scene;
class Sprite;
class TrueTypeLabel;
}  // namespace pf

class ChapterSetting : public pf::Layer {
 public:
  enum MenuTag { kRequests = 1, kSound = 2, kMoreApps = 3, kLogin = 4, kGallery = 5, kGiftCode = 6 };
  enum AlertTag { kAlertExit = 1, kAlertHardOpened = 3 };
  enum ButtonCode { kNoButton = 0, kInvite = 1, kWith = 2, kReception = 3 };
  static constexpr int kMaxInstallReward = 100000;
  static constexpr int kMaxAppVersion = 100000;
  static constexpr int kFirstLoginBrushes = 5;
  static constexpr int kCellButtonTag = 7;

  static pf::Scene* scene();
  static ChapterSetting* create();
  bool init() override;
  ~ChapterSetting() override;
  void onEnter() override;
  void onBackKey() override;

  void menuAction(pf::Object* sender);
  void menuDisable();  // the world map leaves for stage select
  void alertAction(int tag, int button);

  // Pushed requests: the next entry; also what every request popup calls back.
  void requestsProcess();
  void getCpiReward();
  void resultRemoveRequestUpdate(nlohmann::json reply) const;

  // The social panel.
  void FBLogin();
  void FBLogined(nlohmann::json answer);
  void FBBeforeLogined();
  void FBManagerLoaded();
  void FBgetScores(nlohmann::json list);
  void FBgetMessages(nlohmann::json list);
  NVTableViewCell* FBTableCell(pf::Node* tagNode);
  NVTableViewCell* FBMessageTableCell(pf::Node* tagNode);
  void FBMenuAction(const std::string& friendId, t_ButtonCode code);
  void FBMessageAction(const std::string& requestId, t_ButtonCode code);
  void FBSendedMessage(nlohmann::json answer);
  void FBEndMessageAction(nlohmann::json answer);
  void FBaddButton(const std::string& friendId);
  void FBremoveButton(const std::string& friendId);
  void firstFacebookLogin();

  bool isAccepting() const { return accepting_; }
  bool isShowingRequests() const { return showingRequests_; }
  bool isFirstLoginPending() const { return firstLoginPending_; }
  NewChapterSelector* worldMap() const { return map_; }
  pf::Sprite* socialCase() const { return socialCase_; }
  pf::Menu* requestsButton() const { return requestsButton_; }
  pf::Menu* soundButton() const { return soundButton_; }
  pf::Menu* moreAppsButton() const { return moreAppsButton_; }
  pf::Menu* galleryButton() const { return galleryButton_; }
  pf::Menu* giftCodeButton() const { return giftCodeButton_; }
  pf::Menu* loginButton() const { return loginButton_; }
  pf::TrueTypeLabel* errorText() const { return errorText_; }
  StartLoading* loadingIndicator() const { return loading_; }
  NVTableView* friendsList() const { return friendsList_; }
  NVTableView* requestsList() const { return requestsList_; }
  FBMessageManager* messageManager() const { return manager_; }
  TouchSuction* touchBlocker() const { return blocker_; }
  const nlohmann::json& pushedRequests() const { return pushed_; }
  int pushedIndex() const { return pushedIndex_; }

 private:
  // The menu's rows.
  void toggleRequests();
  void nextSoundMode();
  void openMoreApps();
  void pressLogin();
  void openGallery();
  void openGiftCode();

  void addMenus();
  pf::Menu* addButton(int tag, const std::string& file, pf::Point at);
  void showSoundButton();
  void addLoginButton();
  void withdraw();  // every way out
  void setLoading(bool shown);
  void addBlocker();
  void removeBlocker();
  // Brushes to the shared count and the save; the timer full at five or more, or when asked.
  void addBrushes(int count, bool fillTimer);
  void takeRemoveReply();
  // Opens the entry's popup or sends its server command: true when that goes on with the walk,
  // false (logged) when the entry is skipped.
  bool showRequest(const nlohmann::json& entry);
  // The stored reply without this entry, so it is never handled again.
  static void forget(const nlohmann::json& entry);
  NVTableViewCell* friendCell(const std::string& friendId) const;
  const nlohmann::json* scoreEntry(const std::string& friendId) const;

  NewChapterSelector* map_ = nullptr;
  pf::Sprite* socialCase_ = nullptr;
  pf::Menu* requestsButton_ = nullptr;
  pf::Menu* soundButton_ = nullptr;
  pf::Menu* moreAppsButton_ = nullptr;
  pf::Menu* galleryButton_ = nullptr;
  pf::Menu* giftCodeButton_ = nullptr;
  bool accepting_ = true;
  bool showingRequests_ = false;
  bool firstLoginPending_ = false;
  StartLoading* loading_ = nullptr;
  pf::TrueTypeLabel* errorText_ = nullptr;
  NVTableView* friendsList_ = nullptr;
  NVTableView* requestsList_ = nullptr;
  FBMessageManager* manager_ = nullptr;
  pf::Menu* loginButton_ = nullptr;
  nlohmann::json scores_ = nlohmann::json::array();
  nlohmann::json requests_ = nlohmann::json::array();
  TouchSuction* blocker_ = nullptr;
  nlohmann::json pushed_ = nlohmann::json::array();
  int pushedIndex_ = 0;
  nlohmann::json current_ = nlohmann::json::object();
  bool waitingRemove_ = false;  // for the "removerequest" answer
};
