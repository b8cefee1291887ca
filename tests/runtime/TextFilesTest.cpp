// Text and binary files on real files in a temporary folder: lines and their ends, blocks,
// positions and lengths, whole files, the small readers of FileText.
#include <gtest/gtest.h>

#include <string>

#include "host/HostFiles.h"
#include "tests/support/TempFolder.h"

namespace {

using TestSupport::TempFolder;

TEST(TempFolderTest, HoldsFilesAndGoesWithThemAndItsSubfolders) {
    std::string path;
    {
        TempFolder folder;
        path = folder.Path();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ('\\', path.back());
        const std::string bytes("a\0b\r\n\xff", 6);
        ASSERT_TRUE(folder.Write("one.bin", bytes));
        EXPECT_EQ(bytes, folder.Read("one.bin"));
        EXPECT_TRUE(folder.Exists("one.bin"));
        EXPECT_FALSE(folder.Exists("two.bin"));
        ASSERT_TRUE(folder.Write("empty", ""));
        EXPECT_EQ("", folder.Read("empty"));
        ASSERT_EQ(0, Host::CreateDir(folder.File("sub").c_str()));
        ASSERT_TRUE(folder.Write("sub\\inner.txt", "x"));
        // The folder goes even while it is the process's current directory.
        ASSERT_EQ(0, Host::ChangeCurrentDir(folder.File("sub").c_str()));
    }
    EXPECT_NE(0, Host::ChangeCurrentDir(path.c_str()));
    EXPECT_NE(0, Host::CreateDir((path + "again").c_str()));
}

TEST(TempFolderTest, EachFolderIsNew) {
    TempFolder first;
    TempFolder second;
    EXPECT_NE(first.Path(), second.Path());
    ASSERT_TRUE(first.Write("f", "1"));
    EXPECT_FALSE(second.Exists("f"));
}

} // namespace
