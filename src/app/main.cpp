// The program's start: keep the command line, create the main window, show it.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "fonts.h"
#include "frmmain.h"
#include "store.h"

namespace {
// The whole argument text after the program's name, with every double quote
// removed. Taken before Qt looks at the arguments, since Qt removes the ones
// it knows (a file named "-reverse" would otherwise vanish).
QString ArgumentText(int argc, char** argv) {
  QStringList parts;
  for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
  QString text = parts.join(u' ');
  text.remove(u'"');
  return text;
}
}  // namespace

int main(int argc, char** argv) {
  CmdLine = ArgumentText(argc, argv);

  QApplication app(argc, argv);
  QApplication::setApplicationName(u"Pelorin"_qs);

  // Qt's own button texts (はい, いいえ, キャンセル) in Japanese.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_qs, u"_"_qs,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTranslator);
  }
  InstallFontSubstitutions();

  MainForm = new frmMain;
  MainForm->Show();
  const int rc = QApplication::exec();
  delete MainForm;
  return rc;
}
