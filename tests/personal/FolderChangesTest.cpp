// The sync folder's changes as the Windows window sees them: the system's
// change notices for the devices' folder and each device's folder in it,
// looked at now and then.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/FileNames.h"
#include "platform/FolderChanges.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// True once Changed() says so, looking every 20 ms for up to 5 s.
bool ChangedSoon(FolderChanges& changes) {
    for (int i = 0; i < 250; ++i) {
        if (changes.Changed()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
#endif

TEST(FolderChanges, FilesMadeOrRemovedInTheDevicesFoldersAreNoticed) {
#ifndef _WIN32
    GTEST_SKIP() << "Linux watches the folder through the toolkit";
#else
    const fs::path root = fs::path(QUILLMERE_TEST_TMP) / "folder-changes" / "Quillmere" / "v1" / "devices";
    fs::remove_all(root.parent_path().parent_path());
    fs::create_directories(root / "0123456789abcdef");
    FolderChanges changes;
    ASSERT_TRUE(changes.Watch(Utf8Name(root)));
    EXPECT_FALSE(changes.Changed()) << "nothing happened yet";

    const fs::path file = root / "0123456789abcdef" / "000000000001.qms";
    std::ofstream(file, std::ios::binary) << "made";
    EXPECT_TRUE(ChangedSoon(changes)) << "a file made in a device's folder";
    // The notices of that one file (made, then written) are taken in.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (changes.Changed()) std::this_thread::sleep_for(std::chrono::milliseconds(50));

    fs::remove(file);
    EXPECT_TRUE(ChangedSoon(changes)) << "a file removed";

    // Another machine joins: its folder is made, then its first file.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (changes.Changed()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fs::create_directories(root / "fedcba9876543210");
    EXPECT_TRUE(ChangedSoon(changes)) << "a device's folder made";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (changes.Changed()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ofstream(root / "fedcba9876543210" / "state.qms", std::ios::binary) << "state";
    EXPECT_TRUE(ChangedSoon(changes)) << "a file in the new device's folder";

    // Given up: nothing more is told, and a folder that is not there
    // cannot be watched.
    changes.Stop();
    std::ofstream(root / "later.qms", std::ios::binary) << "later";
    EXPECT_FALSE(changes.Changed());
    EXPECT_FALSE(changes.Watch(Utf8Name(root / "no such folder")));
#endif
}

}  // namespace
}  // namespace quillmere
