/*
 * Checks how the argument vector becomes one command-line text: the program name is dropped, the
 * other arguments are joined with single blanks and double quotes are taken out. The second test
 * sends bytes that are not valid UTF-8 through CommandLineText and back through NativePath, which
 * must return them unchanged.
 */
#include <gtest/gtest.h>

#include "nativepath.h"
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

// A file name that is not UTF-8 (Shift_JIS from a memory card, a stray 0xFF)
// still names the same bytes, and its extension is still seen.
TEST(StartupTest, CommandLineKeepsTheBytesOfANameThatIsNotUtf8) {
  const char* argv[] = {"pelorin", "/tmp/\x83\x65\x83\x58\x83\x67.vcf"};
  const QString text = CommandLineText(2, argv);
  EXPECT_EQ(NativePath(text), QByteArray(argv[1]));
  EXPECT_TRUE(text.endsWith(u".vcf"));

  // The joining blank falls right between 0xFF and 0x93, so both bytes must survive the join as
  // well as the quote removal.
  const char* split[] = {"pelorin", "\"/tmp/my\xFF", "\x93\x64.vcf\""};
  EXPECT_EQ(NativePath(CommandLineText(3, split)), QByteArray("/tmp/my\xFF \x93\x64.vcf"));
}

}  // namespace
