// The reading of a finished input-method composition, worked out from what
// a Linux input method sends a text box.
//
// Input methods on Linux (ibus, fcitx with Mozc, Anthy and others) tell Qt
// only the composition's pre-edit text and the text they commit; none hands
// out the reading of the committed text. The reading shows, though, in the
// pre-edit while the user types it: the last pre-edit made only of kana
// before the conversion turned it into kanji. ReadingCapture follows the
// pre-edit of each composition and, when the text is committed, gives the
// kana that stood for it:
//
// - a commit that is itself all kana is its own reading;
// - a commit of the first part of a longer composition, whose rest stays in
//   the pre-edit as kana, reads as the kana before that rest;
// - otherwise the commit reads as the last all-kana pre-edit, also when the
//   input method emptied the pre-edit just before committing.
//
// Text committed without any kana pre-edit (pasted, typed with the input
// method off, reconverted, picked from a prediction before the reading was
// typed in full) reads as what kana there was, often nothing.
#pragma once

#include <QString>

class ReadingCapture {
 public:
  // One input-method event: its pre-edit text and its commit text (either
  // may be empty). Returns the reading of the committed text when the event
  // commits text, else an empty string.
  QString Event(const QString& preedit, const QString& commit);
  void Reset();

 private:
  QString lastKana_;     // the last all-kana pre-edit of the open composition
  QString droppedKana_;  // the kana of a pre-edit the input method just emptied
};
