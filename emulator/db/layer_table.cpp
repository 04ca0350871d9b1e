#include "emulator/db/layer_table.h"

#include <cctype>

#include "emulator/db/database.h"

namespace nbemu {

namespace {

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

const std::string& layerZero() {
  static const std::string zero = "0";
  return zero;
}

}  // namespace

LayerTable::LayerTable(Database& database) : database_(database) {
  LayerRecord zero;
  zero.id = database_.newRecordId();
  zero.name = "0";
  records_.push_back(zero);
}

const LayerRecord* LayerTable::find(const std::string& name) const {
  for (const LayerRecord& r : records_)
    if (sameName(r.name, name)) return &r;
  return nullptr;
}

const LayerRecord* LayerTable::findById(AcDbObjectId id) const {
  for (const LayerRecord& r : records_)
    if (r.id == id) return &r;
  return nullptr;
}

bool LayerTable::isValidName(const std::string& name) {
  if (name.empty() || name.size() > 255) return false;
  for (char c : name)
    if (std::string("<>/\\\":;?*|,=`").find(c) != std::string::npos ||
        static_cast<unsigned char>(c) < 0x20)
      return false;
  return true;
}

const LayerRecord* LayerTable::add(const std::string& name) {
  if (!isValidName(name) || find(name)) return nullptr;
  LayerRecord r;
  r.id = database_.newRecordId();
  r.name = name;
  records_.push_back(r);
  return &records_.back();
}

bool LayerTable::update(const LayerRecord& record) {
  for (LayerRecord& r : records_) {
    if (r.id != record.id) continue;
    r.color = record.color;
    r.flags = record.flags;
    r.linetype = record.linetype;
    return true;
  }
  return false;
}

bool LayerTable::setCurrent(const std::string& name) {
  const LayerRecord* r = find(name);
  if (!r || r->isFrozen()) return false;
  current_ = static_cast<std::size_t>(r - records_.data());
  return true;
}

void LayerTable::setRecordOf(AcDbObjectId entity, std::size_t record) {
  // Only the drawing's own handles: they are dense, a made-up one need not be.
  if (!database_.contains(entity)) return;
  const std::int32_t handle = entity.handle();
  const auto slot = static_cast<std::size_t>(handle);
  if (layers_.size() <= slot) {
    if (record == 0) return;  // the layer it is on already
    layers_.resize(slot + 1, 0);
  }
  layers_[slot] = static_cast<std::uint32_t>(record);
}

const std::string& LayerTable::layerOf(AcDbObjectId entity) const {
  const std::int32_t handle = entity.handle();
  if (handle < 0 || static_cast<std::size_t>(handle) >= layers_.size()) return layerZero();
  return records_[layers_[static_cast<std::size_t>(handle)]].name;
}

short LayerTable::colorOf(AcDbObjectId entity) const {
  auto it = colors_.find(entity.handle());
  return it == colors_.end() ? kColorByLayer : it->second;
}

bool LayerTable::setLayerOf(AcDbObjectId entity, const std::string& layer) {
  const LayerRecord* r = find(layer);
  if (!r) return false;
  setRecordOf(entity, static_cast<std::size_t>(r - records_.data()));
  return true;
}

void LayerTable::setColorOf(AcDbObjectId entity, short color) {
  if (color == kColorByLayer)
    colors_.erase(entity.handle());
  else
    colors_[entity.handle()] = color;
}

}  // namespace nbemu
