/*
 * Checks the bulk conversions of phonebook entries: first the text rules that judge a single
 * number or address, then ApplyBulkConversion, which applies such rules across the shared CardData
 * store. The rule tests work on plain strings, while the store tests use a fixture that resets the
 * shared state around each test. The kind conversions write the PartParams of a slot, the domain
 * and half-width conversions its PartValue, and the tests also check that the neighbouring parts
 * stay as they were.
 */
#include <gtest/gtest.h>

#include "bulkconvert.h"
#include "carriers.h"
#include "store.h"

namespace {

QString S(const char16_t* s) { return QString::fromUtf16(s); }

class BulkConvertTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps entries of earlier tests out of this one and leaves none behind
  // for later ones.
  void SetUp() override { ResetSharedState(); }
  void TearDown() override { ResetSharedState(); }
};

TEST(BulkRulesTest, MobileNumbersByTheirFirstThreeCharacters) {
  // Only the first three characters count, exactly as stored, so 070 alone is enough. Full-width
  // digits, a country code, a bracket or a leading blank all make the number a non-mobile one.
  const std::pair<const char16_t*, bool> cases[] = {
      {u"090-1234-5678", true}, {u"08012345678", true}, {u"070", true},     {u"03-1234-5678", false},
      {u"０９０1234", false},  {u"+8190123", false},     {u"(090)123", false}, {u"09", false},
      {u"", false},            {u"060-1234", false},     {u" 090", false},
  };
  for (const auto& [tel, mobile] : cases) EXPECT_EQ(IsMobileNumber(S(tel)), mobile) << S(tel).toStdString();
}

TEST(BulkRulesTest, MailKindsByTheCarriersDomainsAnywhereInTheAddress) {
  // The match is case-sensitive and ignores the position of the @: a carrier domain in capitals
  // gives INTERNET, while one in front of the @ still gives CELL.
  const std::pair<QString, const char16_t*> cases[] = {
      {u"taro@"_qs + S(DocomoMailDomain), u"CELL"},
      {u"taro@"_qs + S(AuMailDomain), u"CELL"},
      {u"taro@t."_qs + S(VodafoneMailDomain), u"CELL"},
      {u"taro@"_qs + S(DocomoMailDomain).toUpper(), u"INTERNET"},
      {u"taro@example.com"_qs, u"INTERNET"},
      {S(DocomoMailDomain) + u"@example.com"_qs, u"CELL"},
      {u"no-at-sign"_qs, u"INTERNET"},
  };
  for (const auto& [mail, kind] : cases) EXPECT_EQ(MailKindOf(mail), S(kind)) << mail.toStdString();
}

TEST(BulkRulesTest, CarrierDomainRenamesRewriteOnlyTheDomainPart) {
  const QString oldT = S(CarrierDomainRenames[2].oldDomain);
  const QString newT = S(CarrierDomainRenames[2].newDomain);
  // The domain part is what stands between the first and the second @. In taro@x@old that part is
  // x, so nothing changes; in taro@old@old only the middle piece is renamed.
  const std::pair<QString, QString> cases[] = {
      {u"taro@"_qs + oldT, u"taro@"_qs + newT},
      {oldT + u"@"_qs + oldT, oldT + u"@"_qs + newT},
      {u"taro@x@"_qs + oldT, u"taro@x@"_qs + oldT},
      {u"taro@"_qs + oldT + u"@"_qs + oldT, u"taro@"_qs + newT + u"@"_qs + oldT},
      {oldT, oldT},
      {u"taro@"_qs + oldT.toUpper(), u"taro@"_qs + oldT.toUpper()},
      {u"taro@"_qs + newT, u"taro@"_qs + newT},
      {u"@"_qs, u"@"_qs},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RenameCarrierDomains(in), out) << in.toStdString();
  // Every region, and nothing of a new domain is taken for an old one.
  for (const DomainRename& r : CarrierDomainRenames) {
    EXPECT_EQ(RenameCarrierDomains(u"a@"_qs + S(r.oldDomain)), u"a@"_qs + S(r.newDomain));
    // If a new domain contained an old one, an address already converted could be changed again by
    // a later rename or a second run.
    for (const DomainRename& other : CarrierDomainRenames) {
      EXPECT_FALSE(S(r.newDomain).contains(S(other.oldDomain)));
    }
  }
}

TEST_F(BulkConvertTest, TelKindsSetCellOnMobileNumbersOnly) {
  CardData(1, SlotMemoryNo, PartValue) = u"10"_qs;
  CardData(1, SlotTel1, PartValue) = u"090-1234-5678"_qs;
  CardData(1, SlotTel1, PartParams) = u"VOICE;HOME"_qs;
  // A landline number already marked CELL keeps it. This conversion sets CELL on mobile numbers
  // and does not take it away from others.
  CardData(1, SlotTel2, PartValue) = u"03-1234-5678"_qs;
  CardData(1, SlotTel2, PartParams) = u"CELL"_qs;
  CardData(1, SlotTel3, PartParams) = u"VOICE"_qs;  // no number
  // After an empty entry, and at the very last entry.
  CardData(5, SlotTel3, PartValue) = u"080"_qs;
  // Entries 2 to 4 are empty, as are those between 5 and the last. Both values are converted only
  // if the loop goes through the whole store instead of stopping at the first gap.
  CardData(MaxCards, SlotTel1, PartValue) = u"070-1"_qs;
  ApplyBulkConversion(BulkConversion::TelKinds);
  // The old parameters VOICE;HOME are replaced as a whole, not extended.
  EXPECT_EQ(CardData(1, SlotTel1, PartParams), u"CELL");
  EXPECT_EQ(CardData(1, SlotTel1, PartValue), u"090-1234-5678");
  EXPECT_EQ(CardData(1, SlotTel2, PartParams), u"CELL");
  EXPECT_EQ(CardData(1, SlotTel3, PartParams), u"VOICE");
  EXPECT_EQ(CardData(5, SlotTel3, PartParams), u"CELL");
  EXPECT_EQ(CardData(MaxCards, SlotTel1, PartParams), u"CELL");
}

TEST_F(BulkConvertTest, MailKindsOverwriteEveryNonEmptyAddress) {
  CardData(1, SlotMail1, PartValue) = u"a@"_qs + S(AuMailDomain);
  CardData(1, SlotMail1, PartParams) = u"INTERNET"_qs;
  CardData(1, SlotMail2, PartValue) = u"b@example.com"_qs;
  CardData(1, SlotMail2, PartParams) = u"CELL"_qs;
  CardData(1, SlotMail3, PartParams) = u"CELL"_qs;  // no address
  CardData(700, SlotMail3, PartValue) = u"c@example.com"_qs;
  // Unlike the telephone kinds, this conversion works in both directions: INTERNET becomes CELL
  // for a carrier address, and CELL becomes INTERNET for any other.
  ApplyBulkConversion(BulkConversion::MailKinds);
  EXPECT_EQ(CardData(1, SlotMail1, PartParams), u"CELL");
  EXPECT_EQ(CardData(1, SlotMail2, PartParams), u"INTERNET");
  EXPECT_EQ(CardData(1, SlotMail3, PartParams), u"CELL");
  EXPECT_EQ(CardData(700, SlotMail3, PartParams), u"INTERNET");
  EXPECT_EQ(CardData(1, SlotMail1, PartName), u"");
}

TEST_F(BulkConvertTest, DomainsAndPersonalDataChangeOnlyTheirValues) {
  CardData(2, SlotMail2, PartName) = u"EMAIL"_qs;
  CardData(2, SlotMail2, PartParams) = u"CELL"_qs;
  CardData(2, SlotMail2, PartValue) = u"taro@jp-k.ne.jp"_qs;
  CardData(2, SlotPersonal, PartName) = u"NOTE"_qs;
  CardData(2, SlotPersonal, PartValue) = u"ＡＢＣ　ガイド"_qs;
  CardData(2, SlotName, PartValue) = u"ＡＢＣ"_qs;
  // Taken before the first conversion, this is what both conversions are measured against at the
  // end.
  const EntryData before = CardData.Entry(2);

  ApplyBulkConversion(BulkConversion::CarrierDomains);
  EXPECT_EQ(CardData(2, SlotMail2, PartValue), u"taro@k.vodafone.ne.jp");
  EXPECT_EQ(CardData(2, SlotMail2, PartParams), u"CELL");
  EXPECT_EQ(CardData(2, SlotPersonal, PartValue), before(SlotPersonal, PartValue));

  ApplyBulkConversion(BulkConversion::PersonalHalfWidth);
  // Half-width kana write the voicing mark as a character of its own, so ガ and ド become two
  // characters each and the text grows from seven characters to nine.
  EXPECT_EQ(CardData(2, SlotPersonal, PartValue), u"ABC ｶﾞｲﾄﾞ");
  EXPECT_EQ(CardData(2, SlotPersonal, PartName), u"NOTE");
  EXPECT_EQ(CardData(2, SlotName, PartValue), u"ＡＢＣ");
  // The two converted slots are checked above and skipped here. Every part of all other slots must
  // be unchanged after both conversions.
  for (int slot = 1; slot <= SlotCount; ++slot) {
    if (slot == SlotMail2 || slot == SlotPersonal) continue;
    for (int part = PartName; part <= PartValue; ++part) {
      EXPECT_EQ(CardData(2, slot, part), before(slot, part)) << slot << "/" << part;
    }
  }
}

}  // namespace
