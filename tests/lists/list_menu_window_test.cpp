// The section-list window driven through its widgets offscreen, every
// dialog scripted; an editing run on a copy of the sample project compared
// byte for byte with the files the fixture writer makes for the same edits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include "app/project_data.h"
#include "core/program_state.h"
#include "lists/ui/list_menu.h"
#include "lists/ui/member_lst.h"
#include "platform/files.h"
#include "platform/ui/paint_box.h"
#include "platform/ui/string_grid.h"
#include "specs/input_defaults.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

std::string T(const QString& s) { return s.toStdString(); }
std::string T(const std::string& s) { return s; }

void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(target, &e);
}
void Enter(QWidget* target) { Key(target, Qt::Key_Return); }

class ListMenuWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    const std::string sample = files::Join(test::SourceDir(), "examples/サンプル物件");
    for (const files::Entry& e : files::ListFiles(sample)) {
      const std::string& name = e.name;
      files::CopyFile(files::Join(sample, name), work_ / name);
    }
    ProgramState& p = Program();
    p.WorkDir = work_.path();
    p.WorkPath = work_.path() + "/";
    p.ProgDir = prog_.path();
    p.SharedPath = prog_.path() + "/";
    InputDefaults() = TInputDefaultsRec();
    ASSERT_EQ(Data_Read(p, InputDefaults()), DataReadResult::Loaded);
  }
  void Open(int kind) {
    Program().CurrentKind = kind;
    w_.reset(static_cast<TListMenu*>(CreateListMenu(Program(), nullptr)));
    w_->show();
    QApplication::processEvents();
  }
  ListMenuState& S() { return w_->State(); }
  void TypeName(const std::string& name) {
    w_->cbLstName->setEditText(QString::fromStdString(name));
    Enter(w_->cbLstName->lineEdit());
  }
  // Types into the open editor of a grid and presses Enter.
  void Type(QLineEdit* editor, const std::string& text) {
    ASSERT_TRUE(editor->isVisible()) << editor->objectName().toStdString();
    editor->setText(QString::fromStdString(text));
    Enter(editor);
  }
  std::pair<int, int> Cell() { return {S().LstGridCol, S().LstGridRow}; }

  test::TempDir work_, prog_;
  test::ScopedDialogs dialogs_;
  std::unique_ptr<TListMenu> w_;
};

TEST_F(ListMenuWindow, AnEditingRunLeavesTheFilesTheFixtureWriterMakes) {
  Open(0);
  EXPECT_EQ(T(w_->windowTitle()), "リスト部  (サンプル物件)");
  EXPECT_EQ(w_->pcListControl->currentIndex(), 0);
  EXPECT_EQ(T(w_->edNumber->text()), "No4");

  // Girders of floor 1: a new one named, sized and barred by keys.
  w_->pcListControl->setCurrentIndex(2);
  EXPECT_EQ(S().ListKind, kKindGirder);
  EXPECT_EQ(T(w_->cbLstName->currentText()), "FG");
  EXPECT_EQ(T(w_->edSection->text()), "     梁      ");
  TypeName("FG3");
  EXPECT_EQ(S().Focus, ListControl::CopyBox);
  EXPECT_EQ(w_->cbCopy->count(), 2);  // FG1, FG2
  Enter(w_->cbCopy->lineEdit());      // nothing to copy: on to the sizes
  Type(w_->edInp, "0.4");
  EXPECT_EQ(T(w_->sgrSize->Cells(3, 5)).find("0.400") != std::string::npos, true);
  Type(w_->edInp, "0.8");
  Type(w_->edInp, "0");  // 梁天
  EXPECT_TRUE(w_->edIron1->isVisible());
  Type(w_->edIron1, "D19");
  Type(w_->edIron1, "4");
  for (int i = 0; i < 4; ++i) Enter(w_->edIron1);  // B and C take A's bars
  EXPECT_EQ(Cell(), std::make_pair(1, 3));
  EXPECT_EQ(T(w_->sgrIron->Cells(3, 2)), "本4");
  w_->btNext->click();
  EXPECT_EQ(T(w_->edNumber->text()), "No4");

  // FG4 as a copy of the one before ("=").
  TypeName("FG4");
  w_->cbCopy->setEditText("=");
  Enter(w_->cbCopy->lineEdit());
  EXPECT_EQ(S().Focus, ListControl::NextButton);
  w_->btNext->click();
  EXPECT_EQ(S().RecordIndex, 4);

  // Floors up and back.
  w_->btUp->click();
  EXPECT_EQ(Program().CurrentFloor, 2);
  EXPECT_EQ(w_->cbLstFloor->currentIndex(), Program().FloorCount - 2);
  w_->bbDown->click();
  EXPECT_EQ(Program().CurrentFloor, 1);

  // The member name list: FG3 and FG4 copied to floor 2, whose first girder
  // is then deleted.
  bool listed = false;
  w_->OpenMemberList = [&](TListMenu& menu) {
    TMemberLst list(menu.State(), &menu);
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.pcMember->currentIndex(), 2);
    EXPECT_EQ(T(list.edRegNum->text()), "4");
    EXPECT_EQ(T(list.sgrMember->Cells(1, 4)), "FG4");
    list.sgrMember->SetSelection({1, 3, 1, 4});
    list.N3->trigger();
    list.bbUpM->click();
    EXPECT_EQ(T(list.edfloorM->text()), Program().FloorNames[2]);
    list.N4->trigger();
    EXPECT_EQ(T(list.edRegNum->text()), "3");
    list.sgrMember->SetSelection({1, 1, 1, 1});
    list.N6->trigger();
    EXPECT_EQ(T(list.sgrMember->Cells(1, 1)), "FG3");
    EXPECT_FALSE(list.edChoufuku->isVisible());
    list.done(0);
    listed = true;
  };
  w_->btSecLst->click();
  EXPECT_TRUE(listed);
  EXPECT_EQ(Program().CurrentFloor, 2);
  EXPECT_EQ(T(w_->edNumber->text()), "No3");
  w_->done(0);
  EXPECT_EQ(Program().CurrentKind, kKindGirder);

  test::TempDir expected;
  test::RunFixtureWriter({"section-window-run", files::Join(test::SourceDir(), "examples/サンプル物件"), expected.path()});
  for (const char* name : {"FootingLstNew.mrn", "ColumnLstNew.mrn", "GirderLstNew.mrn", "NunoLst.mrn",
                           "RPlateLstNew.mrn", "RPlateVoidLstNew.mrn", "SlabLstNew.mrn", "SlabVoidLstNew.mrn",
                           "WallLstNew.mrn", "BColumnLstNew.mrn", "SecNumLstNew.mrn"}) {
    EXPECT_EQ(test::ReadBytes(work_ / name), test::ReadBytes(expected / name)) << name;
  }
}

TEST_F(ListMenuWindow, TabsLayOutTheirOwnControls) {
  Program().WallMode = 0;
  InputDefaults().SetJointFlag(6, 1);  // スラブでＳを使用したとき
  Open(kKindColumn);
  EXPECT_EQ(Program().CurrentFloor, 2);
  EXPECT_TRUE(w_->rgCHoop.box->isVisible());
  EXPECT_EQ(T(w_->rgGHoop.box->title()), "Ｇフープ形状");
  EXPECT_TRUE(w_->cbLstFloor->isEnabled());
  EXPECT_EQ(w_->cbLstFloor->currentIndex(), Program().FloorCount - 2);
  EXPECT_EQ(T(w_->sgrIron->Cells(0, 10)), "ｷｿ柱ﾌｰﾌﾟ");
  w_->pcListControl->setCurrentIndex(6);
  EXPECT_EQ(T(w_->rgGHoop.box->title()), "フープ形状");
  EXPECT_FALSE(w_->rgCHoop.box->isVisible());
  EXPECT_TRUE(w_->btnBColumn->isVisible());
  EXPECT_FALSE(w_->bnErase->isEnabled());
  w_->pcListControl->setCurrentIndex(1);
  EXPECT_EQ(T(w_->rgGHoop.box->title()), "Ｇフープ形状");
  // Girders: no strip-footing names unless the wall mode asks for them.
  w_->pcListControl->setCurrentIndex(2);
  EXPECT_FALSE(w_->cbNbase->isVisible());
  Program().WallMode = 5555;
  w_->Sync();
  EXPECT_TRUE(w_->cbNbase->isVisible());
  EXPECT_EQ(w_->cbNbase->count(), 4);  // なし and the three footings
  EXPECT_EQ(Program().CurrentFloor, 2);
  EXPECT_FALSE(w_->cbNbase->isEnabled());  // enabled on floor 1 only
  EXPECT_FALSE(w_->pbPic1->isHidden());
  // Footings, slabs and walls have no floors.
  w_->pcListControl->setCurrentIndex(0);
  EXPECT_FALSE(w_->cbLstFloor->isEnabled());
  EXPECT_FALSE(w_->bbDown->isVisible());
  // One joint marker on the slab tab, at the middle of the formula column + 20.
  for (QLabel* m : w_->JointMarkers) EXPECT_FALSE(m->isVisible());
  w_->pcListControl->setCurrentIndex(4);
  int shown = 0;
  for (QLabel* m : w_->JointMarkers) {
    if (!m->isVisible()) continue;
    ++shown;
    EXPECT_EQ(T(m->objectName()), "pnJointS");
    StringGrid* t = w_->sgrAdd[3];
    EXPECT_EQ(m->x(), 1 + t->ColWidths(0) + t->ColWidths(1) + t->ColWidths(2) / 2 + 20);
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(w_->edSection->width(), 100);
  EXPECT_EQ(w_->sgrIron->RowHeights(0), 0);
  EXPECT_EQ(T(w_->sgrSizeE->Cells(0, 0)), "短.上");
  EXPECT_TRUE(w_->pnSlabHeader->isVisible());
  EXPECT_TRUE(w_->lblVoid->isVisible());
  auto* mid = w_->pnSlabHeader->findChild<QLineEdit*>("edShow3");
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(T(mid->text()), "                  　　　 両端部");
  w_->pcListControl->setCurrentIndex(5);
  EXPECT_FALSE(w_->pnSlabHeader->isVisible());
  EXPECT_FALSE(w_->lblKataS->isVisible());
  w_->done(0);
}

TEST_F(ListMenuWindow, AVoidSlabNamedByKeysShowsItsRows) {
  Open(kKindSlab);
  EXPECT_EQ(T(w_->cbLstName->currentText()), "S");
  EXPECT_EQ(w_->sgrIron->RowHeights(2), 0);
  TypeName("vs3");
  EXPECT_EQ(T(w_->cbLstName->currentText()), "VS3");
  EXPECT_EQ(T(w_->edSection->text()), "ﾎﾞｲﾄﾞスラブ");
  EXPECT_GT(w_->sgrIron->RowHeights(2), 0);
  EXPECT_GT(w_->sgrSizeE->RowHeights(1), 0);
  Enter(w_->cbCopy->lineEdit());
  Type(w_->edInp, "0.25");  // a void slab is not asked about mesh bars
  EXPECT_TRUE(w_->edIron1->isVisible());
  Type(w_->edIron1, "D13");
  EXPECT_EQ(Cell(), std::make_pair(2, 1));
  w_->done(0);
  SectionLists back;
  ReadSectionLists(kKindSlab, back, ListMenuState::Context());
  ASSERT_EQ(back.SlabList.size(), 3u);
  EXPECT_EQ(back.SlabList[2].Name(), "vs3");
  EXPECT_FLOAT_EQ(back.SlabList[2].Thickness(), 0.25f);
  EXPECT_EQ(back.SlabVoidList[2].SlabIsVoid(), 1);
}

TEST_F(ListMenuWindow, ABrokenConcreteTypeNameIsNamedAndTheWindowOpensWithoutThem) {
  const std::string path = work_ / "ShiyoTypeNew.mrn";
  Bytes data = test::ReadBytes(path);
  data[7] = 7;  // the second name's length past its six bytes
  test::WriteBytes(path, data);
  dialogs_->Expect(DialogResult::Ok,
                   "ファイル「ShiyoTypeNew.mrn」が壊れているため読み込めません。\r\n文字列の長さ 7 が容量 6 を超えています。");
  Open(kKindFooting);
  ASSERT_TRUE(w_->isVisible());
  // As without the file: the 仕様書 entry alone.
  ASSERT_EQ(w_->cbConcrete->count(), 1);
  EXPECT_EQ(T(w_->cbConcrete->itemText(0)), "0(*).仕様書");
  EXPECT_EQ(test::ReadBytes(path), data);
}

TEST_F(ListMenuWindow, MemoButtonsAndTheEarthworkBox) {
  Open(kKindWall);
  QPushButton* memo = w_->btAddMemo[1];
  EXPECT_EQ(T(memo->text()), "ﾒﾓ");
  memo->click();
  EXPECT_EQ(T(memo->text()), "Rt");
  EXPECT_EQ(w_->sgrAdd[1]->ColWidths(4), 0);
  EXPECT_EQ(w_->sgrAdd[1]->ColWidths(5), 50);
  memo->click();
  EXPECT_EQ(w_->sgrAdd[1]->ColWidths(4), 50);
  // The wall of the sample: unticking the earthwork box asks about the thicknesses.
  w_->bbBack->click();
  EXPECT_EQ(S().RecordIndex, 0);
  const bool was = w_->ckbCalDo->isChecked();
  if (was) dialogs_->Expect(DialogResult::Cancel, "捨コン、地業の厚さもゼロにしますか？");
  w_->ckbCalDo->click();
  EXPECT_EQ(w_->ckbCalDo->isChecked(), !was);
  w_->done(0);
}

}  // namespace
}  // namespace mirn
