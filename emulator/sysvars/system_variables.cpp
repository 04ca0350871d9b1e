#include "emulator/sysvars/system_variables.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace nbemu {

namespace {

using lisp::Value;
using Type = SystemVariables::Type;

struct Row {
  SystemVariables::Definition definition;
  Value (*initial)() = nullptr;
};

Value shortOf(int v) {
  return lisp::makeInt(v);
}
Value origin() {
  return lisp::makeList({lisp::makeReal(0), lisp::makeReal(0), lisp::makeReal(0)});
}

// The variables a toolbox reads and sets. Initial values are the host's
// for a new drawing, but for CMDECHO: nbhost starts with command echo off,
// so that a transcript shows what commands print, not every answer given.
// APERTURE and PICKBOX are one aperture here (see the bindings).
const Row kTable[] = {
    {{"ACADVER", Type::String, true}, [] { return lisp::makeString("14.0"); }},
    {{"APERTURE", Type::Short, false, 1, 50}, [] { return shortOf(3); }},
    {{"ANGBASE", Type::Real, false}, [] { return lisp::makeReal(0); }},
    {{"ANGDIR", Type::Short, false, 0, 1}, [] { return shortOf(0); }},
    {{"ATTDIA", Type::Short, false, 0, 1}, [] { return shortOf(0); }},
    {{"ATTREQ", Type::Short, false, 0, 1}, [] { return shortOf(1); }},
    {{"AUNITS", Type::Short, false, 0, 4}, [] { return shortOf(0); }},
    {{"AUPREC", Type::Short, false, 0, 8}, [] { return shortOf(0); }},
    {{"BLIPMODE", Type::Short, false, 0, 1}, [] { return shortOf(0); }},
    {{"CDATE", Type::Real, true}, [] { return lisp::makeReal(0); }},
    {{"CECOLOR", Type::String, false}, [] { return lisp::makeString("BYLAYER"); }},
    {{"CELTYPE", Type::String, false}, [] { return lisp::makeString("BYLAYER"); }},
    {{"CLAYER", Type::String, false}, [] { return lisp::makeString("0"); }},
    {{"CMDACTIVE", Type::Short, true}, [] { return shortOf(0); }},
    {{"CMDECHO", Type::Short, false, 0, 1}, [] { return shortOf(0); }},
    {{"CTAB", Type::String, false}, [] { return lisp::makeString("Model"); }},
    {{"CVPORT", Type::Short, false, 1, 32767}, [] { return shortOf(2); }},
    {{"DATE", Type::Real, true}, [] { return lisp::makeReal(0); }},
    {{"DIMZIN", Type::Short, false, 0, 15}, [] { return shortOf(0); }},
    {{"DWGNAME", Type::String, true}, [] { return lisp::makeString("Drawing1.dwg"); }},
    {{"DWGPREFIX", Type::String, true}, [] { return lisp::makeString(""); }},
    {{"DWGTITLED", Type::Short, true}, [] { return shortOf(0); }},
    {{"ELEVATION", Type::Real, false}, [] { return lisp::makeReal(0); }},
    {{"ERRNO", Type::Short, false, 0, 32767}, [] { return shortOf(0); }},
    {{"EXPERT", Type::Short, false, 0, 5}, [] { return shortOf(0); }},
    {{"FILEDIA", Type::Short, false, 0, 1}, [] { return shortOf(1); }},
    {{"FILLETRAD", Type::Real, false}, [] { return lisp::makeReal(0); }},
    {{"GRIDMODE", Type::Short, false, 0, 1}, [] { return shortOf(0); }},
    {{"HIGHLIGHT", Type::Short, false, 0, 1}, [] { return shortOf(1); }},
    {{"LASTPOINT", Type::Point3d, false}, origin},
    {{"LUNITS", Type::Short, false, 1, 5}, [] { return shortOf(2); }},
    {{"LUPREC", Type::Short, false, 0, 8}, [] { return shortOf(4); }},
    {{"MENUECHO", Type::Short, false, 0, 15}, [] { return shortOf(0); }},
    {{"MILLISECS", Type::Short, true}, [] { return shortOf(0); }},
    {{"MODEMACRO", Type::String, false}, [] { return lisp::makeString(""); }},
    {{"NOMUTT", Type::Short, false, 0, 1}, [] { return shortOf(0); }},
    {{"ORTHOMODE", Type::Short, false, 0, 1}, [] { return shortOf(0); }},
    {{"OSMODE", Type::Short, false, 0, 32767}, [] { return shortOf(0); }},
    {{"PICKBOX", Type::Short, false, 0, 50}, [] { return shortOf(3); }},
    {{"PICKFIRST", Type::Short, false, 0, 1}, [] { return shortOf(1); }},
    {{"PLATFORM", Type::String, true}, [] { return lisp::makeString("Linux (nbhost)"); }},
    {{"PLINEWID", Type::Real, false}, [] { return lisp::makeReal(0); }},
    {{"SNAPMODE", Type::Short, false, 0, 1}, [] { return shortOf(0); }},
    {{"TEXTSIZE", Type::Real, false}, [] { return lisp::makeReal(0.2); }},
    {{"TEXTSTYLE", Type::String, false}, [] { return lisp::makeString("Standard"); }},
    {{"THICKNESS", Type::Real, false}, [] { return lisp::makeReal(0); }},
    {{"TILEMODE", Type::Short, false, 0, 1}, [] { return shortOf(1); }},
    {{"UCSORG", Type::Point3d, true}, origin},
    {{"UCSXDIR", Type::Point3d, true},
     [] {
       return lisp::makeList({lisp::makeReal(1), lisp::makeReal(0), lisp::makeReal(0)});
     }},
    {{"UCSYDIR", Type::Point3d, true},
     [] {
       return lisp::makeList({lisp::makeReal(0), lisp::makeReal(1), lisp::makeReal(0)});
     }},
    {{"UNITMODE", Type::Short, false, 0, 1}, [] { return shortOf(0); }},
    {{"WORLDUCS", Type::Short, true}, [] { return shortOf(1); }},
};

// The value as the variable's type holds it, or nil when it does not fit.
Value fitted(const SystemVariables::Definition& d, const Value& v) {
  switch (d.type) {
    case Type::Short:
      if (!v.isInt() || v.asInt() < d.min || v.asInt() > d.max) return Value();
      return v;
    case Type::Real:
      return v.isNumber() ? lisp::makeReal(v.asNumber()) : Value();
    case Type::String:
      return v.isString() ? v : Value();
    case Type::Point2d:
    case Type::Point3d: {
      auto items = v.listElements();
      if (!items || items->size() < 2 || items->size() > 3) return Value();
      std::vector<Value> coords;
      for (const Value& c : *items) {
        if (!c.isNumber() || !std::isfinite(c.asNumber())) return Value();
        coords.push_back(lisp::makeReal(c.asNumber()));
      }
      if (d.type == Type::Point3d && coords.size() == 2) coords.push_back(lisp::makeReal(0));
      if (d.type == Type::Point2d && coords.size() == 3) coords.pop_back();
      return lisp::makeList(coords);
    }
  }
  return Value();
}

}  // namespace

bool SystemVariables::NameLess::operator()(std::string_view a, std::string_view b) const {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = std::toupper(static_cast<unsigned char>(a[i]));
    const int y = std::toupper(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

SystemVariables::SystemVariables() {
  for (const Row& row : kTable)
    entries_.emplace(row.definition.name, Entry{row.definition, row.initial(), nullptr, nullptr});
}

std::optional<Value> SystemVariables::get(const std::string& name) const {
  auto it = entries_.find(std::string_view(name));
  if (it == entries_.end()) return std::nullopt;
  return it->second.getter ? it->second.getter() : it->second.value;
}

SystemVariables::SetResult SystemVariables::set(const std::string& name, const Value& value) {
  return store(name, value, /*byHost=*/false);
}

SystemVariables::SetResult SystemVariables::setByHost(const std::string& name, const Value& value) {
  return store(name, value, /*byHost=*/true);
}

SystemVariables::SetResult SystemVariables::store(const std::string& name, const Value& value,
                                                  bool byHost) {
  auto it = entries_.find(std::string_view(name));
  if (it == entries_.end()) return SetResult::Unknown;
  Entry& e = it->second;
  if (e.definition.readOnly && !byHost) return SetResult::ReadOnly;
  const Value v = fitted(e.definition, value);
  if (v.isNil()) return SetResult::Rejected;
  if (e.setter)
    e.setter(v);
  else
    e.value = v;
  return SetResult::Ok;
}

void SystemVariables::bind(const std::string& name, std::function<Value()> getter,
                           std::function<void(const Value&)> setter) {
  auto it = entries_.find(std::string_view(name));
  if (it == entries_.end()) return;
  it->second.getter = std::move(getter);
  it->second.setter = std::move(setter);
}

std::vector<std::string> SystemVariables::names() const {
  std::vector<std::string> out;
  for (const auto& [name, entry] : entries_) out.push_back(name);
  return out;
}

int SystemVariables::shortValue(const std::string& name) const {
  auto v = get(name);
  return v && v->isInt() ? v->asInt() : 0;
}

}  // namespace nbemu
