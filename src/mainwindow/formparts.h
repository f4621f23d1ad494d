// Controls of the smaller dialogs, made with their name (which is also their
// objectName) and placed in twips.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include "twips.h"

namespace formparts {

// Returns the control in its own type, so the makers below can create, name and place it in one
// expression. The parent given at creation owns it, and left and top count from that parent's
// corner.
template <typename Control>
Control* Place(Control* c, const QString& name, double left, double top, double width, double height) {
  c->setObjectName(name);
  c->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
  return c;
}

inline QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                           double width, double height) {
  return Place(new QPushButton(caption, parent), name, left, top, width, height);
}

// The text format is set before the caption, so a caption that looks like markup is shown as
// typed.
inline QLabel* Label(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                     double width, double height) {
  auto* l = Place(new QLabel(parent), name, left, top, width, height);
  l->setTextFormat(Qt::PlainText);
  l->setText(caption);
  return l;
}

inline QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                        double width, double height) {
  return Place(new QCheckBox(caption, parent), name, left, top, width, height);
}

// Qt keeps radio buttons with the same parent exclusive, so two independent sets need different
// parents or a button group each.
inline QRadioButton* Option(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                            double width, double height) {
  return Place(new QRadioButton(caption, parent), name, left, top, width, height);
}

inline QLineEdit* Text(QWidget* parent, const QString& name, double left, double top, double width, double height) {
  return Place(new QLineEdit(parent), name, left, top, width, height);
}

// Controls meant to sit inside need the frame as their parent; their positions then count from its
// corner.
inline QGroupBox* Frame(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                        double width, double height) {
  return Place(new QGroupBox(caption, parent), name, left, top, width, height);
}

// The frame of a fixed-size dialog with a title and a close box.
inline void FixedDialogFrame(QWidget* form, double width, double height) {
  // This replaces the whole set of flags, and CustomizeWindowHint turns off the default title bar
  // hints, so only those named here remain. Call it before the form is shown, since changing the
  // flags hides a visible window.
  form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  form->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace formparts
