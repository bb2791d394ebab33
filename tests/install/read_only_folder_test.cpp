/*
 * Builds throwaway directory trees and checks which read-only folder the lookup picks for a given
 * program directory: the directory itself when it holds a language folder, otherwise share/zelkor2
 * under its parent, with a flag telling whether that folder is there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/read_only_folder.h"

namespace {

TEST(ReadOnlyFolder, buildTreeReadsBesideTheExecutable) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("build/app/language"));
    const auto found = zk::app::findReadOnlyFolder(root.filePath("build/app"));
    EXPECT_EQ(found.path, root.filePath("build/app"));
    EXPECT_FALSE(found.missing);
}

TEST(ReadOnlyFolder, installedTreeReadsFromShare) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("usr/bin"));
    ASSERT_TRUE(QDir(root.path()).mkpath("usr/share/zelkor2"));
    const auto found = zk::app::findReadOnlyFolder(root.filePath("usr/bin"));
    EXPECT_EQ(found.path, root.filePath("usr/share/zelkor2"));
    EXPECT_FALSE(found.missing);
    // Also when the program was started through a path with "..", "." or a trailing slash.
    EXPECT_EQ(zk::app::findReadOnlyFolder(root.filePath("usr/share/../bin/./")).path,
              root.filePath("usr/share/zelkor2"));
}

// Neither a language folder nor a share folder exists here, so the lookup has to hand back the
// path it expected and set missing, instead of returning an empty path.
TEST(ReadOnlyFolder, missingInstalledFolderIsReportedWithItsPath) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("usr/bin"));
    const auto found = zk::app::findReadOnlyFolder(root.filePath("usr/bin"));
    EXPECT_EQ(found.path, root.filePath("usr/share/zelkor2"));
    EXPECT_TRUE(found.missing);
}

}  // namespace
