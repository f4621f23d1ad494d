/*
 * Builds a status bar from labels that the bar owns as their parent, and keeps them in order of
 * adding for lookup by number.
 */
#include "statuspanels.h"

#include "runtime_error.h"
#include "twips.h"

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(true); }

QLabel* StatusPanels::AddPanel(double widthTwips, const QString& objectName) {
  auto* label = new QLabel(this);
  label->setObjectName(objectName);
  label->setTextFormat(Qt::PlainText);
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->setContentsMargins(4, 0, 4, 0);
  if (widthTwips > 0) {
    label->setMinimumWidth(TwipsToPixels(widthTwips));
    addPermanentWidget(label, 0);
  } else {
    addPermanentWidget(label, 1);
  }
  panels_.push_back(label);
  return label;
}

QLabel& StatusPanels::Panel(int index) const {
  // Checked before the conversion to an unsigned index, where 0 would otherwise wrap round to a
  // huge value.
  if (index < 1 || index > PanelCount()) throw RuntimeError(ErrSubscript);
  return *panels_[static_cast<std::size_t>(index - 1)];
}
