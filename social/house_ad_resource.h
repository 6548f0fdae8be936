// The house ad's picture, fetched from the address the pushed request gives.
#pragma once

#include <string>

#include "social/picture_downloader.h"

// The picture's placeholder: the loading picture, whose texture the downloaded one replaces
// (keeping the loading picture's size and rectangle).
class HownImg : public pf::Sprite {
 public:
  static constexpr const char* kLoadingPicture = "housead_loading.png";
  static HownImg* create(const std::string& url);  // null when the loading picture cannot be had
  void myInit(const std::string& url);
  void setDownTexture(pf::Texture* texture);  // nothing once a picture is in
  const std::string& url() const { return url_; }
  bool downloaded() const { return downloaded_; }

 private:
  std::string url_;
  bool downloaded_ = false;
};

class HouseAdResource : public PictureDownloader {
 public:
  static HouseAdResource* sharedInstance();
  // A placeholder for the picture at url (or a sprite on the picture already here); null when the
  // loading picture cannot be had.
  pf::Sprite* getProfileSprite(const std::string& url);

 private:
  HouseAdResource() : PictureDownloader("HouseAdResource") {}
  void myInit() {}
  void deliver(pf::Sprite* placeholder, pf::Texture* texture) override;
};
