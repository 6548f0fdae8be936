// The house ad's picture, fetched from the address the pushed request gives.
#pragma once

#include <string>

#include "social/loading_picture.h"

// The picture's placeholder: the house ad's loading picture until the download arrives.
class HownImg : public LoadingPicture {
 public:
  static constexpr const char* kLoadingPicture = "housead_loading.png";
  // Null when the loading picture cannot be had.
  static HownImg* create(const std::string& url) { return createLoading<HownImg>(url); }
};

class HouseAdResource : public LoadingPictureOwner<HownImg> {
 public:
  static HouseAdResource* sharedInstance();

 private:
  HouseAdResource() : LoadingPictureOwner("HouseAdResource") {}
  void myInit() {}
};
