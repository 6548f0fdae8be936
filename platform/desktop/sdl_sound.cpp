/*
 * Plays music and effects through SDL2_mixer, from bytes that readable() takes from the asset
 * source. The constructor sets open_ only once the device is open, and until then the other
 * methods leave the mixer alone. One piece of music at a time streams from musicBytes_, while
 * effects are decoded into chunks_ and played on a free channel. channelOf_ and idOn_ link effect
 * ids and channels in both directions, so an old id cannot stop a later effect on the same
 * channel.
 */
#include "platform/desktop/sdl_sound.h"

#include "platform/base/log.h"
#include "platform/storage/assets.h"

namespace pf {
namespace {
constexpr int kChannels = 32;
}

SdlSound::SdlSound() {
  // Stereo at 44100 Hz with a buffer of 1024 sample frames, about 23 ms of sound.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("desktop: no audio device, the game stays silent (%s)", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  Mix_AllocateChannels(kChannels);
  open_ = true;
}

SdlSound::~SdlSound() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [file, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
}

bool SdlSound::readable(const std::string& file, std::vector<uint8_t>* bytes) {
  auto data = assets().read(file);
  if (data && !data->empty()) {
    *bytes = std::move(*data);
    return true;
  }
  if (reported_.insert(file).second) log("missing sound: %s", file.c_str());
  return false;
}

void SdlSound::playMusic(const std::string& file, bool loop) {
  if (!open_) return;
  stopMusic();
  if (!readable(file, &musicBytes_)) return;
  music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1);
  if (!music_) {
    if (reported_.insert(file).second) log("unreadable sound: %s (%s)", file.c_str(), Mix_GetError());
    return;
  }
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlSound::stopMusic() {
  if (!open_) return;
  Mix_HaltMusic();
  // The music must go before musicBytes_ is cleared, because it still reads from that buffer.
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  musicBytes_.clear();
}

void SdlSound::pauseMusic() {
  if (open_) Mix_PauseMusic();
}

void SdlSound::resumeMusic() {
  if (open_) Mix_ResumeMusic();
}

void SdlSound::setMusicVolume(float v) {
  // MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
  if (open_) Mix_VolumeMusic(static_cast<int>(v * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlSound::chunk(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  std::vector<uint8_t> bytes;
  if (readable(file, &bytes)) {
    // The samples are decoded into the chunk here, so the local bytes may go when this function
    // returns. The final 1 makes the mixer close the SDL_RWops.
    c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!c && reported_.insert(file).second) log("unreadable sound: %s (%s)", file.c_str(), Mix_GetError());
  }
  chunks_[file] = c;  // a missing file is looked for once
  return c;
}

void SdlSound::preloadEffect(const std::string& file) {
  if (open_) chunk(file);
}

void SdlSound::unloadEffect(const std::string& file) {
  if (!open_) return;
  auto it = chunks_.find(file);
  if (it == chunks_.end()) return;
  // A null entry marks a file that could not be loaded. Erasing it too lets the next use look for
  // the file again.
  if (it->second) {
    for (int ch = 0; ch < kChannels; ++ch)
      if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
  }
  chunks_.erase(it);
}

void SdlSound::playEffect(unsigned id, const std::string& file, bool loop) {
  if (!open_) return;
  Mix_Chunk* c = chunk(file);
  if (!c) return;
  int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0) return;  // every channel busy: this effect is dropped
  channelOf_[id] = ch;
  idOn_[ch] = id;
  // At the 129th entry, ids whose channel has since started another effect are dropped. idOn_
  // holds one id per channel, so at most 32 entries remain.
  if (channelOf_.size() > 4 * kChannels)  // ids of ended effects
    std::erase_if(channelOf_, [this](const auto& e) { return idOn_[e.second] != e.first; });
}

void SdlSound::stopEffect(unsigned id) {
  if (!open_) return;
  auto it = channelOf_.find(id);
  if (it == channelOf_.end()) return;
  // Only while the channel still plays this effect, not a later one.
  if (idOn_[it->second] == id) Mix_HaltChannel(it->second);
  channelOf_.erase(it);
}

void SdlSound::stopAllEffects() {
  if (open_) Mix_HaltChannel(-1);
  channelOf_.clear();
}

void SdlSound::pauseAllEffects() {
  if (open_) Mix_Pause(-1);
}

void SdlSound::resumeAllEffects() {
  if (open_) Mix_Resume(-1);
}

}  // namespace pf
