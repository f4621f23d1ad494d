// A fixed array with the bounds a program declares (for example 0 to 9, or
// 1 to 1000). Any access outside them raises the subscript error.
#pragma once

#include <array>
#include <cstddef>

#include "runtime_error.h"

template <typename T, int Lo, int Hi>
class CheckedArray {
  static_assert(Hi >= Lo);

 public:
  static constexpr int Lower = Lo;
  static constexpr int Upper = Hi;
  static constexpr int Count = Hi - Lo + 1;

  T& operator[](int i) { return items_[Offset(i)]; }
  const T& operator[](int i) const { return items_[Offset(i)]; }
  T& operator()(int i) { return items_[Offset(i)]; }
  const T& operator()(int i) const { return items_[Offset(i)]; }

  static constexpr bool InBounds(int i) { return i >= Lo && i <= Hi; }
  void Fill(const T& v) { items_.fill(v); }

 private:
  static std::size_t Offset(int i) {
    if (!InBounds(i)) throw RuntimeError(ErrSubscript);
    return static_cast<std::size_t>(i - Lo);
  }
  std::array<T, Count> items_{};
};
