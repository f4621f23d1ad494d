/*
 * Turns parameter texts into list item numbers and proposes a kind for a number or address; an
 * item number is the position in the array, so the arrays must keep the order of the lists.
 */
#include "entrykinds.h"

namespace {
template <std::size_t N>
int IndexIn(const std::array<const char16_t*, N>& items, QStringView text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (text == QStringView(items[i])) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

int PhoneKindIndex(QStringView params) { return IndexIn(PhoneKindParams, params); }
int MailKindIndex(QStringView params) { return IndexIn(MailKindParams, params); }

int ProposedPhoneKind(QStringView number) {
  // Only the leading characters count: "+8190" yields "+81" and gets 0.
  if (number.size() >= 3 && IndexIn(MobilePrefixes, number.left(3)) >= 0) return 2;
  return 0;
}

int ProposedMailKind(QStringView address) {
  for (const char16_t* domain : CarrierMailDomains) {
    if (address.contains(QStringView(domain))) return 1;
  }
  return 0;
}
