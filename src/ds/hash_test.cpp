/*
 * Checks the CRC-32, MD5 and SHA-1 code and the sha1_string_utf8 built-in against published
 * digests, a bit-by-bit CRC and the system's md5sum and sha1sum. The hex helpers run Init, Update
 * and Final in that order on a fresh context and print its digest, so a test can compare plain
 * texts. The large test writes its data to a temporary file, so that the tools and the code under
 * test digest the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "ds/crc32.h"
#include "ds/hash_builtins.h"
#include "ds/md5.h"
#include "ds/sha1.h"

namespace hash_test {

std::string Md5Hex(const MD5& context) {
    std::string text;
    // Two hex digits and the terminator; %02x keeps a leading zero, so byte 0x0A gives "0a" and
    // the text always has 32 digits.
    char pair[3];
    for (uint8_t b : context.digest) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        text += pair;
    }
    return text;
}

std::string Md5Hex(const void* bytes, size_t length) {
    MD5 context;
    MD5_Init(context);
    MD5_Update(context, bytes, length);
    MD5_Final(context);
    return Md5Hex(context);
}

std::string Sha1Hex(const SHA1& context) { return SHA1_HexText(context); }

std::string Sha1Hex(const void* bytes, size_t length) {
    SHA1 context;
    SHA1_Init(context);
    SHA1_Update(context, bytes, length);
    EXPECT_TRUE(SHA1_Final(context));
    return Sha1Hex(context);
}

// The first word of a system tool's output for a file.
std::string ToolDigest(const std::string& tool, const std::string& path) {
    // The quotes keep a path with spaces one shell word, so the path itself must not hold a single
    // quote.
    std::string command = tool + " '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    char line[256] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    // A tool that prints nothing gives an empty text, which can't equal a digest and so fails the
    // caller's comparison.
    if (!got) {
        return {};
    }
    std::string text = line;
    return text.substr(0, text.find(' '));
}

// The usual CRC-32 of "123456789" is 0xCBF43926; its complement 0x340BC6D9 is expected here
// because the register is returned uninverted. Empty and null input therefore leave the starting
// value 0xFFFFFFFF.
TEST(Crc32, IsTheStandardValueWithoutFinalInversion) {
    const char digits[] = "123456789";
    EXPECT_EQ(Crc32_Compute(digits, 9), 0x340BC6D9u);
    EXPECT_EQ(Crc32_ComputeString(digits), 0x340BC6D9u);
    EXPECT_EQ(Crc32_Compute(digits, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32_ComputeString(""), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32_ComputeString(nullptr), 0xFFFFFFFFu);
}

TEST(Crc32, EveryLengthAgreesWithTheBitwiseDefinition) {
    uint8_t bytes[64];
    for (int i = 0; i < 64; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    for (size_t length = 0; length <= sizeof bytes; ++length) {
        uint32_t reg = 0xFFFFFFFFu;
        for (size_t i = 0; i < length; ++i) {
            reg ^= bytes[i];
            // The lowest bit leaves first, so the polynomial appears in its bit-reversed form,
            // 0xEDB88320.
            for (int bit = 0; bit < 8; ++bit) reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
        }
        EXPECT_EQ(Crc32_Compute(bytes, length), reg) << length;
    }
}

TEST(Md5AndSha1, EmptyInputGivesTheStandardDigests) {
    EXPECT_EQ(Md5Hex("", 0), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Sha1Hex("", 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Md5Hex("abc", 3), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Sha1Hex("abc", 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Md5AndSha1, MatchTheSystemToolsOnMegabytesFedInPieces) {
    // The extra 77 bytes are one 64-byte block and 13 bytes more, so the message ends inside a
    // block and the padding has to complete it.
    std::vector<uint8_t> data(3 * 1024 * 1024 + 77);
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(12345);
    for (auto& b : data) {
        b = static_cast<uint8_t>(random());
    }
    char path[] = "/tmp/hash_test_XXXXXX";
    // mkstemp writes the chosen name over the X's, so path must be a writable array.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    close(fd);

    // Uneven pieces cross every block boundary case of both digests.
    MD5 md5;
    SHA1 sha1;
    MD5_Init(md5);
    SHA1_Init(sha1);
    size_t at = 0;
    // Piece sizes run 1, 8, 57, 400, 759 and so on, staying between 1 and 1021, so updates both
    // fall short of a block and span several.
    for (size_t piece = 1; at < data.size(); piece = piece * 7 % 1021 + 1) {
        const size_t n = std::min(piece, data.size() - at);
        MD5_Update(md5, data.data() + at, n);
        SHA1_Update(sha1, data.data() + at, n);
        at += n;
    }
    MD5_Final(md5);
    ASSERT_TRUE(SHA1_Final(sha1));
    EXPECT_EQ(Md5Hex(md5), ToolDigest("md5sum", path));
    EXPECT_EQ(Md5Hex(data.data(), data.size()), ToolDigest("md5sum", path));
    EXPECT_EQ(Sha1Hex(sha1), ToolDigest("sha1sum", path));
    unlink(path);
}

// A second Final must not pad again, and an Update with no bytes must not disturb a finished
// context. One real byte after Final makes the next Final answer false.
TEST(Sha1, FinalTwiceKeepsTheDigestAndUpdateAfterwardsCorrupts) {
    SHA1 context;
    SHA1_Init(context);
    SHA1_Update(context, "abc", 3);
    ASSERT_TRUE(SHA1_Final(context));
    const std::string digest = Sha1Hex(context);
    EXPECT_TRUE(SHA1_Final(context));
    EXPECT_EQ(Sha1Hex(context), digest);
    SHA1_Update(context, "x", 0);  // nothing to add: still fine
    EXPECT_TRUE(SHA1_Final(context));
    SHA1_Update(context, "x", 1);
    EXPECT_FALSE(SHA1_Final(context));
}

// The runner's strings are UTF-8, so "é" is digested as its two bytes.
TEST(HashBuiltins, Sha1StringUtf8DigestsTheTextsUtf8Bytes) {
    core_testing::RegisterOnce("sha1_string_utf8", [] { Function_AddGroup(HashBuiltins()); });
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"\xC3\xA9", "bf15be717ac1b080b4f1c456692825891ff5073d"},
    };
    for (const auto& c : cases) EXPECT_EQ(core_testing::Text("sha1_string_utf8", {c.text}), c.digest) << c.text;
}

}  // namespace hash_test
