#include "emulator/lisp/form_cache.h"

namespace nbemu::lisp {

namespace {

// Longer texts are scripts, read once anyway; a form of such a text nests
// at most half as deep, so copying it may recurse.
constexpr std::size_t kMaxTextLength = 256;
// Beyond this many texts the cache starts over.
constexpr std::size_t kMaxEntries = 256;

}  // namespace

bool FormCache::worthKeeping(const std::string& text) {
  return text.size() <= kMaxTextLength && text.find('"') == std::string::npos;
}

std::shared_ptr<const std::vector<Value>> FormCache::find(const std::string& text,
                                                          int source) const {
  auto it = entries_.find(text);
  if (it == entries_.end() || it->second.source != source) return nullptr;
  return it->second.forms;
}

void FormCache::keep(const std::string& text, int source, std::vector<Value> forms) {
  if (entries_.size() >= kMaxEntries) entries_.clear();
  entries_[text] = Entry{source, std::make_shared<const std::vector<Value>>(std::move(forms))};
}

Value freshCopy(const Value& form) {
  if (form.isString()) return makeString(form.asString());
  if (!form.isCons()) return form;
  ListBuilder copy;
  Value rest = form;
  for (; rest.isCons(); rest = rest.cdr()) copy.add(freshCopy(rest.car()), rest.sourcePos());
  return copy.take(freshCopy(rest));
}

}  // namespace nbemu::lisp
