// The program's start: keep the command line, create the main window, show it.
#include <QApplication>

#include "appsetup.h"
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
  SetUpApplication();

  MainForm = new frmMain;
  MainForm->Show();
  const int rc = QApplication::exec();
  delete MainForm;
  return rc;
}
