/*
 * Turns one sound mode into two controls: the music volume, set on the engine, and isEffectOn,
 * which playEffect checks before it starts anything. Looped effects are kept as pairs of file and
 * id, because the engine stops an effect by id while callers name the file. The scene lists below
 * reach preloading and unloading through effectList.
 */
#include "app/audio_engine.h"

#include <algorithm>

#include "data/data_storage_hub.h"

namespace {

constexpr const char* kTitleEffects[] = {
    "sound_buttonClick_Low.m4a",
    "sound_scrolling.wav",
    "sound_start_brush.wav",
};

constexpr const char* kEndingEffects[] = {
    "sound_ending_clear.wav",
    "sound_ending_fail.wav",
    "sound_star_visible.wav",
    "sound_calc.wav",
};

constexpr const char* kMaingameEffects[] = {
    "sound_ready.wav",
    "sound_go.mp3",
    "sound_get_coin.m4a",
    "sound_basic_missile_shoot.wav",
    "sound_spin_missile.wav",
    "sound_zeph_die.mp3",
    "sound_zeph_drawing.wav",
    "sound_casting_attack.m4a",
    "sound_casting_crash.m4a",
    "sound_casting_option.m4a",
    "sound_stamp.wav",
    "sound_zeph_basic_missile_shoot.mp3",
    "sound_zeph_special_missile.wav",
    "sound_zeph_missile_bomb.wav",
    "sound_crashed_map.wav",
    "sound_pilsalgi.mp3",
    "sound_bomb_wave.wav",
    "sound_throw_obj_shot.mp3",
    "sound_threecusion_bomb.mp3",
    "sound_rock_falling.mp3",
    "sound_fire_shot.mp3",
    "sound_stun_hit.mp3",
    "sound_teleport.mp3",
    "sound_time_noti.mp3",
    "sound_ice_hold.mp3",
    "sound_returntozeph.mp3",
    "sound_sleep.mp3",
    "sound_pil_life.mp3",
    "sound_pil_plasma.mp3",
    "sound_pil_fire.mp3",
    "sound_pil_ice.mp3",
    "sound_pil_lightning.mp3",
    "sound_pil_wind.mp3",
    "sound_barrier_pass.mp3",
    "sound_angle_beem.mp3",
};

// The modulus of cycleMusicMode. A further mode would also need its meaning set in initMusicOnOff.
constexpr int kSoundModes = 3;

}  // namespace

AudioEngine* AudioEngine::sharedInstance() {
  static AudioEngine* instance = new AudioEngine;
  return instance;
}

void AudioEngine::initMusicOnOff(int mode) {
  musicMode = mode;
  // Music is muted rather than stopped, so currentMusic still holds and mode 0 makes it audible
  // again without another playMusic. Clearing isEffectOn likewise only blocks new effects; a loop
  // already running goes on.
  audio.setMusicVolume(mode == 0 ? 1.0f : 0.0f);
  isEffectOn = mode == 0 || mode == 1;
}

// Leaves musicMode and isEffectOn as they are, so this does not count as a mode change.
void AudioEngine::setSoundOnOff(bool on) {
  audio.setMusicVolume(on ? 1.0f : 0.0f);
}

// From mode 2 the step gives 3 % 3 = 0. In C++ the remainder of a negative number is not positive:
// a stored -5 gives -4 % 3 = -1, and adding 3 before the second remainder makes it 2.
int AudioEngine::cycleMusicMode() {
  // A stored mode outside 0..2 (an edited save) still cycles into the range.
  const int next = ((musicMode + 1) % kSoundModes + kSoundModes) % kSoundModes;
  initMusicOnOff(next);
  DataStorageHub::sharedInstance()->setIntegerForKey(kDSH_Key_musicMode, next);
  return next;
}

void AudioEngine::playEffect(const std::string& file, bool loop) {
  if (!isEffectOn) return;
  unsigned id = audio.playEffect(file, loop);
  // Looping one file twice adds two entries, and each needs its own stopLoopEffect.
  if (loop) loopEffects.push_back(LoopEffect{file, id});
}

void AudioEngine::stopLoopEffect(const std::string& file) {
  auto it = std::find_if(loopEffects.begin(), loopEffects.end(),
                         [&](const LoopEffect& e) { return e.fileName == file; });
  if (it == loopEffects.end()) return;
  audio.stopEffect(it->soundId);
  loopEffects.erase(it);
}

void AudioEngine::playBackgroundMusic(const std::string& file) {
  if (currentMusic == file) return;
  currentMusic = file;
  audio.playMusic(file, true);
}

void AudioEngine::stopBackgroundMusic() {
  audio.stopMusic();
  currentMusic.clear();
}

// The spans view static arrays, so they stay valid after the return. Names are matched with case,
// and the empty span for an unknown name makes the preload loop do nothing.
std::span<const char* const> AudioEngine::effectList(std::string_view scene) {
  if (scene == "Title") return kTitleEffects;
  if (scene == "Maingame") return kMaingameEffects;
  if (scene == "Ending") return kEndingEffects;
  return {};
}

void AudioEngine::preloadEffectScene(const std::string& scene) {
  for (const char* file : effectList(scene)) audio.preloadEffect(file);
}

void AudioEngine::unloadEffectScene(const std::string& scene) {
  // effectList knows "Title" too, so this test is what keeps its files from being unloaded.
  if (scene != "Maingame" && scene != "Ending") return;
  for (const char* file : effectList(scene)) audio.unloadEffect(file);
}
