// The program's title, version and icons.
#pragma once

#include <QIcon>
#include <QString>

// The program's title, "Pelorin"; the settings are kept under it.
QString AppTitle();
// The title and version, shown as "Pelorin Ver.2.32".
QString CaptionText();

// The program's icon: a handset beside an address book.
QIcon AppIcon();
// The entry editor's icon: a card with a pen over it.
QIcon EditorIcon();
