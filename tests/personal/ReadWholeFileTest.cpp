// Whole files read at the start of a page (settings, the module list, sync
// records): every byte, whatever the size, and nothing for what is no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileNames.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

TEST(ReadWholeFile, ReadsEveryByteOfFilesOfAnySize) {
    const fs::path folder = fs::path(QUILLMERE_TEST_TMP) / "read-whole-file";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Empty, one byte, around the first guess for a file of unknown size,
    // and large enough to grow several times; with NUL and high bytes.
    for (const std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 1000003u}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 256);
        const fs::path file = folder / ("file-" + std::to_string(size));
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
        const auto read = ReadWholeFile(Utf8Name(file));
        ASSERT_TRUE(read.has_value()) << size;
        EXPECT_EQ(read->size(), size);
        EXPECT_TRUE(*read == bytes) << "the bytes of a file of " << size;
    }
}

TEST(ReadWholeFile, NothingForAMissingFileOrAFolder) {
    const fs::path folder = fs::path(QUILLMERE_TEST_TMP) / "read-whole-file-none";
    fs::remove_all(folder);
    fs::create_directories(folder);
    EXPECT_FALSE(ReadWholeFile(Utf8Name(folder / "missing")).has_value());
    EXPECT_FALSE(ReadWholeFile(Utf8Name(folder)).has_value());
}

#ifndef _WIN32
TEST(ReadWholeFile, ReadsWhatAFileWithoutASizeGives) {
    // /proc files say they are empty and still have text.
    const auto read = ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(read.has_value());
    EXPECT_NE(read->find("Name:"), std::string::npos);
}
#endif

}  // namespace
}  // namespace quillmere
