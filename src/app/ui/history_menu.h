#pragma once
// THistoryMenu: shows the recent projects as numbered items of a menu and
// reports the chosen folder. The target is a menu action: a separator gets
// the entries inserted after it in its menu (followed by a separator of
// their own); a menu-bar item or any other item gets them as sub-items.
#include <QAction>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "app/history_list.h"

class QMenu;

namespace mirn {

class THistoryMenu : public QObject {
  Q_OBJECT
 public:
  explicit THistoryMenu(QObject* owner = nullptr);
  ~THistoryMenu() override;  // saves the history while active

  THistoryList& Items() { return items_; }
  const THistoryList& Items() const { return items_; }
  int ItemCount() const { return itemCount_; }
  int PrefixWidth() const { return prefixWidth_; }
  int TargetMode() const { return targetMode_; }

  bool Active() const { return active_; }
  // Activating loads the history and builds the menu (throws
  // std::logic_error "ターゲットが指定されていません" without a target);
  // deactivating saves it and removes the items.
  void SetActive(bool value);
  QAction* TargetMenuItem() const { return target_; }
  void SetTargetMenuItem(QAction* item);
  int HistoryNum() const { return historyNum_; }
  void SetHistoryNum(int n);

  std::string SectionName = "History";
  std::string KeyName;
  std::function<void(THistoryMenu* sender, const std::string& fileName)> OnHistorySelected;

  // Adds a folder at the top and rebuilds the menu; an empty name is ignored.
  void AddHistory(const std::string& fileName);
  void LoadHistory();
  void SaveHistory() const;

  // The actions this component put into the menu, in menu order.
  std::vector<QAction*> MenuActions() const;
  // Runs the click of the entry with the given index, as the menu does.
  void ChooseEntry(int index);

 private:
  void BuildMenu();
  void RemoveItems();
  void ItemClicked(QAction* action);
  QMenu* ParentMenu() const;
  QMenu* SubMenu();

  THistoryList items_;
  int itemCount_ = 0;
  bool active_ = false;
  QPointer<QAction> target_;
  int historyNum_ = 8;
  int prefixWidth_ = 0;
  int targetMode_ = 0;
  std::vector<QPointer<QAction>> built_;
};

}  // namespace mirn
