// The faces the windows name are fonts of the handsets' desktop platform,
// which Linux does not have. This is the one place that decides which
// installed face, at which size, draws in their stead.
//
// The windows are laid out in twips for those faces at 9 points: lines of
// 12 pixels, kana of proportional width. IPA P Gothic has the same advance
// widths and line height, so every caption keeps the room it was given; the
// Noto CJK faces, the usual Japanese fonts of a Linux desktop, draw every
// full-width kana a whole em wide in taller lines, and are the second choice.
#pragma once

#include <QFont>
#include <QString>

// The font that stands in for the platform's face `face` (for example
// "ＭＳ Ｐゴシック" or "MS UI Gothic") at `points` points. Its size is given in
// pixels at 96 dots per inch, as the places of the controls are, so that text
// and places keep their proportions whatever the screen's own setting.
QFont StandInFont(const QString& face, double points, bool bold = false);

// Makes every font named after one of the platform's faces draw with its
// stand-in, and the stand-in of the platform's dialog face at 9 points the
// program's default font. Run once, after the application object exists.
void InstallFonts();

class QWidget;

// Here and there a form's places overlap: a control is laid over the end of
// a caption's place. Every one-line, left-aligned label of `form` whose text
// would run under a control placed over it (a later sibling) is set tighter,
// to no less than 90 % of its spacing, so that its text ends before that
// control. Nothing moves. Run once the form's controls are in place.
void KeepCaptionsClear(QWidget& form);
