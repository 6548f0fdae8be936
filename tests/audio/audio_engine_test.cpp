// Tests app/audio_engine.h: the sound modes, the music, the looped effects and the scene effect lists.
#include "app/audio_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "platform/audio/sound.h"
#include "tests/data_save/save_fixture.h"

namespace {

// Each call hands out the state by value, so a result kept in a local does not follow later engine
// calls. Tests that act again have to read it again.
pf::Sound::State sound() {
  return pf::Sound::shared().state();
}

// Matches the whole log text: "playEffect x" and "playEffect x loop" are two different calls here,
// so a loop never counts as a one-shot. The log is copied first because begin and end must come
// from the same vector, and each sound() call makes a new one.
long callCount(const std::string& call) {
  const auto calls = sound().calls;
  return std::count(calls.begin(), calls.end(), call);
}

class AudioTest : public testing::Test {
 protected:
  // The manager lives for the process: each case starts it with no music, no loops and mode 0.
  void SetUp() override {
    engine.stopBackgroundMusic();
    // Forgets the loops without stopping them, so an effect that an earlier case left playing is
    // dropped only by the reset two lines down. The exact live counts in the cases rely on that.
    engine.removeAllLoopEffects();
    engine.initMusicOnOff(0);
    // Comes last so that whatever the three engine calls above leave in the call log is gone
    // before the case starts counting.
    pf::Sound::shared().reset();
  }
  AudioEngine& engine = *AudioEngine::sharedInstance();
};

// What one mode must lead to. The music and the effects are separate: mode 1 mutes the music and
// still plays effects, while mode 2 silences both.
struct ModeCase {
  int mode;
  float musicVolume;
  bool effectPlays;
};
// GoogleTest finds this by argument lookup and prints "mode 2" instead of raw bytes when a case
// fails, so it has to stay in the namespace of ModeCase.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << c.mode;
}

class SoundMode : public AudioTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(SoundMode, SetsMusicVolumeAndEffects) {
  const ModeCase& c = GetParam();
  pf::Sound::shared().setMusicVolume(0.5f);  // neither value the mode sets
  engine.playBackgroundMusic("sound_background.mp3");
  engine.initMusicOnOff(c.mode);
  // One effect of each kind, because a mode has to hold back the one-shot and the loop alike.
  engine.playEffect("sound_stamp.wav", false);
  engine.playEffect("sound_calc.wav", true);

  const auto s = sound();
  EXPECT_EQ(s.musicVolume, c.musicVolume);
  EXPECT_EQ(s.music, "sound_background.mp3");  // a silent mode mutes, it does not stop
  EXPECT_EQ(callCount("playEffect sound_stamp.wav"), c.effectPlays ? 1 : 0);
  // Two effects were started in modes 0 and 1, yet one is live: the one-shot is only logged as a
  // call, the loop stays live until it is stopped.
  EXPECT_EQ(s.liveEffects.size(), c.effectPlays ? 1u : 0u);
  // A loop that the mode held back must not be recorded either, or a later stop by name would act
  // on an effect that was never started.
  EXPECT_EQ(engine.getLoopEffects().size(), c.effectPlays ? 1u : 0u);
}

// Modes 3 and -1 lie outside 0..2 and behave like mode 2: volume 0 and no effects, so an odd
// stored value ends in silence and not in full sound.
INSTANTIATE_TEST_SUITE_P(Modes, SoundMode,
                         testing::Values(ModeCase{0, 1.0f, true}, ModeCase{1, 0.0f, true},
                                         ModeCase{2, 0.0f, false}, ModeCase{3, 0.0f, false},
                                         ModeCase{-1, 0.0f, false}));

TEST_F(AudioTest, SoundSwitchMutesWithoutStopping) {
  engine.playBackgroundMusic("sound_background.mp3");
  // Only the volume goes to 0. The track stays set, which is why switching on again brings the
  // music back without another playBackgroundMusic call. Mode 0 from SetUp is what makes the
  // volume return to 1.
  engine.setSoundOnOff(false);
  EXPECT_EQ(sound().musicVolume, 0.0f);
  EXPECT_EQ(sound().music, "sound_background.mp3");
  engine.setSoundOnOff(true);
  EXPECT_EQ(sound().musicVolume, 1.0f);
}

TEST_F(AudioTest, TwoLoopsOfOneFileStopFirstStartedFirst) {
  engine.initMusicOnOff(0);
  engine.playEffect("sound_calc.wav", true);
  engine.playEffect("sound_bomb_wave.wav", true);
  engine.playEffect("sound_calc.wav", true);
  ASSERT_EQ(sound().liveEffects.size(), 3u);
  // Copied before the first stop, since the engine's own list shrinks with each one. Entries keep
  // the order of starting: 0 and 2 are the two sound_calc loops, 1 is the bomb wave.
  const std::vector<LoopEffect> started = engine.getLoopEffects();
  ASSERT_EQ(started.size(), 3u);
  const unsigned first = started[0].soundId, other = started[1].soundId, second = started[2].soundId;
  // If both loops of one file shared an id, the live counts below could not tell which of them was
  // stopped.
  EXPECT_NE(first, second);

  // A stop by name ends one loop, the oldest of that file: three live effects become two here, and
  // the second call leaves only the bomb wave.
  engine.stopLoopEffect("sound_calc.wav");
  auto live = sound().liveEffects;
  EXPECT_EQ(live.count(first), 0u);
  EXPECT_EQ(live.count(second), 1u);
  EXPECT_EQ(live.count(other), 1u);

  engine.stopLoopEffect("sound_calc.wav");
  live = sound().liveEffects;
  EXPECT_EQ(live.count(second), 0u);
  EXPECT_EQ(live.count(other), 1u);

  // Comparing the length of the log catches any call to the sound layer, not just a stop with an
  // unexpected id.
  const auto callsBefore = sound().calls.size();
  engine.stopLoopEffect("sound_calc.wav");  // none left: no engine call
  EXPECT_EQ(sound().calls.size(), callsBefore);
}

TEST_F(AudioTest, LoopSkippedWhileEffectsOffHasNothingToStop) {
  engine.initMusicOnOff(2);
  engine.playEffect("sound_time_noti.mp3", true);
  // Effects are allowed again before the stop, so the missing stop call comes from the loop never
  // having been recorded and not from the silent mode. Returning to mode 0 does not start the
  // skipped loop afterwards either.
  engine.initMusicOnOff(0);
  engine.stopLoopEffect("sound_time_noti.mp3");
  EXPECT_EQ(callCount("playEffect sound_time_noti.mp3 loop"), 0);
  // rfind with position 0 looks only at the start of the text, so it gives 0 exactly when the call
  // begins with "stopEffect". The temporary state lives as long as the loop, because the range
  // binds to one of its members.
  for (const std::string& call : sound().calls) EXPECT_NE(call.rfind("stopEffect", 0), 0u) << call;
}

TEST_F(AudioTest, ForgottenLoopsAreNoLongerStoppedByName) {
  engine.initMusicOnOff(0);
  engine.playEffect("sound_bomb_wave.wav", true);
  // Empties the list of ids and makes no stop call. The check at the end covers the whole log, so
  // it would also catch a stop made here.
  engine.removeAllLoopEffects();
  EXPECT_TRUE(engine.getLoopEffects().empty());
  engine.stopLoopEffect("sound_bomb_wave.wav");
  for (const std::string& call : sound().calls) EXPECT_NE(call.rfind("stopEffect", 0), 0u) << call;
}

TEST_F(AudioTest, SameMusicTwiceDoesNotRestart) {
  engine.playBackgroundMusic("sound_background.mp3");
  // The file already playing is recognised by its name and the call is dropped, so the log holds
  // one start after two requests. Going to another file and back does start it anew, which makes
  // the count 2 further down.
  engine.playBackgroundMusic("sound_background.mp3");
  EXPECT_EQ(callCount("playMusic sound_background.mp3 loop"), 1);
  EXPECT_EQ(engine.getCurrentMusic(), "sound_background.mp3");

  engine.playBackgroundMusic("sound_back_maingame.mp3");
  engine.playBackgroundMusic("sound_background.mp3");
  EXPECT_EQ(callCount("playMusic sound_back_maingame.mp3 loop"), 1);
  EXPECT_EQ(callCount("playMusic sound_background.mp3 loop"), 2);
  EXPECT_EQ(sound().music, "sound_background.mp3");
}

// The clear show stops the music; the next scene's music of the same file must play again.
TEST_F(AudioTest, StoppedMusicOfTheSameFilePlaysAgain) {
  engine.playBackgroundMusic("sound_background.mp3");
  // Stopping must also clear the remembered file name. If it stayed, the second request would look
  // like the music already playing and be dropped as in the case above.
  engine.stopBackgroundMusic();
  EXPECT_EQ(sound().music, "");
  engine.playBackgroundMusic("sound_background.mp3");
  EXPECT_EQ(sound().music, "sound_background.mp3");
  EXPECT_EQ(callCount("playMusic sound_background.mp3 loop"), 2);
}

struct SceneCase {
  const char* scene;
  std::vector<std::string> files;  // in the order they load
};
void PrintTo(const SceneCase& c, std::ostream* os) {
  *os << c.scene;
}

class SceneEffects : public AudioTest, public testing::WithParamInterface<SceneCase> {};

TEST_P(SceneEffects, PreloadsTheSceneListInOrder) {
  const SceneCase& c = GetParam();
  engine.preloadEffectScene(c.scene);
  // Comparing whole vectors checks the order and also rules out extra or repeated files. It needs
  // the empty preload list that the reset in SetUp leaves.
  EXPECT_EQ(sound().preloaded, c.files);
}

// The lists hold 3, 4 and 35 files, numbers the unload case below counts with. The last two scenes
// have no list: names are matched with their letter case, so "title" loads nothing.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneEffects,
                         testing::Values(SceneCase{"Title",
                                                   {"sound_buttonClick_Low.m4a", "sound_scrolling.wav",
                                                    "sound_start_brush.wav"}},
                                         SceneCase{"Ending",
                                                   {"sound_ending_clear.wav", "sound_ending_fail.wav",
                                                    "sound_star_visible.wav", "sound_calc.wav"}},
                                         SceneCase{"Maingame",
                                                   {"sound_ready.wav",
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
                                                    "sound_angle_beem.mp3"}},
                                         SceneCase{"title", {}}, SceneCase{"Gallery", {}}),
                         [](const testing::TestParamInfo<SceneCase>& info) {
                           // The returned text becomes part of the test's name. Without the
                           // renaming, "Title" and "title" would differ by letter case alone.
                           std::string name = info.param.scene;
                           return name == "title" ? std::string("lowerCaseTitle") : name;
                         });

TEST_F(AudioTest, TitleEffectsStayLoadedOthersUnload) {
  engine.preloadEffectScene("Title");
  engine.preloadEffectScene("Maingame");
  engine.preloadEffectScene("Ending");
  // 3 title files, 35 of the play and 4 of the ending make 42. A file added to any list changes
  // this number and the 7 below.
  ASSERT_EQ(sound().preloaded.size(), 42u);

  // Unloading the title is deliberately without effect, and so is a scene that has no list: the
  // count stays at 42.
  engine.unloadEffectScene("Title");
  engine.unloadEffectScene("Gallery");
  EXPECT_EQ(sound().preloaded.size(), 42u);

  // Takes away 35 of the 42 and leaves 7. The ending then takes its 4, and the three title files
  // remain in their loading order.
  engine.unloadEffectScene("Maingame");
  EXPECT_EQ(sound().preloaded.size(), 7u);
  engine.unloadEffectScene("Ending");
  EXPECT_EQ(sound().preloaded, (std::vector<std::string>{"sound_buttonClick_Low.m4a", "sound_scrolling.wav",
                                                         "sound_start_brush.wav"}));
}

TEST_F(AudioTest, MaingameListHoldsTheLoopedPlayEffects) {
  engine.preloadEffectScene("Maingame");
  const auto preloaded = sound().preloaded;
  for (const char* file : {"sound_time_noti.mp3", "sound_casting_attack.m4a", "sound_casting_option.m4a",
                           "sound_casting_crash.m4a", "sound_bomb_wave.wav", "sound_rock_falling.mp3"})
    EXPECT_NE(std::find(preloaded.begin(), preloaded.end(), file), preloaded.end()) << file;
}

// The sound button stores the mode in the save file: a fresh writable directory per test.
class SoundButton : public SaveDirTest {
 protected:
  // The base runs first because it prepares the save directory. The engine itself is not put back
  // here, so its mode is whatever the last case left, and each case below sets one before it
  // presses the button.
  void SetUp() override {
    SaveDirTest::SetUp();
    pf::Sound::shared().reset();
  }
  AudioEngine& engine = *AudioEngine::sharedInstance();
};

TEST_F(SoundButton, CyclesModesAndStoresEach) {
  engine.initMusicOnOff(0);
  struct Step {
    int mode;
    float volume;
    bool effects;
  };
  for (const Step& step : {Step{1, 0.0f, true}, Step{2, 0.0f, false}, Step{0, 1.0f, true}}) {
    EXPECT_EQ(engine.cycleMusicMode(), step.mode);
    EXPECT_EQ(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_musicMode), step.mode);
    EXPECT_EQ(sound().musicVolume, step.volume);
    // Counted after the mode change and right before the effect, so a click logged by
    // cycleMusicMode itself could not be mistaken for this one.
    const long before = callCount("playEffect sound_buttonClick_Low.m4a");
    engine.playEffect("sound_buttonClick_Low.m4a");
    EXPECT_EQ(callCount("playEffect sound_buttonClick_Low.m4a") - before, step.effects ? 1 : 0);
  }
}

TEST_F(SoundButton, ModeOutsideTheRangeCyclesIntoIt) {
  engine.initMusicOnOff(-5);
  // Simply adding one would give -4 here and 8 for the start at 7. Both sides lead to 2 instead,
  // and from there the next press is back in the normal ring.
  EXPECT_EQ(engine.cycleMusicMode(), 2);
  engine.initMusicOnOff(7);
  EXPECT_EQ(engine.cycleMusicMode(), 2);
}

}  // namespace
