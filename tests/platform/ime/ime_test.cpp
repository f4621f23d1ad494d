// Readings of input-method compositions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include "furigana.h"
#include "readingcapture.h"
#include "recording_ui.h"

namespace {

// One event of a composition: a pre-edit, or a commit with what stays in the pre-edit.
struct Ev {
  const char16_t* preedit;
  // Empty when left out, so {u"や"} changes the pre-edit and commits nothing.
  const char16_t* commit = u"";
};

// Feeds the events in order to a fresh capture and joins what the calls return. A reading handed
// out twice, or after a cancelled composition, would therefore show in the result.
QString ReadingOf(std::initializer_list<Ev> events) {
  ReadingCapture capture;
  QString all;
  for (const Ev& e : events) all += capture.Event(QString::fromUtf16(e.preedit), QString::fromUtf16(e.commit));
  return all;
}

TEST(ReadingCaptureTest, TheReadingIsTheLastKanaPreeditOfEachComposition) {
  struct Case {
    const char* what;
    std::initializer_list<Ev> events;
    const char16_t* reading;
  };
  // In the first case やまｄ still has a letter in it and 山田 is already converted, so やまだ is the last
  // pre-edit that counts. When 山田 is committed with たろう left in the pre-edit, the rest belongs to
  // the same composition and must not be added a second time.
  const Case cases[] = {
      {"typed, converted, committed",
       {{u"ｙ"}, {u"や"}, {u"やｍ"}, {u"やま"}, {u"やまｄ"}, {u"やまだ"}, {u"山田"}, {u"", u"山田"}},
       u"やまだ"},
      {"two compositions", {{u"やまだ"}, {u"山田"}, {u"", u"山田"}, {u"たろう"}, {u"太郎"}, {u"", u"太郎"}}, u"やまだたろう"},
      {"kana committed unconverted", {{u"さとう"}, {u"", u"さとう"}}, u"さとう"},
      {"converted to katakana", {{u"やまだ"}, {u"ヤマダ"}, {u"", u"ヤマダ"}}, u"ヤマダ"},
      {"kana committed without a pre-edit", {{u"", u"あ"}}, u"あ"},
      {"a letter committed without a pre-edit", {{u"", u"Ａ"}}, u""},
      {"pre-edit emptied before the commit", {{u"やまだ"}, {u"山田"}, {u""}, {u"", u"山田"}}, u"やまだ"},
      {"a deleted kana", {{u"やまだた"}, {u"やまだ"}, {u"山田"}, {u"", u"山田"}}, u"やまだ"},
      {"first segment committed, the rest still kana",
       {{u"やまだたろう"}, {u"山田たろう"}, {u"たろう", u"山田"}, {u"太郎"}, {u"", u"太郎"}},
       u"やまだたろう"},
      {"first segment committed, the rest converted",
       {{u"やまだたろう"}, {u"山田太郎"}, {u"太郎", u"山田"}, {u"", u"太郎"}},
       u"やまだたろう"},
      {"a cancelled composition", {{u"やまだ"}, {u""}, {u"たなか"}, {u"田中"}, {u"", u"田中"}}, u"たなか"},
      {"kana left unconverted behind kanji", {{u"やまだあき"}, {u"山田あき"}, {u"", u"山田あき"}}, u"やまだあき"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadingOf(c.events), QString::fromUtf16(c.reading)) << c.what;
}

void SendPreedit(QLineEdit& box, const QString& text) {
  // Carries no commit string, so the text of the box stays as it is while composing.
  QInputMethodEvent e(text, {});
  QApplication::sendEvent(&box, &e);
}
void SendCommit(QLineEdit& box, const QString& text) {
  // The pre-edit of a default event is empty, so this ends the composition and inserts the text in
  // one step.
  QInputMethodEvent e;
  e.setCommitString(text);
  QApplication::sendEvent(&box, &e);
}

TEST(FuriganaTest, AHookedBoxCollectsReadingsAndShowsWhatWasTyped) {
  QLineEdit name, other;
  FuriganaHook(&name);
  // Hooking publishes the box in NameBoxHwnd and starts CapturedReading, both shared with the test
  // as globals.
  EXPECT_EQ(NameBoxHwnd.data(), &name);
  SendPreedit(name, u"やまだ"_qs);
  SendPreedit(name, u"山田"_qs);
  SendCommit(name, u"山田"_qs);
  SendPreedit(other, u"たなか"_qs);  // another box is not read
  SendCommit(other, u"田中"_qs);
  SendPreedit(name, u"たろう"_qs);
  SendCommit(name, u"たろう"_qs);
  EXPECT_EQ(name.text(), u"山田たろう");
  // The box shows the converted 山田, while the reading keeps the kana typed for it; たろう was
  // committed unconverted and is the same in both.
  EXPECT_EQ(CapturedReading, u"やまだたろう");

  FuriganaUnhook();
  EXPECT_TRUE(NameBoxHwnd.isNull());
  SendPreedit(name, u"いち"_qs);
  SendCommit(name, u"一"_qs);
  EXPECT_EQ(CapturedReading, u"やまだたろう") << "kept after unhooking, nothing added";
  EXPECT_EQ(name.text(), u"山田たろう一");

  FuriganaHook(&name);  // a new visit starts empty
  EXPECT_EQ(CapturedReading, u"");
  // A full-width letter is text for the box but not kana, so it adds nothing to the reading.
  SendCommit(name, u"Ａ"_qs);
  EXPECT_EQ(CapturedReading, u"");
  FuriganaUnhook();
}

TEST(FuriganaTest, ABoxDestroyedWhileHookedLeavesNothingDangling) {
  auto* box = new QLineEdit;
  FuriganaHook(box);
  // The box goes away without being unhooked first. The pointer has to become null by itself, and
  // the unhooking after it has to cope with having no box.
  delete box;
  EXPECT_TRUE(NameBoxHwnd.isNull());
  FuriganaUnhook();
  QLineEdit next;
  // Hooking a second box shows that the destroyed one left the hook usable.
  FuriganaHook(&next);
  SendCommit(next, u"あ"_qs);
  EXPECT_EQ(CapturedReading, u"あ");
  FuriganaUnhook();
}

}  // namespace
