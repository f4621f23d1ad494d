// The record store and the shared state of the program.
//
// Every window and file procedure reads and writes these process-wide
// variables directly; one thread runs the whole program, so nothing guards
// them. Indices are checked: an entry, slot, part or table index outside its
// bounds raises the subscript error instead of touching memory it should not.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "checked_array.h"

inline constexpr int MaxCards = 1000;
inline constexpr int SlotCount = 100;

enum PartIndex : int { PartName = 1, PartParams = 2, PartValue = 3 };

enum SlotIndex : int {
  SlotName = 1,
  SlotKana = 2,
  SlotTel1 = 3, SlotTel2 = 4, SlotTel3 = 5,
  SlotMail1 = 6, SlotMail2 = 7, SlotMail3 = 8,
  SlotClass = 9,
  SlotGroupNo = 10,
  SlotGroupName = 11,
  SlotReduction = 12,
  SlotAddress = 13,
  SlotOwner = 14,
  SlotMemoryNo = 15,
  SlotRingFile = 16,
  SlotRingFileInd1 = 17, SlotRingFileInd2 = 18, SlotRingFileInd3 = 19,
  SlotVibNo = 20,
  SlotVibNoInd1 = 21, SlotVibNoInd2 = 22, SlotVibNoInd3 = 23,
  SlotLampNo = 24,
  SlotLampNoInd1 = 25, SlotLampNoInd2 = 26, SlotLampNoInd3 = 27,
  SlotSubColor = 28,
  SlotSubColorInd1 = 29, SlotSubColorInd2 = 30, SlotSubColorInd3 = 31,
  SlotSubGraphic = 32,
  SlotSubGraphicInd1 = 33, SlotSubGraphicInd2 = 34, SlotSubGraphicInd3 = 35,
  SlotMailRingFile = 36,
  SlotMailRingFileInd1 = 37, SlotMailRingFileInd2 = 38, SlotMailRingFileInd3 = 39,
  SlotMailRingFileSky1 = 40, SlotMailRingFileSky2 = 41, SlotMailRingFileSky3 = 42,
  SlotMailVibNo = 43,
  SlotMailVibNoInd1 = 44, SlotMailVibNoInd2 = 45, SlotMailVibNoInd3 = 46,
  SlotMailVibNoSky1 = 47, SlotMailVibNoSky2 = 48, SlotMailVibNoSky3 = 49,
  SlotMailLampNo = 50,
  SlotMailLampNoInd1 = 51, SlotMailLampNoInd2 = 52, SlotMailLampNoInd3 = 53,
  SlotMailLampNoSky1 = 54, SlotMailLampNoSky2 = 55, SlotMailLampNoSky3 = 56,
  SlotMailSubColor = 57,
  SlotMailSubColorInd1 = 58, SlotMailSubColorInd2 = 59, SlotMailSubColorInd3 = 60,
  SlotMailSubColorSky1 = 61, SlotMailSubColorSky2 = 62, SlotMailSubColorSky3 = 63,
  SlotPictFile = 64,
  SlotMailFolder = 65,
  SlotMailFolderInd1 = 66, SlotMailFolderInd2 = 67, SlotMailFolderInd3 = 68,
  SlotMailFolderSky1 = 69, SlotMailFolderSky2 = 70, SlotMailFolderSky3 = 71,
  SlotPersonal = 72,
  SlotPhotoMag = 73,
  SlotSentFolder = 74,
  SlotSentFolderInd1 = 75, SlotSentFolderInd2 = 76, SlotSentFolderInd3 = 77,
  SlotSentFolderSky1 = 78, SlotSentFolderSky2 = 79, SlotSentFolderSky3 = 80,
  SlotAutoReply = 81,
  SlotAutoReplyInd1 = 82, SlotAutoReplyInd2 = 83, SlotAutoReplyInd3 = 84,
  SlotAutoReplySky1 = 85, SlotAutoReplySky2 = 86, SlotAutoReplySky3 = 87,
  // Slots 88 to 99 are never used.
  SlotRenumberMark = 100,
};

// One row of the slot table: the slot, its constant's name, the property name
// kept in its name part, the main-grid column that shows it (-1: none) and
// its index in OptionSlots (-1: none). The first slot of a family of three
// carries the family; its two companions follow it.
struct SlotInfo {
  int slot;
  const char16_t* constant;
  const char16_t* propertyName;
  int gridColumn;
  int optionIndex;
};

// Every used slot, in slot order (which is the order a vCard is written in).
const std::vector<SlotInfo>& SlotTable();
// The table row of a slot, or nullptr for the unused slots 88 to 99.
const SlotInfo* FindSlot(int slot);

// The thirteen call and mail option slots, index 0 to 12.
inline constexpr std::array<int, 13> OptionSlots{
    SlotRingFile, SlotVibNo, SlotLampNo, SlotSubColor, SlotSubGraphic, SlotMailRingFile, SlotMailVibNo,
    SlotMailLampNo, SlotMailSubColor, SlotPictFile, SlotMailFolder, SlotSentFolder, SlotAutoReply};

// One entry: 100 slots of three parts, all texts, empty at first.
class EntryData {
 public:
  QString& operator()(int slot, int part) { return cells_[Offset(slot, part)]; }
  const QString& operator()(int slot, int part) const { return cells_[Offset(slot, part)]; }
  void Clear();

 private:
  static std::size_t Offset(int slot, int part);
  std::array<QString, SlotCount * 3> cells_;
};

// The record store: entries 1 to MaxCards.
class CardStore {
 public:
  CardStore();
  QString& operator()(int entry, int slot, int part) { return Entry(entry)(slot, part); }
  const QString& operator()(int entry, int slot, int part) const { return Entry(entry)(slot, part); }
  EntryData& Entry(int entry);
  const EntryData& Entry(int entry) const;

  // Every cell back to the empty text.
  void Clear();

  // An entry is there by name when its SlotName has a property name, and by
  // memory number when its SlotMemoryNo has a value.
  bool HasName(int entry) const { return !(*this)(entry, SlotName, PartName).isEmpty(); }
  bool HasMemoryNo(int entry) const { return !(*this)(entry, SlotMemoryNo, PartValue).isEmpty(); }
  // The store counts as empty when entry 1 has no memory number.
  bool IsEmpty() const { return !HasMemoryNo(1); }
  // Entries 1.. up to the first that fails the name test.
  int CountByName() const;

 private:
  std::vector<EntryData> entries_;
};

// ---- Shared variables (all start empty, zero or with empty texts) ----------

extern CardStore CardData;
extern EntryData EditBuf;
extern CheckedArray<QString, 0, 9> GroupName;
extern CheckedArray<QString, 0, 9> GroupNameWork;

extern QString OpenFileName;
extern QString SaveFileName;
extern int16_t FileNo;
extern int16_t CurEntry;
extern int16_t GroupEditRow;
extern QString EditMode;
extern int16_t FreeMemNo;
extern QString ModelCode;
extern CheckedArray<int16_t, 0, 12> SortDir;
extern QString CsvDlgResult;
extern int16_t CsvEditMode;

// Preset names of the current model.
extern CheckedArray<QString, 0, 29> RingName;
extern CheckedArray<QString, 0, 5> VibName;
extern CheckedArray<QString, 0, 6> LampPattern;
extern CheckedArray<QString, 0, 8> LampColor;
extern CheckedArray<QString, 0, 10> SubColor;
extern CheckedArray<QString, 0, 10> SubGraphic;
extern CheckedArray<QString, 0, 10> MailFolder;

extern QString ChgGroupResult;
extern int16_t ChgGroupNo;
extern int16_t FindColumn;
extern CheckedArray<int16_t, 1, 1000> FindHits;
extern CheckedArray<QString, 0, 13> OptionClip;
extern CheckedArray<QString, 0, 12> PasteSelection;

// Settings as read at start-up.
extern QString MainLeft, MainTop, MainWidth, MainHeight, GridWidth, GridHeight;
extern QString ImagePath, MusicPath, AudioPath, VoicePath;
extern QString FontName, FontSize, FontBold, FontItalic;
extern QString ColWidth0, ColWidth1, ColWidth2, ColWidth3, ColWidth4, ColWidth5, ColWidth6, ColWidth7,
    ColWidth8, ColWidth9, ColWidth10, ColWidth11, ColWidth12;
// ColWidth0 .. ColWidth12 by column number; raises the subscript error outside 0 to 12.
QString& ColWidthOf(int column);
extern QString ModelCodeSetting, WindowStateSetting;

extern QString DirtyFlag;
extern QString CmdLine;

// Puts every shared variable back to its start-up value (for tests).
void ResetSharedState();

// ---- Helpers shared by the procedures ---------------------------------------

// Sets FreeMemNo to the lowest memory number from 10 to 999 that no entry
// uses; keeps it when all are in use.
void GetFreeMemNo();

// The default names of the ten groups.
QString DefaultGroupName(int group);
void SetDefaultGroupNames();

// The group a group-number value names: its numeric value rounded down, when
// that is a number from 0 to 9; -1 otherwise.
int GroupIndexOf(QStringView groupNoValue);
