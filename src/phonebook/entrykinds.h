// The kinds of phone numbers and mail addresses: the parameter texts the
// entry editor's kind lists stand for, and the kind proposed for a number or
// an address by its prefix or its carrier mail domain.
#pragma once

#include <QStringView>
#include <array>

#include "carriers.h"

// Kind list items, by item number: "電話", "自宅", "携帯", "会社".
inline constexpr std::array<const char16_t*, 4> PhoneKindParams{u"VOICE", u"VOICE;HOME", u"CELL", u"VOICE;WORK"};
// "ｲﾝﾀｰﾈｯﾄ", "携帯".
inline constexpr std::array<const char16_t*, 2> MailKindParams{u"INTERNET", u"CELL"};

// The first three digits of a mobile number.
inline constexpr std::array<const char16_t*, 3> MobilePrefixes{u"070", u"080", u"090"};

// The item number of a stored parameter text (compared exactly), -1 for none.
int PhoneKindIndex(QStringView params);
int MailKindIndex(QStringView params);

// The proposed item: "携帯" (2) for a number whose first three characters
// are a mobile prefix, else "電話" (0).
int ProposedPhoneKind(QStringView number);
// "携帯" (1) for an address holding one of the CarrierMailDomains anywhere
// (exact, case-sensitive), else "ｲﾝﾀｰﾈｯﾄ" (0).
int ProposedMailKind(QStringView address);
