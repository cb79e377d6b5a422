// The results screens as the game ships them (the shipped "Canvas_UI" with every screen and the
// screen manager), on the screens' headless engine over
// the game's assets, and a wave that has just been flown: its number, the wave object, the
// score card's wave and game counters and the player's shields.
#pragma once

#include <memory>
#include <string>

#include "../foundation/SceneText.h"
#include "ScreensFixture.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Ranks.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "foundation/SaveGame.h"
#include "ui/MenuCompetitiveResults.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuWaveResults.h"
#include "ui/SpinUpNumber.h"

namespace test {

class ResultsTest : public ScreensTest {
 protected:
  struct Flown {
    int hits = 0;
    int critHits = 0;
    int kills = 0;
    int specialKills = 0;
  };

  ResultsTest() {
    m_engine->AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudio>()));
    // The wave rules read the plane templates, which carry bodies, colliders and meshes.
    engine::InstallPhysics(*m_engine);
    engine::RenderOptions render;
    render.headless = true;
    engine::RenderSystem::Install(*m_engine, render);
    // The sounds of the results screens (the game's own sound manager makes every clip, which
    // is slow).
    BuildSceneText("Sounds", R"({ "objects": [ { "name": "SoundManager", "components": [ { "type": "SoundManager",
        "m_audioClips": ["Sounds/GunFire", "Sounds/WaveEndStinger", "Sounds/GameEndStinger", "Sounds/RankUp",
                         "Sounds/KnifeSlashUp", "Sounds/KnifeSlashDown", "Sounds/click"] } ] } ] })");
    // The power-up catalogue the level holds: the introduction presents its entries.
    BuildSceneText("Catalogue", R"({ "objects": [ { "template": "Templates/Combat/Powerups", "name": "Powerups" } ] })");
    // Every screen as shipped, the manager with them: Back, the keyboard and the screens that
    // follow the results behave as they do in the game.
    LoadShippedCanvas();
    Scorecard::Reset();
    Player::Instance();
    Player::Health(GameSettings::PlayerHP);
    Player::CoinsEarned(0);
    Player::Rank(Ranks::RankAtWave(0));
  }
  ~ResultsTest() override {
    EnemyPlaneMgr::CurrentWave(nullptr);
    GameSettings::GameMode = e_GameMode::Arcade;
  }

  static MenuWaveResults& Wave() { return *MenuWaveResults::Instance(); }

  // The end of wave `waveNum` as combat leaves it; the wave's points are in the score already.
  void FlyWave(int waveNum, const Flown& flown, bool shotDown = false) {
    EnemyPlaneMgr::WaveNumber(waveNum);
    EnemyPlaneMgr::CurrentWave(std::make_shared<::Wave>(waveNum));
    Scorecard::ResetLevelTotals();
    Scorecard::LevelHits(flown.hits);
    Scorecard::LevelCritHits(flown.critHits);
    Scorecard::LevelKills(flown.kills);
    Scorecard::LevelSpecialKills(flown.specialKills);
    Scorecard::TotalHits(Scorecard::TotalHits() + flown.hits);
    Scorecard::TotalCritHits(Scorecard::TotalCritHits() + flown.critHits);
    Scorecard::TotalKills(Scorecard::TotalKills() + flown.kills);
    Scorecard::AddPoints(flown.hits * GameSettings::PointsPerHit() + flown.critHits * GameSettings::PointsPerCritHit());
    if (shotDown) {
      Player::Health(0);
      m_gameState->m_gameState = e_GameState::GameOver;
    } else {
      m_gameState->m_gameState = e_GameState::BetweenWaves;
    }
  }
  int PlaneCount() const { return EnemyPlaneMgr::CurrentWave()->PlaneCount(); }

  // Shows the wave results and runs them to their end (or `frames` frames).
  void RunWaveResults(int frames = 3000) {
    MenuWaveResults::Show();
    StepUntil([] { return MenuWaveResults::Finished; }, frames);
    ASSERT_TRUE(MenuWaveResults::Finished);
  }

  // Markers placed and not being removed.
  static int Markers() {
    int count = 0;
    for (engine::Transform* child : Wave().m_killMarkerLayout->GetTransform().Children()) {
      count += child->GetGameObject().IsDestroyRequested() ? 0 : 1;
    }
    return count;
  }
  static std::string TextOf(const engine::Ref<engine::Text>& label) { return label ? label->GetText() : "<none>"; }
  static int ValueOf(const engine::Ref<SpinUpNumber>& number) { return number ? number->Value() : -1; }
  static bool Shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->ActiveSelf(); }
};

}  // namespace test
