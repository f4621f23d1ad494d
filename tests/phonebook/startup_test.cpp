#include <gtest/gtest.h>

#include "startup.h"

namespace {

TEST(StartupTest, CommandLineKeepsTheArgumentTextWithoutDoubleQuotes) {
  const struct {
    const char* name;
    std::vector<const char*> argv;
    const char16_t* expected;
  } cases[] = {
      {"no arguments", {"pelorin"}, u""},
      {"one quoted path with blanks", {"pelorin", "\"/home/u/my book.vcf\""}, u"/home/u/my book.vcf"},
      {"a path split by the shell", {"pelorin", "/home/u/my", "book.vcf"}, u"/home/u/my book.vcf"},
      {"two quoted paths become one text", {"pelorin", "\"a.vcf\"", "\"b.vcf\""}, u"a.vcf b.vcf"},
      {"quotes inside an argument", {"pelorin", "x\"y\"z.vcf"}, u"xyz.vcf"},
      {"an argument the toolkit would take", {"pelorin", "-reverse"}, u"-reverse"},
      {"Japanese file name", {"pelorin", "/tmp/電話帳.vcf"}, u"/tmp/電話帳.vcf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CommandLineText(static_cast<int>(c.argv.size()), c.argv.data()), QString::fromUtf16(c.expected));
  }
}

}  // namespace
