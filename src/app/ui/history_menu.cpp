/*
 * Keeps a list of recent folders and mirrors it as numbered actions in a menu chosen by a target
 * action. The menu exists only while the component is active, and a change of list, target or
 * limit rebuilds it from scratch through BuildMenu. The actions created are tracked in built_, so
 * RemoveItems takes out exactly those and leaves foreign entries alone. A click passes the stored
 * folder name to OnHistorySelected and then moves on to AddHistory, which rebuilds the menu.
 */
#include "app/ui/history_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <stdexcept>

namespace mirn {

namespace {

constexpr const char* kNoTarget = "ターゲットが指定されていません";

// "&" must be doubled so that a folder name shows as stored.
QString MenuText(const std::string& s) {
  return QString::fromStdString(s).replace("&", "&&");
}

}  // namespace

THistoryMenu::THistoryMenu(QObject* owner) : QObject(owner) {}

THistoryMenu::~THistoryMenu() {
  if (active_) SaveHistory();
}

void THistoryMenu::SetActive(bool value) {
  if (value == active_) return;
  active_ = value;
  if (value) {
    itemCount_ = -1;
    // Loading comes before the target check, so after the exception the list is filled although
    // the component is inactive again.
    LoadHistory();
    if (!target_) {
      active_ = false;
      throw std::logic_error(kNoTarget);
    }
    BuildMenu();
  } else {
    SaveHistory();
    RemoveItems();
  }
}

void THistoryMenu::SetTargetMenuItem(QAction* item) {
  if (item == target_) return;
  if (!item) {
    // Deactivation saves the history and takes the entries out before the target is dropped.
    if (active_) SetActive(false);
    target_ = nullptr;
    return;
  }
  if (active_) RemoveItems();
  target_ = item;
  bool topLevel = false;
  for (QObject* o : item->associatedObjects())
    if (qobject_cast<QMenuBar*>(o)) topLevel = true;
  // Mode 1 is an item on a menu bar, 2 a separator inside a menu, 0 any other item. The menu bar
  // test wins, even for a separator.
  targetMode_ = topLevel ? 1 : item->isSeparator() ? 2 : 0;
  if (active_) BuildMenu();
}

void THistoryMenu::SetHistoryNum(int n) {
  if (n == historyNum_) return;
  // Larger values are cut to the list's capacity; zero or less is kept and makes BuildMenu show no
  // entries.
  historyNum_ = std::min(n, THistoryList::MaxCount);
  if (active_) BuildMenu();
}

void THistoryMenu::AddHistory(const std::string& fileName) {
  if (fileName.empty()) return;
  items_.Add(fileName);
  if (active_) BuildMenu();
}

void THistoryMenu::LoadHistory() { items_.Load(KeyName, SectionName); }

void THistoryMenu::SaveHistory() const { items_.Save(KeyName, SectionName); }

QMenu* THistoryMenu::ParentMenu() const {
  if (!target_) return nullptr;
  for (QObject* o : target_->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o)) return m;
  return nullptr;
}

QMenu* THistoryMenu::SubMenu() {
  if (!target_) return nullptr;
  // The submenu is created once and stays on the target when the entries are removed, so later
  // builds reuse it.
  if (!target_->menu()) {
    auto* m = new QMenu(ParentMenu());
    target_->setMenu(m);
  }
  return target_->menu();
}

void THistoryMenu::RemoveItems() {
  for (auto& a : built_) {
    // A QPointer turns null when its action was destroyed elsewhere, for instance together with
    // its owner.
    if (!a) continue;
    for (QObject* o : a->associatedObjects())
      if (auto* w = qobject_cast<QWidget*>(o)) w->removeAction(a);
    // The action may be the one whose click is being handled.
    a->deleteLater();
  }
  built_.clear();
}

void THistoryMenu::BuildMenu() {
  RemoveItems();
  if (historyNum_ <= 0 || items_.Count() == 0 || !target_) {
    itemCount_ = -1;
    return;
  }
  const int n = std::min(items_.Count(), historyNum_);
  // This is the highest entry index, with -1 for an empty menu: 12 stored folders and a limit of 8
  // give n = 8 and itemCount_ = 7.
  itemCount_ = n - 1;

  QMenu* into = targetMode_ == 2 ? ParentMenu() : SubMenu();
  if (!into) {
    itemCount_ = -1;
    return;
  }
  // Insertion point for mode 2: the action after the target.
  QAction* before = nullptr;
  // If the target is the last action, before stays null and insertAction appends.
  if (targetMode_ == 2) {
    const auto list = into->actions();
    const auto at = list.indexOf(target_.data());
    if (at >= 0 && at + 1 < list.size()) before = list[at + 1];
  }

  // Our own old entries are already out of the menu here, so in mode 1 the separator appears only
  // if foreign actions are present.
  bool separator = targetMode_ == 2 || (targetMode_ == 1 && !into->actions().isEmpty());
  if (separator) {
    auto* sep = new QAction(this);
    sep->setSeparator(true);
    if (targetMode_ == 2) {
      into->insertAction(before, sep);
      before = sep;  // entries go in front of it
    } else {
      into->addAction(sep);
    }
    built_.push_back(sep);
  }

  // The width is the digits of the highest index plus "&" and a blank. With 12 entries it is 4, so
  // "&3 " gets one leading blank and "&11 " none. It must be taken before the separator is added
  // to itemCount_, or 10 entries would already count as two digits.
  prefixWidth_ = static_cast<int>(std::to_string(itemCount_).size()) + 2;
  for (int i = 0; i < n; ++i) {
    QString prefix = QString("&%1 ").arg(i);
    while (prefix.size() < prefixWidth_) prefix.prepend(' ');
    auto* a = new QAction(prefix + MenuText(items_[i]), this);
    // The unescaped name travels as data, because the visible text has a number and doubled
    // ampersands.
    a->setData(QString::fromStdString(items_[i]));
    connect(a, &QAction::triggered, this, [this, a] { ItemClicked(a); });
    if (targetMode_ == 2)
      into->insertAction(before, a);
    else
      into->addAction(a);
    // Keep the component's own list in menu order: entries, then the separator.
    built_.insert(built_.end() - (separator && targetMode_ == 2 ? 1 : 0), a);
  }
  if (separator) ++itemCount_;
}

std::vector<QAction*> THistoryMenu::MenuActions() const {
  std::vector<QAction*> out;
  for (const auto& a : built_)
    if (a) out.push_back(a);
  return out;
}

void THistoryMenu::ChooseEntry(int index) {
  int seen = 0;
  for (const auto& a : built_) {
    if (!a || a->isSeparator()) continue;
    // The index counts living entries without separators; one out of range triggers nothing.
    if (seen++ == index) {
      a->trigger();
      return;
    }
  }
}

void THistoryMenu::ItemClicked(QAction* action) {
  if (!OnHistorySelected) return;
  // The name is copied first, since the handler may itself rebuild the menu and discard this
  // action.
  const std::string fileName = action->data().toString().toStdString();
  OnHistorySelected(this, fileName);
  AddHistory(fileName);
}

}  // namespace mirn
