/*
 * Keeps a placeholder's address and swaps in the downloaded texture once, ignoring null.
 */
#include "social/loading_picture.h"

void LoadingPicture::myInit(const std::string& url) {
  url_ = url;
  downloaded_ = false;
}

void LoadingPicture::setDownTexture(pf::Texture* texture) {
  if (downloaded_ || !texture) return;
  setTexture(texture);
  downloaded_ = true;
}
