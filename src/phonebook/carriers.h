// The mail domains of the Japanese mobile carriers that the bulk conversions
// and the photo-mail generation look for. Every built-in carrier value of the
// program lives here, so that the rules and their tests name them rather than
// spell them out. The photo-mail domains are not built in: the user gives them
// in the settings (see PhotoMailDomains).
#pragma once

#include <array>

// The handset mail domains of the three carriers. An address that contains one
// of them (its regional sub-domains included) is a handset address.
inline constexpr const char16_t* DocomoMailDomain = u"docomo.ne.jp";
inline constexpr const char16_t* AuMailDomain = u"ezweb.ne.jp";
inline constexpr const char16_t* VodafoneMailDomain = u"vodafone.ne.jp";

inline constexpr std::array<const char16_t*, 3> CarrierMailDomains{DocomoMailDomain, AuMailDomain,
                                                                   VodafoneMailDomain};

// The handsets' carrier gave each of its nine regions a mail domain of its
// own under its former brand ("jp-t.ne.jp") and renamed them under its current
// one ("t.vodafone.ne.jp"). No new domain contains an old one, so the order of
// the pairs does not change what a rewrite gives.
struct DomainRename {
  const char16_t* oldDomain;
  const char16_t* newDomain;
};

inline constexpr std::array<DomainRename, 9> CarrierDomainRenames{{
    {u"jp-d.ne.jp", u"d.vodafone.ne.jp"},
    {u"jp-h.ne.jp", u"h.vodafone.ne.jp"},
    {u"jp-t.ne.jp", u"t.vodafone.ne.jp"},
    {u"jp-c.ne.jp", u"c.vodafone.ne.jp"},
    {u"jp-k.ne.jp", u"k.vodafone.ne.jp"},
    {u"jp-r.ne.jp", u"r.vodafone.ne.jp"},
    {u"jp-n.ne.jp", u"n.vodafone.ne.jp"},
    {u"jp-s.ne.jp", u"s.vodafone.ne.jp"},
    {u"jp-q.ne.jp", u"q.vodafone.ne.jp"},
}};

// The second-level suffix, dot included, that the domains of Japanese network
// providers end with.
inline constexpr const char16_t* ProviderDomainSuffix = u".ne.jp";

