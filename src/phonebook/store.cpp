/*
 * Defines the slot table, the cell storage and the global variables the program works on, with
 * helpers for memory numbers and group names. A cell is reached in two checked steps: CardStore
 * turns an entry number into an element of its vector, then EntryData turns slot and part into a
 * position in a flat array. Entries, slots and parts count from 1. GetFreeMemNo scans the store
 * and leaves its answer in FreeMemNo, while SetDefaultGroupNames fills GroupName, so callers of
 * both read the result from a global.
 */
#include "store.h"

#include <cmath>

#include "numeric.h"
#include "runtime_error.h"

// ---- Slot table --------------------------------------------------------------

const std::vector<SlotInfo>& SlotTable() {
  // Built once, on the first call, and then shared by reference, so the row pointers FindSlot
  // hands out stay good after it returns.
  static const std::vector<SlotInfo> table = [] {
    // Row order matters: the vCard reader registers the first row it meets for each -IND- or -SKY-
    // name, then tries that slot and the next two. With SlotRingFileInd2 ahead of
    // SlotRingFileInd1, the family would start at slot 18 and run into slot 20, SlotVibNo. The
    // last number of a row must agree with OptionSlots, as SlotPictFile does with 9.
    std::vector<SlotInfo> t = {
        {SlotName, u"SlotName", u"N", 3, -1},
        {SlotKana, u"SlotKana", u"SOUND", 4, -1},
        {SlotTel1, u"SlotTel1", u"TEL", 5, -1},
        {SlotTel2, u"SlotTel2", u"TEL", 6, -1},
        {SlotTel3, u"SlotTel3", u"TEL", 7, -1},
        {SlotMail1, u"SlotMail1", u"EMAIL", 8, -1},
        {SlotMail2, u"SlotMail2", u"EMAIL", 9, -1},
        {SlotMail3, u"SlotMail3", u"EMAIL", 10, -1},
        {SlotClass, u"SlotClass", u"X-CLASS", 11, -1},
        {SlotGroupNo, u"SlotGroupNo", u"X-GNO", 2, -1},
        {SlotGroupName, u"SlotGroupName", u"X-GN", -1, -1},
        {SlotReduction, u"SlotReduction", u"X-REDUCTION", -1, -1},
        {SlotAddress, u"SlotAddress", u"ADR", -1, -1},
        {SlotOwner, u"SlotOwner", u"X-JPG-OWNER", -1, -1},
        {SlotMemoryNo, u"SlotMemoryNo", u"X-JPG-MDNO", 1, -1},
        {SlotRingFile, u"SlotRingFile", u"X-JPGSH-RING-FILE", -1, 0},
        {SlotRingFileInd1, u"SlotRingFileInd1", u"X-JPGSH-IND-RING-FILE", -1, -1},
        {SlotRingFileInd2, u"SlotRingFileInd2", u"X-JPGSH-IND-RING-FILE", -1, -1},
        {SlotRingFileInd3, u"SlotRingFileInd3", u"X-JPGSH-IND-RING-FILE", -1, -1},
        {SlotVibNo, u"SlotVibNo", u"X-JPGSH-VIB-NO", -1, 1},
        {SlotVibNoInd1, u"SlotVibNoInd1", u"X-JPGSH-IND-VIB-NO", -1, -1},
        {SlotVibNoInd2, u"SlotVibNoInd2", u"X-JPGSH-IND-VIB-NO", -1, -1},
        {SlotVibNoInd3, u"SlotVibNoInd3", u"X-JPGSH-IND-VIB-NO", -1, -1},
        {SlotLampNo, u"SlotLampNo", u"X-JPGSH-MBLT-NO", -1, 2},
        {SlotLampNoInd1, u"SlotLampNoInd1", u"X-JPGSH-IND-MBLT-NO", -1, -1},
        {SlotLampNoInd2, u"SlotLampNoInd2", u"X-JPGSH-IND-MBLT-NO", -1, -1},
        {SlotLampNoInd3, u"SlotLampNoInd3", u"X-JPGSH-IND-MBLT-NO", -1, -1},
        {SlotSubColor, u"SlotSubColor", u"X-JPGSH-SUBDSP-CP", -1, 3},
        {SlotSubColorInd1, u"SlotSubColorInd1", u"X-JPGSH-IND-SUBDSP-CP", -1, -1},
        {SlotSubColorInd2, u"SlotSubColorInd2", u"X-JPGSH-IND-SUBDSP-CP", -1, -1},
        {SlotSubColorInd3, u"SlotSubColorInd3", u"X-JPGSH-IND-SUBDSP-CP", -1, -1},
        {SlotSubGraphic, u"SlotSubGraphic", u"X-JPGSH-SUBDSP-GP", -1, 4},
        {SlotSubGraphicInd1, u"SlotSubGraphicInd1", u"X-JPGSH-IND-SUBDSP-GP", -1, -1},
        {SlotSubGraphicInd2, u"SlotSubGraphicInd2", u"X-JPGSH-IND-SUBDSP-GP", -1, -1},
        {SlotSubGraphicInd3, u"SlotSubGraphicInd3", u"X-JPGSH-IND-SUBDSP-GP", -1, -1},
        {SlotMailRingFile, u"SlotMailRingFile", u"X-JPGSH-MRING-FILE", -1, 5},
        {SlotMailRingFileInd1, u"SlotMailRingFileInd1", u"X-JPGSH-IND-MRING-FILE", -1, -1},
        {SlotMailRingFileInd2, u"SlotMailRingFileInd2", u"X-JPGSH-IND-MRING-FILE", -1, -1},
        {SlotMailRingFileInd3, u"SlotMailRingFileInd3", u"X-JPGSH-IND-MRING-FILE", -1, -1},
        {SlotMailRingFileSky1, u"SlotMailRingFileSky1", u"X-JPGSH-SKY-MRING-FILE", -1, -1},
        {SlotMailRingFileSky2, u"SlotMailRingFileSky2", u"X-JPGSH-SKY-MRING-FILE", -1, -1},
        {SlotMailRingFileSky3, u"SlotMailRingFileSky3", u"X-JPGSH-SKY-MRING-FILE", -1, -1},
        {SlotMailVibNo, u"SlotMailVibNo", u"X-JPGSH-MVIB-NO", -1, 6},
        {SlotMailVibNoInd1, u"SlotMailVibNoInd1", u"X-JPGSH-IND-MVIB-NO", -1, -1},
        {SlotMailVibNoInd2, u"SlotMailVibNoInd2", u"X-JPGSH-IND-MVIB-NO", -1, -1},
        {SlotMailVibNoInd3, u"SlotMailVibNoInd3", u"X-JPGSH-IND-MVIB-NO", -1, -1},
        {SlotMailVibNoSky1, u"SlotMailVibNoSky1", u"X-JPGSH-SKY-MVIB-NO", -1, -1},
        {SlotMailVibNoSky2, u"SlotMailVibNoSky2", u"X-JPGSH-SKY-MVIB-NO", -1, -1},
        {SlotMailVibNoSky3, u"SlotMailVibNoSky3", u"X-JPGSH-SKY-MVIB-NO", -1, -1},
        {SlotMailLampNo, u"SlotMailLampNo", u"X-JPGSH-MMBLT-NO", -1, 7},
        {SlotMailLampNoInd1, u"SlotMailLampNoInd1", u"X-JPGSH-IND-MMBLT-NO", -1, -1},
        {SlotMailLampNoInd2, u"SlotMailLampNoInd2", u"X-JPGSH-IND-MMBLT-NO", -1, -1},
        {SlotMailLampNoInd3, u"SlotMailLampNoInd3", u"X-JPGSH-IND-MMBLT-NO", -1, -1},
        {SlotMailLampNoSky1, u"SlotMailLampNoSky1", u"X-JPGSH-SKY-MMBLT-NO", -1, -1},
        {SlotMailLampNoSky2, u"SlotMailLampNoSky2", u"X-JPGSH-SKY-MMBLT-NO", -1, -1},
        {SlotMailLampNoSky3, u"SlotMailLampNoSky3", u"X-JPGSH-SKY-MMBLT-NO", -1, -1},
        {SlotMailSubColor, u"SlotMailSubColor", u"X-JPGSH-MSUBDSP-CP", -1, 8},
        {SlotMailSubColorInd1, u"SlotMailSubColorInd1", u"X-JPGSH-IND-MSUBDSP-CP", -1, -1},
        {SlotMailSubColorInd2, u"SlotMailSubColorInd2", u"X-JPGSH-IND-MSUBDSP-CP", -1, -1},
        {SlotMailSubColorInd3, u"SlotMailSubColorInd3", u"X-JPGSH-IND-MSUBDSP-CP", -1, -1},
        {SlotMailSubColorSky1, u"SlotMailSubColorSky1", u"X-JPGSH-SKY-MSUBDSP-CP", -1, -1},
        {SlotMailSubColorSky2, u"SlotMailSubColorSky2", u"X-JPGSH-SKY-MSUBDSP-CP", -1, -1},
        {SlotMailSubColorSky3, u"SlotMailSubColorSky3", u"X-JPGSH-SKY-MSUBDSP-CP", -1, -1},
        {SlotPictFile, u"SlotPictFile", u"X-JPGSH-PICT-FILE", -1, 9},
        {SlotMailFolder, u"SlotMailFolder", u"X-JPGSH-MAILH-NO", -1, 10},
        {SlotMailFolderInd1, u"SlotMailFolderInd1", u"X-JPGSH-IND-MAILH-NO", -1, -1},
        {SlotMailFolderInd2, u"SlotMailFolderInd2", u"X-JPGSH-IND-MAILH-NO", -1, -1},
        {SlotMailFolderInd3, u"SlotMailFolderInd3", u"X-JPGSH-IND-MAILH-NO", -1, -1},
        {SlotMailFolderSky1, u"SlotMailFolderSky1", u"X-JPGSH-SKY-MAILH-NO", -1, -1},
        {SlotMailFolderSky2, u"SlotMailFolderSky2", u"X-JPGSH-SKY-MAILH-NO", -1, -1},
        {SlotMailFolderSky3, u"SlotMailFolderSky3", u"X-JPGSH-SKY-MAILH-NO", -1, -1},
        {SlotPersonal, u"SlotPersonal", u"X-JPGSH-PERSONAL", 12, -1},
        {SlotPhotoMag, u"SlotPhotoMag", u"X-JPGSH-PHOTO-MAG", -1, -1},
        {SlotSentFolder, u"SlotSentFolder", u"X-JPGSH-SMAILH-NO", -1, 11},
        {SlotSentFolderInd1, u"SlotSentFolderInd1", u"X-JPGSH-IND-SMAILH-NO", -1, -1},
        {SlotSentFolderInd2, u"SlotSentFolderInd2", u"X-JPGSH-IND-SMAILH-NO", -1, -1},
        {SlotSentFolderInd3, u"SlotSentFolderInd3", u"X-JPGSH-IND-SMAILH-NO", -1, -1},
        {SlotSentFolderSky1, u"SlotSentFolderSky1", u"X-JPGSH-SKY-SMAILH-NO", -1, -1},
        {SlotSentFolderSky2, u"SlotSentFolderSky2", u"X-JPGSH-SKY-SMAILH-NO", -1, -1},
        {SlotSentFolderSky3, u"SlotSentFolderSky3", u"X-JPGSH-SKY-SMAILH-NO", -1, -1},
        {SlotAutoReply, u"SlotAutoReply", u"X-JPGSH-AAMAIL", -1, 12},
        {SlotAutoReplyInd1, u"SlotAutoReplyInd1", u"X-JPGSH-IND-AAMAIL", -1, -1},
        {SlotAutoReplyInd2, u"SlotAutoReplyInd2", u"X-JPGSH-IND-AAMAIL", -1, -1},
        {SlotAutoReplyInd3, u"SlotAutoReplyInd3", u"X-JPGSH-IND-AAMAIL", -1, -1},
        {SlotAutoReplySky1, u"SlotAutoReplySky1", u"X-JPGSH-SKY-AAMAIL", -1, -1},
        {SlotAutoReplySky2, u"SlotAutoReplySky2", u"X-JPGSH-SKY-AAMAIL", -1, -1},
        {SlotAutoReplySky3, u"SlotAutoReplySky3", u"X-JPGSH-SKY-AAMAIL", -1, -1},
        {SlotRenumberMark, u"SlotRenumberMark", u"RENUMBER", 0, -1},
    };
    return t;
  }();
  return table;
}

// Searches by slot value, because position and slot number part ways at the end: SlotRenumberMark
// is slot 100 but its row directly follows the one for slot 87.
const SlotInfo* FindSlot(int slot) {
  for (const SlotInfo& s : SlotTable()) {
    if (s.slot == slot) return &s;
  }
  return nullptr;
}

// ---- Store -------------------------------------------------------------------

std::size_t EntryData::Offset(int slot, int part) {
  // Both indices are checked before the arithmetic, as a wrong part could still give a position
  // inside the array: slot 1 with part 4 would give 3, the name cell of slot 2.
  if (slot < 1 || slot > SlotCount || part < PartName || part > PartValue) throw RuntimeError(ErrSubscript);
  // Each slot takes three neighbouring cells: slot 2 with PartValue gives 1 * 3 + 2 = 5, and slot
  // 100 with PartValue gives 299, the last cell.
  return static_cast<std::size_t>((slot - 1) * 3 + (part - 1));
}

// Afterwards the entry fails both HasName and HasMemoryNo, which test for an empty cell; the
// renumber mark in slot 100 goes too.
void EntryData::Clear() {
  for (QString& c : cells_) c.clear();
}

// All entries are made at once and no member resizes the vector, so a reference from Entry is not
// moved by later use; whether an entry is filled shows only in its cells.
CardStore::CardStore() : entries_(MaxCards) {}

// Entry 1 is element 0 and entry 1000 is element 999. CurEntry starts at 0, so using it before it
// is set throws here.
EntryData& CardStore::Entry(int entry) {
  if (entry < 1 || entry > MaxCards) throw RuntimeError(ErrSubscript);
  return entries_[static_cast<std::size_t>(entry - 1)];
}

// The read-only twin, which HasName and HasMemoryNo go through; its bounds must stay equal to
// those above.
const EntryData& CardStore::Entry(int entry) const {
  if (entry < 1 || entry > MaxCards) throw RuntimeError(ErrSubscript);
  return entries_[static_cast<std::size_t>(entry - 1)];
}

void CardStore::Clear() {
  for (EntryData& e : entries_) e.Clear();
}

int CardStore::CountByName() const {
  // n entries have passed and n + 1 is tested next. The MaxCards test must come first: in a full
  // store it stops the count at 1000, where asking for entry 1001 would throw. A gap ends the
  // count, so names in entries 1, 2 and 4 give 2.
  int n = 0;
  while (n < MaxCards && HasName(n + 1)) ++n;
  return n;
}

// ---- Shared variables ------------------------------------------------------

CardStore CardData;
// A single entry with the same slot and part layout as a stored one, but outside CardData, so
// CardData.Clear leaves it alone.
EntryData EditBuf;
// Indexed by group number; the vCard reader puts the names it finds in a file here.
CheckedArray<QString, 0, 9> GroupName;
CheckedArray<QString, 0, 9> GroupNameWork;

QString OpenFileName;
QString SaveFileName;
int16_t FileNo = 0;
int16_t CurEntry = 0;
int16_t GroupEditRow = 0;
QString EditMode;
int16_t FreeMemNo = 0;
QString ModelCode;
CheckedArray<int16_t, 0, 12> SortDir;
QString CsvDlgResult;
int16_t CsvEditMode = 0;

CheckedArray<QString, 0, 29> RingName;
CheckedArray<QString, 0, 5> VibName;
CheckedArray<QString, 0, 6> LampPattern;
CheckedArray<QString, 0, 8> LampColor;
CheckedArray<QString, 0, 10> SubColor;
CheckedArray<QString, 0, 10> SubGraphic;
CheckedArray<QString, 0, 10> MailFolder;

QString ChgGroupResult;
int16_t ChgGroupNo = 0;
int16_t FindColumn = 0;
// These bounds are written out and do not follow a change of MaxCards.
CheckedArray<int16_t, 1, 1000> FindHits;
CheckedArray<QString, 0, 13> OptionClip;
CheckedArray<QString, 0, 12> PasteSelection;

QString MainLeft, MainTop, MainWidth, MainHeight, GridWidth, GridHeight;
QString ImagePath, MusicPath, AudioPath, VoicePath;
QString FontName, FontSize, FontBold, FontItalic;
QString ColWidth0, ColWidth1, ColWidth2, ColWidth3, ColWidth4, ColWidth5, ColWidth6, ColWidth7, ColWidth8,
    ColWidth9, ColWidth10, ColWidth11, ColWidth12;
QString ModelCodeSetting, WindowStateSetting;

QString DirtyFlag;
QString CmdLine;

QString& ColWidthOf(int column) {
  // The position in this list is the column number, so the order must be kept. It holds addresses,
  // which lets the returned reference read and write the variable itself.
  static QString* const all[] = {&ColWidth0, &ColWidth1, &ColWidth2,  &ColWidth3,  &ColWidth4,
                                 &ColWidth5, &ColWidth6, &ColWidth7,  &ColWidth8,  &ColWidth9,
                                 &ColWidth10, &ColWidth11, &ColWidth12};
  // Plain array indexing checks nothing, so the range is tested before the list is touched.
  if (column < 0 || column > 12) throw RuntimeError(ErrSubscript);
  return *all[column];
}

// The variables are reset one by one; a new one that is not added here would carry its value from
// one test into the next.
void ResetSharedState() {
  CardData.Clear();
  EditBuf.Clear();
  GroupName.Fill({});
  GroupNameWork.Fill({});
  OpenFileName.clear();
  SaveFileName.clear();
  FileNo = 0;
  CurEntry = 0;
  GroupEditRow = 0;
  EditMode.clear();
  FreeMemNo = 0;
  ModelCode.clear();
  SortDir.Fill(0);
  CsvDlgResult.clear();
  CsvEditMode = 0;
  RingName.Fill({});
  VibName.Fill({});
  LampPattern.Fill({});
  LampColor.Fill({});
  SubColor.Fill({});
  SubGraphic.Fill({});
  MailFolder.Fill({});
  ChgGroupResult.clear();
  ChgGroupNo = 0;
  FindColumn = 0;
  FindHits.Fill(0);
  OptionClip.Fill({});
  PasteSelection.Fill({});
  // The list holds pointers because a list of QString values would clear copies and leave the
  // variables as they were.
  for (QString* s : {&MainLeft, &MainTop, &MainWidth, &MainHeight, &GridWidth, &GridHeight, &ImagePath,
                     &MusicPath, &AudioPath, &VoicePath, &FontName, &FontSize, &FontBold, &FontItalic,
                     &ModelCodeSetting, &WindowStateSetting, &DirtyFlag, &CmdLine}) {
    s->clear();
  }
  for (int c = 0; c <= 12; ++c) ColWidthOf(c).clear();
}

// ---- Helpers -----------------------------------------------------------------

void GetFreeMemNo() {
  // Indexed by the memory number itself, hence 1000 elements for numbers up to 999; elements 0 to
  // 9 are never set.
  std::array<bool, 1000> used{};
  for (int e = 1; e <= MaxCards; ++e) {
    const QString& v = CardData(e, SlotMemoryNo, PartValue);
    // Entries are taken to be filled from 1 without gaps, so the first empty memory number ends
    // the scan.
    if (v.isEmpty()) break;
    const auto n = ReadNumber(v);
    // A text that is not a number takes up no memory number, but the entries after it still count.
    if (!n) continue;
    // A value of 12.7 takes up number 12. The range is tested on the double, before the cast, so a
    // negative or huge value never becomes an index.
    const double whole = std::floor(*n);
    if (whole >= 10 && whole <= 999) used[static_cast<std::size_t>(whole)] = true;
  }
  // Going upwards makes the first free number the lowest: with 10, 11 and 13 in use the result is
  // 12. The return is needed, or later free numbers would overwrite it.
  for (int n = 10; n <= 999; ++n) {
    if (!used[static_cast<std::size_t>(n)]) {
      FreeMemNo = static_cast<int16_t>(n);
      return;
    }
  }
}

// Group 3 gives the prefix followed by 3; the number is not range-checked. The vCard reader writes
// the same text as group 0 has here when a coded name starts with "=X-GNL", so a change to one
// needs the other.
QString DefaultGroupName(int group) {
  if (group == 0) return QStringLiteral(u"名称なし");
  return QStringLiteral(u"ｸﾞﾙｰﾌﾟ") + QString::number(group);
}

// Overwrites all ten names, including those read from a file, so it must run before a reading
// whose names are to stay.
void SetDefaultGroupNames() {
  for (int g = 0; g <= 9; ++g) GroupName(g) = DefaultGroupName(g);
}

// Text that is no number and a number out of range both give -1, which callers must test for
// before indexing GroupName.
int GroupIndexOf(QStringView groupNoValue) {
  const auto n = ReadNumber(groupNoValue);
  if (!n) return -1;
  // Rounding comes before the range test: 9.9 becomes 9 and is accepted, while -0.5 becomes -1 and
  // is refused, where a bare cast to int would have made it group 0.
  const double whole = std::floor(*n);
  if (whole < 0 || whole > 9) return -1;
  return static_cast<int>(whole);
}
