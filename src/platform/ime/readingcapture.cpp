#include "readingcapture.h"

#include "kana.h"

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
