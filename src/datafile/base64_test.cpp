/*
 * Checks the Base64 functions against fixed texts and against the system's base64 tool. The Encode
 * and Decode helpers wrap the raw-buffer calls in strings and watch the buffer ends; tests of
 * terminated or empty output call Base64_Decode directly on buffers filled with 0xEE, so untouched
 * bytes show.
 */
#include "datafile/base64.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace base64_test {

std::string Encode(const std::string& bytes) {
    // Four characters for each started group of three bytes, plus the terminating zero; the
    // returned end then cuts that zero off.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '?');
    char* end = Base64_Encode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                              text.data());
    EXPECT_EQ(*end, '\0');
    text.resize(static_cast<size_t>(end - text.data()));
    return text;
}

std::string Decode(const char* text, int32_t size) {
    // One guard byte past size must keep its 0xEE. The result is size bytes long whatever was
    // decoded, so bytes left unwritten also show up as 0xEE in the comparison.
    std::vector<uint8_t> out(static_cast<size_t>(size) + 1, 0xEE);
    Base64_Decode(text, size, out.data(), false);
    EXPECT_EQ(out[static_cast<size_t>(size)], 0xEE) << "wrote past the buffer";
    return std::string(out.begin(), out.begin() + size);
}

TEST(Base64, EncodesGroupsWithPadding) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    // The last case needs its explicit length because the data holds a zero byte. FF FE 00 splits
    // into positions 63, 63, 56 and 0, which are "//4A".
    for (const Case& c : {Case{"", ""}, Case{"M", "TQ=="}, Case{"Ma", "TWE="}, Case{"Man", "TWFu"},
                          Case{"Many hands", "TWFueSBoYW5kcw=="}, Case{std::string("\xFF\xFE\x00", 3), "//4A"}}) {
        EXPECT_EQ(Encode(c.bytes), c.text);
    }
}

TEST(Base64, DecodedLengthCountsTheLastGroupUpToItsEnd) {
    struct Case {
        const char* text;
        int32_t length;
    };
    // The last three texts lack padding: the length follows from the characters present, and a
    // lone "T" makes no byte.
    for (Case c : {Case{"", 0}, Case{"TWFu", 3}, Case{"TWE=", 2}, Case{"TQ==", 1}, Case{"TWFuTQ==", 4},
                   Case{"TWE", 2}, Case{"TQ", 1}, Case{"T", 0}}) {
        EXPECT_EQ(Base64_DecodedLength(c.text), c.length) << c.text;
    }
}

TEST(Base64, DecodesShortGroupsToFewerBytes) {
    EXPECT_EQ(Decode("TWFu", 3), "Man");
    EXPECT_EQ(Decode("TWE", 2), "Ma");
    EXPECT_EQ(Decode("TQ", 1), "M");
    std::vector<uint8_t> untouched(4, 0xEE);
    Base64_Decode("T", 4, untouched.data(), false);
    EXPECT_EQ(untouched, std::vector<uint8_t>(4, 0xEE));
}

TEST(Base64, DecodingStopsAtTheFirstCharacterOutsideTheAlphabet) {
    EXPECT_EQ(Decode("TWFu\nTWFu", 3), "Man");
    // The "=" ends the text after two characters, which carry one whole byte; "Fu" is never read.
    EXPECT_EQ(Decode("TW=Fu", 1), "M");
    EXPECT_EQ(Decode("TWFu TWFu", 3), "Man");
}

TEST(Base64, DropsBytesThatDoNotFitAndTerminatesWithinTheBuffer) {
    EXPECT_EQ(Decode("TWFueSBoYW5kcw==", 4), "Many");
    std::vector<uint8_t> out(4, 0xEE);
    Base64_Decode("TWFu", 4, out.data(), true);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string("Man\0", 4));
    std::vector<uint8_t> small(2, 0xEE);
    // The zero takes one of the two bytes, so only "M" fits before it.
    Base64_Decode("TWFu", 2, small.data(), true);
    EXPECT_EQ(std::string(small.begin(), small.end()), std::string("M\0", 2));
}

// The system's base64 of a file, without line breaks.
std::string SystemEncode(const std::string& bytes) {
    char path[] = "/tmp/base64_test_XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    std::string text;
    // The -w0 matters: by default the tool breaks lines, and decoding would stop at the first line
    // break.
    FILE* pipe = popen(("/usr/bin/base64 -w0 " + std::string(path)).c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    unlink(path);
    return text;
}

TEST(Base64, AgreesWithTheSystemBase64OnRandomData) {
    std::mt19937 random(12345);
    // Covers each remainder of three, so no, one and two pad characters, and empty input. 4099
    // bytes become 5468 characters, more than one 4096-byte read of the pipe. The fixed seed
    // repeats the same data in each run.
    for (size_t length : {0u, 1u, 2u, 3u, 4u, 5u, 57u, 100u, 1000u, 4099u}) {
        std::string bytes(length, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
        const std::string text = SystemEncode(bytes);
        EXPECT_EQ(Encode(bytes), text) << length;
        EXPECT_EQ(Base64_DecodedLength(text.c_str()), static_cast<int32_t>(length));
        EXPECT_EQ(Decode(text.c_str(), static_cast<int32_t>(length)), bytes);
    }
}

}  // namespace base64_test
