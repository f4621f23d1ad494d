// The one numeric test and the number conversions of the program.
//
// A text is a number when it is, apart from blanks (U+0020) around it, an
// optional sign, ASCII digits with at most one ".", and an optional exponent,
// and its value is finite. "inf", "nan", hexadecimal forms, "1,000" and
// full-width digits are not numbers. Callers store a value that passed as the
// text it was given; the conversions are for computing with it.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// The value of the text when it is a number.
std::optional<double> ReadNumber(QStringView text);

inline bool IsNumeric(QStringView text) { return ReadNumber(text).has_value(); }

// The value of the text; raises the type mismatch error when it is not a number.
double ToDouble(QStringView text);

// Single precision; raises type mismatch, or overflow when out of range.
float ToSingle(QStringView text);

// Rounded half to even into 16 or 32 bits; raises type mismatch or overflow.
int16_t ToInteger(QStringView text);
int32_t ToLong(QStringView text);
int16_t RoundToInteger(double value);
int32_t RoundToLong(double value);

// "True"/"False" in any case, or a number (non-zero is true); else type mismatch.
bool ToBoolean(QStringView text);

// The text form of a single-precision number: shortest form with up to seven
// significant digits ("10.5", "1500", "-30").
QString SingleToText(float value);

// "True" or "False".
QString BooleanToText(bool value);
