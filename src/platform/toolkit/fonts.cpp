#include "fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void InstallFontSubstitutions() {
  static bool done = false;
  if (done) return;
  done = true;
  const QStringList families = QFontDatabase::families();
  QStringList cjk;
  for (const QString& wanted : {u"Noto Sans CJK JP"_qs, u"Noto Sans JP"_qs, u"IPAGothic"_qs, u"IPAPGothic"_qs,
                                u"VL Gothic"_qs, u"TakaoGothic"_qs, u"Droid Sans Fallback"_qs}) {
    if (families.contains(wanted)) cjk << wanted;
  }
  if (cjk.isEmpty()) return;
  for (const QString& name : {u"MS UI Gothic"_qs, u"ＭＳ Ｐゴシック"_qs, u"ＭＳ ゴシック"_qs, u"MS PGothic"_qs,
                              u"MS Gothic"_qs, u"MS Shell Dlg"_qs, u"MS Shell Dlg 2"_qs}) {
    QFont::insertSubstitutions(name, cjk);
  }
}
