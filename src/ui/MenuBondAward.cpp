/*
 * Shows awards one after another: every iShow call waits for its turn in a queue shared by all
 * calls, fills the labels, opens the screen and stays suspended until OKClicked or other code
 * hides it.
 */
#include "ui/MenuBondAward.h"

#include <utility>

#include "engine/anim/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "foundation/Extensions.h"
#include "scenery/LensFlare.h"
#include "ui/DialogTurns.h"
#include "ui/TermCatalog.h"

using e_Menu = Menus::e_Menu;

namespace {

DialogTurns s_turns;
bool s_clearRegistered = false;

}  // namespace

engine::Routine MenuBondAward::iShow(int amount, std::string reason) {
  co_await iShow(amount, TermCatalog::Translate("WarBonds/BondAward"), std::move(reason));
}

engine::Routine MenuBondAward::iShow(int amount, std::string title, std::string reason) {
  // A local of the coroutine, so the ticket lives until the screen has closed and one further
  // frame has passed.
  DialogTurns::Ticket turn(s_turns);
  co_await engine::WaitUntil([&turn] { return turn.IsServed(); });
  // The labels are written only once the turn has come; written earlier, a waiting award would
  // overwrite the one on show.
  Menus::SetText(e_Menu::BondAward, std::to_string(amount), "text_value");
  Menus::SetText(e_Menu::BondAward, title, "text_title");
  Menus::SetText(e_Menu::BondAward, reason, "text_reason");
  Menus::ShowMenu(e_Menu::BondAward);
  while (Menus::IsShowing(e_Menu::BondAward)) co_await engine::NextFrame();
  co_await engine::NextFrame();
}

void MenuBondAward::Init() {
  engine::Transform* flare = Extensions::FindRecursive(GetTransform(), "LensFlare");
  if (auto* lensFlare = flare ? flare->GetGameObject().GetComponent<LensFlare>() : nullptr) lensFlare->Play();
}

void MenuBondAward::OKClicked() { Hide(); }

void MenuBondAward::Hide() { Menus::HideMenu(e_Menu::BondAward); }

void MenuBondAward::Awake() {
  // Registers the clearing once, however many instances wake; ClearStatics resets the flag, so the
  // next Awake registers it again.
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&MenuBondAward::ClearStatics);
  }
}

void MenuBondAward::ClearStatics() {
  s_clearRegistered = false;
  s_turns.Clear();
}

void MenuBondAward::RegisterType() {
  engine::TypeRegistry::Register<MenuBondAward>("MenuBondAward")
      .Base<Menu>()
      .Method("OKClicked", &MenuBondAward::OKClicked);
}
