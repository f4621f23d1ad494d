// Reading the stored option values: fields separated by ";", counted from 0.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class OptionFields {
 public:
  explicit OptionFields(const QString& value) : fields_(value.split(u';')) {}

  // Field i, or nullopt when the value has fewer fields.
  std::optional<QString> Field(int i) const {
    if (i < 0 || i >= fields_.size()) return std::nullopt;
    return fields_[i];
  }
  // A word field matches only when equal, case and all.
  bool Is(int i, QStringView word) const {
    const auto f = Field(i);
    return f && *f == word;
  }
  // A kind field: 0 to 3 when it reads as exactly that number ("00" is 0);
  // a missing field counts as 0; anything else is -1.
  int Kind(int i) const;
  // A field that selects a list item: its number rounded down, or nullopt
  // when it is missing or no number. Numbers too large for any list give a
  // value no list has.
  std::optional<int> Item(int i) const;

 private:
  QStringList fields_;
};
