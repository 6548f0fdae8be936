// App icons of the more-apps popup, fetched from the addresses the server's list gives.
#pragma once

#include <string>

#include "social/loading_picture.h"

// An icon's placeholder: the loading icon until the download arrives.
class DownImg : public LoadingPicture {
 public:
  static constexpr const char* kLoadingPicture = "moreapps_icon_loading.png";
  // Null when the loading icon cannot be had.
  static DownImg* create(const std::string& url) { return createLoading<DownImg>(url); }
};

class MoreappsResource : public LoadingPictureOwner<DownImg> {
 public:
  static MoreappsResource* sharedInstance();

 private:
  MoreappsResource() : LoadingPictureOwner("MoreappsResource") {}
  void myInit() {}
};
