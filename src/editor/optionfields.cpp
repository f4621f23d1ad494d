/*
 * Turns stored option fields into kind numbers and list indexes, with fixed results for unreadable
 * text.
 */
#include "optionfields.h"

#include <cmath>

#include "numeric.h"

int OptionFields::Kind(int i) const {
  const auto f = Field(i);
  if (!f) return 0;
  const auto v = ReadNumber(*f);
  if (!v) return -1;
  for (int k = 0; k <= 3; ++k) {
    if (*v == k) return k;
  }
  return -1;
}

std::optional<int> OptionFields::Item(int i) const {
  const auto f = Field(i);
  if (!f) return std::nullopt;
  const auto v = ReadNumber(*f);
  if (!v) return std::nullopt;
  const double n = std::floor(*v);
  if (n < -2.0) return -2;  // no item: the lists ignore it
  // Clamped before the cast, because converting a double beyond int's range is undefined.
  if (n > 100000.0) return 100000;
  return static_cast<int>(n);
}
