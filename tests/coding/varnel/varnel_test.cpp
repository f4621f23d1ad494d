/*
 * Exercises CVarnel's buffer, file, time and variant calls, checking both the returned code and
 * what is left in the caller's buffer. Slot holds the raw pointer that those calls fill, grow or
 * release, and hands out that pointer's address wherever a test writes &s. Many tests first put
 * known bytes in a slot, so that a call which must leave it alone can be told from one which
 * replaces it. File tests work inside a temporary folder, time tests change the process's time
 * zone, and the last test inspects the built library itself.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../test_support.h"
#include "varnel.h"

using namespace coding_status;

namespace {

// A buffer slot that releases its block through Varnel when it goes.
struct Slot {
  // Tests allocate through a CVarnel of their own but release through this one, so they rely on a
  // block not being tied to the object that made it.
  CVarnel v;
  unsigned char* p = nullptr;
  // Slots must not be copied: both copies would hold the same pointer and each destructor would
  // release it.
  ~Slot() { v.Sfree(&p); }
  // Makes &s yield the address of p, which is what the CVarnel calls take, so a Slot can stand
  // directly where an unsigned char** is expected.
  unsigned char** operator&() { return &p; }
  // Takes n bytes whatever they are, zeros included, so n must not exceed the block; Text()
  // instead stops at the first zero and needs a terminated block.
  std::string Bytes(std::size_t n) const { return std::string(reinterpret_cast<char*>(p), n); }
  std::string Text() const { return std::string(reinterpret_cast<char*>(p)); }
};

// Drops the literal's length, so callers pass a byte count beside it; that is how "a\0b" gets
// through as three bytes.
const auto* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

TEST(BufferSlots, FillReleaseAndCopy) {
  CVarnel v;
  Slot s;
  ASSERT_EQ(v.Smalloc(&s, 4), kOk);
  EXPECT_EQ(s.Bytes(4), std::string(4, '\0'));
  // Size 0 releases the block and leaves the slot empty.
  EXPECT_EQ(v.Smalloc(&s, 0), kOk);
  EXPECT_EQ(s.p, nullptr);

  // The zero in the middle shows that the count rules and not a terminator: a string copy would
  // stop after "a".
  ASSERT_EQ(v.SmemCpy(&s, 3, U("a\0b")), kOk);
  EXPECT_EQ(s.Bytes(3), std::string("a\0b", 3));
  // A count of 0 is reported as kEmptyCopy, yet the old three-byte block is given up all the same.
  EXPECT_EQ(v.SmemCpy(&s, 0, U("x")), kEmptyCopy);
  EXPECT_EQ(s.p, nullptr);

  // Unlike SmemCpy, the Char variant accepts 0 and leaves a one-byte block holding just the
  // terminator.
  EXPECT_EQ(v.SmemCpyChar(&s, 0, U("x")), kOk);
  ASSERT_NE(s.p, nullptr);
  EXPECT_EQ(s.p[0], 0);
  EXPECT_EQ(v.SmemStrCpy(&s, "電話"), kOk);
  EXPECT_EQ(s.Text(), "電話");
  // The Char variant adds one byte for a terminator, so asking for 2 gives 3 zero bytes to read.
  EXPECT_EQ(v.SmallocChar(&s, 2), kOk);
  EXPECT_EQ(s.Bytes(3), std::string(3, '\0'));
  v.Sfree(&s);
  EXPECT_EQ(s.p, nullptr);
  v.Sfree(&s);  // an empty slot: nothing happens
}

TEST(BufferSlots, GrowAndAppend) {
  CVarnel v;
  Slot s;
  ASSERT_EQ(v.SmemCpy(&s, 4, U("abcd")), kOk);
  // The result is the new total, 4 + 3 = 7, which the next call passes on as the current size.
  EXPECT_EQ(v.SmemAdd(&s, 4, U("xyz"), 3), 7);
  EXPECT_EQ(s.Bytes(7), "abcdxyz");
  // The arguments are the current size and the number of bytes to add, not the new size: 7 + 2 =
  // 9, with the two new bytes set to zero.
  ASSERT_EQ(v.Srealloc(&s, 7, 2), kOk);
  EXPECT_EQ(s.Bytes(9), std::string("abcdxyz\0\0", 9));

  // Comparing the pointer afterwards shows that the four refused calls neither moved nor released
  // the block; a zero in either size is enough to be refused.
  unsigned char* before = s.p;
  EXPECT_EQ(v.Srealloc(&s, 0, 2), kZeroSize);
  EXPECT_EQ(v.Srealloc(&s, 9, 0), kZeroSize);
  EXPECT_EQ(v.SmemAdd(&s, 9, U("q"), 0), kZeroSize);
  EXPECT_EQ(v.SmemAdd(&s, 0, U("q"), 1), kZeroSize);
  EXPECT_EQ(s.p, before);
}

TEST(BufferSlots, AppendTextEndsWithOneTerminator) {
  // One terminator at the end of the block and one at the end of the chunk are left out of the
  // count, then a single one is written. "ab\0" plus "cd\0" counts 2 + 2 = 4 and fills 5 bytes. A
  // chunk that is just a terminator counts 0 and is refused.
  const struct {
    const char* name;
    std::string block;
    std::string chunk;
    std::int32_t result;
    std::string after;  // the block after the call, all its bytes
  } cases[] = {
      {"terminated text, plain chunk", std::string("ab\0", 3), "cd", 4, std::string("abcd\0", 5)},
      {"bare text, plain chunk", "ab", "cd", 4, std::string("abcd\0", 5)},
      {"terminated text, terminated chunk", std::string("ab\0", 3), std::string("cd\0", 3), 4,
       std::string("abcd\0", 5)},
      {"bare text, terminated chunk", "ab", std::string("cd\0", 3), 4, std::string("abcd\0", 5)},
      {"a lone terminator added to a terminated text", std::string("ab\0", 3),
       std::string("\0", 1), kZeroSize, std::string("ab\0", 3)},
      {"empty chunk", "ab", "", kZeroSize, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVarnel v;
    Slot s;
    // Copies exactly size() bytes, so the "bare text" blocks really have no terminator behind
    // them.
    ASSERT_EQ(v.SmemCpy(&s, static_cast<std::uint32_t>(c.block.size()), U(c.block.data())), kOk);
    EXPECT_EQ(v.SmemAddChar(&s, static_cast<std::uint32_t>(c.block.size()), c.chunk.data(),
                            static_cast<std::uint32_t>(c.chunk.size())),
              c.result);
    EXPECT_EQ(s.Bytes(c.after.size()), c.after);
  }
}

// A size above 0 with an empty slot claims bytes that are not there: growing
// would read before the block or hand back bytes nobody wrote.
TEST(BufferSlots, GrowingAnEmptySlotIsRefused) {
  const struct {
    const char* name;
    std::function<std::int32_t(CVarnel&, unsigned char**)> call;
  } cases[] = {
      {"Srealloc", [](CVarnel& v, unsigned char** s) { return v.Srealloc(s, 5, 2); }},
      {"SmemAdd", [](CVarnel& v, unsigned char** s) { return v.SmemAdd(s, 4, U("xyz"), 3); }},
      {"SmemAddChar", [](CVarnel& v, unsigned char** s) { return v.SmemAddChar(s, 3, "ab", 2); }},
      {"SmemAddChar, a terminated chunk", [](CVarnel& v, unsigned char** s) {
         // The claimed size is 1, so looking for an old terminator in the block's last byte would
         // go through the null pointer.
         return v.SmemAddChar(s, 1, "\0", 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVarnel v;
    Slot s;
    EXPECT_EQ(c.call(v, &s), kZeroSize);
    EXPECT_EQ(s.p, nullptr);
  }
}

// Sizes that wrap in 32 bits are refused before anything is allocated or
// touched; the pointers below are never read.
TEST(BufferSlots, SizesThatDoNotFitAreOutOfMemory) {
  CVarnel v;
  Slot s;
  ASSERT_EQ(v.SmemCpy(&s, 4, U("abcd")), kOk);
  unsigned char* block = s.p;
  const unsigned char* far = U("never read");

  // 0xFFFFFFFF + 1 and 0x80000000 + 0x80000000 both wrap to 0 in 32 bits, which would ask for far
  // too small a block.
  EXPECT_EQ(v.Srealloc(&s, 0xFFFFFFFFu, 1), kNoMemory);
  EXPECT_EQ(v.Srealloc(&s, 0x80000000u, 0x80000000u), kNoMemory);
  // These two totals do not wrap but come to 0x80000000, one more than a signed 32-bit result can
  // carry: 0x7FFFFFFF + 1 and 4 + 0x7FFFFFFC.
  EXPECT_EQ(v.SmemAdd(&s, 0x7FFFFFFFu, far, 1), kNoMemory);
  EXPECT_EQ(v.SmemAdd(&s, 4, far, 0x7FFFFFFCu), kNoMemory);
  EXPECT_EQ(s.p, block);  // unchanged
  EXPECT_EQ(s.Bytes(4), "abcd");

  com::Var out;
  // The same limit applies to the variant's byte count, and the output must stay empty instead of
  // half built.
  EXPECT_EQ(v.SByte2Variant(far, 0x80000000u, &out), kNoMemory);
  EXPECT_EQ(out.vt, com::kEmpty);

  // The fill operations release first, as on any allocation failure.
  EXPECT_EQ(v.SmallocChar(&s, 0xFFFFFFFFu), kNoMemory);
  // The extra terminator byte makes 0xFFFFFFFF + 1 wrap to 0. The slot held "abcd" until this
  // call, so a null pointer shows that the old block went before the refusal.
  EXPECT_EQ(s.p, nullptr);
  EXPECT_EQ(v.SmemCpyChar(&s, 0xFFFFFFFFu, far), kNoMemory);
  EXPECT_EQ(s.p, nullptr);
}

TEST(BufferSlots, AppendTextThatWouldNotFitIsOutOfMemory) {
  // A chunk too long to count: refused before the block is grown or either
  // last byte is read.
  CVarnel v;
  Slot s;
  ASSERT_EQ(v.Smalloc(&s, 1), kOk);
  unsigned char* block = s.p;
  // The chunk is really two bytes long, so looking at the last byte of the claimed length would
  // read about 2 GB past it.
  EXPECT_EQ(v.SmemAddChar(&s, 1, "x", 0x80000002u), kNoMemory);
  EXPECT_EQ(s.p, block);
}

TEST(Files, ReadWholeFiles) {
  TempFolder dir;
  CVarnel v;
  Slot s;
  // A zero byte and a CR LF pair inside the content would expose a read that stops at zeros or
  // translates line ends.
  const std::string content("\x82\xA0\0\r\nend", 7);
  WriteFile(dir / "data", content);
  EXPECT_EQ(v.SFileRead((dir / "data").c_str(), &s), 7);
  EXPECT_EQ(s.Bytes(7), content);

  // An empty file: -4 and an empty slot.
  WriteFile(dir / "empty", "");
  // The slot still holds the seven bytes of the first read, so the null pointer shows that an
  // empty file clears old content, unlike a file that cannot be opened.
  EXPECT_EQ(v.SFileRead((dir / "empty").c_str(), &s), kReadFailed);
  EXPECT_EQ(s.p, nullptr);
}

TEST(Files, ReadRefusesWhatIsNotARegularFile) {
  TempFolder dir;
  CVarnel v;
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
  // blocking open would hang the test.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  WriteFile(dir / "real", "abc");
  ASSERT_EQ(symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);
  const struct {
    const char* name;
    std::string path;
    std::int32_t result;
  } cases[] = {
      {"missing", dir / "missing", kOpenFailed},
      {"folder", dir.path, kOpenFailed},
      {"FIFO without a writer (must not block)", dir / "fifo", kOpenFailed},
      {"link to a regular file", dir / "link", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Slot s;
    // Known content goes in first, so that "untouched" can be checked by comparing the pointer.
    // The successful case is left out of that check because it replaces the content.
    ASSERT_EQ(v.SmemCpy(&s, 2, U("kp")), kOk);
    unsigned char* before = s.p;
    EXPECT_EQ(v.SFileRead(c.path.c_str(), &s), c.result);
    if (c.result < 0) {
      EXPECT_EQ(s.p, before);  // untouched
    }
  }
}

TEST(Files, ReadOfAFileTooLargeToCountIsOutOfMemory) {
  TempFolder dir;
  const std::string path = dir / "sparse";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // Sparse: no disk space is used and nothing is read.
  ASSERT_EQ(ftruncate(fd, off_t{0x80000000}), 0);
  close(fd);
  CVarnel v;
  Slot s;
  // 0x80000000 bytes is one more than the signed 32-bit result can report, so the size has to be
  // checked before a block is requested.
  EXPECT_EQ(v.SFileRead(path.c_str(), &s), kNoMemory);
  EXPECT_EQ(s.p, nullptr);
}

TEST(Files, WriteCreatesANewFileOnly) {
  TempFolder dir;
  CVarnel v;
  const std::string path = dir / "new";
  EXPECT_EQ(v.SFileWrite(U("a\0b"), 3, path.c_str()), kOk);
  EXPECT_EQ(ReadFile(path), std::string("a\0b", 3));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // Just the owner's read and write bits are compared, since the others depend on the umask of the
  // process.
  EXPECT_EQ(st.st_mode & 0600, 0600u);

  WriteFile(dir / "victim", "keep me");
  ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "link").c_str()), 0);
  // The target "nowhere" is never created by the test; if it exists afterwards, the write went
  // through the link.
  ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);
  const struct {
    const char* name;
    std::string path;
  } refused[] = {
      {"existing file", dir / "victim"},
      {"link to an existing file", dir / "link"},
      {"dangling link", dir / "dangling"},
      {"folder", dir.path},
      {"missing folder", dir / "no/such/file"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    // The name must not exist in any form, not even as a link without a target, so creating the
    // file has to fail rather than open or truncate what is there.
    EXPECT_EQ(v.SFileWrite(U("new"), 3, c.path.c_str()), kCreateFailed);
  }
  EXPECT_EQ(ReadFile(dir / "victim"), "keep me");
  EXPECT_NE(access((dir / "nowhere").c_str(), F_OK), 0);  // the link was not followed
}

TEST(Files, AFailedWriteLeavesNoCutFile) {
  TempFolder dir;
  CVarnel v;
  const std::string path = dir / "big";
  // A file size limit makes the write fail part of the way.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Copying the old limits keeps the hard limit, so the soft limit can be raised again afterwards
  // without special rights.
  struct rlimit small = old;
  small.rlim_cur = 1000;
  // By default SIGXFSZ ends the process; ignored, it lets the write past byte 1000 return an error
  // that SFileWrite can handle.
  signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::vector<unsigned char> data(5000, 'x');
  const std::int32_t r = v.SFileWrite(data.data(), 5000, path.c_str());
  // The limit holds for the whole process, so it is lifted before the checks, whose own output may
  // go to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(r, kWriteFailed);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(LocalTime, FormatsTheLocalTime) {
  // The time zone is read from the environment by tzset(), so setenv() must come first.
  setenv("TZ", "UTC", 1);
  tzset();
  std::tm t{};
  // Years count from 1900 and months from 0: 104 is 2004 and 4 is May.
  t.tm_year = 104;
  t.tm_mon = 4;
  t.tm_mday = 6;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  const auto when = static_cast<std::int32_t>(timegm(&t));
  // Format 0 gives date and time and 1 the date; the other values tried, up to 100, give the time
  // alone.
  const struct {
    std::uint32_t format;
    const char* text;
  } cases[] = {
      {0, "2004/05/06 07:08:09"}, {1, "2004/05/06"}, {2, "07:08:09"},
      {3, "07:08:09"},            {100, "07:08:09"},
  };
  CVarnel v;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Slot s;
    EXPECT_EQ(v.SGetTimeStr(&s, c.format, &when), static_cast<std::int32_t>(std::strlen(c.text)));
    EXPECT_EQ(s.Text(), c.text);
  }
  Slot now;
  // A null time means now. That text changes from run to run, so just its length, 10 + 1 + 8 = 19,
  // and one slash are checked.
  EXPECT_EQ(v.SGetTimeStr(&now, 0, nullptr), 19);
  EXPECT_EQ(now.Text()[4], '/');

  // In a TZ string the offset counts westwards, so -9 lies nine hours ahead of UTC and 07:08:09
  // becomes 16:08:09.
  setenv("TZ", "JST-9", 1);
  tzset();
  Slot jst;
  EXPECT_EQ(v.SGetTimeStr(&jst, 2, &when), 8);
  EXPECT_EQ(jst.Text(), "16:08:09");
  unsetenv("TZ");
  tzset();
}

com::Var ByteArray(const std::string& b) {
  com::Var v;
  // The result is not checked here; the caller asserts the variant's type before it uses the
  // array.
  CVarnel().SByte2Variant(U(b.data()), static_cast<std::uint32_t>(b.size()), &v);
  return v;
}

TEST(Variants, BytesBothWays) {
  CVarnel v;
  const std::string bytes("\x00\x82\xA0\xFF", 4);
  com::Var array = ByteArray(bytes);
  ASSERT_EQ(array.vt, 0x2011);
  ASSERT_EQ(array.array->count, 4u);
  EXPECT_EQ(array.array->lowerBound, 0);
  Slot s;
  EXPECT_EQ(v.SVariant2Byte(array, &s), 4);
  EXPECT_EQ(s.Bytes(4), bytes);
  // The variant passed by value is the caller's still.
  EXPECT_EQ(std::memcmp(array.array->data, bytes.data(), 4), 0);

  com::Var none;
  EXPECT_EQ(v.SByte2Variant(U(""), 0, &none), 0);
  EXPECT_EQ(none.vt, com::kByteArray);
  EXPECT_EQ(none.array->count, 0u);
  // The slot still holds four bytes from above. An array without elements clears it and gives
  // kEmptyCopy, as SmemCpy does for a count of 0.
  EXPECT_EQ(v.SVariant2Byte(none, &s), kEmptyCopy);
  EXPECT_EQ(s.p, nullptr);

  // Through a reference to a byte array.
  com::Variant ref;
  com::Init(ref);
  ref.vt = com::kByRef | com::kByteArray;
  // ref borrows: it stores the address of array's own pointer, so array must stay alive during the
  // call.
  ref.parray = &array.array;
  EXPECT_EQ(v.SVariant2Byte(ref, &s), 4);
  EXPECT_EQ(s.Bytes(4), bytes);
}

TEST(Variants, TextHasNoByteFormAndThrowsTheComponentError) {
  CVarnel v;
  Slot s;
  com::Var text(u"abc");
  try {
    v.SVariant2Byte(text, &s);
    FAIL() << "no error";
  } catch (const com::Error& e) {  // thrown inside the library, caught by type here
    EXPECT_EQ(e.code(), com::kTypeMismatch);
  }
  EXPECT_EQ(s.p, nullptr);
  EXPECT_EQ(text.Text(), u"abc");
}

TEST(Variants, TextBothWays) {
  CVarnel v;
  const struct {
    const char* name;
    // A factory rather than a value, so that the variant is built inside the loop for the case
    // that uses it.
    std::function<com::Var()> make;
    std::string bytes;
  } cases[] = {
      {"number 12", [] { return com::Var(std::int32_t{12}); }, "12"},
      {"empty text", [] { return com::Var(u""); }, ""},
      {"text with a zero character", [] { return com::Var(std::u16string(u"ab\0cd", 5)); }, "ab"},
      {"Japanese", [] { return com::Var(u"ﾔﾏﾀﾞ 山田①～"); },
       "\xD4\xCF\xC0\xDE\x20\x8E\x52\x93\x63\x87\x40\x81\x60"},
      {"not in code page 932", [] { return com::Var(u"€"); }, "?"},
      {"empty variant", [] { return com::Var(); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Slot s;
    com::Var value = c.make();
    EXPECT_EQ(v.SVariant2char(value, &s), static_cast<std::int32_t>(c.bytes.size()));
    // Reads one byte more than the returned length, so the terminator is checked too.
    EXPECT_EQ(s.Bytes(c.bytes.size() + 1), c.bytes + '\0');
  }

  // The Japanese text through both conversions gives back the same bytes.
  const std::string sjis = "\xB6\xC5 \x8A\xBF\x8E\x9A \x87\x82\x87\x8A =+\r\n";
  com::Var wide;
  EXPECT_EQ(v.SChar2Variant(sjis.c_str(), &wide), 0);
  EXPECT_EQ(wide.vt, com::kString);
  EXPECT_EQ(wide.Text(), u"ｶﾅ 漢字 №㈱ =+\r\n");
  Slot back;
  EXPECT_EQ(v.SVariant2char(wide, &back), static_cast<std::int32_t>(sjis.size()));
  EXPECT_EQ(back.Text(), sjis);

  com::Var null;
  // A null text gives a string variant with a null pointer, which is not the same as an empty
  // variant.
  EXPECT_EQ(v.SChar2Variant(nullptr, &null), 0);
  EXPECT_EQ(null.vt, com::kString);
  EXPECT_EQ(null.str, nullptr);
}

TEST(Variants, AValueWithoutTextThrowsAndLeavesTheSlot) {
  CVarnel v;
  Slot s;
  ASSERT_EQ(v.SmemStrCpy(&s, "kept"), kOk);
  com::Var null;
  // An empty variant converts to "" above, but a null one has no text. The conversion has to
  // succeed before the old block is given up, or "kept" would be lost.
  null.vt = com::kNull;
  EXPECT_THROW(v.SVariant2char(null, &s), com::Error);
  EXPECT_EQ(s.Text(), "kept");
}

// The library exports its class and nothing else of ours.
TEST(Library, ExportsClassCVarnelOnlyAndNeedsNoQt) {
  const auto symbols = DefinedDynamicSymbols("libvarnel.so");
  // With an empty list the loop below would check nothing and pass.
  ASSERT_FALSE(symbols.empty()) << "nm found nothing";
  bool sawFileRead = false;
  for (const std::string& s : symbols) {
    // rfind() with position 0 can match just at the start, so this is a test for the prefix.
    EXPECT_EQ(s.rfind("CVarnel::", 0), 0u) << s;
    sawFileRead = sawFileRead || s.rfind("CVarnel::SFileRead(", 0) == 0;
  }
  EXPECT_TRUE(sawFileRead);
  for (const std::string& lib : NeededLibraries("libvarnel.so")) {
    EXPECT_EQ(lib.find("Qt"), std::string::npos) << lib;
  }
}

}  // namespace
