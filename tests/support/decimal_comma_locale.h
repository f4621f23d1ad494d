// Switches the process locale to one that writes decimals with a comma, as a
// desktop session under de_DE or fr_FR does, for the life of the object.
// scripts/install-deps makes de_DE.UTF-8; without such a locale Active() is
// false and the caller skips.
#pragma once

#include <clocale>
#include <string>

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
        active_ = true;
        return;
      }
    }
    std::setlocale(LC_ALL, saved_.c_str());
  }
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  bool Active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

#define SKIP_WITHOUT_DECIMAL_COMMA(locale) \
  if (!(locale).Active()) GTEST_SKIP() << "no decimal-comma locale here (scripts/install-deps makes de_DE.UTF-8)"
