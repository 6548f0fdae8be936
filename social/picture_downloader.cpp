/*
 * Downloads pictures with libcurl on a worker thread and makes textures of them on the rendering
 * thread. request queues an entry and starts the worker; t_function takes it from Queued through
 * Loading to Ready or Failed; imageDown turns a Ready body into a texture, and its change to Done
 * or Failed lets the worker go on. Queue, states and bodies are shared under lock_, while the
 * waiting sprites, the textures and retryIn_ belong to the rendering thread and are used without
 * it.
 */
#include "social/picture_downloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <new>

#include "net/bramble.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/storage/assets.h"
#include "platform/sys/threads.h"

namespace {

bool isWebAddress(const std::string& url) {
  std::string head;
  for (char c : url.substr(0, 8)) head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// overflow marks a body refused here, so that fetch can name the reason in its log line.
struct Chunk {
  std::string memory;
  bool overflow = false;
};

}  // namespace

PictureDownloader::PictureDownloader(std::string owner) : owner_(std::move(owner)) {
  Bramble::get();  // the server client sets the HTTP library up, once for the process
}

std::size_t PictureDownloader::WriteMemoryCallback(char* data, std::size_t size, std::size_t count,
                                                   void* chunk) {
  auto* c = static_cast<Chunk*>(chunk);
  // Tested by division because the product itself could wrap around to a small number.
  if (count != 0 && size > SIZE_MAX / count) return 0;
  std::size_t n = size * count;
  // The first test keeps the subtraction from wrapping. With 1,000,000 bytes held and a limit of
  // 1,048,576, a piece of 48,576 still fits and one of 48,577 does not.
  if (n > kMaxBodyBytes || c->memory.size() > kMaxBodyBytes - n) {
    c->overflow = true;
    return 0;  // the transfer fails; the entry keeps its loading picture
  }
  // No exception may pass through libcurl's C code, so running out of memory becomes a failed
  // transfer.
  try {
    c->memory.append(data, n);
  } catch (const std::bad_alloc&) {
    c->overflow = true;
    return 0;
  }
  return n;
}

pf::Sprite* PictureDownloader::request(const std::string& url,
                                       const std::function<pf::Sprite*()>& placeholder,
                                       const std::function<pf::Sprite*(pf::Texture*)>& cached) {
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto& e : pictureQueue)
      if (e->url == url) entry = e;
  }
  // texture is set on this same thread in imageDown, so it is read without the lock.
  if (entry && entry->texture) return cached(entry->texture.get());
  pf::Sprite* sprite = placeholder();
  if (!sprite) return nullptr;
  if (!isWebAddress(url)) {
    pf::log("%s: not an http or https address, nothing fetched: %s", owner_.c_str(), url.c_str());
    return sprite;
  }
  {
    // The worker may have changed the state since the first look, so it is tested afresh under the
    // lock. The entry found earlier is still valid, as the worker neither adds nor removes
    // entries.
    std::lock_guard<std::mutex> g(lock_);
    if (!entry) {
      entry = std::make_shared<Entry>(url);
      pictureQueue.push_back(entry);
      evictLocked();
    } else if (entry->state == State::Failed) {
      entry->state = State::Queued;  // tried again
    }
  }
  // Joins a transfer that may already be running or finished. It cannot miss the hand-off, because
  // imageDown runs on this thread too.
  entry->waiting.emplace_back(sprite);
  ensureWorker();
  return sprite;
}

void PictureDownloader::evictLocked() {
  // The oldest entries the worker does not hold go first; their placeholders keep what they show.
  for (auto it = pictureQueue.begin(); pictureQueue.size() > kMaxEntries && it != pictureQueue.end();) {
    const Entry& e = **it;
    // State alone is not enough: a Done or Failed entry can stay busy for a moment until the
    // polling worker notices and lets go. Held entries are stepped over, not waited for.
    if (e.busy || e.state == State::Loading || e.state == State::Ready)
      ++it;
    else
      it = pictureQueue.erase(it);
  }
}

void PictureDownloader::ensureWorker() {
  // Done even when a worker is already running, since imageDown takes itself off the scheduler
  // when there is no work.
  arm();
  {
    std::lock_guard<std::mutex> g(lock_);
    if (isDownloading_) return;
    bool queued = std::any_of(pictureQueue.begin(), pictureQueue.end(),
                              [](const auto& e) { return e->state == State::Queued; });
    if (!queued) return;
    // Set under the lock before the thread exists, so a second call cannot start a second worker.
    // A failed start takes it back below.
    isDownloading_ = true;
  }
  if (pf::startDetached([this] { t_function(); })) {
    retryIn_ = -1;
    return;
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    isDownloading_ = false;
  }
  // Silent while a retry is already counting down, so a burst of requests logs one failure; the
  // countdown starts over all the same.
  if (retryIn_ < 0) pf::log("thread create error : %s cannot start its picture worker", owner_.c_str());
  retryIn_ = kRetryFrames;
}

void PictureDownloader::arm() {
  // The owner is never on a stage, so its timer is resumed by hand. Scheduling again only updates
  // it, and reaches a director made since.
  pf::Scheduler& s = pf::Director::shared()->scheduler();
  s.schedule(this, pf::sel(&PictureDownloader::imageDown));
  s.resume(this);
}

void PictureDownloader::t_function() {
  for (;;) {
    std::shared_ptr<Entry> e;
    std::string url;
    {
      std::lock_guard<std::mutex> g(lock_);
      for (const auto& q : pictureQueue)
        if (q->state == State::Queued) {
          e = q;
          break;
        }
      if (!e) {
        // Under the lock a request tests isDownloading_ with, so a new entry is never left alone.
        isDownloading_ = false;
        return;
      }
      e->state = State::Loading;
      e->busy = true;
      url = e->url;
    }
    std::string body;
    bool ok = fetch(url, &body);
    {
      std::lock_guard<std::mutex> g(lock_);
      if (ok) {
        e->chunk = std::move(body);
        e->state = State::Ready;
      } else {
        e->state = State::Failed;
        e->busy = false;
        e.reset();  // under the lock: the queue still holds it, so this is never the last reference
        continue;
      }
    }
    // One body in flight: wait until the rendering thread has taken it.
    for (;;) {
      {
        std::lock_guard<std::mutex> g(lock_);
        if (e->state != State::Ready) {
          // Until now busy kept evictLocked off the entry. Clearing it and dropping the worker's
          // reference under one lock leaves the last release, with its sprites and texture, to the
          // rendering thread.
          e->busy = false;
          e.reset();
          break;
        }
      }
      pf::sleepMs(10);
    }
  }
}

bool PictureDownloader::fetch(const std::string& url, std::string* body) const {
  CURL* h = curl_easy_init();
  if (!h) return false;
  long timeout = pf::settings::getInt(pf::settings::kPictureTime);
  // To libcurl a time-out of 0 means none at all, which would let one transfer hold up the queue.
  if (timeout <= 0) timeout = kDefaultTimeoutS;
  Chunk chunk;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects get the same limit, as the address check in request saw just the first address.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "libcurl-agent/1.0");
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);  // an error page is no picture
  // Without this, libcurl may use signals for time-outs, which does not suit a worker thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutS);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, timeout);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  // Refuses a too-long body by its announced length; WriteMemoryCallback covers a body whose
  // length is not announced.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &PictureDownloader::WriteMemoryCallback);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &chunk);
  CURLcode rc = curl_easy_perform(h);
  curl_easy_cleanup(h);
  if (rc != CURLE_OK) {
    pf::log("%s: picture transfer failed (%s%s): %s", owner_.c_str(), curl_easy_strerror(rc),
            chunk.overflow ? ", body too large" : "", url.c_str());
    return false;
  }
  *body = std::move(chunk.memory);
  return true;
}

pf::Texture* PictureDownloader::makeTexture(const std::string& url, const std::string& body) const {
  const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
  if (pf::Image::detect(bytes, body.size()) == pf::Image::Format::Unknown) {
    pf::log("%s: not a PNG or JPEG picture (%zu bytes): %s", owner_.c_str(), body.size(), url.c_str());
    return nullptr;
  }
  // Checked before fromBytes, because a small compressed body can unfold into a very large
  // picture.
  auto size = pf::pictureSizeOf(std::vector<uint8_t>(body.begin(), body.end()));
  if (!size || size->width < 1 || size->height < 1 || size->width > kMaxPictureSide ||
      size->height > kMaxPictureSide) {
    pf::log("%s: picture size refused: %s", owner_.c_str(), url.c_str());
    return nullptr;
  }
  pf::Image* image = pf::Image::fromBytes(bytes, body.size());
  if (!image) {
    pf::log("%s: picture does not decode: %s", owner_.c_str(), url.c_str());
    return nullptr;
  }
  return pf::Texture::fromImage(image, url);
}

void PictureDownloader::imageDown(float) {
  std::shared_ptr<Entry> ready;
  std::string body;
  bool working;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto& e : pictureQueue)
      if (e->state == State::Ready) {
        ready = e;
        // The body is moved out so that decoding runs without the lock. The state stays Ready
        // meanwhile, which keeps the worker waiting; one picture is handled per frame.
        body = std::move(e->chunk);
        e->chunk.clear();
        break;
      }
    working = isDownloading_;
  }
  if (ready) {
    pf::Texture* texture = makeTexture(ready->url, body);
    if (texture) {
      ready->texture = texture;
      for (const auto& sprite : ready->waiting) deliver(sprite.get(), texture);
      // Not cleared when decoding fails: the sprites keep waiting, and a later request that
      // succeeds fills them too.
      ready->waiting.clear();
    }
    std::lock_guard<std::mutex> g(lock_);
    ready->state = texture ? State::Done : State::Failed;  // releases the waiting worker
    working = true;
  }
  // From 60 the count reaches -1 on the 61st call, and that call tries to start the worker again.
  if (retryIn_ >= 0 && --retryIn_ < 0) {
    ensureWorker();
    working = true;
  }
  // Stops the per-frame call once no worker runs and no retry is pending; the next request arms it
  // again.
  if (!working && retryIn_ < 0)
    pf::Director::shared()->scheduler().unschedule(this, pf::sel(&PictureDownloader::imageDown));
}

bool PictureDownloader::isDownloading() const {
  std::lock_guard<std::mutex> g(lock_);
  return isDownloading_;
}

bool PictureDownloader::isIdle() const {
  std::lock_guard<std::mutex> g(lock_);
  if (isDownloading_ || retryIn_ >= 0) return false;
  return std::none_of(pictureQueue.begin(), pictureQueue.end(), [](const auto& e) { return e->busy; });
}

std::size_t PictureDownloader::entryCount() const {
  std::lock_guard<std::mutex> g(lock_);
  return pictureQueue.size();
}

bool PictureDownloader::forgetPictures() {
  // Asked before taking the lock, because isIdle locks the same non-recursive mutex. Nothing can
  // start in between, as workers are started from the rendering thread, where this must be called
  // too.
  if (!isIdle()) return false;
  std::lock_guard<std::mutex> g(lock_);
  pictureQueue.clear();
  return true;
}
