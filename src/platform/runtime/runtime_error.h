// The run-time error of the program's language: a numbered error that a
// command's failure handler catches and turns into its message. Checked
// arrays, number conversions and file operations raise it, so a bad index or
// a bad value stops the command that met it instead of corrupting memory.
#pragma once

#include <QString>
#include <stdexcept>

enum RuntimeErrorNumber : int {
  ErrInvalidCall = 5,        // invalid procedure call or argument
  ErrOverflow = 6,           // a number too large for its type
  ErrSubscript = 9,          // index outside an array's bounds
  ErrTypeMismatch = 13,      // text that is not a number where one is needed
  ErrFileNotFound = 53,
  ErrDiskFull = 61,
  ErrPermissionDenied = 70,  // also "file in use"
  ErrPathFileAccess = 75,
  ErrPathNotFound = 76,
  ErrInvalidPropertyValue = 380,
  ErrInvalidRowValue = 381,
  ErrCannotCreateObject = 429,
  ErrCannotRemoveLastRow = 30015,
};

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
  explicit RuntimeError(int number) : RuntimeError(number, DefaultDescription(number)) {}

  int Number() const noexcept { return number_; }
  const QString& Description() const noexcept { return description_; }

  static QString DefaultDescription(int number);

 private:
  int number_;
  QString description_;
};
