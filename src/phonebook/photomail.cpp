/*
 * Converts mail addresses to their photo-mail form and puts the results into the phonebook in one
 * of two ways. CreatePhotoMailEntries builds each new entry in the shared EditBuf and copies it
 * into CardData, while AddPhotoMailToExisting writes straight into the stored entry; both rely on
 * MakePhotoMailAddress for the conversion. BuildPhotoMailEntry reads the shared FreeMemNo, so a
 * free number has to be looked for before it is called.
 */
#include "photomail.h"

#include <QStringList>

#include "carriers.h"
#include "store.h"

namespace {

constexpr int kMailSlots[] = {SlotMail1, SlotMail2, SlotMail3};

// Writes all three parts, because the target slot may be blank and needs its property name and
// kind along with the address.
void StoreMail(EntryData& entry, int slot, const PhotoMailAddress& a) {
  entry(slot, PartName) = QStringLiteral("EMAIL");
  entry(slot, PartParams) = a.params;
  entry(slot, PartValue) = a.value;
}

// FreeMemNo for the next new entry, or false when every number is taken
// (FreeMemNo then keeps the value it had).
bool FindFreeMemNo() {
  const int16_t before = FreeMemNo;
  FreeMemNo = 0;  // GetFreeMemNo only ever sets 10 to 999
  GetFreeMemNo();
  if (FreeMemNo != 0) return true;
  FreeMemNo = before;
  return false;
}

}  // namespace

QString MailDomainPart(const QString& address) {
  const qsizetype at = address.indexOf(u'@');
  if (at < 0) return {};
  const qsizetype next = address.indexOf(u'@', at + 1);
  // A length of -1 takes everything to the end. For "a@b@c" the signs are at 1 and 3, so the
  // length is 1 and the result is "b".
  return address.mid(at + 1, next < 0 ? -1 : next - at - 1);
}

CarrierFilter MissingPhotoMailDomains(const CarrierFilter& ticked, const PhotoMailDomains& domains) {
  // The values are matched to the fields of CarrierFilter by position, so their order must follow
  // the declaration.
  return {ticked.docomo && domains.docomo.isEmpty(), ticked.au && domains.au.isEmpty(),
          ticked.vodafone && domains.vodafone.isEmpty(), ticked.pc && domains.providerSuffix.isEmpty()};
}

std::optional<PhotoMailAddress> MakePhotoMailAddress(const QString& address, const CarrierFilter& filter,
                                                     const PhotoMailDomains& domains) {
  QStringList parts = address.split(u'@');
  if (parts.size() < 2) return std::nullopt;
  // A reference into the list: changing it changes what is joined at the end. Text after a second
  // "@" is kept as it was.
  QString& domain = parts[1];
  QString params = QStringLiteral("CELL");
  // An address is only ever made from a domain the user gave: without one the
  // result would reach nobody.
  if (domain == QStringView(DocomoMailDomain)) {
    if (!filter.docomo || domains.docomo.isEmpty()) return std::nullopt;
    domain = domains.docomo;
  } else if (domain == QStringView(AuMailDomain)) {
    if (!filter.au || domains.au.isEmpty()) return std::nullopt;
    domain = domains.au;
  } else if (domain.endsWith(QStringView(VodafoneMailDomain))) {
    if (!filter.vodafone || domains.vodafone.isEmpty()) return std::nullopt;
    domain.replace(QString::fromUtf16(VodafoneMailDomain), domains.vodafone);
  } else if (domain.endsWith(QStringView(ProviderDomainSuffix))) {
    if (!filter.pc || domains.providerSuffix.isEmpty()) return std::nullopt;
    domain.replace(QString::fromUtf16(ProviderDomainSuffix), domains.providerSuffix);
    params = QStringLiteral("INTERNET");
  } else {
    return std::nullopt;
  }
  return PhotoMailAddress{parts.join(u'@'), params};
}

int BuildPhotoMailEntry(int source, const PhotoMailOptions& options) {
  // Refers to the stored entry, not to the copy in EditBuf, so the names and addresses can still
  // be read from it after the copy's slots are cleared.
  const EntryData& src = CardData.Entry(source);
  EditBuf = src;
  EditBuf(SlotMemoryNo, PartValue) = QString::number(FreeMemNo);
  EditBuf(SlotRenumberMark, PartValue).clear();
  // Clears phones and mails in one pass, which needs the slots from SlotTel1 to SlotMail3 to be
  // numbered without other slots in between.
  for (int slot = SlotTel1; slot <= SlotMail3; ++slot) {
    for (int part = PartName; part <= PartValue; ++part) EditBuf(slot, part).clear();
  }
  if (options.name.on) {
    EditBuf(SlotName, PartValue) = options.name.prefix + src(SlotName, PartValue) + options.name.suffix;
  }
  if (options.kana.on) {
    EditBuf(SlotKana, PartValue) = options.kana.prefix + src(SlotKana, PartValue) + options.kana.suffix;
  }
  int made = 0;
  for (int slot : kMailSlots) {
    const QString& mail = src(slot, PartValue);
    if (mail.isEmpty() || !mail.contains(u'@')) continue;
    // `made` advances only when an address was converted, so the results leave no gaps: if only
    // the second and third addresses convert, they go to SlotMail1 and SlotMail2 and 2 is
    // returned.
    if (const auto a = MakePhotoMailAddress(mail, options.carriers, options.domains)) StoreMail(EditBuf, kMailSlots[made++], *a);
  }
  return made;
}

PhotoMailRun CreatePhotoMailEntries(int sourceCount, const PhotoMailOptions& options,
                                    const std::function<void()>& entryAdded) {
  PhotoMailRun run;
  int last = sourceCount;
  // The sources are the entries there at the start, never the ones made here.
  for (int s = 1; s <= sourceCount; ++s) {
    // A failed search is only noted here, because a source that yields no address needs no number
    // and must not end the run.
    const bool haveNumber = FindFreeMemNo();
    if (BuildPhotoMailEntry(s, options) == 0) continue;
    // Tested before the number, so when the store is full and the numbers are used up too, the run
    // reports EntryLimit.
    if (last + 1 > MaxCards) {
      run.end = PhotoMailEnd::EntryLimit;
      return run;
    }
    // A number already in use would give two entries the same memory number.
    if (!haveNumber) {
      run.end = PhotoMailEnd::NoFreeMemoryNo;
      return run;
    }
    ++last;
    // The entry must be stored before the next round, so that the search for a free number finds
    // this one in use.
    CardData.Entry(last) = EditBuf;
    ++run.added;
    // The callback is empty by default, and calling an empty std::function throws.
    if (entryAdded) entryAdded();
  }
  return run;
}

int AddPhotoMailToExisting(const PhotoMailDomains& domains) {
  const CarrierFilter docomoOnly{true, false, false, false};
  int written = 0;
  // The limit is tested first, so HasMemoryNo is not asked about an entry beyond MaxCards.
  for (int e = 1; e <= MaxCards && CardData.HasMemoryNo(e); ++e) {
    EntryData& entry = CardData.Entry(e);
    int freeSlot = 0;
    for (int slot : kMailSlots) {
      if (entry(slot, PartValue).isEmpty()) {
        freeSlot = slot;
        break;
      }
    }
    // Zero means that all three mail slots are filled; nothing is overwritten.
    if (freeSlot == 0) continue;
    std::optional<PhotoMailAddress> a;
    // SlotMail3 is not a source: a DoCoMo address found only there is not converted.
    for (int slot : {SlotMail1, SlotMail2}) {
      const QString& mail = entry(slot, PartValue);
      if (mail.contains(u'@') && MailDomainPart(mail) == QStringView(DocomoMailDomain)) {
        a = MakePhotoMailAddress(mail, docomoOnly, domains);
        // The first DoCoMo address decides, even if it yields nothing; a missing photo-mail domain
        // would fail the second one as well.
        break;
      }
    }
    if (!a) continue;
    StoreMail(entry, freeSlot, *a);
    ++written;
  }
  return written;
}
