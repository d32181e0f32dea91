#pragma once
// A folder tree for choosing a place: two roots, the file system's root "/"
// and the user's home folder, listed lazily as they are expanded. Hidden
// folders (dot names and names listed in the parent's ".hidden") are left out. The tree reports the folder the user picks
// (change of the current item, click or double-click) with FolderChanged;
// SelectFolder selects a folder from the program without reporting it.
#include <QString>
#include <QTreeView>

class QStandardItem;
class QStandardItemModel;

namespace mirn {

class FolderTreeView : public QTreeView {
  Q_OBJECT
 public:
  explicit FolderTreeView(QWidget* parent = nullptr);

  // Expands the tree down to path and makes it the current item. A path
  // below the home folder is shown under the home root. Where a component
  // does not exist the deepest existing folder is selected. Returns the
  // folder selected (empty when none).
  QString SelectFolder(const QString& path);
  // The folder of the current item, or empty.
  QString CurrentFolder() const;
  // The model index of a folder (expanding the tree to it); invalid when
  // the folder is not in the tree.
  QModelIndex IndexOfFolder(const QString& path);
  // Reads the listed folders again (after folders were made or deleted).
  void Refresh();

 signals:
  void FolderChanged(const QString& path);

 private:
  QStandardItem* AddFolderItem(QStandardItem* parent, const QString& path, const QString& text, int row);
  void Fill(QStandardItem* item);
  void Sync(QStandardItem* item);
  QStandardItem* ItemFor(const QString& path, bool exactOnly);
  void Report(const QModelIndex& index);

  QStandardItemModel* model_;
  bool quiet_ = false;
};

}  // namespace mirn
