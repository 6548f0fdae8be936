// A downloaded picture's placeholder and the owner that hands them out: the placeholder shows its
// loading picture until the download arrives, then takes its texture (keeping the loading
// picture's size and rectangle). The app icons and the house-ad picture are two such owners.
#pragma once

#include <string>

#include "social/picture_downloader.h"

class LoadingPicture : public pf::Sprite {
 public:
  void myInit(const std::string& url);
  void setDownTexture(pf::Texture* texture);  // nothing once a picture is in
  const std::string& url() const { return url_; }
  bool downloaded() const { return downloaded_; }

 protected:
  // A T on its loading picture T::kLoadingPicture, waiting for url; null when that cannot be had.
  template <class T>
  static T* createLoading(const std::string& url) {
    auto* s = new T;
    if (!s->initWithFile(T::kLoadingPicture)) {
      delete s;
      return nullptr;
    }
    s->myInit(url);
    s->autorelease();
    return s;
  }

 private:
  std::string url_;
  bool downloaded_ = false;
};

// Hands out Img placeholders (Img::create(url)) and fills them when their picture comes.
template <class Img>
class LoadingPictureOwner : public PictureDownloader {
 public:
  // A placeholder for the picture at url (or a sprite on the picture already here); null when the
  // loading picture cannot be had.
  pf::Sprite* getProfileSprite(const std::string& url) {
    return request(
        url, [&]() -> pf::Sprite* { return Img::create(url); },
        [](pf::Texture* t) { return pf::Sprite::createWithTexture(t); });
  }

 protected:
  using PictureDownloader::PictureDownloader;

 private:
  void deliver(pf::Sprite* placeholder, pf::Texture* texture) override {
    static_cast<Img*>(placeholder)->setDownTexture(texture);
  }
};
