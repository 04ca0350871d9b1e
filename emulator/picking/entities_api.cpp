// The drawing's entities as the function interface reads them: ads_entget
// and ads_entlast.
#include "emulator/core/session.h"
#include "emulator/picking/entity_definition.h"
#include "host/ads.h"

using nbemu::Session;

resbuf* ads_entget(const ads_name ent) {
  if (!ent) return nullptr;
  const nbemu::Database& database = Session::current().database();
  auto groups = nbemu::entityDefinition(database, database.idOf(ent));
  return groups ? nbemu::definitionChain(database, *groups) : nullptr;
}

int ads_entlast(ads_name result) {
  if (!result) return RTERROR;
  const nbemu::Database& database = Session::current().database();
  AcDbObjectId last = database.lastEntity();
  if (last.isNull()) return RTERROR;
  ads_name name;
  database.nameOf(last, name);
  result[0] = name[0];
  result[1] = name[1];
  return RTNORM;
}
