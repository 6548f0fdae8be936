// App icons of the more-apps popup, fetched from the addresses the server's list gives.
#pragma once

#include <string>

#include "social/picture_downloader.h"

// An icon's placeholder: the loading icon, whose texture the downloaded one replaces (keeping the
// loading icon's size and rectangle).
class DownImg : public pf::Sprite {
 public:
  static constexpr const char* kLoadingPicture = "moreapps_icon_loading.png";
  static DownImg* create(const std::string& url);  // null when the loading icon cannot be had
  void myInit(const std::string& url);
  void setDownTexture(pf::Texture* texture);  // nothing once a picture is in
  const std::string& url() const { return url_; }
  bool downloaded() const { return downloaded_; }

 private:
  std::string url_;
  bool downloaded_ = false;
};

class MoreappsResource : public PictureDownloader {
 public:
  static MoreappsResource* sharedInstance();
  // A placeholder for the icon at url (or a sprite on the icon already here); null when the
  // loading icon cannot be had.
  pf::Sprite* getProfileSprite(const std::string& url);

 private:
  MoreappsResource() : PictureDownloader("MoreappsResource") {}
  void myInit() {}
  void deliver(pf::Sprite* placeholder, pf::Texture* texture) override;
};
