/*
 * Checks PasteOptions, which copies the ticked OptionClip texts into the value parts of an entry's
 * option slots. Each test prepares entry 1 of CardData, pastes with a set of ticked boxes and a
 * model name, and reads the entry back. Box i, OptionClip(i) and OptionSlots[i] belong together,
 * which is what lets the loops run over 0 to 12. CardData and OptionClip are shared between tests,
 * so the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include "optionpaste.h"
#include "store.h"

namespace {

class OptionPasteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    // Each clip gets a text of its own, so a value pasted into the wrong slot shows up as a
    // mismatch.
    for (int i = 0; i <= 12; ++i) OptionClip(i) = u"clip"_qs + QString::number(i);
  }
  void TearDown() override { ResetSharedState(); }

  static OptionTicks Ticks(std::initializer_list<int> boxes) {
    OptionTicks t{};
    for (int b : boxes) t[static_cast<std::size_t>(b)] = true;
    return t;
  }
  // Entry 1 with every option slot named and set to "OFF;..." values.
  static void NamedEntry() {
    for (int slot : OptionSlots) {
      CardData(1, slot, PartName) = QString::fromUtf16(FindSlot(slot)->propertyName);
      CardData(1, slot, PartValue) = u"OFF;0"_qs;
    }
  }
};

TEST_F(OptionPasteTest, WritesTheTickedValuesOnly) {
  NamedEntry();
  CardData(1, SlotVibNo, PartParams) = u"P"_qs;
  PasteOptions(1, Ticks({1, 9, 12}), u"604SH");
  for (int i = 0; i <= 12; ++i) {
    const int slot = OptionSlots[static_cast<std::size_t>(i)];
    // Three outcomes are possible: a ticked slot holds its clip, slot 0 goes from "OFF;0" to
    // "ON;0;00" although box 0 is not ticked, and the rest keep "OFF;0".
    const bool pasted = i == 1 || i == 9 || i == 12;
    // The call tone is switched on by the vibration box.
    const QString want = pasted ? OptionClip(i) : i == 0 ? u"ON;0;00"_qs : u"OFF;0"_qs;
    EXPECT_EQ(CardData(1, slot, PartValue), want) << i;
  }
  EXPECT_EQ(CardData(1, SlotVibNo, PartParams), u"P");
  EXPECT_EQ(CardData(1, SlotVibNo, PartName), u"X-JPGSH-VIB-NO");
}

// Boxes 1 to 4 switch on the ring value, 6 and 8 the mail ring value, provided the field before
// the first ";" is exactly OFF. Boxes 0 and 5 paste these two values themselves, and their clip
// wins: {0, 1} ends with clip0, not "ON;0;00".
TEST_F(OptionPasteTest, SwitchOnRuleOfEachGroup) {
  const struct {
    std::initializer_list<int> ticks;
    const char16_t* ring;
    const char16_t* mailRing;
    const char16_t* ringAfter;
    const char16_t* mailRingAfter;
  } cases[] = {
      {{1}, u"OFF;0;00", u"OFF;0;05;10", u"ON;0;00", u"OFF;0;05;10"},
      {{4}, u"OFF", u"OFF", u"ON;0;00", u"OFF"},                         // no ";": the whole value
      {{2}, u"ON;1;tone.mmf", u"OFF", u"ON;1;tone.mmf", u"OFF"},           // already on
      {{2}, u"OFFICE;1", u"OFF", u"OFFICE;1", u"OFF"},                    // the first field exactly
      {{2}, u"", u"", u"", u""},                                          // no first field at all
      {{6}, u"OFF;0;00", u"OFF;0;05;10", u"OFF;0;00", u"ON;0;05;10"},
      {{8, 3}, u"OFF;0;00", u"OFF;0;05;10", u"ON;0;00", u"ON;0;05;10"},
      {{0, 1}, u"OFF;0;00", u"OFF", u"clip0", u"OFF"},                    // its own box ticked
      {{5, 7}, u"OFF", u"OFF;0;05;10", u"OFF", u"clip5"},
      {{9, 10, 11, 12}, u"OFF", u"OFF", u"OFF", u"OFF"},                   // no call setting
  };
  for (const auto& c : cases) {
    // Both values are set anew for each case because the paste before has changed entry 1.
    CardData(1, SlotRingFile, PartValue) = QString::fromUtf16(c.ring);
    CardData(1, SlotMailRingFile, PartValue) = QString::fromUtf16(c.mailRing);
    PasteOptions(1, Ticks(c.ticks), u"601SH");
    EXPECT_EQ(CardData(1, SlotRingFile, PartValue), QString::fromUtf16(c.ringAfter)) << *c.ticks.begin();
    EXPECT_EQ(CardData(1, SlotMailRingFile, PartValue), QString::fromUtf16(c.mailRingAfter)) << *c.ticks.begin();
  }
}

TEST_F(OptionPasteTest, AnEmptyCopiedValueLeavesTheSettingAsItIs) {
  NamedEntry();
  // Boxes 1 and 9 are still ticked below, so only the empty clip holds them back. Box 10 shows
  // that the paste goes on after them.
  OptionClip(9).clear();
  OptionClip(1).clear();
  PasteOptions(1, Ticks({1, 9, 10}), u"SH53");
  EXPECT_EQ(CardData(1, SlotPictFile, PartValue), u"OFF;0");
  EXPECT_EQ(CardData(1, SlotVibNo, PartValue), u"OFF;0");
  EXPECT_EQ(CardData(1, SlotMailFolder, PartValue), u"clip10");
}

// A pasted setting is saved only under a property name: a slot without one
// gets its name, but only for the options the current model has.
TEST_F(OptionPasteTest, NamesUnnamedSlotsForTheOptionsOfTheModel) {
  const struct {
    const char16_t* model;
    std::initializer_list<int> named;
  } cases[] = {
      {u"SH51", {0, 1, 2, 5, 6, 7, 9, 10}},
      {u"SH53", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {u"601SH", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {u"602SH", {0, 1, 2, 5, 6, 7, 9, 10, 11}},
      {u"604SH", {0, 1, 2, 5, 6, 7, 9, 10, 11, 12}},
  };
  for (const auto& c : cases) {
    // Without this, names given for an earlier model would remain: SH53 names box 3, which 602SH
    // must leave unnamed.
    CardData.Entry(1).Clear();
    CardData(1, SlotPersonal, PartName) = u"NOTE"_qs;
    PasteOptions(1, Ticks({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), c.model);
    const std::vector<int> named(c.named);
    for (int i = 0; i <= 12; ++i) {
      const int slot = OptionSlots[static_cast<std::size_t>(i)];
      const bool want = std::find(named.begin(), named.end(), i) != named.end();
      EXPECT_EQ(CardData(1, slot, PartName),
                want ? QString::fromUtf16(FindSlot(slot)->propertyName) : QString())
          << QString::fromUtf16(c.model).toStdString() << " box " << i;
      // The value arrives even where the slot stays unnamed, such as box 3 on SH51.
      EXPECT_EQ(CardData(1, slot, PartValue), OptionClip(i));
    }
  }
  // A name that is there stays.
  CardData(1, SlotAutoReply, PartName) = u"X-OTHER"_qs;
  // 604SH is the one model above that names box 12.
  PasteOptions(1, Ticks({12}), u"604SH");
  EXPECT_EQ(CardData(1, SlotAutoReply, PartName), u"X-OTHER");
}

}  // namespace
