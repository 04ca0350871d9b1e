// Object ids and entity names, converted both ways.
#include "emulator/core/session.h"
#include "host/acdb.h"

using nbemu::Session;

const AcDbObjectId AcDbObjectId::kNull;
const AcDbFullSubentPath kNullSubent(AcDbObjectId::kNull, AcDbSubentId(AcDb::kNullSubentType, 0));

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  id = Session::current().database().idOf(name);
  return id.isNull() ? Acad::eInvalidAdsName : Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id) {
  Session& session = Session::current();
  if (id.isNull()) return Acad::eNullObjectId;
  if (!session.database().contains(id)) return Acad::eUnknownHandle;
  session.database().nameOf(id, name);
  return Acad::eOk;
}
