// The game's one front to the engine's audio: applies the player's sound mode, plays effects once
// or looped (remembering the looped ones by file name so they can be stopped), keeps track of the
// background music, and preloads and unloads the effect files of the sound-heavy scenes.
//
// Sound modes: 0 music and effects, 1 effects only, 2 silent (stored under kDSH_Key_musicMode).
//
// Rendering thread only.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/base/object.h"

// A looped effect still playing.
struct LoopEffect {
  std::string fileName;
  unsigned soundId = 0;  // the engine's id of the playing effect
};

class AudioEngine : public pf::Object {
 public:
  // The first call creates the manager with no looped effects and no current music.
  static AudioEngine* sharedInstance();

  // Applies a sound mode: music volume 1 for mode 0, else 0; effects on for modes 0 and 1 only.
  void initMusicOnOff(int mode);
  // Music volume 1 when on, else 0; the music keeps playing silently.
  void setSoundOnOff(bool on);
  // The sound button: the next mode of 0, 1, 2, applied and stored. Returns the new mode.
  int cycleMusicMode();

  // Nothing while effects are off. A looped effect is remembered until stopLoopEffect.
  void playEffect(const std::string& file, bool loop = false);
  // Stops the earliest remembered looped effect of that file, if any.
  void stopLoopEffect(const std::string& file);
  // Forgets every remembered looped effect (the play scene starts with an empty list).
  void removeAllLoopEffects() { loopEffects.clear(); }

  // Starts the file looped unless it is already the current music.
  void playBackgroundMusic(const std::string& file);
  // Stops the music and forgets it, so the next playBackgroundMusic of any file starts again.
  void stopBackgroundMusic();

  // The effect lists of "Title", "Maingame" and "Ending"; any other name has none.
  static std::span<const char* const> effectList(std::string_view scene);
  void preloadEffectScene(const std::string& scene);
  // "Maingame" and "Ending" only: the title's files stay loaded (every button plays one of them).
  void unloadEffectScene(const std::string& scene);

  int getMusicMode() const { return musicMode; }
  bool getIsEffectOn() const { return isEffectOn; }
  const std::string& getCurrentMusic() const { return currentMusic; }
  const std::vector<LoopEffect>& getLoopEffects() const { return loopEffects; }

 private:
  AudioEngine() = default;

  pf::Sound& audio = pf::Sound::shared();
  std::vector<LoopEffect> loopEffects;  // in start order
  std::string currentMusic;
  int musicMode = 0;
  bool isEffectOn = true;
};
