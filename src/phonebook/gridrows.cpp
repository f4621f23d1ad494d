/*
 * Builds the texts the grid shows from stored entries: one list of cells per entry, with group and
 * class values reworded for display, and the line that gives the entry count.
 */
#include "gridrows.h"

#include "store.h"

QString GroupCellText(const QString& groupNoValue) {
  if (groupNoValue.isEmpty()) return {};
  const int g = GroupIndexOf(groupNoValue);
  // A value without a group index is still shown, with nothing after the colon.
  if (g < 0) return groupNoValue + u':';
  return groupNoValue + u':' + GroupName(g);
}

QString SecretCellText(const QString& classValue) {
  return classValue == u"PRIVATE" ? QStringLiteral("ON") : QString();
}

QStringList GridRowTexts(int entry) {
  const EntryData& e = CardData.Entry(entry);
  return {
      e(SlotRenumberMark, PartValue),
      e(SlotMemoryNo, PartValue),
      GroupCellText(e(SlotGroupNo, PartValue)),
      e(SlotName, PartValue),
      e(SlotKana, PartValue),
      e(SlotTel1, PartValue),
      e(SlotTel2, PartValue),
      e(SlotTel3, PartValue),
      e(SlotMail1, PartValue),
      e(SlotMail2, PartValue),
      e(SlotMail3, PartValue),
      SecretCellText(e(SlotClass, PartValue)),
      e(SlotPersonal, PartValue),
  };
}

QString EntryCountText(int gridRows, const QString& row1MemoryNoCell) {
  // One grid row is no entry, so 4 rows count as 3; two rows with an empty memory number are an
  // empty list.
  if (gridRows == 2 && row1MemoryNoCell.isEmpty()) return {};
  return QStringLiteral(u"全 ") + QString::number(gridRows - 1) + QStringLiteral(u" 件");
}
