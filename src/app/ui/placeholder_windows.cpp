#include "app/ui/placeholder_windows.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

namespace mirn {

namespace {

std::map<WorkWindow, WorkWindowFactory>& Factories() {
  // Built on first use, so a factory can be registered even while other static objects are still
  // being initialised.
  static std::map<WorkWindow, WorkWindowFactory> factories;
  return factories;
}

struct PlaceholderInfo {
  const char* objectName;
  const char* caption;
};

PlaceholderInfo InfoOf(WorkWindow kind) {
  switch (kind) {
    case WorkWindow::Fsz:
      return {"Fsz", "土工事積算（MirnKT3X）・土工事伏図"};
    case WorkWindow::AddForm:
      return {"AddForm", "土工事積算（MirnKT3X）・集計／補正／印刷"};
    case WorkWindow::VT:
      return {"VT", "土工事積算（MirnKT3X）・通信処理"};
    case WorkWindow::AllPrint:
      return {"fm_All_Print_Form", "土工事積算（MirnKT3X）"};
    case WorkWindow::OptCal:
      return {"OptCal", "計算式"};
    case WorkWindow::GridLine:
      return {"GridLine", "通り芯（基準線）"};
    case WorkWindow::ListMenu:
      return {"ListMenu", "リスト部"};
    case WorkWindow::Shiyo:
      return {"Shiyo", "計算仕様"};
    case WorkWindow::MxRange:
      return {"MxRange", "入力初期値設定"};
    case WorkWindow::Tategu:
      return {"fm_Tategu", "建具開口"};
    case WorkWindow::EasyTategu:
      return {"EasyTategu", "建具一括入力"};
    case WorkWindow::CalcMenu:
      return {"CalcMenu", "積算基準メニュー"};
    case WorkWindow::Tougou:
      return {"fm_Tougou", "データ統合"};
    case WorkWindow::ColorForm:
      return {"fm_Color_Form", "土工事積算（MirnKT3X）"};
    case WorkWindow::InputCondition:
      return {"InputCondition", "入力処理設定（伏図）"};
    case WorkWindow::VersionForm:
      return {"Version_Form", "バージョン情報"};
  }
  // Keeps both pointers non-null for a value outside the enum, as the callers pass them straight
  // to Qt.
  return {"", ""};
}

}  // namespace

void SetWorkWindowFactory(WorkWindow kind, WorkWindowFactory factory) {
  if (factory) Factories()[kind] = std::move(factory);
  else Factories().erase(kind);
}

QDialog* CreateWorkWindow(WorkWindow kind, QWidget* owner) {
  auto it = Factories().find(kind);
  // The registered factory decides the dialog's type and receives the owner, which may still
  // delete the dialog if the caller does not.
  if (it != Factories().end()) return it->second(owner);
  return new PlaceholderWindow(kind, owner);
}

QString WorkWindowCaption(WorkWindow kind) { return QString::fromUtf8(InfoOf(kind).caption); }

PlaceholderWindow::PlaceholderWindow(WorkWindow kind, QWidget* owner) : QDialog(owner), kind_(kind) {
  PlaceholderInfo info = InfoOf(kind);
  setObjectName(info.objectName);
  setWindowTitle(QString::fromUtf8(info.caption));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QString::fromUtf8("この画面は準備中です。"), this);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
  auto* close = new QPushButton(QString::fromUtf8("閉じる"), this);
  layout->addWidget(close, 0, Qt::AlignHCenter);
  // Closing by the button ends a modal run with Accepted, whereas Escape gives Rejected.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  resize(360, 140);
}

}  // namespace mirn
