// AcArray<T>: the host's growable array, used for point arrays and id arrays.
// Header-only, backed by std::vector; indices and lengths are int.
//
// Out-of-range indices: operator[], at(), first() and last() assert in debug
// builds. In release builds (and always for at()) a bad index writes a
// message to stderr and yields a reference to a scratch element, freshly reset
// to T() on every such access: reads give T(), writes go nowhere, nothing
// outside the array is touched. removeAt() and insertAt() with a bad index
// report it and leave the array as it was.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

template <typename T>
class AcArray {
 public:
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  AcArray() = default;
  // Reserves room for physicalLength elements; the array starts empty, as
  // the host's does. growLength is accepted for the host's signature only.
  explicit AcArray(int physicalLength, int growLength = 8) {
    (void)growLength;
    if (physicalLength > 0) items_.reserve(static_cast<std::size_t>(physicalLength));
  }
  AcArray(std::initializer_list<T> values) : items_(values) {}

  AcArray(const AcArray&) = default;
  AcArray(AcArray&&) noexcept = default;
  AcArray& operator=(const AcArray&) = default;
  AcArray& operator=(AcArray&&) noexcept = default;
  ~AcArray() = default;

  int length() const { return static_cast<int>(items_.size()); }
  int logicalLength() const { return length(); }
  int physicalLength() const { return static_cast<int>(items_.capacity()); }
  bool isEmpty() const { return items_.empty(); }

  // Appends and gives the new element's index.
  int append(const T& value) {
    items_.push_back(value);
    return length() - 1;
  }
  int append(T&& value) {
    items_.push_back(std::move(value));
    return length() - 1;
  }
  // Appends all elements of another array (which may be this one).
  AcArray& append(const AcArray& other) {
    const std::vector<T> copy = other.items_;
    items_.insert(items_.end(), copy.begin(), copy.end());
    return *this;
  }

  T& operator[](int index) {
    assert(isValid(index) && "AcArray index out of range");
    return at(index);
  }
  const T& operator[](int index) const {
    assert(isValid(index) && "AcArray index out of range");
    return at(index);
  }
  T& at(int index) {
    if (isValid(index)) return items_[static_cast<std::size_t>(index)];
    return scratch(index);
  }
  const T& at(int index) const {
    if (isValid(index)) return items_[static_cast<std::size_t>(index)];
    return scratch(index);
  }
  T& first() { return (*this)[0]; }
  const T& first() const { return (*this)[0]; }
  T& last() { return (*this)[length() - 1]; }
  const T& last() const { return (*this)[length() - 1]; }

  AcArray& setAt(int index, const T& value) {
    at(index) = value;
    return *this;
  }

  // Shrinks, or grows with default-made elements. A negative length empties.
  AcArray& setLogicalLength(int newLength) {
    items_.resize(static_cast<std::size_t>(std::max(newLength, 0)));
    return *this;
  }

  AcArray& insertAt(int index, const T& value) {
    if (index < 0 || index > length()) {
      report("insertAt", index);
      return *this;
    }
    items_.insert(items_.begin() + index, value);
    return *this;
  }
  AcArray& removeAt(int index) {
    if (!isValid(index)) {
      report("removeAt", index);
      return *this;
    }
    items_.erase(items_.begin() + index);
    return *this;
  }
  AcArray& removeFirst() { return removeAt(0); }
  AcArray& removeLast() { return removeAt(length() - 1); }
  AcArray& removeAll() {
    items_.clear();
    return *this;
  }

  bool contains(const T& value, int start = 0) const {
    int index = 0;
    return find(value, index, start);
  }
  // The first index at or after start holding value; index is left alone
  // when there is none.
  bool find(const T& value, int& index, int start = 0) const {
    for (int i = std::max(start, 0); i < length(); ++i) {
      if (items_[static_cast<std::size_t>(i)] == value) {
        index = i;
        return true;
      }
    }
    return false;
  }

  bool operator==(const AcArray& other) const { return items_ == other.items_; }
  bool operator!=(const AcArray& other) const { return items_ != other.items_; }

  // Contiguous storage; null when empty.
  T* asArrayPtr() { return items_.empty() ? nullptr : items_.data(); }
  const T* asArrayPtr() const { return items_.empty() ? nullptr : items_.data(); }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  bool isValid(int index) const { return index >= 0 && index < length(); }

  void report(const char* operation, int index) const {
    std::fprintf(stderr, "AcArray::%s: index %d out of range (length %d)\n", operation, index,
                 length());
  }

  // Stands in for an element that does not exist (see the top of the file).
  T& scratch(int index) const {
    report("at", index);
    static thread_local T spare{};
    spare = T{};
    return spare;
  }

  std::vector<T> items_;
};
