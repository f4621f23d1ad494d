#include "numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "runtime_error.h"

namespace {

// Where the first significant digit of a plain decimal form stands, as a power
// of ten: 0 for "5", 2 for "500", -3 for "0.005", exponent included; a form
// that is all zeros counts as small. The exponent's digits are counted
// saturating, so a form with thousands of them cannot overflow here.
long long LeadingPower(std::string_view form) {
  const std::size_t e = std::min(form.find('e'), form.size());
  const std::string_view mantissa = form.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return -1;
  long long power = first < point ? static_cast<long long>(point - first) - 1
                                  : -static_cast<long long>(first - point);
  if (e < form.size()) {
    std::size_t i = e + 1;
    const bool negative = form[i] == '-';
    if (form[i] == '+' || form[i] == '-') ++i;
    long long exponent = 0;
    for (; i < form.size(); ++i) exponent = std::min(exponent * 10 + (form[i] - '0'), 1'000'000'000LL);
    power += negative ? -exponent : exponent;
  }
  return power;
}

}  // namespace

std::optional<double> ReadNumber(QStringView text) {
  qsizetype i = 0;
  qsizetype n = text.size();
  while (i < n && text[i] == u' ') ++i;
  while (n > i && text[n - 1] == u' ') --n;
  if (i == n) return std::nullopt;

  // The form without its sign, in ASCII, for std::from_chars: it reads the
  // same whatever the process locale is (strtod would take the locale's
  // decimal sign, a comma under de_DE, and stop at the ".").
  std::string ascii;
  ascii.reserve(static_cast<std::size_t>(n - i));
  qsizetype p = i;
  auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };

  bool negative = false;
  if (text[p] == u'+' || text[p] == u'-') negative = text[p++] == u'-';
  int digits = 0;
  while (isDigit(p)) { ascii.push_back(static_cast<char>(text[p++].unicode())); ++digits; }
  if (p < n && text[p] == u'.') {
    ascii.push_back('.');
    ++p;
    while (isDigit(p)) { ascii.push_back(static_cast<char>(text[p++].unicode())); ++digits; }
  }
  if (digits == 0) return std::nullopt;
  if (p < n && (text[p] == u'e' || text[p] == u'E')) {
    ascii.push_back('e');
    ++p;
    if (p < n && (text[p] == u'+' || text[p] == u'-')) ascii.push_back(static_cast<char>(text[p++].unicode()));
    if (!isDigit(p)) return std::nullopt;
    while (isDigit(p)) ascii.push_back(static_cast<char>(text[p++].unicode()));
  }
  if (p != n) return std::nullopt;

  double v = 0;
  const char* const last = ascii.data() + ascii.size();
  const auto r = std::from_chars(ascii.data(), last, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large is no number; too small to hold is zero, as it always read.
    if (LeadingPower(ascii) >= 0) return std::nullopt;
    v = 0;
  } else if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) {
    return std::nullopt;
  }
  return negative ? -v : v;
}

double ToDouble(QStringView text) {
  const auto v = ReadNumber(text);
  if (!v) throw RuntimeError(ErrTypeMismatch);
  return *v;
}

float ToSingle(QStringView text) {
  const double v = ToDouble(text);
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) throw RuntimeError(ErrOverflow);
  return static_cast<float>(v);
}

namespace {
double RoundHalfEven(double v) { return std::nearbyint(v); }  // default rounding mode: to nearest even
}  // namespace

int16_t RoundToInteger(double value) {
  const double r = RoundHalfEven(value);
  if (r < -32768.0 || r > 32767.0) throw RuntimeError(ErrOverflow);
  return static_cast<int16_t>(r);
}

int32_t RoundToLong(double value) {
  const double r = RoundHalfEven(value);
  if (r < -2147483648.0 || r > 2147483647.0) throw RuntimeError(ErrOverflow);
  return static_cast<int32_t>(r);
}

int16_t ToInteger(QStringView text) { return RoundToInteger(ToDouble(text)); }
int32_t ToLong(QStringView text) { return RoundToLong(ToDouble(text)); }

bool ToBoolean(QStringView text) {
  const QStringView t = text.trimmed();
  if (t.compare(u"True", Qt::CaseInsensitive) == 0) return true;
  if (t.compare(u"False", Qt::CaseInsensitive) == 0) return false;
  return ToDouble(text) != 0.0;
}

QString SingleToText(float value) {
  return QString::number(static_cast<double>(value), 'g', 7);
}

QString BooleanToText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
