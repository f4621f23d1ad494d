/*
 * Runs the CSV import from a file on disk to the entries in the store and the rows of the main
 * grid. A test writes its file, queues the answer to the file dialog and a handler for the import
 * window, and then calls the Open command, which does not return until that window has closed.
 * Inside, three line boxes choose the range to import and the line to preview, and one combo box
 * per column assigns it to a field. The import fills an empty list silently or appends after a
 * message, and DirtyFlag tells whether anything was added.
 */
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "codepage_qt.h"
#include "csvexport.h"
#include "formgeometry.h"
#include "frmincsv.h"
#include "gridrows.h"
#include "mainwindow_fixture.h"
#include "models.h"
#include "store.h"

namespace {

// Both messages end in full-width blanks that belong to the compared text.
const QString kAddMode = u"追加モードとなります。　　　"_qs;
const QString kFull = u"これ以上追加できません！　　　"_qs;

class CsvImportWindowTest : public MainWindowTest {
 protected:
  // Writes `text` in Shift_JIS to a file of the test's own and returns its path.
  QString WriteCsv(const QString& text, const QString& name = u"book.csv"_qs) {
    return WriteBytes(cp932::FromQString(text), name);
  }
  // Takes bytes as they are, for files that are empty or were already encoded by the export. The
  // file is closed when f goes out of scope, so its content is on disk before the path is used.
  QString WriteBytes(const QByteArray& bytes, const QString& name = u"book.csv"_qs) {
    const QString path = TempPath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  // Opens `path` with the Open command; `drive` acts on the import window.
  void Open(const QString& path, std::function<void(frmInCsv&)> drive) {
    // Both answers must be waiting before the command starts: the path for the file dialog, then
    // the handler for the window. The handler has to close the window itself, as nothing here does
    // it afterwards.
    ui->AnswerFile(path);
    ui->DriveModal([drive](QDialog& f) {
      auto* form = qobject_cast<frmInCsv*>(&f);
      ASSERT_NE(form, nullptr);
      drive(*form);
    });
    window->mnuOpen_Click();
  }

  // Sets mapping box `box` to item `item` and presses the import button.
  static void Map(frmInCsv& f, std::initializer_list<std::pair<int, int>> boxItems) {
    // The CsvField constants serve directly as item positions; position 0 is the blank item and 1
    // the memory number.
    for (const auto& [box, item] : boxItems) f.Combo1(box)->setCurrentIndex(item);
  }
  static void Import(frmInCsv& f) { f.findChild<QPushButton*>(u"Command1"_qs)->click(); }

  // Puts `text` over the box's text as a paste does, in one change.
  static void Type(QLineEdit* box, const QString& text) {
    // Inserting over the selection is a single change. Clearing first would be a change of its
    // own, and an emptied preview box turns into "1" at once.
    box->selectAll();
    box->insert(text);
  }

  QString Cell(int row, int col) const { return window->MSFlexGrid1->TextMatrix(row, col); }
};

// ---- The window as it opens -----------------------------------------------------------

TEST_F(CsvImportWindowTest, OpensWithTheFileSizedControls) {
  LoadedWindow();
  // The lines have 3, 2 and 1 fields: the widest line decides the number of columns, and the
  // number of lines limits the boxes and spinners.
  Open(WriteCsv(u"a,b,c\r\n1,2\r\nx\r\n"_qs), [](frmInCsv& f) {
    EXPECT_EQ(f.objectName(), u"frmInCsv");
    EXPECT_EQ(f.windowTitle(), u"CSV形式読み込み");
    EXPECT_TRUE(f.isModal());
    EXPECT_EQ(f.LineCount, 3);
    EXPECT_EQ(f.MaxCols, 3);
    const std::pair<const char16_t*, const char16_t*> captions[] = {
        {u"Label1", u"データ内容"}, {u"Label2", u"対応させる項目"}, {u"Label3", u"表示行数"},
        {u"Label4", u"読み込む行"}, {u"Label5", u"行目から"},       {u"Label6", u"まで"}};
    for (const auto& [name, caption] : captions) {
      auto* l = f.findChild<QLabel*>(QString::fromUtf16(name));
      ASSERT_NE(l, nullptr) << QString::fromUtf16(name).toStdString();
      EXPECT_EQ(l->text(), QString::fromUtf16(caption));
    }
    EXPECT_EQ(f.findChild<QPushButton*>(u"Command1"_qs)->text(), u"読　込");
    EXPECT_EQ(f.findChild<QPushButton*>(u"Command2"_qs)->text(), u"ｷｬﾝｾﾙ");
    EXPECT_EQ(f.findChild<QLineEdit*>(u"Text1"_qs)->text(), u"1");
    EXPECT_EQ(f.findChild<QLineEdit*>(u"Text2"_qs)->text(), u"3");
    EXPECT_EQ(f.findChild<QLineEdit*>(u"Text3"_qs)->text(), u"1");
    for (const char16_t* name : {u"UpDown1", u"UpDown2", u"UpDown3"}) {
      auto* u = f.findChild<UpDown*>(QString::fromUtf16(name));
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(u->Min(), 1);
      EXPECT_EQ(u->Max(), 3);
    }
    // All 20 pairs of controls exist whatever the file holds; those beyond its columns are hidden.
    for (int i = 1; i <= 20; ++i) {
      auto* box = f.findChild<QLineEdit*>(u"txtData1_"_qs + QString::number(i));
      auto* combo = f.findChild<QComboBox*>(u"Combo1_"_qs + QString::number(i));
      ASSERT_TRUE(box && combo) << i;
      EXPECT_EQ(box->isVisible(), i <= 3) << i;
      EXPECT_EQ(combo->isVisible(), i <= 3) << i;
      ASSERT_EQ(combo->count(), 12);
      // -1 means nothing is selected, which differs from position 0, the blank item a user can
      // pick.
      EXPECT_EQ(combo->currentIndex(), -1) << "no field is chosen at first";
    }
    EXPECT_EQ(f.Combo1(1)->itemText(0), u"");
    EXPECT_EQ(f.Combo1(1)->itemText(1), u"ﾒﾓﾘNo.");
    EXPECT_EQ(f.Combo1(1)->itemText(11), u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀ");
    EXPECT_EQ(f.txtData1(1)->text(), u"a");
    EXPECT_EQ(f.txtData1(3)->text(), u"c");
    f.findChild<QPushButton*>(u"Command2"_qs)->click();
  });
}

TEST_F(CsvImportWindowTest, HeightFollowsTheNumberOfColumns) {
  LoadedWindow();
  struct Case {
    int columns;
    double height;
  } cases[] = {{1, 2370}, {3, 3030}, {19, 8310}, {20, 8640}, {25, 8640}};
  for (const Case& c : cases) {
    QStringList cols;
    for (int i = 1; i <= c.columns; ++i) cols << QString::number(i);
    // The first line has a single field, so the expected width has to come from the second line.
    Open(WriteCsv(u"x\r\n"_qs + cols.join(u',') + u"\r\n"_qs), [&](frmInCsv& f) {
      EXPECT_EQ(f.MaxCols, std::min(c.columns, 20));
      EXPECT_EQ(f.HeightTwips(), c.height) << c.columns;
      EXPECT_EQ(FormHeight(f), c.height) << c.columns;
      EXPECT_FALSE(f.Combo1(20)->isVisible() && c.columns < 20);
      f.close();
    });
  }
}

TEST_F(CsvImportWindowTest, AFileWithNothingToImportIsRefusedWithoutTheWindow) {
  LoadedWindow();
  // One file has no bytes at all and the other has nothing but line ends; both count as having no
  // data.
  for (const QByteArray& bytes : {QByteArray(""), QByteArray("\r\n\r\n")}) {
    // Keeps the count below at one message per file.
    ui->ClearCalls();
    ui->AnswerFile(WriteBytes(bytes));
    window->mnuOpen_Click();
    EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::Modal).empty());
    const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"読み込むデータがありません。　　　");
    EXPECT_EQ(boxes[0].title, u"エラー");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_EQ(DirtyFlag, u"0");
  }
}

// ---- Line boxes and preview --------------------------------------------------------------

TEST_F(CsvImportWindowTest, LineBoxesStayWithinTheLinesAndThePreviewFollows) {
  LoadedWindow();
  Open(WriteCsv(u"a1,b1\r\na2,b2\r\na3\r\n"_qs), [&](frmInCsv& f) {
    // With three lines, values below 1 and text that is no number become 1, and 9 becomes 3. The
    // fraction 2.5 is within the range and stays as typed, and a full-width digit is turned into a
    // half-width one.
    struct Case {
      QString typed, shown;
    } cases[] = {{u"0"_qs, u"1"_qs},   {u"-5"_qs, u"1"_qs}, {u"abc"_qs, u"1"_qs},
                 {u"9"_qs, u"3"_qs},   {u"2"_qs, u"2"_qs},  {u"2.5"_qs, u"2.5"_qs},
                 {u"１"_qs, u"1"_qs}};
    for (QLineEdit* box : {f.Text1, f.Text2, f.Text3}) {
      for (const Case& c : cases) {
        Type(box, c.typed);
        EXPECT_EQ(box->text(), c.shown) << box->objectName().toStdString() << " typed " << c.typed.toStdString();
      }
    }
    // Typed key by key, each key is checked: "-" turns into "1", then "15" into "3".
    f.Text1->selectAll();
    // Unlike Type, this sends one change per key, so the box corrects the text between keys and
    // the next key adds to the corrected text.
    QTest::keyClicks(f.Text1, u"-5"_qs);
    EXPECT_EQ(f.Text1->text(), u"3");
    f.Text1->selectAll();
    QTest::keyClicks(f.Text1, u"0"_qs);
    EXPECT_EQ(f.Text1->text(), u"1");
    // The preview shows the line of the whole part.
    Type(f.Text3, u"2.5"_qs);
    EXPECT_EQ(f.txtData1(1)->text(), u"a2");
    EXPECT_EQ(f.txtData1(2)->text(), u"b2");
    f.Text3->setText(u"3"_qs);
    EXPECT_EQ(f.txtData1(2)->text(), u"") << "a column the line does not have";
    f.Text3->setText(u""_qs);
    EXPECT_EQ(f.Text3->text(), u"1");
    EXPECT_EQ(f.txtData1(1)->text(), u"a1");
    f.close();
  });
}

TEST_F(CsvImportWindowTest, TheSpinnersStepTheirBoxWithinTheLines) {
  LoadedWindow();
  Open(WriteCsv(u"a\r\nb\r\nc\r\n"_qs), [&](frmInCsv& f) {
    f.UpDown3->UpButton()->click();
    EXPECT_EQ(f.Text3->text(), u"2");
    EXPECT_EQ(f.txtData1(1)->text(), u"b");
    f.UpDown3->Up();
    f.UpDown3->Up();
    // Two steps up from 2 end at 3, the last line; the second has no effect.
    EXPECT_EQ(f.Text3->text(), u"3");
    // A typed number is where the next step starts.
    Type(f.Text3, u"1"_qs);
    f.UpDown3->Up();
    // Had the spinner kept its own count, it would have gone on from 3 and not from the typed 1.
    EXPECT_EQ(f.Text3->text(), u"2");
    QTest::keyClick(f.Text3, Qt::Key_Down);
    EXPECT_EQ(f.Text3->text(), u"1");
    f.UpDown3->DownButton()->click();
    EXPECT_EQ(f.Text3->text(), u"1");
    // Text2 starts at the last line, 3, so it is tried downwards, while Text1 starts at 1 and is
    // tried upwards.
    f.UpDown2->Down();
    EXPECT_EQ(f.Text2->text(), u"2");
    f.UpDown1->Up();
    EXPECT_EQ(f.Text1->text(), u"2");
    f.close();
  });
}

// ---- The import ------------------------------------------------------------------------

TEST_F(CsvImportWindowTest, ImportIntoAnEmptyListFillsItWithoutAQuestion) {
  frmMain& w = LoadedWindow();
  const QString path = WriteCsv(u"10,山田,090\r\n11,鈴木,080\r\n"_qs);
  Open(path, [](frmInCsv& f) {
    Map(f, {{1, CsvFieldMemoryNo}, {2, CsvFieldName}, {3, CsvFieldTel1}});
    Import(f);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.ImportMode, u"new");
    // NextIndex is the store position that receives the first imported line; an empty list starts
    // at 1.
    EXPECT_EQ(f.NextIndex, 1);
  });
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"山田");
  EXPECT_EQ(CardData(2, SlotTel1, PartValue), u"080");
  EXPECT_FALSE(CardData.HasName(3));
  EXPECT_EQ(Cell(1, 1), u"10");
  EXPECT_EQ(Cell(2, 3), u"鈴木");
  // No column was assigned to the group, so the entry falls into group 0 and shows that group's
  // name.
  EXPECT_EQ(Cell(2, 2), u"0:名称なし");
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 2 件");
  EXPECT_EQ(DirtyFlag, u"1") << "imported entries are in no phonebook file yet";
}

TEST_F(CsvImportWindowTest, ImportIntoAListAppendsAfterTheAddModeMessage) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 5);
  DirtyFlag = u"0"_qs;
  Open(WriteCsv(u"x\r\ny\r\nz\r\n"_qs), [](frmInCsv& f) {
    Map(f, {{1, CsvFieldName}});
    f.Text1->setText(u"2"_qs);
    Import(f);
    EXPECT_EQ(f.ImportMode, u"add");
    EXPECT_EQ(f.NextIndex, 6);
  });
  const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kAddMode);
  EXPECT_EQ(boxes[0].title, u"追加モード");
  EXPECT_EQ(boxes[0].icon, MsgIcon::Information);
  EXPECT_EQ(boxes[0].buttons, MsgButtons::OK);
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 8);
  EXPECT_EQ(CardData(5, SlotName, PartValue), u"名前5");
  EXPECT_EQ(CardData(6, SlotName, PartValue), u"y");
  EXPECT_EQ(CardData(7, SlotName, PartValue), u"z");
  EXPECT_EQ(Cell(7, 3), u"z");
  EXPECT_EQ(Cell(7, 1), u"0");
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 7 件");
  EXPECT_EQ(DirtyFlag, u"1");
}

TEST_F(CsvImportWindowTest, AnEmptyRangeInAddModeChangesNothing) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 2);
  DirtyFlag = u"0"_qs;
  Open(WriteCsv(u"x\r\ny\r\nz\r\n"_qs), [](frmInCsv& f) {
    f.Text1->setText(u"3"_qs);
    f.Text2->setText(u"2"_qs);
    Import(f);
  });
  // The message about appending comes before the range is looked at, so it appears even though no
  // line follows.
  EXPECT_EQ(ui->Messages(), std::vector<QString>{kAddMode});
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
  EXPECT_FALSE(CardData.HasName(3));
  EXPECT_EQ(DirtyFlag, u"0") << "nothing was imported";
}

TEST_F(CsvImportWindowTest, TheHigherBoxWinsAndHiddenColumnsAreNotImported) {
  LoadedWindow();
  QStringList cols;
  for (int i = 1; i <= 22; ++i) cols << u"c"_qs + QString::number(i);
  Open(WriteCsv(cols.join(u',') + u"\r\n"_qs), [](frmInCsv& f) {
    EXPECT_EQ(f.MaxCols, 20);
    // Boxes 2 and 20 both claim the name, and the higher one, "c20", ends up in the store. The
    // file's columns 21 and 22 have no box and cannot be assigned.
    Map(f, {{2, CsvFieldName}, {20, CsvFieldName}, {5, CsvFieldGroupNo}});
    Import(f);
  });
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"c20");
  EXPECT_EQ(CardData(1, SlotGroupNo, PartValue), u"0") << "c5 is no group number";
}

TEST_F(CsvImportWindowTest, SortMarksLeaveTheHeader) {
  frmMain& w = LoadedWindow();
  w.MSFlexGrid1->SetTextMatrix(0, 3, u"▲ 名前"_qs);
  w.MSFlexGrid1->SetTextMatrix(0, 1, u"▼ ﾒﾓﾘNo."_qs);
  w.MSFlexGrid1->SetTextMatrix(0, 0, u"▲ "_qs);
  // No field is assigned here; the import cleans the header regardless.
  Open(WriteCsv(u"a\r\n"_qs), [](frmInCsv& f) { Import(f); });
  EXPECT_EQ(Cell(0, 3), u"名前");
  EXPECT_EQ(Cell(0, 1), u"ﾒﾓﾘNo.");
  EXPECT_EQ(Cell(0, 0), u"▲ ") << "column 0 is not touched";
}

TEST_F(CsvImportWindowTest, TheImportStopsAtTheStoresLastEntryAndSaysSo) {
  frmMain& w = LoadedWindow();
  // Leaves room for two entries while the file has four lines: "a" and "b" fit, and "c" brings the
  // message that the list is full.
  FillEntries(w, MaxCards - 2);
  Open(WriteCsv(u"a\r\nb\r\nc\r\nd\r\n"_qs), [](frmInCsv& f) {
    Map(f, {{1, CsvFieldName}});
    Import(f);
  });
  const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, kAddMode);
  EXPECT_EQ(boxes[1].text, kFull);
  EXPECT_EQ(boxes[1].title, u"エラー");
  EXPECT_EQ(boxes[1].icon, MsgIcon::Critical);
  // One row for each entry plus the header, with no row for the lines that were turned away.
  EXPECT_EQ(w.MSFlexGrid1->Rows(), MaxCards + 1);
  EXPECT_EQ(CardData(MaxCards - 1, SlotName, PartValue), u"a");
  EXPECT_EQ(CardData(MaxCards, SlotName, PartValue), u"b");
  EXPECT_EQ(Cell(MaxCards, 3), u"b");
  // The import was cut short, but two entries did get in, so there is something to save.
  EXPECT_EQ(DirtyFlag, u"1");

  // A full store takes nothing more, and the grid keeps one row per entry.
  ui->ClearCalls();
  DirtyFlag = u"0"_qs;
  Open(WriteCsv(u"e\r\n"_qs, u"more.csv"_qs), [](frmInCsv& f) {
    Map(f, {{1, CsvFieldName}});
    Import(f);
  });
  EXPECT_EQ(ui->Messages(), (std::vector<QString>{kAddMode, kFull}));
  EXPECT_EQ(w.MSFlexGrid1->Rows(), MaxCards + 1);
  EXPECT_EQ(CardData(MaxCards, SlotName, PartValue), u"b");
  // This time nothing was added, so the flag stays as it was before the import.
  EXPECT_EQ(DirtyFlag, u"0");
}

TEST_F(CsvImportWindowTest, CancelChangesNothing) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 2);
  // Starts at "1" to show that cancelling does not clear the mark of earlier unsaved changes.
  DirtyFlag = u"1"_qs;
  for (int how : {0, 1}) {
    Open(WriteCsv(u"a\r\n"_qs), [how](frmInCsv& f) {
      f.Combo1(1)->setCurrentIndex(CsvFieldName);
      if (how == 0) {
        f.findChild<QPushButton*>(u"Command2"_qs)->click();
      } else {
        f.Text1->setFocus();
        // A QDialog closes on Esc by default, so the window has to suppress the key for this to
        // hold.
        QTest::keyClick(f.Text1, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible()) << "Esc closes nothing";
        f.close();  // the close box
      }
      EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
    // Entry 3 is where the file's line would have gone, since a name field was assigned before
    // cancelling.
    EXPECT_FALSE(CardData.HasName(3));
    EXPECT_EQ(DirtyFlag, u"1") << "the unsaved entries are still unsaved";
    EXPECT_TRUE(ui->Messages().empty());
  }
}

TEST_F(CsvImportWindowTest, ADroppedFileWithLfLineEndsImportsLineByLine) {
  frmMain& w = LoadedWindow();
  const QString path = WriteCsv(u"10,東\n11,西\n12,南\n"_qs, u"lf.csv"_qs);
  // No file answer is queued, because the path arrives with the drop; the window's handler still
  // has to be registered first.
  ui->DriveModal([](QDialog& d) {
    auto& f = static_cast<frmInCsv&>(d);
    // Lines end in a bare line feed here, and must be counted as three and not as one long line.
    EXPECT_EQ(f.LineCount, 3);
    Map(f, {{1, CsvFieldMemoryNo}, {2, CsvFieldName}});
    Import(f);
  });
  w.MSFlexGrid1_OLEDragDrop({path});
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
  EXPECT_EQ(CardData(3, SlotName, PartValue), u"南");
  EXPECT_EQ(CardData(3, SlotMemoryNo, PartValue), u"12");
  EXPECT_EQ(DirtyFlag, u"1");
}

TEST_F(CsvImportWindowTest, AnExportedFileImportsBackThroughTheWindow) {
  frmMain& w = LoadedWindow();
  ModelCode = u"601SH"_qs;
  SetModelTable();
  FillEntries(w, 3);
  CardData(2, SlotKana, PartName) = u"SOUND"_qs;
  CardData(2, SlotKana, PartValue) = u"ﾅﾏｴ2"_qs;
  CardData(3, SlotMail2, PartName) = u"EMAIL"_qs;
  CardData(3, SlotMail2, PartValue) = u"three@example.jp"_qs;
  CardData(1, SlotPersonal, PartName) = u"X-JPGSH-PERSONAL"_qs;
  // The comma inside the value checks that the export protects it and that the import does not
  // split the column there.
  CardData(1, SlotPersonal, PartValue) = u"memo, with comma"_qs;
  std::vector<QStringList> before;
  // The shown texts are saved before the list is closed, as the reference for the rows after the
  // import.
  for (int r = 1; r <= 3; ++r) before.push_back(GridRowTexts(r));
  const QString path = WriteBytes(CsvExportBytes(ModelCode, CsvStyle::Raw), u"export.csv"_qs);
  // Empties the list, so the import starts at row 1. Appended to the old entries, the rows would
  // number seven and not four.
  w.mnuClose_Click();

  Open(path, [](frmInCsv& f) {
    EXPECT_EQ(f.MaxCols, 20) << "the 601SH layout has 25 columns";
    f.Text1->setText(u"2"_qs);
    // The numbers are column positions in the exported layout. Columns 3 and 12 to 14 stay
    // unassigned, and those from 21 on have no box, so just these fields have to survive the round
    // trip.
    Map(f, {{1, CsvFieldMemoryNo}, {2, CsvFieldGroupNo}, {4, CsvFieldName}, {5, CsvFieldKana},
            {6, CsvFieldTel1},     {7, CsvFieldTel2},    {8, CsvFieldTel3}, {9, CsvFieldMail1},
            {10, CsvFieldMail2},   {11, CsvFieldMail3},  {15, CsvFieldPersonal}});
    Import(f);
  });
  ASSERT_EQ(w.MSFlexGrid1->Rows(), 4);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(GridRowTexts(r), before[static_cast<std::size_t>(r - 1)]) << r;
  // No box was assigned to this slot, so the value does not come from a chosen column: the import
  // supplies it.
  EXPECT_EQ(CardData(1, SlotSentFolder, PartValue), u"OFF;0");
}

}  // namespace
