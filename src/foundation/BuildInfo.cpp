#include "foundation/BuildInfo.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/TournamentPlatform.h"
#include "engine/storage/PlainStore.h"
#include "foundation/ErrorHandler.h"
#include "foundation/SingleInstance.h"

#ifndef BRACKWING_DEBUG_BUILD_DEFAULT
#define BRACKWING_DEBUG_BUILD_DEFAULT 0
#endif

using namespace engine;

namespace {

bool s_debugBuildSetting = BRACKWING_DEBUG_BUILD_DEFAULT != 0;

// Every BuildInfo in existence, oldest first, so that "is there one?" — asked by every debug
// log call — never walks the scenes.
std::vector<BuildInfo*>& AllBuildInfos() {
  static std::vector<BuildInfo*> all;
  return all;
}

constexpr const char* c_LastVersionRunKey = "lastVersionRun";

}  // namespace

BuildInfo::BuildInfo() : m_debugBuild(s_debugBuildSetting) { AllBuildInfos().push_back(this); }

BuildInfo::~BuildInfo() { std::erase(AllBuildInfos(), this); }

bool BuildInfo::DebugBuildSetting() { return s_debugBuildSetting; }
void BuildInfo::SetDebugBuildSetting(bool debug) { s_debugBuildSetting = debug; }

BuildInfo* BuildInfo::Existing() {
  if (BuildInfo* cached = instance.Get(); SingleInstance::IsLive(cached)) return cached;
  for (BuildInfo* candidate : AllBuildInfos()) {
    if (SingleInstance::IsLive(candidate) && candidate->GetGameObject().ActiveInHierarchy()) {
      instance.Reset(candidate);
      return candidate;
    }
  }
  return nullptr;
}

BuildInfo* BuildInfo::Instance() {
  if (BuildInfo* existing = Existing()) return existing;
  // The new one wakes at once and claims the instance itself.
  BuildInfo* created = GameObject::Create("BuildInfo")->AddComponent<BuildInfo>();
  created->m_state = e_state::Alpha;
  return Existing();
}

bool BuildInfo::Debug() {
  const BuildInfo* info = Existing();
  return info && info->m_debugBuild && info->m_state != e_state::Release;
}

bool BuildInfo::DevEnv() { return DeviceInfo::IsDevelopmentEnvironment() && Debug(); }

void BuildInfo::SetDebug(bool debug) { Instance()->m_debugBuild = debug; }

std::string BuildInfo::Version() { return DeviceInfo::Version(); }

std::string BuildInfo::VersionString() {
  std::string text = Version();
  if (State() != e_state::Release) text += std::string(" ") + StateName(State());
  if (Debug()) text += " (Debug)";
  return text;
}

BuildInfo::e_state BuildInfo::State() { return Instance()->m_state; }
void BuildInfo::SetState(e_state state) { Instance()->m_state = state; }
BuildInfo::e_SKU BuildInfo::SKU() { return Instance()->m_sku; }
void BuildInfo::SetSKU(e_SKU sku) { Instance()->m_sku = sku; }

std::string BuildInfo::LastVersionRun() {
  // A wrong type is logged by the store and read as absent.
  return PlainStore::Instance().GetString(c_LastVersionRunKey).value_or("");
}

void BuildInfo::SetLastVersionRun(const std::string& version) {
  if (StorageResult result = PlainStore::Instance().SetString(c_LastVersionRunKey, version); !result) {
    Log::Warningf("BuildInfo: could not store {}: {}", c_LastVersionRunKey, result.message);
  }
}

const char* BuildInfo::StateName(e_state state) {
  switch (state) {
    case e_state::Alpha:
      return "Alpha";
    case e_state::Beta:
      return "Beta";
    case e_state::Release:
      return "Release";
  }
  return "";
}

void BuildInfo::Awake() {
  // Only the copy that stays installs the capture: a copy on its way out would leave it tied
  // to an object that is gone at the end of the frame.
  if (SingleInstance::KeepFirst(*this, instance)) ErrorHandler::Init();
  // A run handed a tournament match (--tournament) is the tournament edition, whatever the
  // level's object says: the match can only be played there.
  if (engine::TournamentPlatform::Instance().HasMatch()) m_sku = e_SKU::Vazuva;
}

void BuildInfo::Update() {
  if (instance.Get() == this) ErrorHandler::ReportQueued();
}

void BuildInfo::RegisterType() {
  TypeRegistry::RegisterEnum<e_SKU>("BuildInfo.e_SKU", {{"standard", 0}, {"Vazuva", 1}, {"any", 2}});
  TypeRegistry::RegisterEnum<e_state>("BuildInfo.e_state", {{"Alpha", 0}, {"Beta", 1}, {"Release", 2}});
  TypeRegistry::Register<BuildInfo>("BuildInfo")
      .Base<Component>()
      .Field("m_sku", &BuildInfo::m_sku)
      .Field("m_leaderboardVersion", &BuildInfo::m_leaderboardVersion)
      .Field("m_state", &BuildInfo::m_state);
}
