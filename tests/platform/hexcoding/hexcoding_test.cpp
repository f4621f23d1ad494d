/*
 * Tests the text coder that is created by identifier and driven through Invoke. Encoding turns
 * text into code page 932 bytes and writes each as a prefix and two hexadecimal digits; decoding
 * collects the bytes and converts them back, leaving malformed sequences as they stand. Prefix and
 * mode are kept in the object, so they are set once before use. Tables fix single cases, a handset
 * file gives real values, and seeded random texts check both the round trip and agreement with a
 * plain reference decoder.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "codepage.h"
#include "com_object.h"

namespace {

// Created and set up as the main window does it.
std::unique_ptr<com::Object> MakeCoder(std::u16string prefix = u"=", std::u16string mode = u"1") {
  std::unique_ptr<com::Object> coder = com::CreateObject("Vostrel.HexCoding");
  // A named variable, because Invoke takes the address of each argument.
  com::Var p(prefix);
  coder->Invoke("SetAddChar", {&p});
  com::Var m(mode);
  coder->Invoke("SetMode", {&m});
  return coder;
}

std::u16string Decode(com::Object& coder, std::u16string_view text) {
  com::Var v(text);
  return coder.Invoke("Decode", {&v}).Text();
}

std::u16string Encode(com::Object& coder, std::u16string_view text) {
  com::Var v(text);
  return coder.Invoke("Encode", {&v}).Text();
}

std::int32_t IsError(com::Object& coder) {
  com::Var r = coder.Invoke("IsError");
  // Checks the type first, since the next line reads the 32-bit field without conversion.
  EXPECT_EQ(r.vt, com::kI4);
  return r.i4;
}

// Changes ASCII letters only. The prefixes used with it hold none, so in coded text just the
// hexadecimal digits are affected.
std::u16string Upper(std::u16string s) {
  for (char16_t& c : s) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return s;
}

// What the writer does to the coded reading and personal data.
std::u16string PlusAsSpace(std::u16string s) {
  // Nothing is lost by this in mode 0: a "+" there stands for a space, and a raw space decodes to
  // a space too. A real plus sign was coded as "=2b" and is not touched.
  for (char16_t& c : s) {
    if (c == u'+') c = u' ';
  }
  return s;
}

// Makes trace labels printable as bytes; no check compares its result.
std::string Narrow(std::u16string_view s) { return cp932::Encode(s); }

TEST(HexCoding, Decode) {
  // In "==41" the first "=" is not followed by two digits, so it stands for itself, and reading
  // resumes at the next character, where "=41" gives "A". Characters outside a sequence can be of
  // any kind, as the raw kanji before "=41" show.
  const struct {
    std::u16string coded;
    std::u16string text;
  } cases[] = {
      {u"=41", u"A"},
      {u"=82=A0", u"あ"},
      {u"=82=a0", u"あ"},
      {u"=D4=CF=C0=DE=20=C0=DB=B3", u"ﾔﾏﾀﾞ ﾀﾛｳ"},
      {u"=87=40=87=82=87=8A=87=84", u"①№㈱℡"},
      {u"=FB=FC", u"髙"},
      {u"=EE=E0", u"髙"},  // the NEC-selected code of the same kanji
      {u"=0D=0A", u"\r\n"},
      {u"=3D", u"="},
      {u"abc", u"abc"},
      {u"=82=A0abc=41", u"あabcA"},
      // Whatever is not "=" and two hexadecimal digits stands for itself.
      {u"=", u"="},
      {u"a=b", u"a=b"},
      {u"=4", u"=4"},
      {u"=4G", u"=4G"},
      {u"=4P", u"=4P"},
      {u"100%=", u"100%="},
      {u"==41", u"=A"},
      {u"=G=41", u"=GA"},
      {u"+", u"+"},
      {u"a b", u"a b"},
      {u"漢字=41", u"漢字A"},
      {u"=00", std::u16string(1, u'\0')},
      {u"=FF", u"・"},  // not a character of code page 932
  };
  std::unique_ptr<com::Object> coder = MakeCoder();
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.coded));
    EXPECT_EQ(Decode(*coder, c.coded), c.text);
    // Malformed sequences and the undecodable byte 0xFF are tolerated, so the error flag stays at
    // 0 for them as well.
    EXPECT_EQ(IsError(*coder), 0);
  }
}

TEST(HexCoding, EncodeEscapesEveryByte) {
  // The encoder writes lower-case digits, while the decoder takes both cases. Ordinary letters are
  // escaped too, so the length depends only on the bytes: あ has two bytes and gives "=82=a0".
  const struct {
    std::u16string text;
    std::u16string coded;
  } cases[] = {
      {u"A", u"=41"},
      {u"a b+", u"=61=20=62=2b"},
      {u"=", u"=3d"},
      {u"あ", u"=82=a0"},
      {u"ｶﾅ", u"=b6=c5"},
      {u"①", u"=87=40"},
      {u"髙", u"=fb=fc"},
      {u"\r\n", u"=0d=0a"},
      {u"€", u"=3f"},  // not in code page 932: "?"
  };
  std::unique_ptr<com::Object> coder = MakeCoder();
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.coded));
    EXPECT_EQ(Encode(*coder, c.text), c.coded);
    EXPECT_EQ(IsError(*coder), 0);
  }
}

TEST(HexCoding, TheEmptyTextStaysEmpty) {
  std::unique_ptr<com::Object> coder = MakeCoder();
  // Leaves the coder with a sequence that was cut short, so that remains of it would show in the
  // calls that follow.
  Decode(*coder, u"=4");
  EXPECT_EQ(Decode(*coder, u""), u"");
  EXPECT_EQ(IsError(*coder), 0);
  EXPECT_EQ(Encode(*coder, u""), u"");
  EXPECT_EQ(IsError(*coder), 0);
}

TEST(HexCoding, ModeAndPrefix) {
  // Mode 0: a space is coded as "+" and "+" decodes to a space.
  std::unique_ptr<com::Object> coder = MakeCoder(u"=", u"0");
  // The space becomes "+", so a real plus sign has to be escaped as "=2b" to stay distinct.
  EXPECT_EQ(Encode(*coder, u" a+"), u"+=61=2b");
  EXPECT_EQ(Decode(*coder, u"+=61=2B"), u" a+");
  EXPECT_EQ(Decode(*coder, u"a b"), u"a b");

  // Another prefix; "=" is then an ordinary character.
  coder = MakeCoder(u"%", u"1");
  EXPECT_EQ(Encode(*coder, u"A="), u"%41%3d");
  // "%41" is "A", "=41" is now plain text, and the last "%" has no digits behind it and stays.
  EXPECT_EQ(Decode(*coder, u"%41=41%"), u"A=41%");

  // A prefix of two characters, one of them a kanji.
  coder = MakeCoder(u"字=", u"1");
  EXPECT_EQ(Encode(*coder, u"A"), u"字=41");
  // After "字=41" comes a 字 that is not followed by "=", so it is kept. The next "字=42" is "B", and
  // the final "=" is only part of a prefix and is kept as well.
  EXPECT_EQ(Decode(*coder, u"字=41字字=42="), u"A字B=");

  // No prefix: hexadecimal pairs; anything else stands for itself.
  coder = MakeCoder(u"", u"1");
  EXPECT_EQ(Encode(*coder, u"AB"), u"4142");
  // Digits are taken in pairs from the left: 41 and 42 are "A" and "B", x is no digit, and the
  // single 4 at the end lacks a partner.
  EXPECT_EQ(Decode(*coder, u"4142x4"), u"ABx4");

  // A number will do as the mode.
  coder = com::CreateObject("Vostrel.HexCoding");
  com::Var zero(std::int32_t{0});
  coder->Invoke("setmode", {&zero});
  // No prefix was set on this object. The result does not depend on it, as a space in mode 0 is
  // written without one.
  EXPECT_EQ(Encode(*coder, u" "), u"+");
}

TEST(HexCoding, ArgumentsByReferenceAreReadAndLeftAsTheyWere) {
  std::unique_ptr<com::Object> coder = MakeCoder();
  // Owned by the test, because the variant holds only the address of this pointer; it is freed at
  // the end.
  char16_t* text = com::AllocString(u"=82=A0", 6);
  com::Var ref;
  ref.vt = com::kByRef | com::kString;
  ref.pstr = &text;
  EXPECT_EQ(coder->Invoke("Decode", {&ref}).Text(), u"あ");
  EXPECT_EQ(std::u16string(text, com::StringLength(text)), u"=82=A0");

  com::Var value(u"あ");
  com::Var refVar;
  refVar.vt = com::kByRef | com::kVariant;
  refVar.pvar = &value;
  EXPECT_EQ(coder->Invoke("Encode", {&refVar}).Text(), u"=82=a0");
  EXPECT_EQ(value.Text(), u"あ");
  com::FreeString(text);
}

TEST(HexCoding, FailuresAreComponentErrorsCaughtByType) {
  std::unique_ptr<com::Object> coder = MakeCoder();
  com::Var text(u"x");
  com::Var notNumber(u"x");
  com::Var bytes;
  bytes.vt = com::kByteArray;
  bytes.array = com::CreateVector(com::kUI1, 0, 2);
  const struct {
    const char* name;
    // The calls capture by reference and run later in the loop, so the coder and the arguments
    // above have to live until then.
    std::function<void()> call;
    com::Code code;
  } cases[] = {
      {"unknown member", [&] { coder->Invoke("Recode", {&text}); }, com::kUnknownName},
      {"too many arguments", [&] { coder->Invoke("Decode", {&text, &text}); }, com::kBadParamCount},
      {"no argument", [&] { coder->Invoke("Encode"); }, com::kBadParamCount},
      {"argument to IsError", [&] { coder->Invoke("IsError", {&text}); }, com::kBadParamCount},
      {"null argument", [&] { coder->Invoke("Decode", {nullptr}); }, com::kInvalidArg},
      {"mode that is no number", [&] { coder->Invoke("SetMode", {&notNumber}); },
       com::kTypeMismatch},
      {"bytes to decode", [&] { coder->Invoke("Decode", {&bytes}); }, com::kTypeMismatch},
      {"bytes as the prefix", [&] { coder->Invoke("SetAddChar", {&bytes}); }, com::kTypeMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      // Does not end the test, so the remaining cases and the final check on the object still run.
      ADD_FAILURE() << "no error";
    } catch (const com::Error& e) {
      EXPECT_EQ(e.code(), c.code);
    } catch (...) {
      ADD_FAILURE() << "the component error was not caught by its type";
    }
  }
  // The object still works as it was set up.
  EXPECT_EQ(Encode(*coder, u"A"), u"=41");
}

TEST(HexCoding, NotInstalledIsClassNotRegistered) {
  const std::string folder = (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
  com::SetModuleFolder(folder);
  try {
    com::CreateObject("Vostrel.HexCoding");
    ADD_FAILURE() << "created";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.code(), com::kClassNotRegistered);
  }
  // There is no fixture here to do it, so the shared folder is put back by hand before other tests
  // create coders. The checks above are non-fatal, so a failed one still gets here.
  com::SetModuleFolder("");
  EXPECT_NE(com::CreateObject("Vostrel.HexCoding"), nullptr);
}

// The coded values of a handset's phonebook file decode to their texts, and
// the texts code back to the very values the handset wrote.
TEST(HexCoding, HandsetFileRoundTrips) {
  // Binary mode keeps the carriage returns, which are checked and removed line by line below.
  std::ifstream in(HEXCODING_DATA "/handset.vcf", std::ios::binary);
  ASSERT_TRUE(in) << "missing fixture";
  std::vector<std::u16string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // Has to come before back(), which is undefined on an empty string. Even a blank line of the
    // file still holds its "\r" at this point.
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    lines.push_back(cp932::Decode(line));
  }
  struct Value {
    std::u16string coded;
    bool written;  // coded by the writer as well (not an uncoded personal text)
  };
  std::vector<Value> values;
  // The file is read by searching for these markers, not by parsing it in full.
  const std::u16string qp = u"ENCODING=QUOTED-PRINTABLE:";
  const std::u16string personal = u"X-JPGSH-PERSONAL:";
  for (const std::u16string& l : lines) {
    // A search that may match only at position 0 is a test for how the line begins. This case must
    // come before the general one, which would take the rest of the line along with the value.
    if (l.rfind(u"X-GNO:", 0) == 0 && l.find(qp) != std::u16string::npos) {
      const std::size_t from = l.find(qp) + qp.size();
      values.push_back({l.substr(from, l.find(u"=X-GNL") - from), true});
    } else if (l.find(qp) != std::u16string::npos) {
      values.push_back({l.substr(l.find(qp) + qp.size()), true});
    } else if (l.rfind(personal, 0) == 0) {
      // This text was stored without coding, so encoding it cannot give back what the file holds;
      // it only has to decode correctly.
      values.push_back({l.substr(personal.size()), false});
    }
  }
  const std::u16string texts[] = {
      u"名称なし", u"家族", u"会社①髙",
      u"ﾔﾏﾀﾞ ﾀﾛｳ", u"家族", u"誕生日は5/6\r\n№12 ㈱ﾍﾟﾛﾘﾝ ℡03-1234\r\n100%=OK ～ Ⅲ ㍉",
      u"ﾀｶﾊｼ ｲｺｰﾙ=", u"会社①髙", u"=41 は文字どおり。+ も",
      u"ｻﾄｳ ﾊﾅｺ", u"a=b 100%= =4G ﾃｽﾄ",
  };
  // Values and texts are matched by position, so a difference in number would make the comparisons
  // meaningless or run past the array.
  ASSERT_EQ(values.size(), std::size(texts));

  std::unique_ptr<com::Object> coder = MakeCoder();
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Decode(*coder, values[i].coded), texts[i]);
    EXPECT_EQ(IsError(*coder), 0);
    // Repeats what the writer does after encoding: digits in upper case, then "+" as a space.
    const std::u16string written = PlusAsSpace(Upper(Encode(*coder, texts[i])));
    if (values[i].written) {
      EXPECT_EQ(written, values[i].coded);
    }
    EXPECT_EQ(Decode(*coder, written), texts[i]);
  }
}

// Random texts of code page 932 characters survive the writer's coding and
// the reader's decoding, for several prefixes and both modes.
TEST(HexCoding, RandomTextsRoundTrip) {
  // Each character here has a code in code page 932, so none is replaced by "?" on the way. Prefix
  // characters such as "=", "%" and 字 are included on purpose, as text that looks like a prefix
  // must survive too.
  const std::u16string alphabet =
      u"aZ09 +=%?\r\n\t~\\あア漢字ｶﾞﾟｰ①№㈱℡Ⅲ㍉髙～－・　";
  const char16_t* prefixes[] = {u"=", u"%", u"==", u"=?", u"字"};
  // The fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 random(1234);
  for (const char16_t* prefix : prefixes) {
    for (const char16_t* mode : {u"0", u"1"}) {
      std::unique_ptr<com::Object> coder = MakeCoder(prefix, mode);
      for (int round = 0; round < 100; ++round) {
        // Lengths run from 0 to 39, so the empty text is covered as well.
        std::u16string text(random() % 40, u' ');
        for (char16_t& c : text) c = alphabet[random() % alphabet.size()];
        const std::u16string coded = PlusAsSpace(Upper(Encode(*coder, text)));
        ASSERT_EQ(Decode(*coder, coded), text) << Narrow(coded);
        ASSERT_EQ(IsError(*coder), 0);
      }
    }
  }
}

// The lenient reading, written out plainly: the prefix and two hexadecimal
// digits are one byte, "+" is a space in mode 0, every other byte is itself.
std::string ReferenceDecode(const std::string& coded, const std::string& prefix, bool mode0) {
  // The cast matters because isxdigit is undefined for negative values, which a plain char can
  // have.
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::string out;
  // Each branch moves i on by itself: by one for a plain byte, by the prefix and two digits for a
  // sequence. With "=4" the bounds test asks whether 0 + 1 + 1 is less than 2, which fails, so "="
  // is copied and then "4". An empty prefix matches at any position, so there two digits alone
  // make a byte.
  for (std::size_t i = 0; i < coded.size();) {
    if (mode0 && coded[i] == '+') {
      out += ' ';
      ++i;
    } else if (coded.compare(i, prefix.size(), prefix) == 0 && i + prefix.size() + 1 < coded.size() &&
               hex(coded[i + prefix.size()]) && hex(coded[i + prefix.size() + 1])) {
      // Both digits were checked beforehand, because stoi stops quietly at the first bad character
      // and would read "4G" as 4.
      out += static_cast<char>(std::stoi(coded.substr(i + prefix.size(), 2), nullptr, 16));
      i += prefix.size() + 2;
    } else {
      out += coded[i++];
    }
  }
  return out;
}

TEST(HexCoding, DecodeOfAnyTextMatchesTheLenientReading) {
  // Rich in prefix characters and digits, with near misses such as g and p, so that broken
  // sequences turn up often.
  const std::string alphabet = "=%?+ 0189aAfFgGpP\r\n";
  const char* prefixes[] = {"=", "%", "==", "=?", ""};
  std::mt19937 random(99);
  for (const char* prefix : prefixes) {
    for (bool mode0 : {false, true}) {
      SCOPED_TRACE(std::string("prefix ") + prefix + (mode0 ? " mode 0" : " mode 1"));
      std::string p(prefix);
      std::unique_ptr<com::Object> coder =
          MakeCoder(std::u16string(p.begin(), p.end()), mode0 ? u"0" : u"1");
      for (int round = 0; round < 300; ++round) {
        std::string coded(random() % 30, ' ');
        for (char& c : coded) c = alphabet[random() % alphabet.size()];
        // Widening unit by unit is right only because the alphabet is pure ASCII.
        const std::u16string wide(coded.begin(), coded.end());
        // The reference joins all bytes before converting them, since a coded lead byte can pair
        // with a raw character after it: "=9AA" is the byte 0x9A followed by 0x41, read together
        // as one double-byte code.
        ASSERT_EQ(Decode(*coder, wide), cp932::Decode(ReferenceDecode(coded, p, mode0))) << coded;
        ASSERT_EQ(IsError(*coder), 0);
      }
    }
  }
}

}  // namespace
