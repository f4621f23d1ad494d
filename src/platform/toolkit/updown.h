// An up-down spinner bound to a text box (its buddy): the arrows, and the
// Up and Down keys in the buddy, step the buddy's number by one within
// Min..Max and write it back into the buddy, whose own change handling then
// runs as it does for typing.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

class UpDown : public QWidget {
  Q_OBJECT

 public:
  explicit UpDown(QWidget* parent = nullptr);

  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetMin(int v);
  void SetMax(int v);
  int Value() const { return value_; }
  void SetValue(int v);
  QLineEdit* Buddy() const { return buddy_; }
  void SetBuddy(QLineEdit* buddy);

  // A click on the up or the down arrow.
  void Up();
  void Down();

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Step(int delta);

  QToolButton* up_;
  QToolButton* down_;
  QLineEdit* buddy_ = nullptr;
  int min_ = 0;
  int max_ = 10;
  int value_ = 0;
};
