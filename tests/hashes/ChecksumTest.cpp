/*
 * Checks the checksum of a text and of a file against a second, slow implementation written here
 * from the definition, and against a few fixed values that tie both to known results. The file
 * tests add what memory cannot show: sizes around the read chunk, and paths that have no checksum
 * or need care when opened.
 */
#include "hashes/FileChecksum.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// CRC-32/BZIP2 bit by bit, straight from its parameters, and its text form.
std::string referenceChecksum(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        // The byte enters at the top of the register. Without the cast to unsigned char, a byte
        // above 127 would be sign-extended first.
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            // The bit shifted out at the top decides whether the polynomial is applied.
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
        }
    }
    crc ^= 0xffffffffu;
    // Eight hex digits and the closing zero.
    char text[9];
    // Lowest byte first: for "123456789" the register holds 0xfc891918, which gives "181989fc".
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", crc & 0xffu, (crc >> 8) & 0xffu,
                  (crc >> 16) & 0xffu, crc >> 24);
    return text;
}

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every run and
// platform.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xffu);
    }
    return bytes;
}

TEST(ChecksumText, CheckValues) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"123456789", "181989fc"},
        {"abc", "73bb8c64"},
        {"a", "6b9b9319"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hashes::checksumText(c.bytes), c.text) << c.bytes;
        // The reference is checked too; otherwise both could share one mistake and agree.
        EXPECT_EQ(referenceChecksum(c.bytes), c.text) << c.bytes;
    }
}

TEST(ChecksumText, NothingHasNoChecksum) {
    // Not compared with the reference, which would give "00000000" for no bytes.
    EXPECT_EQ(hashes::checksumText(""), "");
}

TEST(ChecksumText, AgreesWithTheBitwiseDefinitionOnEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all += static_cast<char>(i);
    }
    EXPECT_EQ(hashes::checksumText(all), referenceChecksum(all));
    const std::string random = randomBytes(10007, 7);
    EXPECT_EQ(hashes::checksumText(random), referenceChecksum(random));
}

TEST(HashFile, ChecksumOfTheWholeFileAtEverySizeAroundTheReadChunk) {
    TempDir dir;
    const std::size_t chunk = 128 * 1024;
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{9}, chunk - 1, chunk, chunk + 1, 3 * chunk + 17}) {
        const std::string bytes = randomBytes(size, static_cast<unsigned>(size));
        const std::string name = "f" + std::to_string(size);
        dir.write(name, bytes);
        EXPECT_EQ(hashes::HashFile(dir.tool(name)), referenceChecksum(bytes)) << size;
    }
    dir.write("Test.txt", "123456789");
    EXPECT_EQ(hashes::HashFile(dir.tool("Test.txt")), "181989fc");
}

TEST(HashFile, FilesWithoutAChecksum) {
    TempDir dir;
    dir.write("empty", "");
    dir.mkdir("sub");
    // All three give the same empty text, so a caller cannot tell them apart by it.
    EXPECT_EQ(hashes::HashFile(dir.tool("empty")), "");
    EXPECT_EQ(hashes::HashFile(dir.tool("missing")), "");
    EXPECT_EQ(hashes::HashFile(dir.tool("sub")), "");
}

TEST(HashFile, ANamedPipeNobodyWritesToDoesNotStall) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no named pipes among the files of a directory";
#else
    TempDir dir;
    // Opening a pipe for reading normally waits for a writer, and none comes, so a mistake here
    // shows as a hang.
    ASSERT_EQ(::mkfifo(dir.native("pipe").c_str(), 0644), 0);
    EXPECT_EQ(hashes::HashFile(dir.tool("pipe")), "");
#endif
}

TEST(HashFile, ReadOnlyFilesAreRead) {
    TempDir dir;
    dir.write("a.c", "abc");
    dir.makeReadOnly("a.c");
    EXPECT_EQ(hashes::HashFile(dir.tool("a.c")), "73bb8c64");
}

TEST(HashFile, LinksToFilesAreRead) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege that Windows users do not have by default";
#else
    TempDir dir;
    dir.write("a.c", "abc");
    dir.makeReadOnly("a.c");
    std::filesystem::create_symlink(dir.native("a.c"), dir.native("link"));
    EXPECT_EQ(hashes::HashFile(dir.tool("link")), "73bb8c64");
#endif
}

} // namespace
