#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "checked_array.h"
#include "decimal_comma_locale.h"
#include "numeric.h"
#include "runtime_error.h"

namespace {

const struct {
  const char16_t* text;
  double value;
} kNumbers[] = {
    {u"0", 0},        {u"12", 12},         {u"-3", -3},        {u"+7", 7},
    {u"10.7", 10.7},  {u".5", 0.5},        {u"5.", 5},         {u"  42  ", 42},
    {u"1e3", 1000},   {u"1.5E-2", 0.015},  {u"-2e+2", -200},   {u"0009999", 9999},
    {u"10.5", 10.5},  {u"1.5e3", 1500},    {u"1.2e1", 12},     {u"2.7", 2.7},
    // Too small to hold reads as zero; only too large is refused.
    {u"1e-400", 0},   {u"12345e-330", 0},  {u"-0.0001e-99999999999999999999", 0},
};

void ExpectNumbers() {
  for (const auto& c : kNumbers) {
    SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
    const auto v = ReadNumber(QString::fromUtf16(c.text));
    ASSERT_TRUE(v.has_value());
    EXPECT_DOUBLE_EQ(*v, c.value);
  }
}

TEST(NumericTest, AcceptsPlainDecimalForms) { ExpectNumbers(); }

// The process locale is the desktop's once a QApplication exists; a number
// must read and print the same under one whose decimal sign is a comma.
TEST(NumericTest, TheSameUnderADecimalCommaLocale) {
  DecimalCommaLocale comma;
  SKIP_WITHOUT_DECIMAL_COMMA(comma);
  ExpectNumbers();
  EXPECT_FALSE(IsNumeric(u"1,5"));
  EXPECT_EQ(ToInteger(u"2.7"), 3);
  EXPECT_FLOAT_EQ(ToSingle(u"10.5"), 10.5f);
  EXPECT_EQ(SingleToText(10.5f), u"10.5");
  EXPECT_EQ(SingleToText(0.015f), u"0.015");
}

// A random form the numeric test accepts: sign, digits with or without a
// point, and an exponent from small to far outside the range of a double.
std::string RandomForm(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto digits = [&](int count) {
    std::string d;
    for (int i = 0; i < count; ++i) d += static_cast<char>('0' + pick(0, 9));
    return d;
  };
  std::string form;
  if (const int sign = pick(0, 3); sign == 1) form += '-';
  else if (sign == 2) form += '+';
  const std::string whole = digits(pick(0, 22));
  form += whole;
  if (whole.empty() || pick(0, 1)) form += '.' + digits(pick(whole.empty() ? 1 : 0, 22));
  if (pick(0, 2)) {
    form += pick(0, 1) ? 'e' : 'E';
    if (const int sign = pick(0, 2); sign == 1) form += '-';
    else if (sign == 2) form += '+';
    form += std::to_string(pick(0, 3) ? pick(0, 30) : pick(280, 360));
  }
  return form;
}

// glibc's strtod in the C locale is the reference: every form must read to
// the very same double, or be refused where that gives no finite number.
TEST(NumericTest, ReadsWhatStrtodReadsInTheCLocale) {
  const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  ASSERT_NE(c, nullptr);
  std::mt19937 rng(20240612);
  for (int k = 0; k < 20000; ++k) {
    const std::string form = RandomForm(rng);
    SCOPED_TRACE(form);
    const double expected = strtod_l(form.c_str(), nullptr, c);
    const auto v = ReadNumber(QString::fromLatin1(form));
    if (!std::isfinite(expected)) {
      EXPECT_FALSE(v.has_value());
      continue;
    }
    ASSERT_TRUE(v.has_value());
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*v), std::bit_cast<std::uint64_t>(expected));
  }
  freelocale(c);
}

TEST(NumericTest, RejectsEverythingElse) {
  const char16_t* cases[] = {
      u"",      u" ",     u"abc",    u"12a",    u"1,000",  u"inf",   u"-inf",  u"nan",   u"NaN",
      u"0x10",  u"0x1p3", u"1e",     u"1e+",    u"e5",     u".",     u"+",     u"-",     u"1.2.3",
      u"１２",  u"\t12",  u"12\t",   u"\u300012", u"- 1",   u"1 2",   u"++1",
      // Too large for a double.
      u"1e400", u"-1e400", u"0.5e400", u"1e99999999999999999999",
  };
  for (const char16_t* c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c).toStdString());
    EXPECT_FALSE(IsNumeric(QString::fromUtf16(c)));
  }
}

TEST(NumericTest, ConversionsRaiseCatchableErrors) {
  EXPECT_THROW(ToDouble(u""), RuntimeError);
  try {
    ToSingle(u"abc");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), ErrTypeMismatch);
  }
  try {
    ToInteger(u"40000");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), ErrOverflow);
  }
  // Whole numbers round half to even.
  EXPECT_EQ(ToInteger(u"2.5"), 2);
  EXPECT_EQ(ToInteger(u"3.5"), 4);
  EXPECT_EQ(ToLong(u"-1.5"), -2);
  EXPECT_TRUE(ToBoolean(u"True"));
  EXPECT_FALSE(ToBoolean(u"false"));
  EXPECT_TRUE(ToBoolean(u"-1"));
  EXPECT_THROW(ToBoolean(u"maybe"), RuntimeError);
  EXPECT_EQ(SingleToText(10.5f), u"10.5");
  EXPECT_EQ(SingleToText(1500.0f), u"1500");
  EXPECT_EQ(SingleToText(9.0f), u"9");
  EXPECT_EQ(BooleanToText(true), u"True");
}

TEST(CheckedArrayTest, OutsideTheBoundsIsASubscriptError) {
  CheckedArray<int, 1, 3> a;
  a[1] = 5;
  a(3) = 7;
  EXPECT_EQ(a[1] + a[3], 12);
  for (int bad : {0, 4, -1}) {
    try {
      (void)a[bad];
      ADD_FAILURE() << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number(), ErrSubscript);
    }
  }
}

}  // namespace
