// Photo-mail addresses: a carrier mail address with the carrier's photo-mail
// domain in place of its mobile-mail domain, and the two ways the phonebook
// receives them (new entries beside their sources, or a free mail slot of the
// same entry).
#pragma once

#include <QString>
#include <functional>
#include <optional>

// Which carriers' addresses are converted.
struct CarrierFilter {
  bool docomo = true;
  bool au = true;
  bool vodafone = true;
  bool pc = true;
};

// The photo-mail domains that take the place of the carriers' mobile-mail
// domains. They are not built into the program: the user gives them, and an
// empty one means "not given".
struct PhotoMailDomains {
  QString docomo;          // for DoCoMo addresses
  QString au;              // for au addresses
  QString vodafone;        // for Vodafone addresses (a regional sub-domain stays in front)
  QString providerSuffix;  // for provider addresses, dot included (the provider's name stays in front)
};

// The carriers of `ticked` whose photo-mail domain is not given.
CarrierFilter MissingPhotoMailDomains(const CarrierFilter& ticked, const PhotoMailDomains& domains);

struct PhotoMailAddress {
  QString value;   // the new address
  QString params;  // its kind: "CELL" or "INTERNET"
};

// The domain part of an address: the text between its first "@" and the next
// "@" (or the end); empty when it has no "@".
QString MailDomainPart(const QString& address);

// The photo-mail form of an address. The carrier rules are tried in order
// (DoCoMo: domain equal; au: domain equal; Vodafone: domain ends with its
// domain, a regional sub-domain kept; provider: domain ends with the provider
// suffix, the provider's name kept) and the first whose condition holds
// decides: when its carrier is not in the filter, or its photo-mail domain is
// not given, the address yields nothing. Nothing either for an address without
// "@" or that no rule fits.
std::optional<PhotoMailAddress> MakePhotoMailAddress(const QString& address, const CarrierFilter& filter,
                                                     const PhotoMailDomains& domains);

// A text put around a name or a reading, when switched on.
struct AffixRule {
  bool on = false;
  QString prefix;
  QString suffix;
};

struct PhotoMailOptions {
  CarrierFilter carriers;
  PhotoMailDomains domains;
  AffixRule name;
  AffixRule kana;
};

// Builds in EditBuf the new entry for source entry `source`: a copy of it with
// FreeMemNo as memory number, no renumber mark, no phones, the photo-mail
// forms of its mail addresses from SlotMail1 upward, and the name and reading
// rules applied. Returns how many addresses it generated (0 to 3).
int BuildPhotoMailEntry(int source, const PhotoMailOptions& options);

enum class PhotoMailEnd {
  Finished,
  EntryLimit,     // the next entry would have been entry MaxCards + 1
  NoFreeMemoryNo  // every memory number from 10 to 999 is in use
};

struct PhotoMailRun {
  int added = 0;
  PhotoMailEnd end = PhotoMailEnd::Finished;
};

// For each source entry 1 .. sourceCount in order, appends its photo-mail
// entry after the last entry (sourceCount + 1 onwards) when it yields at least
// one address; `entryAdded` runs after each. Each new entry takes the lowest
// free memory number at the moment it is made. Stops early, keeping what it
// made, at the entry limit or when no memory number is left to give.
PhotoMailRun CreatePhotoMailEntries(int sourceCount, const PhotoMailOptions& options,
                                    const std::function<void()>& entryAdded = {});

// For each entry from 1 up to the first without a memory number: writes the
// photo-mail form of its first DoCoMo address (SlotMail1, else SlotMail2) into
// its first empty mail slot. Entries with no empty slot or no such address are
// passed over, and so is every entry when no DoCoMo photo-mail domain is
// given. Returns the number of addresses written.
int AddPhotoMailToExisting(const PhotoMailDomains& domains);
