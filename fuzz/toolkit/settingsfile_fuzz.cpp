// Feeds the settings file reader arbitrary bytes as a file found on disk.
// Besides crashes and sanitizer reports it checks what must hold for any
// file: what is written back is sound (read again it needs no mending and
// writes the same bytes), and a value set is read back as it was set, also
// from the file written next.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "inifile.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(data, static_cast<qsizetype>(size));
  IniDocument read(bytes.toByteArray());
  // The value to set: the file's last bytes, as text.
  const qsizetype tail = bytes.size() < 24 ? bytes.size() : 24;
  const QString value = QString::fromUtf8(bytes.last(tail));
  const QString section = size % 3 == 0 ? QString() : size % 3 == 1 ? u"Settings"_qs : u"Pho to/%Mail"_qs;
  const QString key = value.isEmpty() ? u"Key"_qs : value.left(5);

  const QByteArray written = read.ToBytes();
  IniDocument again(written);
  Check(!again.Mended());
  Check(again.ToBytes() == written);

  again.SetValue(section, key, value);
  Check(again.Value(section, key) == value);
  const QByteArray changed = again.ToBytes();
  IniDocument third(changed);
  Check(!third.Mended());
  Check(third.Value(section, key) == value);
  Check(third.ToBytes() == changed);
  return 0;
}
