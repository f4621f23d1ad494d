/*
 * Supplies the fixed message for a run-time error number. The RuntimeError constructor that takes
 * only a number calls it before the object exists, which works because the function is static.
 */
#include "runtime_error.h"

QString RuntimeError::DefaultDescription(int number) {
  switch (number) {
    case ErrInvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case ErrOverflow: return QStringLiteral("Overflow");
    case ErrSubscript: return QStringLiteral("Subscript out of range");
    case ErrTypeMismatch: return QStringLiteral("Type mismatch");
    case ErrFileNotFound: return QStringLiteral("File not found");
    case ErrDiskFull: return QStringLiteral("Disk full");
    case ErrPermissionDenied: return QStringLiteral("Permission denied");
    case ErrPathFileAccess: return QStringLiteral("Path/File access error");
    case ErrPathNotFound: return QStringLiteral("Path not found");
    case ErrInvalidPropertyValue: return QStringLiteral("Invalid property value");
    case ErrInvalidRowValue: return QStringLiteral("Invalid row value");
    case ErrCannotCreateObject: return QStringLiteral("Cannot create object");
    case ErrCannotRemoveLastRow: return QStringLiteral("Cannot remove last non-fixed row");
    // The switch is on a plain int, so an enumerator added without a case here still compiles and
    // gets this general text.
    default: return QStringLiteral("Application-defined or object-defined error");
  }
}
