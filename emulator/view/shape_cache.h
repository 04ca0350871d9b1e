// What the view works out of a shape, kept by shape: entries hold the shape,
// so that its address is not reused while cached. Shapes that changed leave
// entries behind; a bound keeps the cache small.
#pragma once

#include <TopoDS_Shape.hxx>
#include <TopoDS_TShape.hxx>

#include <map>
#include <mutex>
#include <utility>

namespace nbemu {

template <typename T>
class ShapeCache {
 public:
  // The value for shape, made (under the cache's lock) when missing.
  template <typename Make>
  T get(const TopoDS_Shape& shape, Make make) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = entries_.find(shape.TShape().get());
    if (found != entries_.end() && found->second.first.IsEqual(shape)) return found->second.second;
    if (entries_.size() > kMostEntries) entries_.clear();
    T value = make();
    entries_[shape.TShape().get()] = {shape, value};
    return value;
  }

 private:
  static constexpr std::size_t kMostEntries = 512;
  std::mutex mutex_;
  std::map<const TopoDS_TShape*, std::pair<TopoDS_Shape, T>> entries_;
};

}  // namespace nbemu
