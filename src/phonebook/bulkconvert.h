// The rules of the four bulk conversions, and the pass that applies one of
// them to every entry of the record store.
#pragma once

#include <QString>
#include <QStringView>

// A mobile number: its first three characters are "070", "080" or "090",
// compared exactly (full-width digits or "+81" do not count).
bool IsMobileNumber(QStringView tel);

// The kind of a mail address: "CELL" when it contains one of the carriers'
// handset mail domains anywhere (case-sensitive), "INTERNET" otherwise.
QString MailKindOf(QStringView address);

// The address with the carrier's former regional domains replaced by the
// current ones, in its domain part only: the text between the first "@" and
// the next "@" (or the end). An address without "@" comes back unchanged.
QString RenameCarrierDomains(const QString& address);

enum class BulkConversion {
  TelKinds,          // phone kinds from their prefixes
  MailKinds,         // mail kinds from the carriers' domains
  CarrierDomains,    // former carrier domains to the current ones
  PersonalHalfWidth  // personal data to half-width characters
};

// Applies one conversion to all MaxCards entries of CardData, including those
// after the first empty entry. Touches only the fields the conversion is
// about; sets nothing else (DirtyFlag and the grid are the caller's).
void ApplyBulkConversion(BulkConversion kind);
