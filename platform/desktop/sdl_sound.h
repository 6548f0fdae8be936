// The audio stand-in's desktop backend: SDL2_mixer plays what pf::Sound is asked. Files come
// through the asset source by bare name; a file that is missing or unreadable is logged once and
// stays silent. Without an audio device everything stays silent (logged once).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/sound.h"

namespace pf {

class SdlSound : public SoundBackend {
 public:
  SdlSound();  // opens the audio device
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;
  bool hasDevice() const { return open_; }

  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float v) override;
  void preloadEffect(const std::string& file) override;
  void unloadEffect(const std::string& file) override;
  void playEffect(unsigned id, const std::string& file, bool loop) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;

 private:
  Mix_Chunk* chunk(const std::string& file);  // loaded on first use; null when it cannot be had
  bool readable(const std::string& file, std::vector<uint8_t>* bytes);

  bool open_ = false;
  Mix_Music* music_ = nullptr;
  std::vector<uint8_t> musicBytes_;  // the music reads from memory while it plays
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<unsigned, int> channelOf_;  // effect id -> channel
  std::map<int, unsigned> idOn_;       // channel -> the last effect started on it
  std::set<std::string> reported_;
};

}  // namespace pf
