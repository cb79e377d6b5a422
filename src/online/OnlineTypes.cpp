/*
 * Registers the expansion pack registry, which registers ExpansionPack on the way.
 */
#include "online/OnlineTypes.h"

#include "online/ExpansionPacks.h"

void RegisterOnlineTypes() { ExpansionPacks::RegisterType(); }
