// The program's start: keep the command line, create the main window, show it.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "captionstyle.h"
#include "fonts.h"
#include "frmmain.h"
#include "startup.h"
#include "store.h"


int main(int argc, char** argv) {
  // Taken before Qt looks at the arguments: Qt removes the ones it knows, and
  // a file named "-reverse" would otherwise vanish.
  CmdLine = CommandLineText(argc, argv);

  QApplication app(argc, argv);
  QApplication::setApplicationName(u"Pelorin"_qs);

  // Qt's own button texts (はい, いいえ, キャンセル) in Japanese.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_qs, u"_"_qs,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTranslator);
  }
  InstallFonts();
  InstallCaptionStyle();

  MainForm = new frmMain;
  MainForm->Show();
  const int rc = QApplication::exec();
  delete MainForm;
  return rc;
}
