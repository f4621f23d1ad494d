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
  CmdLine = CommandLineText(argc, argv);

  // The program has no options: everything after its name is the file. Qt
  // sees only the name, so a file called "-reverse" or "-style" is opened (or
  // refused) as a file and never mirrors the window or changes its style.
  // The platform and style can still be chosen through Qt's environment
  // variables (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE, ...).
  char fallbackName[] = "pelorin";
  char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
  int qtArgc = 1;
  QApplication app(qtArgc, qtArgv);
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
