// A bonus wave for the benches that fly one: planes of one model spawned from the game's own
// spawn boxes and plane templates at random points of the start box, heading for the gunner, and
// the timed frames, which put the wave back at its start line now and then (untimed) so that
// however long a bench runs, no plane passes the gunner and leaves the scene emptier.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace bench {

class WaveInFlight {
 public:
  // `count` planes of `model` ("HE111", "V1"); false, with the bench skipped, where the boxes,
  // the template or the pool are missing.
  bool Spawn(benchmark::State& state, const char* model, int count) {
    auto boxes = engine::Resources::Load<engine::Template>("Templates/Combat/SpawnBoxes");
    engine::GameObject* root = boxes ? boxes->Instantiate() : nullptr;
    EnemyPlaneMgr::InitBoxes(root ? &root->GetTransform() : nullptr);
    auto prefab = EnemyPlaneMgr::LoadPrefab(model);
    engine::SpawnPool* pool = EnemyPlaneMgr::Pool();
    if (!prefab || !pool || !EnemyPlaneMgr::StartBox()) {
      state.SkipWithError("no plane template, pool or start box");
      return false;
    }
    for (int i = 0; i < count; ++i) {
      const engine::Vector3 at = EnemyPlaneMgr::GetPointInBox(*EnemyPlaneMgr::StartBox());
      engine::GameObject* copy = pool->Spawn(prefab, at, engine::Quaternion::Euler(0, 180, 0));
      EnemyPlane* plane = copy ? copy->GetComponent<EnemyPlane>() : nullptr;
      if (!plane) continue;
      plane->LoadSpec();
      m_planes.emplace_back(plane);
      m_starts.push_back(at);
    }
    return true;
  }

  // The timed loop: one engine frame of `dt` an iteration, the wave back at its start line every
  // `framesPerPass` frames. Counts the planes still flying at the end as "planes".
  void Fly(benchmark::State& state, engine::Engine& game, double dt, int framesPerPass) {
    int frames = 0;
    for (auto _ : state) {
      if (++frames % framesPerPass == 0) {
        state.PauseTiming();
        BackToStart();
        state.ResumeTiming();
      }
      game.StepFrame(dt);
    }
    int flying = 0;
    for (const auto& plane : m_planes) flying += plane && plane->Active() ? 1 : 0;
    state.counters["planes"] = flying;
  }

 private:
  void BackToStart() {
    for (std::size_t i = 0; i < m_planes.size(); ++i) {
      if (EnemyPlane* plane = m_planes[i].Get()) plane->m_rigidbody->SetPosition(m_starts[i]);
    }
  }

  std::vector<engine::Ref<EnemyPlane>> m_planes;
  std::vector<engine::Vector3> m_starts;
};

}  // namespace bench
