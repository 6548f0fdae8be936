// The pattern shared by the three picture owners (profile pictures, app icons, house-ad pictures):
// a request returns a placeholder sprite at once; one detached worker at a time fetches the queued
// addresses in order with a plain GET; the rendering thread turns each received body into a texture
// in the next frame and hands it to every placeholder waiting for that address.
//
// One entry per address, with the placeholders waiting for it. The entries double as a cache of
// at most kMaxEntries addresses: a request for an address whose picture has arrived gets a new
// sprite on the same texture at once. A failed address is fetched again at its next request.
//
// A transfer fails alone (its placeholders keep the loading picture) when it is not http or https,
// follows more than kMaxRedirects redirects, fails its TLS check, stalls, or sends more than
// kMaxBodyBytes; a body becomes a texture only when it is a PNG or JPEG of at most
// kMaxPictureSide pixels a side. A worker that cannot start is logged and tried again a second
// later. Textures keep their decoded pixels, so they survive a graphics reload.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"

class PictureDownloader : public pf::Node {
 public:
  static constexpr std::size_t kMaxBodyBytes = 1u << 20;
  static constexpr int kMaxPictureSide = 1024;
  static constexpr std::size_t kMaxEntries = 128;
  static constexpr long kMaxRedirects = 5;
  static constexpr long kConnectTimeoutS = 10;
  static constexpr long kDefaultTimeoutS = 30;  // unless the picture time-out setting says otherwise
  static constexpr long kLowSpeedBytes = 64;    // a transfer slower than this ...
  static constexpr long kLowSpeedSeconds = 10;  // ... for this long has stalled
  static constexpr int kRetryFrames = 60;

  // The hand-off step, every frame while there is work (rendering thread).
  void imageDown(float dt);

  bool isDownloading() const;
  bool isIdle() const;  // no worker, no body waiting, no retry pending
  std::size_t entryCount() const;
  // Drops every entry (a fresh run of the owner); only while idle. False when busy.
  bool forgetPictures();

  static std::size_t WriteMemoryCallback(char* data, std::size_t size, std::size_t count, void* chunk);

 protected:
  explicit PictureDownloader(std::string owner);

  // The sprite for url: a cached picture through cached(texture), else the placeholder that
  // placeholder() makes (null: nothing is queued and null is returned), queued for the picture.
  pf::Sprite* request(const std::string& url, const std::function<pf::Sprite*()>& placeholder,
                      const std::function<pf::Sprite*(pf::Texture*)>& cached);
  // Puts an arrived picture into one waiting placeholder.
  virtual void deliver(pf::Sprite* placeholder, pf::Texture* texture) = 0;

 private:
  enum class State { Queued, Loading, Ready, Done, Failed };
  struct Entry {
    explicit Entry(std::string u) : url(std::move(u)) {}
    const std::string url;
    State state = State::Queued;               // lock_
    bool busy = false;                         // the worker holds it; lock_
    std::string chunk;                         // the received body; lock_
    std::vector<pf::Ref<pf::Sprite>> waiting;  // rendering thread
    pf::Ref<pf::Texture> texture;              // rendering thread
  };

  void ensureWorker();
  void arm();
  void t_function();
  void evictLocked();
  pf::Texture* makeTexture(const std::string& url, const std::string& body) const;
  bool fetch(const std::string& url, std::string* body) const;

  const std::string owner_;
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<Entry>> pictureQueue;  // request order; lock_
  bool isDownloading_ = false;                       // lock_
  int retryIn_ = -1;  // frames until the next try to start a worker, -1 none (rendering thread)
};
