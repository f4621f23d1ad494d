// The menus of the program: the menu bar's menus and their submenus, the
// popup menus and a toolbar button's drop-down menu are all of this class.
//
// Access letters act as in the desktop toolkit the forms were designed for.
// A letter that one item of the menu has runs that item at once, as in Qt. A
// letter that several shown items share only moves the highlight: to the next
// of them after the highlighted item, in menu order, round again from the top,
// and Enter then runs the highlighted item. (Qt instead goes back to the first
// of them whenever the highlight is elsewhere, and when that first one is
// disabled it highlights nothing, so the others are never reached.)
//
// A disabled item counts as sharing its letter, so a letter's meaning does
// not change with what is enabled, but the highlight passes over it: Qt's
// styles neither highlight a disabled item nor let the arrow keys stop on it,
// so a highlight put there would show nothing, and Enter could not run it.
#pragma once

#include <QMenu>

class Menu : public QMenu {
  Q_OBJECT

 public:
  explicit Menu(QWidget* parent = nullptr);
  Menu(const QString& title, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
