// The bridge to the host's social network: the player's social identity, the requests to the
// host (answered through FBDelegator) and the friends' profile pictures.
//
// The linked account's id lives in the user-default store ("FBuserID") and survives restarts; the
// user name comes with this run's login answer, so isLogin() waits for one every run.
#pragma once

#include <string>

#include "social/fb_delegator.h"
#include "social/picture_downloader.h"

class FBConnector : public PictureDownloader {
 public:
  static constexpr const char* kUserIdKey = "FBuserID";
  static constexpr const char* kSendPermissionKey = "FBsendPermission";
  static constexpr int kPicturePixels = 50;  // the network's square profile pictures

  // The first call creates the bridge and sets it up with the social network's application id.
  static FBConnector* get();
  // A fresh identity: the user name forgotten, the send permission read again.
  void myInit();
  void setup(const std::string& appId) { appID_ = appId; }

  bool isLogin() const { return !userName_.empty(); }  // a login was answered in this run
  bool isUsed() const { return !userID().empty(); }    // an account was ever linked
  std::string userID() const;
  const std::string& userName() const { return userName_; }
  bool sendPermission() const { return sendPermission_; }
  const std::string& appID() const { return appID_; }

  void setUser(const std::string& id);  // stored and flushed
  void setUserName(const std::string& name) { userName_ = name; }
  void setSendPermission(bool on);  // stored and flushed

  // Requests to the host. Each returns its callback key, or 0 when the host lacks the method.
  int login(pf::Object* target, FBSelector selector);
  void logout();
  int getScores(pf::Object* target, FBSelector selector);    // a streamed list
  int getRequests(pf::Object* target, FBSelector selector);  // a streamed list
  int removeRequests(const std::string& requestId, pf::Object* target, FBSelector selector);
  int sendRequest(const std::string& friendId, const std::string& message, const std::string& data,
                  pf::Object* target, FBSelector selector);
  int sendInvite(const std::string& friendId, const std::string& appName, const std::string& message,
                 const std::string& text4, const std::string& text5, pf::Object* target, FBSelector selector);
  int sendScore(int score, pf::Object* target, FBSelector selector);

  // A sprite for a user's profile picture of width x height points, at once; the picture follows.
  // An id that is not valid gets the bare loading picture and nothing is fetched.
  pf::Sprite* getProfileSprite(const std::string& userId, int width, int height);

  std::string loginUserID;  // the chapter scene's record of this run's login

 private:
  FBConnector() : PictureDownloader("FBConnector") {}
  void deliver(pf::Sprite* placeholder, pf::Texture* texture) override;

  std::string userName_;
  std::string appID_;
  bool sendPermission_ = false;
};
