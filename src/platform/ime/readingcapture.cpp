#include "readingcapture.h"

namespace {

// Whether every character is a kana: hiragana, katakana of either width, the
// prolonged sound mark, the sound marks, the middle dot. False for "".
bool IsAllKana(QStringView text) {
  if (text.isEmpty()) return false;
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    const bool kana = (c >= 0x3041 && c <= 0x3096) || (c >= 0x3099 && c <= 0x309E) || (c >= 0x30A1 && c <= 0x30FE) ||
                      (c >= 0xFF65 && c <= 0xFF9F);
    if (!kana) return false;
  }
  return true;
}

}  // namespace

QString ReadingCapture::Event(const QString& preedit, const QString& commit) {
  if (commit.isEmpty()) {
    if (preedit.isEmpty()) {
      // Emptied: cancelled, or about to be committed. Kept for one commit.
      droppedKana_ = lastKana_;
      lastKana_.clear();
    } else {
      droppedKana_.clear();
      if (IsAllKana(preedit)) lastKana_ = preedit;
    }
    return {};
  }

  const QString& known = lastKana_.isEmpty() ? droppedKana_ : lastKana_;
  QString reading;
  if (IsAllKana(commit)) {
    reading = commit;
  } else if (IsAllKana(preedit) && known.endsWith(preedit) && known.size() > preedit.size()) {
    reading = known.left(known.size() - preedit.size());
  } else {
    reading = known;
  }
  lastKana_.clear();
  droppedKana_.clear();
  if (IsAllKana(preedit)) lastKana_ = preedit;
  return reading;
}

void ReadingCapture::Reset() {
  lastKana_.clear();
  droppedKana_.clear();
}
