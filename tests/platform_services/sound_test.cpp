/*
 * Drives the shared pf::Sound engine and checks both what it remembers and what it passes on. Two
 * tests make calls and read the outcome back as a State, which holds the music, the live effects,
 * the preloaded names and a log of the calls. The last one attaches a LoggingBackend and compares
 * the lines it heard. Sound::shared() is one object for the whole program, so each test calls
 * reset() before anything else to lose what an earlier test left.
 */
#include "platform/audio/sound.h"

#include <gtest/gtest.h>

namespace {

using pf::Sound;

TEST(Sound, StateAfterASequenceOfCalls) {
  Sound& s = Sound::shared();
  s.reset();
  s.preloadEffect("sound_buttonClick_Low.m4a");
  s.preloadEffect("sound_buttonClick_Low.m4a");
  s.preloadEffect("sound_calc.wav");
  s.playMusic("sound_background.mp3");
  s.playMusic("sound_back_maingame.mp3");
  s.setMusicVolume(0.0f);
  s.pauseMusic();
  unsigned click = s.playEffect("sound_buttonClick_Low.m4a");
  unsigned tick = s.playEffect("sound_time_noti.mp3", true);
  unsigned wave = s.playEffect("sound_bomb_wave.wav", true);
  s.stopEffect(tick);
  s.stopEffect(12345);  // unknown ids are ignored
  s.unloadEffect("sound_calc.wav");
  s.pauseAllEffects();

  EXPECT_GT(click, 0u);
  EXPECT_NE(click, tick);
  EXPECT_NE(tick, wave);
  EXPECT_NE(click, wave);
  // This is a copy taken at this moment. The calls further down do not change it, so st is filled
  // again before the second round of checks.
  Sound::State st = s.state();
  EXPECT_EQ(st.music, "sound_back_maingame.mp3");
  EXPECT_TRUE(st.musicLooped);
  EXPECT_TRUE(st.musicPaused);
  EXPECT_EQ(st.musicVolume, 0.0f);
  EXPECT_TRUE(st.effectsPaused);
  // Of the three effects just the looped wave is left: click was started without looping and is
  // not kept as live, and tick was stopped by its id.
  ASSERT_EQ(st.liveEffects.size(), 1u);
  ASSERT_EQ(st.liveEffects.count(wave), 1u);
  EXPECT_EQ(st.liveEffects.at(wave).file, "sound_bomb_wave.wav");
  // The name preloaded twice appears once, and unloading took sound_calc.wav out.
  EXPECT_EQ(st.preloaded, std::vector<std::string>{"sound_buttonClick_Low.m4a"});
  // The log keeps calls that changed nothing too: 3 preloads, 2 playMusic, volume, pause, 3
  // playEffect, 2 stopEffect (one with an unknown id), unload and pauseAllEffects make 14. The
  // reset before them is not in it.
  EXPECT_EQ(st.calls.size(), 14u);
  EXPECT_EQ(st.calls[3], "playMusic sound_background.mp3 loop");
  EXPECT_EQ(st.calls[5], "setMusicVolume 0");
  EXPECT_EQ(st.calls[7], "playEffect sound_buttonClick_Low.m4a");
  EXPECT_EQ(st.calls[8], "playEffect sound_time_noti.mp3 loop");
  EXPECT_EQ(st.calls[10], "stopEffect " + std::to_string(tick));

  s.resumeAllEffects();
  s.resumeMusic();
  s.setMusicVolume(1.0f);
  s.stopAllEffects();
  s.stopMusic();
  s.pauseMusic();  // nothing playing: stays unpaused
  st = s.state();
  EXPECT_EQ(st.music, "");
  EXPECT_FALSE(st.musicPaused);
  EXPECT_FALSE(st.effectsPaused);
  EXPECT_EQ(st.musicVolume, 1.0f);
  EXPECT_TRUE(st.liveEffects.empty());
}

TEST(Sound, ResetGivesAFreshEngine) {
  Sound& s = Sound::shared();
  s.reset();
  s.playMusic("sound_background.mp3", false);
  unsigned first = s.playEffect("a.wav", true);
  s.reset();
  Sound::State st = s.state();
  EXPECT_TRUE(st.music.empty());
  EXPECT_TRUE(st.liveEffects.empty());
  EXPECT_TRUE(st.calls.empty());
  // Ids start over after a reset, so the first effect gets the same id as the first one before it.
  EXPECT_EQ(s.playEffect("b.wav"), first);
}

}  // namespace

namespace {

// Writes down what reaches it, one line a call.
struct LoggingBackend : pf::SoundBackend {
  std::vector<std::string> got;
  void playMusic(const std::string& f, bool loop) override {
    got.push_back("music " + f + (loop ? " loop" : ""));
  }
  void stopMusic() override { got.push_back("stop music"); }
  void pauseMusic() override { got.push_back("pause music"); }
  void resumeMusic() override { got.push_back("resume music"); }
  void setMusicVolume(float v) override {
    // The cast cuts the volume to a whole percentage, so 1.0f is written as "volume 100" and the
    // text does not depend on how a float is printed.
    got.push_back("volume " + std::to_string(static_cast<int>(v * 100)));
  }
  void preloadEffect(const std::string& f) override { got.push_back("preload " + f); }
  void unloadEffect(const std::string& f) override { got.push_back("unload " + f); }
  void playEffect(unsigned id, const std::string& f, bool loop) override {
    got.push_back("effect " + std::to_string(id) + " " + f + (loop ? " loop" : ""));
  }
  void stopEffect(unsigned id) override { got.push_back("stop " + std::to_string(id)); }
  void stopAllEffects() override { got.push_back("stop all"); }
  void pauseAllEffects() override { got.push_back("pause all"); }
  void resumeAllEffects() override { got.push_back("resume all"); }
};

// The backend plays the calls in order, with the ids the game got and the volume as kept; the
// recorded state is the same as without one, and once withdrawn it hears nothing more.
TEST(Sound, BackendPlaysTheCallsWithTheGamesIds) {
  Sound& s = Sound::shared();
  s.reset();
  LoggingBackend backend;
  s.setBackend(&backend);
  s.playMusic("sound_background.mp3");
  // Above full volume on purpose: the backend must hear the limited value, 1.0, which it logs as
  // 100.
  s.setMusicVolume(1.5f);
  s.preloadEffect("a.wav");
  unsigned once = s.playEffect("a.wav");
  unsigned loop = s.playEffect("b.wav", true);
  s.stopEffect(loop);
  s.pauseAllEffects();
  s.pauseMusic();
  s.unloadEffect("a.wav");
  // Withdrawn before stopMusic, so that call must be missing from the backend's lines, and before
  // the local backend goes out of scope while the shared engine lives on.
  s.setBackend(nullptr);
  s.stopMusic();
  EXPECT_EQ(once, 1u);
  EXPECT_EQ(loop, 2u);
  EXPECT_EQ(backend.got, (std::vector<std::string>{"music sound_background.mp3 loop", "volume 100",
                                                   "preload a.wav", "effect 1 a.wav", "effect 2 b.wav loop",
                                                   "stop 2", "pause all", "pause music", "unload a.wav"}));
  EXPECT_EQ(s.state().calls.back(), "stopMusic");
  EXPECT_EQ(s.state().music, "");
  s.reset();
}

}  // namespace
