/*
 * Keeps a model of what music and effects are doing and forwards each request to a backend when
 * one is set. Every playback call follows the same steps under one lock: append a record, update
 * the state, then call the backend. Records, state and backend calls therefore agree on the order
 * even when several threads use it. Since the backend runs with the mutex held, it must not call
 * back into this object.
 */
#include "platform/audio/sound.h"

#include <algorithm>
#include <cstdio>

namespace pf {
namespace {

std::string withLoop(const std::string& call, const std::string& file, bool loop) {
  return call + " " + file + (loop ? " loop" : "");
}

}  // namespace

Sound& Sound::shared() {
  static auto* s = new Sound;  // never freed: effects may be stopped during exit
  return *s;
}

void Sound::setBackend(SoundBackend* backend) {
  std::lock_guard<std::mutex> g(m_);
  // Only later calls reach the new backend; music or loops already in the state are not replayed
  // to it.
  backend_ = backend;
}

void Sound::playMusic(const std::string& file, bool loop) {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back(withLoop("playMusic", file, loop));
  s_.music = file;
  s_.musicLooped = loop;
  s_.musicPaused = false;
  if (backend_) backend_->playMusic(file, loop);
}

void Sound::stopMusic() {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back("stopMusic");
  s_.music.clear();
  s_.musicLooped = false;
  s_.musicPaused = false;
  if (backend_) backend_->stopMusic();
}

void Sound::pauseMusic() {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back("pauseMusic");
  s_.musicPaused = !s_.music.empty();  // nothing playing: nothing to pause
  if (backend_) backend_->pauseMusic();
}

void Sound::resumeMusic() {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back("resumeMusic");
  s_.musicPaused = false;
  if (backend_) backend_->resumeMusic();
}

void Sound::setMusicVolume(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  std::lock_guard<std::mutex> g(m_);
  // The record keeps the requested value while the state and the backend get the clamped one: 1.5
  // is recorded as 1.5 but plays as 1.
  s_.calls.push_back(std::string("setMusicVolume ") + buf);
  s_.musicVolume = std::clamp(v, 0.0f, 1.0f);
  if (backend_) backend_->setMusicVolume(s_.musicVolume);
}

void Sound::preloadEffect(const std::string& file) {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back("preloadEffect " + file);
  // Preloading a file twice leaves one entry, so a single unload is enough to forget it.
  if (std::find(s_.preloaded.begin(), s_.preloaded.end(), file) == s_.preloaded.end())
    s_.preloaded.push_back(file);
  if (backend_) backend_->preloadEffect(file);
}

void Sound::unloadEffect(const std::string& file) {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back("unloadEffect " + file);
  std::erase(s_.preloaded, file);
  if (backend_) backend_->unloadEffect(file);
}

unsigned Sound::playEffect(const std::string& file, bool loop) {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back(withLoop("playEffect", file, loop));
  // The id is chosen here, not by the backend, so callers get a usable one with no backend set.
  unsigned id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;  // ids stay > 0 even after wrapping
  if (loop) s_.liveEffects[id] = Effect{file, true};
  if (backend_) backend_->playEffect(id, file, loop);
  return id;
}

void Sound::stopEffect(unsigned id) {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back("stopEffect " + std::to_string(id));
  // An unknown id, or one from a once-only effect, erases nothing here but is still recorded and
  // forwarded.
  s_.liveEffects.erase(id);
  if (backend_) backend_->stopEffect(id);
}

void Sound::stopAllEffects() {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back("stopAllEffects");
  s_.liveEffects.clear();
  if (backend_) backend_->stopAllEffects();
}

void Sound::pauseAllEffects() {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back("pauseAllEffects");
  // A separate flag: live loops stay listed while paused, and stopping all effects does not clear
  // it.
  s_.effectsPaused = true;
  if (backend_) backend_->pauseAllEffects();
}

void Sound::resumeAllEffects() {
  std::lock_guard<std::mutex> g(m_);
  s_.calls.push_back("resumeAllEffects");
  s_.effectsPaused = false;
  if (backend_) backend_->resumeAllEffects();
}

Sound::State Sound::state() const {
  std::lock_guard<std::mutex> g(m_);
  // Returns a copy made under the lock, so the caller can read it while other threads go on
  // playing.
  return s_;
}

void Sound::reset() {
  std::lock_guard<std::mutex> g(m_);
  // The backend stays attached and is not told about the reset.
  s_ = State{};
  nextId_ = 1;
}

}  // namespace pf
