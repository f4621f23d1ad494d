/*
 * Checks that text passes between QString and a component variant unchanged, and that a null
 * variant throws instead of giving text.
 */
#include <gtest/gtest.h>

#include "com_qt.h"

namespace {

TEST(VariantQt, TextBothWays) {
  const QString text = QStringLiteral(u"ﾔﾏﾀﾞ 山田①") + QChar(0) + QStringLiteral(u"=");
  com::Var v = com::ToVar(text);
  EXPECT_EQ(v.vt, com::kString);
  // Eight units from the first literal, then the zero, then "=".
  EXPECT_EQ(com::StringLength(v.str), 10u);
  EXPECT_EQ(com::ToQString(v), text);
  EXPECT_EQ(com::ToQString(com::Var(std::int32_t{-3})), QStringLiteral("-3"));
  com::Var null;
  null.vt = com::kNull;
  EXPECT_THROW(com::ToQString(null), com::Error);
}

}  // namespace
