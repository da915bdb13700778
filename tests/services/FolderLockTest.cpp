// The data folder's lock: one holder at a time, free again once the holder lets go.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/files/FolderLock.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(FolderLock, OneHolderAtATimeAndFreeOnceItIsGone) {
    std::string pattern = (fs::temp_directory_path() / "tapway-lock-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    {
        FolderLock first(folder.string());
        ASSERT_TRUE(first.Held()) << first.Reason();
        FolderLock second(folder.string());  // another open of the folder: another game, to flock
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.InUse());
        EXPECT_EQ(second.Reason(), "in use by another game");
    }
    FolderLock again(folder.string());
    EXPECT_TRUE(again.Held()) << again.Reason();
    FolderLock missing((folder / "no such folder").string());
    EXPECT_FALSE(missing.Held());
    EXPECT_FALSE(missing.InUse());
    EXPECT_EQ(missing.Reason(), "No such file or directory");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tw
