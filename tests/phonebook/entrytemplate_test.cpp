// The new-entry template and the phone and mail kinds.
#include <gtest/gtest.h>

#include "entrykinds.h"
#include "entrytemplate.h"
#include "store.h"

namespace {

TEST(EntryTemplateTest, ANewEntryHasItsNamedSlotsAndNothingElse) {
  EntryData buf;
  // A value put in beforehand shows that filling the template empties the slots it has no text
  // for.
  buf(SlotTel1, PartValue) = u"left over"_qs;
  FillNewEntryTemplate(buf, u"SH53", 42);
  EXPECT_EQ(buf(SlotMemoryNo, PartName), u"X-JPG-MDNO");
  EXPECT_EQ(buf(SlotMemoryNo, PartValue), u"42");
  EXPECT_EQ(buf(SlotKana, PartParams), u"X-IRMC-N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE");
  EXPECT_EQ(buf(SlotMailRingFile, PartValue), u"OFF;0;05;10");
  EXPECT_EQ(buf(SlotMailVibNo, PartValue), u"OFF;1");
  EXPECT_EQ(buf(SlotRenumberMark, PartName), u"RENUMBER");
  EXPECT_EQ(buf(SlotTel1, PartValue), u"") << "cleared first";
  // Counting the named slots catches an extra one that the single checks above would miss.
  int filled = 0;
  for (int s = 1; s <= SlotCount; ++s) filled += !buf(s, PartName).isEmpty();
  EXPECT_EQ(filled, 22) << "SH53 has no sent-mail folder";
  EXPECT_EQ(buf(SlotSentFolder, PartName), u"");
  EXPECT_EQ(buf(SlotAutoReply, PartName), u"");

  // The same buffer is filled again for models that do have the sent-mail folder.
  for (const char16_t* model : {u"601SH", u"604SH"}) {
    FillNewEntryTemplate(buf, model, 10);
    EXPECT_EQ(buf(SlotSentFolder, PartName), u"X-JPGSH-SMAILH-NO");
    EXPECT_EQ(buf(SlotSentFolder, PartValue), u"OFF;0");
  }
}

TEST(EntryKindsTest, KindsAreProposedFromPrefixesAndCarrierDomains) {
  // Only the leading characters count: "080" alone is enough for kind 2, while a leading blank or
  // the +81 form gives 0.
  const std::pair<const char16_t*, int> phones[] = {
      {u"09012345678", 2}, {u"070-1111-2222", 2}, {u"080", 2}, {u"0312345678", 0},
      {u"+819012345678", 0}, {u"07", 0}, {u"", 0}, {u" 090", 0},
  };
  for (const auto& [number, kind] : phones) EXPECT_EQ(ProposedPhoneKind(number), kind) << kind;
  // The domain is looked for anywhere in the address, even before the @ sign, and its letter case
  // matters.
  const std::pair<const char16_t*, int> mails[] = {
      {u"taro@t.vodafone.ne.jp", 1}, {u"a@docomo.ne.jp", 1}, {u"ezweb.ne.jp@example.com", 1},
      {u"a@DOCOMO.NE.JP", 0},        {u"a@example.com", 0},  {u"", 0},
  };
  for (const auto& [address, kind] : mails) EXPECT_EQ(ProposedMailKind(address), kind) << kind;
  // The index is found by the whole text, so swapped parts or small letters give -1.
  EXPECT_EQ(PhoneKindIndex(u"VOICE;HOME"), 1);
  EXPECT_EQ(PhoneKindIndex(u"HOME;VOICE"), -1);
  EXPECT_EQ(PhoneKindIndex(u"cell"), -1);
  EXPECT_EQ(MailKindIndex(u"CELL"), 1);
}

}  // namespace
