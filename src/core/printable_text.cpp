/*
 * Builds the printable copy byte by byte, replacing each byte outside 0x20 to 0x7E with a
 * four-character escape.
 */
#include "core/printable_text.h"

#include <cstdio>

std::string Text_Printable(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, 0xC3 would otherwise reach the format as a negative number.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        text += escaped;
    }
    return text;
}
