/*
 * Exercises the variant type and the loading of component modules. The variant tests cover
 * ownership (deep copies against references), conversion to text and to numbers, and the mapping
 * of failures to component error codes. The component tests turn an identifier into a library file
 * name, create an object from that library and call its members by name. The module folder is
 * state shared by the whole process, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "com_object.h"
#include "com_variant.h"

namespace {

// Reads the string field directly, without conversion, so it suits only variants that hold text. A
// null string pointer counts as the empty text.
std::u16string Text(const com::Variant& v) {
  return std::u16string(v.str ? v.str : u"", com::StringLength(v.str));
}

com::Var Bytes(std::string_view b) {
  com::Var v;
  v.vt = com::kByteArray;
  v.array = com::CreateVector(com::kUI1, 0, static_cast<std::uint32_t>(b.size()));
  // An empty array may have no data block, and memcpy must not be given a null pointer even for
  // zero bytes.
  if (!b.empty()) std::memcpy(v.array->data, b.data(), b.size());
  return v;
}

com::Var Real(double d) {
  com::Var v;
  v.vt = com::kR8;
  v.r8 = d;
  return v;
}

// A folder of its own, removed with everything in it.
struct TempFolder {
  std::string path;
  TempFolder() {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // string and not a literal.
    std::string t = (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + std::string("/comXXXXXX");
    path = mkdtemp(t.data());
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

TEST(Variant, DeepCopySurvivesClearingTheOriginal) {
  com::Var text(u"電話帳");
  // The explicit length keeps the zero byte; built from the bare literal, the string would end
  // after "a".
  com::Var bytes = Bytes(std::string("a\0b", 3));
  com::Var textCopy = text;
  com::Var bytesCopy = bytes;
  // Both originals are released before the copies are read, so a copy that shared its buffer with
  // the original would show up here.
  text.Clear();
  bytes.Clear();
  EXPECT_EQ(text.vt, com::kEmpty);
  EXPECT_EQ(Text(textCopy), u"電話帳");
  ASSERT_EQ(bytesCopy.vt, com::kByteArray);
  ASSERT_EQ(bytesCopy.array->count, 3u);
  EXPECT_EQ(std::memcmp(bytesCopy.array->data, "a\0b", 3), 0);
}

TEST(Variant, AReferenceIsCopiedAndClearedAsAReference) {
  // The test owns this string throughout. The two variants merely hold its address, so it must
  // outlive them and is freed by hand at the end.
  char16_t* owned = com::AllocString(u"abc", 3);
  com::Variant ref;
  com::Init(ref);
  ref.vt = com::kByRef | com::kString;
  ref.pstr = &owned;
  com::Var copy = com::Var::CopyOf(ref);
  EXPECT_EQ(copy.vt, com::kByRef | com::kString);
  EXPECT_EQ(copy.pstr, &owned);
  copy.Clear();                       // releases nothing
  EXPECT_EQ(com::TextOf(ref), u"abc");  // the value read through the reference
  com::FreeString(owned);
}

TEST(Variant, WideStringsKeepZeroUnitsAndTheirLength) {
  const char16_t units[] = {u'a', 0, u'b'};
  char16_t* s = com::AllocString(units, 3);
  EXPECT_EQ(com::StringLength(s), 3u);
  // A zero unit follows the text but is not part of the length. The length is 3 although the text
  // has a zero in the middle, so it cannot come from looking for the terminator.
  EXPECT_EQ(s[3], 0);
  EXPECT_EQ(std::u16string(s, 3), std::u16string(units, 3));
  com::FreeString(s);
  EXPECT_EQ(com::StringLength(nullptr), 0u);
  com::FreeString(nullptr);
}

TEST(Variant, ConvertsToText) {
  const struct {
    const char* name;
    // A function instead of a ready variant, so each case builds its source afresh within its own
    // trace.
    std::function<com::Var()> make;
    com::Code code;
    std::u16string text;
  } cases[] = {
      {"number 12", [] { return com::Var(std::int32_t{12}); }, com::kOk, u"12"},
      {"short -5", [] { return com::Var(std::int16_t{-5}); }, com::kOk, u"-5"},
      {"real", [] { return Real(0.1); }, com::kOk, u"0.1"},
      {"large real", [] { return Real(1e20); }, com::kOk, u"1E+20"},
      {"empty", [] { return com::Var(); }, com::kOk, u""},
      {"text", [] { return com::Var(u"ｶﾅ"); }, com::kOk, u"ｶﾅ"},
      {"null", [] { com::Var v; v.vt = com::kNull; return v; }, com::kTypeMismatch, u""},
      {"byte array", [] { return Bytes("ab"); }, com::kTypeMismatch, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    com::Var src = c.make();
    // Begins as text so that a failed conversion can be seen to leave the destination alone.
    com::Var dst(u"unchanged on failure");
    EXPECT_EQ(com::ChangeType(dst, src, com::kString), c.code);
    if (c.code == com::kOk) {
      EXPECT_EQ(dst.vt, com::kString);
      EXPECT_EQ(Text(dst), c.text);
    } else {
      EXPECT_EQ(Text(dst), u"unchanged on failure");
    }
  }
}

TEST(Variant, ConvertsTextToWholeNumbers) {
  const struct {
    std::u16string text;
    com::VarType vt;
    com::Code code;
    // Compared only when the code is kOk; the zeros beside failing codes are fillers.
    std::int32_t value;
  } cases[] = {
      {u"1", com::kI2, com::kOk, 1},
      {u"  -7 ", com::kI2, com::kOk, -7},
      {u"+3", com::kI4, com::kOk, 3},
      {u"1.5", com::kI2, com::kOk, 2},  // half to even
      {u"2.5", com::kI2, com::kOk, 2},
      {u"-2.5", com::kI4, com::kOk, -2},
      {u"1e3", com::kI4, com::kOk, 1000},
      {u".5", com::kI2, com::kOk, 0},
      {u"32767", com::kI2, com::kOk, 32767},
      {u"32768", com::kI2, com::kOverflow, 0},
      {u"1e400", com::kI4, com::kOverflow, 0},
      {u"", com::kI2, com::kTypeMismatch, 0},
      {u"abc", com::kI2, com::kTypeMismatch, 0},
      {u"1,000", com::kI4, com::kTypeMismatch, 0},
      {u"0x10", com::kI4, com::kTypeMismatch, 0},
      {u"inf", com::kI4, com::kTypeMismatch, 0},
      {u"１", com::kI2, com::kTypeMismatch, 0},  // full-width digit
      {u"1e", com::kI2, com::kTypeMismatch, 0},
  };
  for (const auto& c : cases) {
    // Cuts each unit down to one byte, which is good enough for a label: all the texts but the
    // full-width digit are ASCII.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    com::Var src(c.text);
    com::Var dst;
    ASSERT_EQ(com::ChangeType(dst, src, c.vt), c.code);
    if (c.code == com::kOk) {
      EXPECT_EQ(dst.vt, c.vt);
      // Reads the field that belongs to the requested type, since a 16-bit result is not promised
      // to fill the 32-bit one.
      EXPECT_EQ(c.vt == com::kI2 ? dst.i2 : dst.i4, c.value);
    }
  }
}

TEST(Variant, ConvertsInPlaceAndThroughReferences) {
  com::Var v(std::int32_t{42});
  // Source and destination are the same variant, so the number has to be read before the text
  // replaces it.
  ASSERT_EQ(com::ChangeType(v, v, com::kString), com::kOk);
  EXPECT_EQ(Text(v), u"42");

  com::Var target(u"12");
  com::Variant ref;
  com::Init(ref);
  // A reference to a whole variant is followed first and its content converted after that: the
  // text "12" becomes the number 12.
  ref.vt = com::kByRef | com::kVariant;
  ref.pvar = &target;
  com::Var n;
  ASSERT_EQ(com::ChangeType(n, ref, com::kI4), com::kOk);
  EXPECT_EQ(n.i4, 12);

  com::Var bytes = Bytes("xyz");
  ref.vt = com::kByRef | com::kByteArray;
  ref.parray = &bytes.array;
  com::Var copy;
  ASSERT_EQ(com::ChangeType(copy, ref, com::kByteArray), com::kOk);
  // Even when the type stays the same, the destination gets an array of its own; otherwise two
  // variants would own one block.
  EXPECT_NE(copy.array, bytes.array);
  EXPECT_EQ(std::memcmp(copy.array->data, "xyz", 3), 0);

  com::Variant bad;
  com::Init(bad);
  bad.vt = 0x7777;
  EXPECT_EQ(com::ChangeType(n, bad, com::kString), com::kBadVarType);
  // The source holds valid text, so this error comes from the requested type, whereas the line
  // before fails on the source's type.
  EXPECT_EQ(com::ChangeType(n, target, com::kR8), com::kBadVarType);
}

TEST(Variant, TextOfThrowsTheComponentError) {
  com::Var null;
  null.vt = com::kNull;
  try {
    com::TextOf(null);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.code(), com::kTypeMismatch);
    EXPECT_STREQ(e.what(), "component error 0x80020005");
  }
}

TEST(Variant, GuardTurnsLibraryFailuresIntoComponentErrors) {
  EXPECT_EQ(com::Guard([] { return 7; }), 7);
  // Gives the code of the component error that Guard throws, or kOk when nothing is thrown. Any
  // other exception passes through and fails the test.
  const auto code = [](auto f) {
    try {
      com::Guard(f);
    } catch (const com::Error& e) {
      return e.code();
    }
    return com::kOk;
  };
  EXPECT_EQ(code([] { throw std::bad_alloc(); }), com::kOutOfMemory);
  // Asking for more than max_size throws std::length_error, not bad_alloc; both must end up as
  // kOutOfMemory.
  EXPECT_EQ(code([] { return std::string().reserve(std::string().max_size() + 1); }),
            com::kOutOfMemory);
  EXPECT_EQ(code([] { throw std::runtime_error("iconv"); }), com::kFail);
}

TEST(Component, ModuleFileNames) {
  // The name is built by lowering the case, turning dots into underscores and adding "lib" and
  // ".so": "A1.B_2" becomes "liba1_b_2.so". An empty result marks a refused identifier: an empty
  // part, a leading digit, a slash, a space or a character beyond ASCII. No identifier in the
  // table can therefore name a path.
  const struct {
    const char* id;
    const char* file;
  } cases[] = {
      {"Vostrel.HexCoding", "libvostrel_hexcoding.so"},
      {"vostrel.hexcoding", "libvostrel_hexcoding.so"},
      {"A1.B_2", "liba1_b_2.so"},
      {"", ""},
      {"1abc.Def", ""},
      {".abc", ""},
      {"abc.", ""},
      {"a..b", ""},
      {"../x", ""},
      {"a/b", ""},
      {"a b", ""},
      {"ａ.b", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(com::ModuleFileName(c.id), c.file);
  }
}

class ComponentTest : public ::testing::Test {
 protected:
  // Runs even when an assertion ends the test early, so a changed folder cannot leak into the next
  // test.
  void TearDown() override { com::SetModuleFolder(""); }
};

// Turns the outcome of a creation into a code that can be compared. On success the new object is
// dropped at once and kOk returned.
com::Code CreationFailure(std::string_view id) {
  try {
    com::CreateObject(id);
  } catch (const com::Error& e) {
    return e.code();
  }
  return com::kOk;
}

TEST_F(ComponentTest, AnIdentifierThatIsNotInstalledIsNotRegistered) {
  EXPECT_EQ(CreationFailure("Pelorin.NotInstalled"), com::kClassNotRegistered);
  EXPECT_EQ(CreationFailure("../../etc/passwd"), com::kClassNotRegistered);
  EXPECT_EQ(CreationFailure(""), com::kClassNotRegistered);
  // A library beside the program that is no module.
  EXPECT_EQ(CreationFailure("Pelorin.Com"), com::kClassNotRegistered);
  // The test module knows one class only.
  EXPECT_EQ(CreationFailure("Pelorin.TestEcho"), com::kOk);

  TempFolder empty;
  com::SetModuleFolder(empty.path);
  EXPECT_EQ(com::ModuleFolder(), empty.path);
  EXPECT_EQ(CreationFailure("Pelorin.TestEcho"), com::kClassNotRegistered);

  // A file that is not a library at all.
  std::ofstream(empty.path + "/libpelorin_junk.so") << "not a library";
  // The identifier maps to libpelorin_junk.so, which does exist here; a load that fails is
  // reported just like a missing file.
  EXPECT_EQ(CreationFailure("Pelorin.Junk"), com::kClassNotRegistered);

  // Modules are never looked up under a relative folder.
  com::SetModuleFolder("relative/folder");
  EXPECT_EQ(CreationFailure("Pelorin.TestEcho"), com::kClassNotRegistered);

  com::SetModuleFolder("");
  // Creation works again after the failures above, so a failed lookup is not remembered for the
  // identifier.
  EXPECT_EQ(CreationFailure("Pelorin.TestEcho"), com::kOk);
}

TEST_F(ComponentTest, ArgumentsArePassedByReference) {
  std::unique_ptr<com::Object> echo = com::CreateObject("Pelorin.TestEcho");
  com::Var arg(u"ab");
  // The module writes into the caller's variant and returns the old text: the result is "ab" while
  // arg becomes "abab". The second call doubles that again to eight characters.
  com::Var old = echo->Invoke("Twice", {&arg});
  EXPECT_EQ(old.Text(), u"ab");
  EXPECT_EQ(arg.Text(), u"abab");
  // Names are matched without regard to case.
  echo->Invoke("TWICE", {&arg});
  EXPECT_EQ(arg.Text(), u"abababab");
}

TEST_F(ComponentTest, ErrorsThrownInAModuleAreCaughtByType) {
  // The lower-case identifier works because the file name is lowered anyway and the module
  // compares names without regard to case.
  std::unique_ptr<com::Object> echo = com::CreateObject("pelorin.testecho");
  const struct {
    const char* member;
    std::size_t args;
    com::Code code;
  } cases[] = {
      {"Fail", 0, com::kFail},
      {"NoSuchMember", 0, com::kUnknownName},
      {"Twice", 0, com::kBadParamCount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    com::Var a(u"x");
    try {
      if (c.args == 0) echo->Invoke(c.member);
      FAIL() << "no error";
    } catch (const com::Error& e) {
      EXPECT_EQ(e.code(), c.code);
    } catch (...) {
      // Reached if program and module do not agree on the identity of the error type, in which
      // case the handler above would not match.
      FAIL() << "the component error was not caught by its type";
    }
  }
}

}  // namespace
