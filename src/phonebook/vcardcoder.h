// What the vCard reader and writer ask of the coding object: the hex-escape
// coding of the quoted-printable values ("=" and two hexadecimal digits for
// one Shift_JIS byte). The main window hands in its coding object behind this
// interface, so that the phonebook itself needs no component system.
#pragma once

#include <QString>

class VCardCoder {
 public:
  virtual ~VCardCoder() = default;

  // The text a coded value stands for.
  virtual QString Decode(const QString& coded) = 0;
  // Whether the last Decode failed; its result is then the coding object's
  // own choice and is not taken as a decoded text.
  virtual bool LastDecodeFailed() = 0;
  // The coded form of a text, before the caller upper-cases it.
  virtual QString Encode(const QString& text) = 0;
};
