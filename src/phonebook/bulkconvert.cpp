/*
 * Rewrites phone, mail and personal fields of the stored entries in bulk. ApplyBulkConversion
 * walks the store and hands each non-empty field to the rule for the chosen conversion. The rules
 * work on text alone and never touch the store, so they can be used separately.
 */
#include "bulkconvert.h"

#include <QStringList>

#include "carriers.h"
#include "halfwidth.h"
#include "store.h"

bool IsMobileNumber(QStringView tel) {
  const QStringView head = tel.left(3);
  return head == u"070" || head == u"080" || head == u"090";
}

QString MailKindOf(QStringView address) {
  for (const char16_t* domain : CarrierMailDomains) {
    if (address.contains(QStringView(domain))) return QStringLiteral("CELL");
  }
  return QStringLiteral("INTERNET");
}

QString RenameCarrierDomains(const QString& address) {
  QStringList fields = address.split(u'@');
  if (fields.size() < 2) return address;
  QString& domain = fields[1];
  for (const DomainRename& r : CarrierDomainRenames) {
    domain.replace(QString::fromUtf16(r.oldDomain), QString::fromUtf16(r.newDomain));
  }
  return fields.join(u'@');
}

void ApplyBulkConversion(BulkConversion kind) {
  constexpr int kTels[] = {SlotTel1, SlotTel2, SlotTel3};
  constexpr int kMails[] = {SlotMail1, SlotMail2, SlotMail3};
  for (int e = 1; e <= MaxCards; ++e) {
    EntryData& entry = CardData.Entry(e);
    switch (kind) {
      case BulkConversion::TelKinds:
        for (int slot : kTels) {
          const QString& tel = entry(slot, PartValue);
          // Other numbers keep the kind they had, unlike the mail pass below, which overwrites the
          // kind of every non-empty address.
          if (!tel.isEmpty() && IsMobileNumber(tel)) entry(slot, PartParams) = QStringLiteral("CELL");
        }
        break;
      case BulkConversion::MailKinds:
        for (int slot : kMails) {
          const QString& mail = entry(slot, PartValue);
          if (!mail.isEmpty()) entry(slot, PartParams) = MailKindOf(mail);
        }
        break;
      case BulkConversion::CarrierDomains:
        for (int slot : kMails) {
          QString& mail = entry(slot, PartValue);
          if (!mail.isEmpty()) mail = RenameCarrierDomains(mail);
        }
        break;
      case BulkConversion::PersonalHalfWidth: {
        QString& personal = entry(SlotPersonal, PartValue);
        if (!personal.isEmpty()) personal = ToHalfWidth(personal);
        break;
      }
    }
  }
}
