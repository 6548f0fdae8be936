// The engine's audio: background music and effects. Headless, it records every call and the
// resulting state, which tests read through state(). Thread-safe.
// Call records are "<call>[ <argument>]", with " loop" after a looped file: "playMusic a.mp3 loop",
// "playEffect b.wav", "setMusicVolume 0.5", "stopEffect 3", "pauseAllEffects".
// Once-only effects end at once (they get an id but never stay live).
// A backend (the desktop's mixer) may play the calls too; the recorded state stays as it is.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

// Plays what Sound is asked, with the ids Sound gave. Called under Sound's lock, in call order.
struct SoundBackend {
  virtual ~SoundBackend() = default;
  virtual void playMusic(const std::string& file, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void setMusicVolume(float v) = 0;  // 0 to 1
  virtual void preloadEffect(const std::string& file) = 0;
  virtual void unloadEffect(const std::string& file) = 0;
  virtual void playEffect(unsigned id, const std::string& file, bool loop) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
};

class Sound {
 public:
  static Sound& shared();
  void setBackend(SoundBackend* backend);  // not owned; null: recorded only

  void playMusic(const std::string& file, bool loop = true);
  void stopMusic();
  void pauseMusic();
  void resumeMusic();
  void setMusicVolume(float v);

  void preloadEffect(const std::string& file);
  void unloadEffect(const std::string& file);
  unsigned playEffect(const std::string& file, bool loop = false);  // id > 0
  void stopEffect(unsigned id);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();

  struct Effect {
    std::string file;
    bool loop;
  };
  struct State {
    std::string music;  // empty: none playing
    bool musicLooped = false;
    bool musicPaused = false;
    float musicVolume = 1.0f;
    bool effectsPaused = false;
    std::map<unsigned, Effect> liveEffects;  // looped effects stay live until stopped
    std::vector<std::string> preloaded;
    std::vector<std::string> calls;  // "playMusic sound_x.mp3", "playEffect a.wav loop", ...
  };
  State state() const;
  void reset();  // tests: the state of a fresh engine, ids from 1 again

 private:
  mutable std::mutex m_;
  State s_;
  unsigned nextId_ = 1;
  SoundBackend* backend_ = nullptr;
};

}  // namespace pf
