// The texts the main grid shows for an entry; every command that writes grid
// rows uses these, so the grid always says the same about the same entry.
#pragma once

#include <QString>
#include <QStringList>

inline constexpr int GridColumns = 13;

// Column 2: the group number as stored, ":" and the group's name. A value
// that names no group 0 to 9 keeps its text, without a name.
QString GroupCellText(const QString& groupNoValue);

// Column 11: "ON" for a secret entry.
QString SecretCellText(const QString& classValue);

// The thirteen cell texts of grid row `entry`, from CardData.
QStringList GridRowTexts(int entry);

// Status panel 1: "全 n 件" for n data rows, empty when the grid shows an empty
// list (one data row with no memory number).
QString EntryCountText(int gridRows, const QString& row1MemoryNoCell);
