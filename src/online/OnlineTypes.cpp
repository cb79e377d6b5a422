#include "online/OnlineTypes.h"

#include "online/Database.h"
#include "online/ExpansionPacks.h"

void RegisterOnlineTypes() {
  ExpansionPacks::RegisterType();
  Database::RegisterType();
}
