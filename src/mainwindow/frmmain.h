// The main window: the entry grid over the record store, its menus, toolbar
// and status bar, and the file and list commands.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QString>
#include <QToolBar>
#include <cstdint>
#include <map>
#include <memory>

#include "appinfo.h"
#include "appsettings.h"
#include "com_object.h"
#include "flexgrid.h"
#include "mainview.h"
#include "statuspanels.h"

// The windows it opens see it through MainView, which holds MSFlexGrid1 and
// StatusBar1.
class frmMain : public QMainWindow, public MainView {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // Runs the load and shows the window.
  void Show();

  // ---- Events of the window ----
  void Form_Load();
  void Form_Activate();
  void Form_Resize();

  // ---- The entry grid ----
  // Rewrites every data row from the store and the entry count.
  void Grid_refresh();
  // Lets the user choose the grid font, and keeps it in the settings.
  void Font_Change();
  // The thirteen columns: header texts, widths from ColWidth0..ColWidth12,
  // alignments and the whole-row selection look.
  void SetupGridColumns();
  // Writes the thirteen cells of grid row `row` from entry `row`.
  void WriteGridRow(int row);
  // Status panel 1 from the grid.
  void UpdateEntryCount();

  // ---- Files (the path is in OpenFileName / SaveFileName) ----
  // Reads the vCard file named by OpenFileName into the store and the grid,
  // with the loading window. Failures to open or read the file are thrown
  // for the caller to report. Sets OpenAppended.
  void proc_open();
  // Whether the last proc_open was an add reading (into a list that already
  // had entries): the entries read are then not saved anywhere yet.
  bool OpenAppended = false;
  // Writes the store as a vCard file to SaveFileName for the current model;
  // throws when nothing was written (the old file is then unchanged).
  void proc_write();

  // The CSV writers of the three layouts, edited (a) and raw (b) values.
  void proc_write_csv51a();
  void proc_write_csv51b();
  void proc_write_csv52a();
  void proc_write_csv52b();
  void proc_write_csv53a();
  void proc_write_csv53b();
  void proc_write_csv601a();
  void proc_write_csv601b();
  // Shows the CSV import window for OpenFileName; true when it imported entries.
  bool ShowCsvImport();

  // ---- File commands ----
  void mnuOpen_Click();
  void mnuStore_Click();
  void mnuClose_Click();
  void mnuQuit_Click();
  void MSFlexGrid1_OLEDragDrop(const QStringList& files);
  // The orderly end: offers to save, writes the window layout and ends the
  // program; setting Cancel to 1 keeps it running.
  void Form_Unload(int16_t& Cancel);
  // "1" once Save As has written a file; the save questions set it to "0" first.
  QString SaveDone;

  // How the program ends; tests replace it to see that it would have ended.
  static void (*EndProgram)();

  // ---- Adding and editing entries (the entry editor) ----
  void mnuAdd_Click();
  void MSFlexGrid1_DblClick();
  void mnuEditLine_Click();
  // Rows that fit the grid, less four: H / (h + 13) - 4 rounded down, H the
  // grid's height and h a row's height in twips. May be 0 or less.
  int VisibleRowCount() const override;

  // ---- Deleting and moving entries ----
  void mnuDEl_Click();
  void mnuDown_Click();
  void mnuUp_Click();
  void MSFlexGrid1_KeyUp(int KeyCode, int Shift);

  // ---- Selection commands ----
  void mnuAllSel_Click();
  void mnuRenumJ_Click();
  void mnuRenumK_Click();
  void mnuSecretOn_Click();
  void mnuSecretOff_Click();
  void mnuAutoOn_Click();
  void mnuAutoOff_Click();
  void mnuOptInit_Click();
  void mnuOptCopy_Click();
  void mnuChgGroup_Click();
  void mnuRenum_Click();

  // ---- Sorting ----
  // The toolbar's sort button: by memory number.
  void procSort();
  // Sorts the store by the part with key code SortPara ((slot - 1) * 3 + part).
  void TableSort(int16_t SortPara);
  // A left or middle click on the header row sorts by that column.
  void SortByHeaderClick(int column);
  // The sort button's drop-down items, srtRenum .. srtPersonal.
  void Toolbar1_ButtonMenuClick(const QString& key);
  // Puts the thirteen sort items into tbrSortMenu (once, as the window is made).
  void CreateSortMenu();

  // ---- Menus, popups and toolbar ----
  void MSFlexGrid1_MouseDown(int Button, int Shift, double x, double y);
  void MSFlexGrid1_MouseUp(int Button, int Shift, double x, double y);
  // The enabling of option copy and paste, as the Edit menu opens.
  void mnuEdit_Click();
  void pmnuQrcode_Click();
  void mnuHelp2_Click();
  void mnuVer_Click();

  // ---- Bulk conversions ----
  void mnuTelIcon_Click();
  void mnuMailIcon_Click();
  void mnuVoda_Click();
  void mnuZtoH_Click();

  // ---- Group names, search, option paste, photo-mail addresses ----
  void mnuGroup_Click();
  void p2mnuFind_Click();
  void mnuOptPast_Click();
  void mnuSyame_Click();

  // ---- Model menu ----
  void mnuSH51_Click() { SelectModel(u"SH51"_qs); }
  void mnuSH52_Click() { SelectModel(u"SH52"_qs); }
  void mnuSH53_Click() { SelectModel(u"SH53"_qs); }
  void mnu601SH_Click() { SelectModel(u"601SH"_qs); }
  void mnu602SH_Click() { SelectModel(u"602SH"_qs); }
  void mnu603SH_Click() { SelectModel(u"603SH"_qs); }
  void mnu604SH_Click() { SelectModel(u"604SH"_qs); }

  // The toolbar: runs the command of the button with the key.
  void Toolbar1_ButtonClick(const QString& key);
  QAction* ToolbarButton(const QString& key) const;

  // A menu item or popup item by its name (nullptr when there is none).
  QAction* MenuItem(const QString& name) const;

  QToolBar* Toolbar1 = nullptr;
  QMenu* pmnuEdit = nullptr;   // row popup
  QMenu* p2mnuMenu = nullptr;  // header popup
  QMenu* tbrSortMenu = nullptr;  // the sort button's drop-down menu

  // The coding object of the vCard reader and writer; empty when it could
  // not be created.
  std::unique_ptr<com::Object> HexCoder;

  // Window height and width in twips at the last resize.
  int32_t PrevHeight = 0;
  int32_t PrevWidth = 0;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void CreateMenus();
  void ConnectCommands();
  // After a reading or an import: the entry count, and whether the list now
  // holds entries that are in no file.
  void AfterOpen(bool storeWasEmpty, bool imported);
  void AfterOpenFailed(int entriesBefore);
  void CreateToolbar();
  QAction* AddItem(QMenu* menu, const QString& name, const QString& caption);
  QAction* AddSeparator(QMenu* menu, const QString& name);
  void SelectModel(const QString& code);
  // Ticks the item of `ModelCode` and shows the model in the status bar.
  void ShowModel();
  void SetAutoReplyItemsVisible(bool visible);
  // After a load that ended early: whatever the steps not reached would
  // have set up, so that the window can be used.
  void CompleteInterruptedLoad(int stepsDone);
  // The stored window and grid geometry, in twips, kept wholly on the screen.
  void PlaceStoredGeometry(double left, double top, double width, double height, double gridWidth,
                           double gridHeight);

  QWidget* client_ = nullptr;
  std::map<QString, QAction*> items_;
  std::map<QString, QAction*> buttons_;
  bool loaded_ = false;
  QSize prevClient_;
};

// The one main window; its own dialogs reach its grid, status bar and
// Grid_refresh through it.
extern frmMain* MainForm;
