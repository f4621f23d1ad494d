#include "numeric.h"

#include <cmath>
#include <limits>
#include <string>

#include "runtime_error.h"

std::optional<double> ReadNumber(QStringView text) {
  qsizetype i = 0;
  qsizetype n = text.size();
  while (i < n && text[i] == u' ') ++i;
  while (n > i && text[n - 1] == u' ') --n;
  if (i == n) return std::nullopt;

  std::string ascii;
  ascii.reserve(static_cast<std::size_t>(n - i));
  qsizetype p = i;
  auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };

  if (text[p] == u'+' || text[p] == u'-') ascii.push_back(static_cast<char>(text[p++].unicode()));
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

  // The text is now a plain decimal form in ASCII; the C locale reads it
  // whatever the process locale is.
  const double v = std::strtod(ascii.c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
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
