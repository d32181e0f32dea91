#include <gtest/gtest.h>

#include <QDir>

#include "platform/files.h"
#include "platform/ui/folder_tree.h"
#include "support/test_support.h"

namespace mirn {
namespace {

TEST(FolderTree, SelectsReportsAndRefreshes) {
  test::TempDir dir;
  ASSERT_TRUE(files::CreateFolder(dir / "物件A/Tmp"));
  ASSERT_TRUE(files::CreateFolder(dir / "b"));
  ASSERT_TRUE(files::CreateFolder(dir / ".dot"));
  ASSERT_TRUE(files::CreateFolder(dir / "物件A/hid"));
  ASSERT_TRUE(files::WriteFileAtomic(dir / "物件A/.hidden", std::string_view("hid\n")));
  const QString root = QString::fromStdString(dir.path());

  FolderTreeView tree;
  QStringList reported;
  QObject::connect(&tree, &FolderTreeView::FolderChanged, [&](const QString& p) { reported << p; });

  // Selecting from the program reports nothing.
  EXPECT_EQ(tree.SelectFolder(root + "/物件A"), root + "/物件A");
  EXPECT_EQ(tree.CurrentFolder(), root + "/物件A");
  EXPECT_TRUE(reported.isEmpty());
  // A missing tail selects the deepest existing folder; "\" counts as "/".
  EXPECT_EQ(tree.SelectFolder(root + "\\b\\gone\\deeper"), root + "/b");

  // The user moving to another folder is reported with its path.
  QModelIndex idx = tree.IndexOfFolder(root + "/物件A/Tmp");
  ASSERT_TRUE(idx.isValid());
  tree.setCurrentIndex(idx);
  ASSERT_EQ(reported.size(), 1);
  EXPECT_EQ(reported[0], root + "/物件A/Tmp");
  emit tree.doubleClicked(idx);
  EXPECT_EQ(reported.size(), 2);

  // Dot folders are not listed; new and deleted folders show after Refresh.
  EXPECT_FALSE(tree.IndexOfFolder(root + "/.dot").isValid());
  EXPECT_FALSE(tree.IndexOfFolder(root + "/物件A/hid").isValid());
  ASSERT_TRUE(files::CreateFolder(dir / "c"));
  ASSERT_TRUE(files::DeleteFolderTree(dir / "b"));
  tree.Refresh();
  EXPECT_TRUE(tree.IndexOfFolder(root + "/c").isValid());
  EXPECT_FALSE(tree.IndexOfFolder(root + "/b").isValid());
}

TEST(FolderTree, HomeFoldersAppearUnderTheHomeRoot) {
  FolderTreeView tree;
  const QString home = QDir::cleanPath(QDir::homePath());
  if (home == "/") GTEST_SKIP() << "home is the root";
  QModelIndex idx = tree.IndexOfFolder(home);
  ASSERT_TRUE(idx.isValid());
  EXPECT_FALSE(idx.parent().isValid());  // a root of its own
  EXPECT_EQ(tree.model()->rowCount(), 2);
  EXPECT_EQ(tree.model()->index(0, 0).data().toString(), "/");
}

}  // namespace
}  // namespace mirn
