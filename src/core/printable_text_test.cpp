/*
 * Runs a table of inputs through the escaping and compares each result with a literal, covering
 * kept characters, control and high bytes, and empty input.
 */
#include "core/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace printable_text_test {

TEST(TextPrintable, EscapesEveryByteOutsidePrintableAsciiAndKeepsTheRest) {
    const struct {
        // A string keeps its length, so the embedded zero byte survives.
        std::string bytes;
        std::string printed;
    } cases[] = {
        {"GEN8 ~ A-z 0-9 \\ \"", "GEN8 ~ A-z 0-9 \\ \""},
        {"\x1b[2J", "\\x1B[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\r\n\t\x7f", "\\x0D\\x0A\\x09\\x7F"},
        {"\xc3\xa9\xff", "\\xC3\\xA9\\xFF"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Text_Printable(c.bytes), c.printed) << c.printed;
}

}  // namespace printable_text_test
