#include "Systems.h"

#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/BlasterDevice.h"
#include "engine/platform/Config.h"
#include "engine/platform/GamepadBlasterDevice.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/TournamentPlatform.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/TaggedFile.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "online/Device.h"
#include "online/WarBonds.h"
#include "scenery/IslandGroup.h"

namespace {

// The keys of the encrypted files every start reads (the device id under its own password, the
// bond records and saves under the save password, all of whose files share one salt), derived
// on worker threads from here on: each derivation is slow on purpose, and the level load needs
// them only later.
void PrepareSaveKeys() {
  using engine::TaggedFile;
  TaggedFile::PrepareKey(Device::CachedGUIDname, TaggedFile::e_Kind::Entry, Device::DeviceFileSettings());
  const engine::StorageSettings saves = GameSettings::EncryptedSettingsFromConfig();
  if (!TaggedFile::PrepareKey(WarBonds::DailyBondAwardFile, TaggedFile::e_Kind::File, saves)) {
    TaggedFile::PrepareKey(WarBonds::Filename(), TaggedFile::e_Kind::File, saves);
  }
}

}  // namespace

// Each engine module adds its block here, in frame order: input, physics, rendering, audio,
// debug overlay. Headless runs get the null or scripted backends.
bool InstallSystems(engine::Engine& engine, const CommandLine& commandLine) {
  // Input: real devices through SDL, or the scripted backend headless (nothing scripts it
  // there, so the game sees no input). Controller mappings may sit beside the assets or saves.
  std::unique_ptr<engine::InputBackend> input;
  if (!commandLine.headless) {
    engine::SdlInputOptions sdl;
    sdl.mappingFiles = {engine.Options().assetsDir + "/Input/gamecontrollerdb.txt",
                        engine.Options().dataDir + "/gamecontrollerdb.txt"};
    input = engine::CreateSdlInput(sdl);
  }
  if (!input) input = std::make_unique<engine::ScriptedInput>();
  engine.AddSystem(std::make_unique<engine::InputSystem>(std::move(input)));

  // Physics (Bullet) and the animation types and clip loader: the same headless or windowed.
  engine::InstallPhysics(engine);
  engine::InstallAnimation(engine);
  IslandGroup::KeepIslandBoxesOutOfCollisions();

  // User interface: canvases, controls, fonts and the event system. It builds its draw lists
  // in its Render step, so it goes in before the render system that draws them.
  engine::UiSystem::Install(engine);

  // Rendering: a window with OpenGL, or the null renderer headless.
  engine::RenderOptions render;
  render.headless = commandLine.headless;
  render.fullscreen = commandLine.fullscreen;
  render.width = commandLine.width;
  render.height = commandLine.height;
  render.screenshotFile = commandLine.screenshotFile;
  render.frames = commandLine.frames;
  render.frameFence = !commandLine.noFrameFence;
  if (!engine::RenderSystem::Install(engine, render)) {
    engine::Log::Error("No window with OpenGL 3.3 could be opened (try --headless)");
    return false;
  }
  // Headless runs draw nothing: debug shapes would be gathered every frame only to be dropped.
  engine::DebugDraw::SetEnabled(commandLine.debug && !commandLine.headless);

  // Audio: the sound device, silent when there is none (or headless).
  engine::AudioOptions audio;
  audio.output = commandLine.headless ? engine::AudioOptions::e_Output::Silent : engine::AudioOptions::e_Output::Device;
  engine.AddSystem(std::make_unique<engine::AudioSystem>(audio));

  // Debug overlay: on with --debug, toggled with F1; drawn over the game unless headless.
  engine::DebugOverlayOptions debug;
  debug.enabled = commandLine.debug;
  debug.draw = !commandLine.headless;
  debug.buildDrawData = !commandLine.headless;  // nothing shows it, and it was a fifth of a headless frame
  engine.AddSystem(std::make_unique<engine::DebugOverlay>(debug));

  // Network and platform services: the HTTP client, polled once a frame (its CA file may come
  // from the settings, so that tests can point the game at a loopback server); the blaster,
  // played with a game controller in a window; adverts; the tournament's match file.
  engine::Config::LoadDefaults(engine.Options().assetsDir, engine.Options().dataDir);
  PrepareSaveKeys();
  engine::HttpClient::Settings http;
  http.caFile = engine::Config::Get("HttpCaFile", "");
  engine.AddSystem(std::make_unique<engine::HttpClient>(http));
  if (!commandLine.headless) engine::BlasterDevice::SetInstance(std::make_unique<engine::GamepadBlasterDevice>());
  if (!commandLine.tournamentFile.empty() &&
      !engine::TournamentPlatform::Instance().LoadMatchFile(commandLine.tournamentFile)) {
    return false;
  }
  engine.AddSystem(std::make_unique<engine::PlatformSystem>());

  return true;
}
