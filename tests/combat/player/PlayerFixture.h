// The world of the player's tests: a headless engine on a manual clock over the game's real
// assets (so the guns, bullets and markers are the templates the game ships), with physics,
// scripted input, a recording audio backend, the game's types, a scratch data folder and a game
// in progress.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/Bullet.h"
#include "foundation/GameTypes.h"
#include "combat/Gun.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SceneText.h"
#include "foundation/ScratchDataFolder.h"
#include "foundation/StandIns.h"
#include "support/HeadlessEngine.h"
#include "ui/HUD.h"

namespace test {

// Plays nothing, like the null backend, and remembers the name of every clip started.
class RecordingAudio final : public engine::AudioBackend {
 public:
  const char* Name() const override { return "recording"; }
  bool IsSilent() const override { return true; }
  VoiceId Start(const std::shared_ptr<const engine::AudioClip>& clip, double offsetSeconds,
                const engine::VoiceSettings& settings) override {
    if (clip) started->push_back(clip->Name());
    return m_null.Start(clip, offsetSeconds, settings);
  }
  void Update(VoiceId voice, const engine::VoiceSettings& settings) override { m_null.Update(voice, settings); }
  void SetPaused(VoiceId voice, bool paused) override { m_null.SetPaused(voice, paused); }
  void Stop(VoiceId voice) override { m_null.Stop(voice); }
  bool IsFinished(VoiceId voice) const override { return m_null.IsFinished(voice); }
  double Time(VoiceId voice) const override { return m_null.Time(voice); }
  void Seek(VoiceId voice, double seconds) override { m_null.Seek(voice, seconds); }
  void Advance(float seconds) override { m_null.Advance(seconds); }

  std::shared_ptr<std::vector<std::string>> started = std::make_shared<std::vector<std::string>>();

 private:
  engine::NullAudio m_null;
};

class PlayerWorldTest : public ::testing::Test {
 protected:
  static constexpr double c_Dt = 0.02;

  PlayerWorldTest() {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = std::string(BRACKWING_TEST_ASSETS) + "/../../assets";
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::InstallPhysics(*m_engine);
    engine::InstallAnimation(*m_engine);
    engine::RenderOptions render;
    render.headless = true;
    engine::RenderSystem::Install(*m_engine, render);
    m_input = &engine::InstallScriptedInput(*m_engine);
    auto audio = std::make_unique<RecordingAudio>();
    m_sounds = audio->started;
    m_engine->AddSystem(std::make_unique<engine::AudioSystem>(std::move(audio)));
    RegisterGameTypes();
    engine::Random::InitState(1234);
    engine::Time::SetTimeScale(1.0f);
    StandIns::Clear();
    ResetTuning();
    m_gameState = engine::GameObject::Create("GameState")->AddComponent<GameState>();
    m_gameState->m_gameState = e_GameState::InCombat;
    GameSettings::Instance();
    // A sound manager with the guns' clips and the shield row's (the game's own makes every clip,
    // which is slow).
    BuildSceneText("Sounds", R"({ "objects": [ { "name": "SoundManager", "components": [ { "type": "SoundManager",
        "m_audioClips": ["Sounds/GunFire", "Sounds/BrassShellBounce01", "Sounds/SteamLoop", "Sounds/HealthUp"] } ] } ] })");
  }
  ~PlayerWorldTest() override {
    m_engine.reset();
    ResetTuning();
    StandIns::Clear();
  }

  // The class-wide values tests change, back at their stock values.
  static void ResetTuning() {
    GameSettings::gunHeatRateMult = 1.0f;
    GameSettings::fireRateMult = 1.0f;
    GameSettings::bulletDamageMult = 1;
    GameSettings::GameMode = e_GameMode::Arcade;
    GameSettings::BulletMaxDrop = Bullet::MaxDrop();
  }

  void Step(int frames = 1) { m_engine->StepFrames(frames, c_Dt); }
  // Frames for `seconds` of game time at the fixed step.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / c_Dt + 0.5)); }

  // The guns as the game ships them, at the origin, with the projectile pool they fire into.
  Gun* MakeGuns() {
    BuildSceneText("Guns", R"({ "objects": [ { "template": "Templates/Combat/PlayerGun" } ] })");
    Gun* gun = Gun::Instance();
    EXPECT_NE(gun, nullptr);
    return gun;
  }
  // The in-combat overlay as the game ships it (heat bar, shield row, power-up panels).
  HUD* MakeOverlay() {
    engine::UiSystem::Install(*m_engine);
    RegisterGameTypes();
    BuildSceneText("Overlay", R"({ "objects": [ { "template": "Templates/HUD/Canvas_HUD_Screen" } ] })");
    HUD* hud = HUD::Instance();
    EXPECT_NE(hud, nullptr);
    return hud;
  }
  static engine::SpawnPool* Projectiles() { return engine::PoolManager::Current().Get(Gun::c_PoolName); }
  int SoundsPlayed(const std::string& clip) const {
    int n = 0;
    for (const auto& name : *m_sounds) n += name == clip ? 1 : 0;
    return n;
  }

  ScratchDataFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
  engine::ScriptedInput* m_input = nullptr;
  std::shared_ptr<std::vector<std::string>> m_sounds;
  GameState* m_gameState = nullptr;
};

}  // namespace test
