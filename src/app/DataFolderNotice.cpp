#include "DataFolderNotice.h"

#include "engine/core/Log.h"
#include "ui/Menus.h"
#include "ui/ToastMessage.h"

void DataFolderNotice::EndFrame() {
  // The toast lives in the level; before the main menu there is nothing to show it on (and the
  // loading screen would cover it).
  if (m_shown || Menus::CurrentMenu != Menus::e_Menu::Main || !ToastMessage::Instance()) return;
  m_shown = true;
  ToastMessage::Show(m_problem, c_Seconds, true);
  engine::Log::Warningf("{}: {}", c_LogLine, m_problem);
}
