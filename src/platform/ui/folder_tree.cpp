/*
 * Shows folders as a lazily read item model. An item keeps its path and a filled flag as item
 * data, and starts with at most an empty placeholder child. Expanding an item runs Fill, which
 * lists its real subfolders; Sync brings a filled item in line with the disk and serves both
 * Refresh and the path walk in ItemFor. SelectFolder and IndexOfFolder find their item through
 * ItemFor and then expand its ancestors. The shared flag quiet_ silences Report while the program
 * itself moves the current item.
 */
#include "platform/ui/folder_tree.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QSet>
#include <QStandardItemModel>

namespace mirn {

namespace {

constexpr int kPathRole = Qt::UserRole + 1;
// False until the children have been read; until then the only child an item can have is the
// placeholder.
constexpr int kFilledRole = Qt::UserRole + 2;

// Names a folder's ".hidden" file lists (one a line), as file managers hide them.
QStringList HiddenNames(const QString& path) {
  QFile f(QDir(path).filePath(".hidden"));
  // A folder without a readable ".hidden" file hides nothing by name.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList SubFolders(const QString& path) {
  QDir dir(path);
  // QDir::Hidden is not asked for, so dot names stay out; symbolic links are skipped too.
  QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                    QDir::Name | QDir::IgnoreCase);
  const QStringList hidden = HiddenNames(path);
  if (!hidden.isEmpty()) {
    // Splitting at "\n" leaves a "\r" on names from a file with CRLF line ends, hence the second
    // comparison.
    names.removeIf([&](const QString& n) { return hidden.contains(n) || hidden.contains(n + "\r"); });
  }
  return names;
}

bool HasSubFolders(const QString& path) { return !SubFolders(path).isEmpty(); }

QString Clean(const QString& path) {
  QString p = path;
  p.replace('\\', '/');
  // A relative path is resolved against the current directory, then "." and "..", doubled and
  // trailing slashes go: "/home/a/../b/" becomes "/home/b".
  p = QDir::cleanPath(QDir(p).absolutePath());
  return p;
}

QString ChildPath(const QString& parent, const QString& name) {
  // The root already ends in a slash: "/" and "usr" give "/usr", not "//usr".
  return parent.endsWith('/') ? parent + name : parent + "/" + name;
}

}  // namespace

FolderTreeView::FolderTreeView(QWidget* parent) : QTreeView(parent), model_(new QStandardItemModel(this)) {
  setModel(model_);
  setHeaderHidden(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformRowHeights(true);
  // Must stay row 0: ItemFor falls back to that row for paths outside the home folder.
  AddFolderItem(model_->invisibleRootItem(), "/", "/", -1);
  const QString home = Clean(QDir::homePath());
  if (home != "/") AddFolderItem(model_->invisibleRootItem(), home, home, -1);

  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { Fill(model_->itemFromIndex(i)); });
  // setModel installs a new selection model, so this connection has to come after it.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { Report(current); });
  // Clicking the item that is already current changes nothing in the selection model, so clicks
  // are reported as well. One click on another item can therefore report the same path twice.
  connect(this, &QTreeView::clicked, this, &FolderTreeView::Report);
  connect(this, &QTreeView::doubleClicked, this, &FolderTreeView::Report);
}

QStandardItem* FolderTreeView::AddFolderItem(QStandardItem* parent, const QString& path, const QString& text,
                                             int row) {
  static const QFileIconProvider icons;
  auto* item = new QStandardItem(icons.icon(QFileIconProvider::Folder), text);
  item->setData(path, kPathRole);
  item->setData(false, kFilledRole);
  // A placeholder child gives the item its expand mark until it is filled.
  if (HasSubFolders(path)) item->appendRow(new QStandardItem());
  if (row < 0)
    parent->appendRow(item);
  else
    parent->insertRow(row, item);
  return item;
}

void FolderTreeView::Fill(QStandardItem* item) {
  if (!item || item->data(kFilledRole).toBool()) return;
  // Drops the placeholder before the real children are added.
  item->removeRows(0, item->rowCount());
  const QString path = item->data(kPathRole).toString();
  for (const QString& name : SubFolders(path)) AddFolderItem(item, ChildPath(path, name), name, -1);
  // Set even when no subfolder was found; from then on only Sync reads this folder again.
  item->setData(true, kFilledRole);
}

void FolderTreeView::Sync(QStandardItem* item) {
  if (!item) return;
  if (!item->data(kFilledRole).toBool()) {
    Fill(item);
    return;
  }
  const QString path = item->data(kPathRole).toString();
  const QStringList names = SubFolders(path);
  const QSet<QString> present(names.begin(), names.end());
  // Runs backwards so that a removal does not shift rows still to be checked. Rows that stay keep
  // their items, and with them their filled subtrees and expansion.
  for (int r = item->rowCount() - 1; r >= 0; --r)
    if (!present.contains(item->child(r)->text())) item->removeRow(r);
  for (int i = 0; i < names.size(); ++i) {
    // With rows a, c and names a, b, c, step 1 finds c instead of b and inserts b at row 1; c
    // moves to row 2 and matches in the next step.
    QStandardItem* at = i < item->rowCount() ? item->child(i) : nullptr;
    if (!at || at->text() != names[i]) AddFolderItem(item, ChildPath(path, names[i]), names[i], i);
  }
}

void FolderTreeView::Refresh() {
  // Rows that go away move the current item: not a choice of the user.
  const bool wasQuiet = quiet_;
  quiet_ = true;
  for (int r = 0; r < model_->rowCount(); ++r) {
    QList<QStandardItem*> stack{model_->item(r)};
    while (!stack.isEmpty()) {
      QStandardItem* it = stack.takeLast();
      // Unread items are left alone; expanding them reads the disk anyway.
      if (!it->data(kFilledRole).toBool()) continue;
      Sync(it);
      // Children are pushed only after Sync, so the stack never holds an item that Sync has
      // deleted.
      for (int c = 0; c < it->rowCount(); ++c) stack.push_back(it->child(c));
    }
  }
  quiet_ = wasQuiet;
}

QStandardItem* FolderTreeView::ItemFor(const QString& rawPath, bool exactOnly) {
  if (rawPath.isEmpty()) return nullptr;
  const QString path = Clean(rawPath);
  // The root that holds the path: home when the path lies below it.
  QStandardItem* root = model_->item(0);
  for (int r = 1; r < model_->rowCount(); ++r) {
    const QString rp = model_->item(r)->data(kPathRole).toString();
    // The added slash keeps "/home/ann2" from matching a home folder "/home/ann".
    if (path == rp || path.startsWith(rp + "/")) root = model_->item(r);
  }
  const QString rootPath = root->data(kPathRole).toString();
  // With the root "/home/ann", "/home/ann/docs/x" leaves "/docs/x", which is walked as "docs" and
  // then "x".
  QString rest = path.mid(rootPath.size());
  QStandardItem* item = root;
  const bool wasQuiet = quiet_;
  quiet_ = true;
  // Puts the flag back on each way out, including the early return in the loop.
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{quiet_, wasQuiet};
  for (const QString& part : rest.split('/', Qt::SkipEmptyParts)) {
    // Reads a level not yet listed and picks up folders made since the last reading, before the
    // name is looked for.
    Sync(item);
    QStandardItem* next = nullptr;
    for (int c = 0; c < item->rowCount(); ++c)
      if (item->child(c)->text() == part) next = item->child(c);
    if (!next) return exactOnly ? nullptr : item;
    item = next;
  }
  return item;
}

QModelIndex FolderTreeView::IndexOfFolder(const QString& path) {
  QStandardItem* item = ItemFor(path, true);
  if (!item) return {};
  QModelIndex index = item->index();
  // The expanded signal calls Fill here, which returns at once since ItemFor has already filled
  // these ancestors.
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) expand(p);
  return index;
}

QString FolderTreeView::SelectFolder(const QString& path) {
  QStandardItem* item = ItemFor(path, false);
  if (!item) return {};
  QModelIndex index = item->index();
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) expand(p);
  // Setting the current index emits currentChanged, which Report must ignore here.
  quiet_ = true;
  setCurrentIndex(index);
  quiet_ = false;
  scrollTo(index);
  return item->data(kPathRole).toString();
}

QString FolderTreeView::CurrentFolder() const {
  QModelIndex i = currentIndex();
  return i.isValid() ? i.data(kPathRole).toString() : QString();
}

void FolderTreeView::Report(const QModelIndex& index) {
  if (quiet_ || !index.isValid()) return;
  const QString path = index.data(kPathRole).toString();
  // A placeholder carries no path, so it is not reported.
  if (!path.isEmpty()) emit FolderChanged(path);
}

}  // namespace mirn
