// The drawing's layers: a table of named records (layer "0" always there),
// the current layer new entities go on, and the layer and colour of each
// entity. A record has an id of the drawing, so that LISP names it by an
// entity name as the host's table records are named.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/acdb.h"

namespace nbemu {

class Database;

struct LayerRecord {
  AcDbObjectId id;
  std::string name;
  short color = 7;  // negative: the layer is off
  short flags = 0;  // 1 frozen, 4 locked
  std::string linetype = "Continuous";

  bool isFrozen() const { return (flags & 1) != 0; }
  bool isLocked() const { return (flags & 4) != 0; }
  bool isOff() const { return color < 0; }
};

// Colours: 0 by block, 1..255 an index, 256 by layer.
inline constexpr short kColorByLayer = 256;

class LayerTable {
 public:
  explicit LayerTable(Database& database);

  // ---- Records ---------------------------------------------------------------
  // By name, case-insensitive; null when there is none.
  const LayerRecord* find(const std::string& name) const;
  const LayerRecord* findById(AcDbObjectId id) const;
  // A new layer; null when the name is taken or no valid layer name.
  const LayerRecord* add(const std::string& name);
  // Changes a record's colour, flags or line type (the name stays).
  bool update(const LayerRecord& record);
  const std::vector<LayerRecord>& records() const { return records_; }
  static bool isValidName(const std::string& name);

  const std::string& current() const { return records_[current_].name; }
  bool setCurrent(const std::string& name);

  // ---- Entities ----------------------------------------------------------------
  // The layer (name as the record spells it) and colour of an entity; an
  // entity the table has not seen is on layer "0", coloured by layer.
  const std::string& layerOf(AcDbObjectId entity) const;
  short colorOf(AcDbObjectId entity) const;
  // Puts entity on an existing layer; false when there is none of that name.
  bool setLayerOf(AcDbObjectId entity, const std::string& layer);
  void setColorOf(AcDbObjectId entity, short color);
  // A new entity goes on the current layer.
  void adopt(AcDbObjectId entity) { setRecordOf(entity, current_); }

 private:
  void setRecordOf(AcDbObjectId entity, std::size_t record);

  Database& database_;
  std::vector<LayerRecord> records_;  // never removed, never renamed
  std::size_t current_ = 0;           // in records_
  // The record of each entity by handle (handles are dense); 0 is layer
  // "0", where an entity the table has not seen is.
  std::vector<std::uint32_t> layers_;
  std::map<std::int32_t, short> colors_;
};

}  // namespace nbemu
