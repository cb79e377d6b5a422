#include "online/OnlineTypes.h"

#include "online/Database.h"
#include "online/ExpansionPacks.h"
#include "online/Highscores.h"

void RegisterOnlineTypes() {
  ExpansionPacks::RegisterType();
  Database::RegisterType();
  Highscores::RegisterType();  // the high-score table screen
}
