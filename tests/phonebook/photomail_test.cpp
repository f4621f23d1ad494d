/*
 * Checks how phonebook entries get photo-mail addresses. MakePhotoMailAddress converts one address
 * by exchanging its domain, BuildPhotoMailEntry applies that to the mail slots of a source entry
 * and leaves the new entry in EditBuf, CreatePhotoMailEntries appends such entries after the list,
 * and AddPhotoMailToExisting writes the new address into the source entry itself. The rules are
 * tested first on plain strings, then through CardData, EditBuf and FreeMemNo, shared state that
 * the fixture resets around each of its tests.
 */
#include <gtest/gtest.h>

#include "carriers.h"
#include "photomail.h"
#include "store.h"

namespace {

QString S(const char16_t* s) { return QString::fromUtf16(s); }

const QString kDocomo = S(DocomoMailDomain);
const QString kAu = S(AuMailDomain);
const QString kVoda = S(VodafoneMailDomain);
const QString kProvider = S(ProviderDomainSuffix);
// The photo-mail domains as a user would give them (the tests' own values).
const QString kDocomoPhoto = u"dcm-photo.example"_qs;
const QString kAuPhoto = u"au-photo.example"_qs;
const QString kVodaPhoto = u"vf-photo.example"_qs;
// This one is a suffix with a leading dot, since the provider rule exchanges only the end of the
// domain: the "nifty" before it stays.
const QString kProviderPhoto = u".isp-photo.example"_qs;
// Must stay below the four strings it is built from. Objects at namespace scope are initialized in
// the order they are defined in the file, so further up it would read strings not yet constructed.
const PhotoMailDomains kDomains{kDocomoPhoto, kAuPhoto, kVodaPhoto, kProviderPhoto};

// All carriers ticked, the rules off, every domain given.
PhotoMailOptions Options() {
  PhotoMailOptions o;
  o.domains = kDomains;
  return o;
}

class PhotoMailTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSharedState(); }
  void TearDown() override { ResetSharedState(); }

  // Entry e with memory number `memNo`, a name, a reading, a phone and mails.
  static void Entry(int e, const QString& memNo, std::initializer_list<QString> mails) {
    CardData(e, SlotName, PartName) = u"N"_qs;
    CardData(e, SlotName, PartValue) = u"名前"_qs + QString::number(e);
    CardData(e, SlotKana, PartValue) = u"ﾅﾏｴ"_qs;
    CardData(e, SlotMemoryNo, PartValue) = memNo;
    CardData(e, SlotTel1, PartName) = u"TEL"_qs;
    CardData(e, SlotTel1, PartValue) = u"090"_qs;
    int slot = SlotMail1;
    // An empty string leaves a gap: its slot gets no name or parameters, but the slot number still
    // moves on. With {"", x}, x lands in SlotMail2.
    for (const QString& m : mails) {
      if (!m.isEmpty()) {
        CardData(e, slot, PartName) = u"EMAIL"_qs;
        CardData(e, slot, PartParams) = u"INTERNET"_qs;
      }
      CardData(e, slot, PartValue) = m;
      ++slot;
    }
  }
};

// The ticks are looked at after a rule is chosen, not while choosing. The sub-domain row shows
// that kDocomo itself ends in kProvider, so if an unticked carrier were merely skipped, a DoCoMo
// address with PCs ticked would fall through to the provider rule and get a wrong address.
TEST(PhotoMailRulesTest, TheFirstRuleWhoseConditionHoldsDecides) {
  const CarrierFilter all;
  const struct {
    QString in;
    CarrierFilter filter;
    QString out;  // empty: no address
    const char16_t* params;
  } cases[] = {
      {u"a@"_qs + kDocomo, all, u"a@"_qs + kDocomoPhoto, u"CELL"},
      {u"a@"_qs + kAu, all, u"a@"_qs + kAuPhoto, u"CELL"},
      {u"a@t."_qs + kVoda, all, u"a@t."_qs + kVodaPhoto, u"CELL"},
      {u"a@"_qs + kVoda, all, u"a@"_qs + kVodaPhoto, u"CELL"},
      {u"a@nifty"_qs + kProvider, all, u"a@nifty"_qs + kProviderPhoto, u"INTERNET"},
      // The DoCoMo rule decides a DoCoMo address even when only PCs are ticked.
      {u"a@"_qs + kDocomo, {false, true, true, true}, {}, u""},
      {u"a@"_qs + kAu, {true, false, true, true}, {}, u""},
      {u"a@"_qs + kVoda, {true, true, false, true}, {}, u""},
      {u"a@nifty"_qs + kProvider, {true, true, true, false}, {}, u""},
      // Equality for DoCoMo and au: a sub-domain falls to the provider rule.
      {u"a@x."_qs + kDocomo, all, u"a@x.docomo"_qs + kProviderPhoto, u"INTERNET"},
      {u"a@"_qs + kDocomo.toUpper(), all, {}, u""},
      {u"a@example.com"_qs, all, {}, u""},
      {u"no-at-sign"_qs + kDocomo, all, {}, u""},
      // Only the domain part is looked at and rewritten.
      {kDocomo + u"@"_qs + kDocomo + u"@x"_qs, all, kDocomo + u"@"_qs + kDocomoPhoto + u"@x"_qs, u"CELL"},
      {u"a@b@"_qs + kDocomo, all, {}, u""},
  };
  for (const auto& c : cases) {
    const auto got = MakePhotoMailAddress(c.in, c.filter, kDomains);
    if (c.out.isEmpty()) {
      // The message is evaluated only when the check fails, which means got holds a value, so
      // reading it here is valid.
      EXPECT_FALSE(got.has_value()) << c.in.toStdString() << " gave " << got->value.toStdString();
    } else {
      // ASSERT rather than EXPECT: it leaves the test before the lines below read an empty
      // optional.
      ASSERT_TRUE(got.has_value()) << c.in.toStdString();
      EXPECT_EQ(got->value, c.out);
      EXPECT_EQ(got->params, S(c.params));
    }
  }
  // A carrier whose photo-mail domain is not given yields nothing, ticked or not.
  const QString carrierAddresses[] = {u"a@"_qs + kDocomo, u"a@"_qs + kAu, u"a@t."_qs + kVoda,
                                      u"a@nifty"_qs + kProvider};
  // Each round clears one domain and expects only the address at the same index to fail, so both
  // arrays must keep the same order. In round 0 the DoCoMo address yields nothing, although it
  // also fits the provider suffix, while the other three still convert.
  for (int i = 0; i < 4; ++i) {
    PhotoMailDomains d = kDomains;
    QString* given[] = {&d.docomo, &d.au, &d.vodafone, &d.providerSuffix};
    given[i]->clear();
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(MakePhotoMailAddress(carrierAddresses[j], all, d).has_value(), i != j)
          << carrierAddresses[j].toStdString() << " without domain " << i;
    }
  }
  // The domain is the text between the first and the second "@", and empty when there is none.
  // This is why "a@b@" followed by kDocomo gives no address above: its domain is just "b".
  EXPECT_EQ(MailDomainPart(u"a@b@c"_qs), u"b");
  EXPECT_EQ(MailDomainPart(u"a@b"_qs), u"b");
  EXPECT_EQ(MailDomainPart(u"ab"_qs), u"");
}

TEST(PhotoMailRulesTest, MissingDomainsAreThoseOfTickedCarriersNotGiven) {
  const PhotoMailDomains none;
  // Only au is given. In the third row vodafone lacks a domain too, but it is not ticked, so only
  // docomo and pc are reported.
  const PhotoMailDomains auOnly{{}, kAuPhoto, {}, {}};
  const struct {
    CarrierFilter ticked;
    const PhotoMailDomains& domains;
    CarrierFilter missing;
  } cases[] = {
      {{true, true, true, true}, none, {true, true, true, true}},
      {{true, true, true, true}, kDomains, {false, false, false, false}},
      {{true, true, false, true}, auOnly, {true, false, false, true}},
      {{false, false, false, false}, none, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    const CarrierFilter m = MissingPhotoMailDomains(c.ticked, c.domains);
    EXPECT_EQ(m.docomo, c.missing.docomo);
    EXPECT_EQ(m.au, c.missing.au);
    EXPECT_EQ(m.vodafone, c.missing.vodafone);
    EXPECT_EQ(m.pc, c.missing.pc);
  }
}

TEST_F(PhotoMailTest, NewEntryKeepsTheSourceButItsNumbersAndAddresses) {
  Entry(1, u"10"_qs, {u"a@"_qs + kDocomo, u"b@"_qs + kDocomo, u"c@"_qs + kAu});
  CardData(1, SlotRenumberMark, PartValue) = u"*"_qs;
  CardData(1, SlotGroupNo, PartValue) = u"3"_qs;
  CardData(1, SlotClass, PartValue) = u"PRIVATE"_qs;
  CardData(1, SlotRingFile, PartValue) = u"ON;1;tone.mmf"_qs;
  CardData(1, SlotPersonal, PartValue) = u"memo"_qs;
  // The new entry has to carry this number instead of the source's 10.
  FreeMemNo = 11;

  PhotoMailOptions o = Options();
  // The return value counts the addresses written, one for each convertible source address.
  EXPECT_EQ(BuildPhotoMailEntry(1, o), 3);
  EXPECT_EQ(EditBuf(SlotMemoryNo, PartValue), u"11");
  EXPECT_EQ(EditBuf(SlotRenumberMark, PartValue), u"");
  for (int part = PartName; part <= PartValue; ++part) EXPECT_EQ(EditBuf(SlotTel1, part), u"");
  const QString expected[] = {u"a@"_qs + kDocomoPhoto, u"b@"_qs + kDocomoPhoto, u"c@"_qs + kAuPhoto};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(EditBuf(SlotMail1 + i, PartName), u"EMAIL");
    EXPECT_EQ(EditBuf(SlotMail1 + i, PartParams), u"CELL");
    EXPECT_EQ(EditBuf(SlotMail1 + i, PartValue), expected[i]);
  }
  for (int slot : {int(SlotName), int(SlotKana), int(SlotGroupNo), int(SlotClass), int(SlotRingFile),
                   int(SlotPersonal)}) {
    EXPECT_EQ(EditBuf(slot, PartValue), CardData(1, slot, PartValue)) << slot;
  }

  // Only DoCoMo ticked: the au address yields nothing, the third slot stays empty.
  o.carriers = {true, false, false, false};
  // EditBuf still holds three addresses from the first build, so the empty third slot also shows
  // that a new build leaves nothing of the previous one behind.
  EXPECT_EQ(BuildPhotoMailEntry(1, o), 2);
  EXPECT_EQ(EditBuf(SlotMail2, PartValue), u"b@"_qs + kDocomoPhoto);
  for (int part = PartName; part <= PartValue; ++part) EXPECT_EQ(EditBuf(SlotMail3, part), u"");
}

TEST_F(PhotoMailTest, AddressesFillTheMailSlotsFromTheFirstUpward) {
  Entry(1, u"10"_qs, {QString(), u"x@example.com"_qs, u"c@"_qs + kAu});
  // Positions are not kept: slot 1 of the source is empty and slot 2 fits no rule, so the au
  // address moves from slot 3 to slot 1.
  EXPECT_EQ(BuildPhotoMailEntry(1, Options()), 1);
  EXPECT_EQ(EditBuf(SlotMail1, PartValue), u"c@"_qs + kAuPhoto);
  EXPECT_EQ(EditBuf(SlotMail2, PartValue), u"");
}

TEST_F(PhotoMailTest, NameAndReadingRulesWrapTheSourceTexts) {
  Entry(1, u"10"_qs, {u"a@"_qs + kDocomo});
  CardData(1, SlotKana, PartValue).clear();
  PhotoMailOptions o = Options();
  // The fields are the switch, the text put in front and the text put behind.
  o.name = {false, u"写)"_qs, u"(写"_qs};
  BuildPhotoMailEntry(1, o);
  EXPECT_EQ(EditBuf(SlotName, PartValue), u"名前1");  // off: the texts are ignored
  o.name.on = true;
  o.kana = {true, u"ｼｬ"_qs, u"ﾒ"_qs};
  BuildPhotoMailEntry(1, o);
  EXPECT_EQ(EditBuf(SlotName, PartValue), u"写)名前1(写");
  EXPECT_EQ(EditBuf(SlotKana, PartValue), u"ｼｬﾒ");  // applied to an empty reading too
}

TEST_F(PhotoMailTest, NewEntriesFollowTheListWithTheLowestFreeNumbers) {
  // Entry e gets number 9 + e, so entry 10 would hold 19. Moving it to 21 opens the gap at 19 and
  // 20 that has to be filled before the run skips to 22.
  for (int e = 1; e <= 10; ++e) Entry(e, QString::number(9 + e), {u"x@example.com"_qs});
  // Numbers 10 to 18 and 21 are used: the new entries take 19, 20 and 22.
  CardData(10, SlotMemoryNo, PartValue) = u"21"_qs;
  CardData(2, SlotMail2, PartValue) = u"a@"_qs + kDocomo;
  CardData(5, SlotMail1, PartValue) = u"b@t."_qs + kVoda;
  CardData(9, SlotMail3, PartValue) = u"c@"_qs + kAu;
  int added = 0;
  PhotoMailOptions options = Options();
  options.carriers = {true, true, true, false};
  // The first argument is the last entry of the list. Copies go to 11, 12 and 13 in the order of
  // their sources 2, 5 and 9, and the callback runs once for each.
  const PhotoMailRun run = CreatePhotoMailEntries(10, options, [&added] { ++added; });
  EXPECT_EQ(run.end, PhotoMailEnd::Finished);
  EXPECT_EQ(run.added, 3);
  EXPECT_EQ(added, 3);
  EXPECT_EQ(CardData(11, SlotName, PartValue), u"名前2");
  EXPECT_EQ(CardData(11, SlotMemoryNo, PartValue), u"19");
  EXPECT_EQ(CardData(12, SlotName, PartValue), u"名前5");
  EXPECT_EQ(CardData(12, SlotMemoryNo, PartValue), u"20");
  EXPECT_EQ(CardData(12, SlotMail1, PartValue), u"b@t."_qs + kVodaPhoto);
  EXPECT_EQ(CardData(13, SlotName, PartValue), u"名前9");
  EXPECT_EQ(CardData(13, SlotMemoryNo, PartValue), u"22");
  EXPECT_FALSE(CardData.HasMemoryNo(14));
  // The new entries are not sources themselves.
  EXPECT_EQ(CardData(13, SlotMail1, PartValue), u"c@"_qs + kAuPhoto);
}

TEST_F(PhotoMailTest, StopsAtTheEntryLimitKeepingWhatItMade) {
  // Entries 1 to 989 take the numbers 10 to 998 and the last ten share 9999, which leaves 999
  // free. The copy of entry 3 takes that number and place 1000. For entry 4 both places and
  // numbers have run out, and the run must report the entry limit.
  for (int e = 1; e <= 999; ++e) Entry(e, e < 990 ? QString::number(9 + e) : u"9999"_qs, {});
  CardData(3, SlotMail1, PartValue) = u"a@"_qs + kDocomo;
  CardData(4, SlotMail1, PartValue) = u"b@"_qs + kDocomo;
  const PhotoMailRun run = CreatePhotoMailEntries(999, Options());
  EXPECT_EQ(run.end, PhotoMailEnd::EntryLimit);
  EXPECT_EQ(run.added, 1);
  EXPECT_EQ(CardData(1000, SlotName, PartValue), u"名前3");
  EXPECT_EQ(CardData(1000, SlotMemoryNo, PartValue), u"999");
}

TEST_F(PhotoMailTest, StopsWhenNoMemoryNumberIsLeftRatherThanReuseOne) {
  // The 990 entries use up every number from 10 to 999, while places 991 to 1000 are still empty,
  // so only the numbers can stop this run.
  for (int e = 1; e <= 990; ++e) Entry(e, QString::number(9 + e), {});
  CardData(1, SlotMail1, PartValue) = u"a@"_qs + kDocomo;
  // 500 already belongs to entry 491, so a run that took FreeMemNo without checking would give it
  // out twice.
  FreeMemNo = 500;
  const PhotoMailRun run = CreatePhotoMailEntries(990, Options());
  EXPECT_EQ(run.end, PhotoMailEnd::NoFreeMemoryNo);
  EXPECT_EQ(run.added, 0);
  EXPECT_FALSE(CardData.HasMemoryNo(991));
  EXPECT_EQ(FreeMemNo, 500);  // kept, as when every number is in use
}

TEST_F(PhotoMailTest, AddToExistingUsesTheFirstDocomoAddressAndTheFirstFreeSlot) {
  Entry(1, u"10"_qs, {u"a@"_qs + kDocomo});                                  // -> slot 2
  Entry(2, u"11"_qs, {QString(), u"b@"_qs + kDocomo});                       // -> slot 1
  Entry(3, u"12"_qs, {u"c@"_qs + kDocomo, u"d@"_qs + kDocomo, u"e@x.jp"_qs});  // no free slot
  Entry(4, u"13"_qs, {u"f@"_qs + kAu});                                      // no DoCoMo address
  Entry(5, u"14"_qs, {QString(), QString(), u"g@"_qs + kDocomo});            // the third is never a source
  // DoCoMo needs an equal domain, so h@ with its sub-domain is passed over. i@ in slot 2 becomes
  // the source and slot 3 takes the result.
  Entry(6, u"15"_qs, {u"h@x."_qs + kDocomo, u"i@"_qs + kDocomo});            // the first that qualifies
  // Entry 7 is left without a memory number, which ends the list there.
  Entry(8, u"17"_qs, {u"j@"_qs + kDocomo});                                  // after the end of the list
  // Without a DoCoMo photo-mail domain nothing is written.
  PhotoMailDomains noDocomo = kDomains;
  noDocomo.docomo.clear();
  EXPECT_EQ(AddPhotoMailToExisting(noDocomo), 0);
  EXPECT_EQ(CardData(1, SlotMail2, PartValue), u"");
  // Entries 1, 2 and 6 are the three that have both a source address and a free slot.
  EXPECT_EQ(AddPhotoMailToExisting(kDomains), 3);
  EXPECT_EQ(CardData(1, SlotMail2, PartValue), u"a@"_qs + kDocomoPhoto);
  EXPECT_EQ(CardData(1, SlotMail2, PartName), u"EMAIL");
  EXPECT_EQ(CardData(1, SlotMail2, PartParams), u"CELL");
  EXPECT_EQ(CardData(2, SlotMail1, PartValue), u"b@"_qs + kDocomoPhoto);
  EXPECT_EQ(CardData(3, SlotMail3, PartValue), u"e@x.jp");
  EXPECT_EQ(CardData(4, SlotMail2, PartValue), u"");
  EXPECT_EQ(CardData(5, SlotMail1, PartValue), u"");
  EXPECT_EQ(CardData(6, SlotMail3, PartValue), u"i@"_qs + kDocomoPhoto);
  EXPECT_EQ(CardData(8, SlotMail2, PartValue), u"");
  // A second run adds another copy where a slot is still free.
  EXPECT_EQ(AddPhotoMailToExisting(kDomains), 2);
  EXPECT_EQ(CardData(1, SlotMail3, PartValue), u"a@"_qs + kDocomoPhoto);
  EXPECT_EQ(CardData(2, SlotMail3, PartValue), u"b@"_qs + kDocomoPhoto);
}

}  // namespace
