#include "menu.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>

namespace {

// The item's access letter (the character after "&"), upper case; 0 for none.
char16_t LetterOf(const QAction& item) {
  const QKeySequence mnemonic = QKeySequence::mnemonic(item.text());
  if (mnemonic.isEmpty()) return 0;
  return QChar(static_cast<char16_t>(mnemonic[0].key())).toUpper().unicode();
}

}  // namespace

Menu::Menu(QWidget* parent) : QMenu(parent) {}

Menu::Menu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

void Menu::keyPressEvent(QKeyEvent* event) {
  // The keys that Qt takes for an access letter: one character, typed alone,
  // with Shift or with Alt held.
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (event->text().size() != 1 ||
      (mods != Qt::NoModifier && mods != Qt::ShiftModifier && mods != Qt::AltModifier)) {
    QMenu::keyPressEvent(event);
    return;
  }
  const char16_t letter = event->text().at(0).toUpper().unicode();
  const QList<QAction*> items = actions();
  QList<QAction*> sharing;
  for (QAction* item : items) {
    if (item->isVisible() && !item->isSeparator() && LetterOf(*item) == letter) sharing << item;
  }
  if (sharing.size() < 2) {
    QMenu::keyPressEvent(event);
    return;
  }
  // The items after the highlighted one first (all of them when nothing is
  // highlighted), then those from the top; the first that can be chosen.
  const qsizetype highlighted = items.indexOf(activeAction());
  const auto after = std::find_if(sharing.begin(), sharing.end(),
                                  [&](QAction* item) { return items.indexOf(item) > highlighted; });
  std::rotate(sharing.begin(), after, sharing.end());
  const auto next = std::find_if(sharing.begin(), sharing.end(), [](QAction* item) { return item->isEnabled(); });
  if (next != sharing.end()) setActiveAction(*next);
  event->accept();
}
