/*
 * Walks UTF-8 by lead byte to measure, cut and decode dialog text. The loops step by
 * DialogText_CharBytes, so a stray continuation byte counts as a character of its own.
 */
#include "platform/dialog_text.h"

#include <algorithm>

size_t DialogText_CharBytes(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

size_t DialogText_Units(std::string_view text) {
    size_t units = 0;
    for (size_t at = 0; at < text.size(); at += DialogText_CharBytes(static_cast<unsigned char>(text[at]))) {
        units += DialogText_CharUnits(static_cast<unsigned char>(text[at]));
    }
    return units;
}

std::string DialogText_Cut(std::string_view text, DialogTextLimit limit) {
    size_t at = 0;
    size_t units = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t bytes = DialogText_CharBytes(lead);
        // Capping at text.size() also drops a character that is cut short at the end of the text.
        // With 4 bytes allowed, a 2-byte and then a 3-byte character give a cut of 2 bytes.
        if (at + bytes > std::min(text.size(), limit.bytes) || units + DialogText_CharUnits(lead) > limit.units) break;
        at += bytes;
        units += DialogText_CharUnits(lead);
    }
    return std::string(text.substr(0, at));
}

uint32_t DialogText_Decode(std::string_view text, size_t& at) {
    // The caller keeps at below text.size().
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t bytes = DialogText_CharBytes(lead);
    if (bytes == 1) {
        ++at;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    if (at + bytes > text.size()) {
        at = text.size();
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead: for 3 bytes the mask is 0x0F, so E2 82 AC gives 0x2,
    // then 0x82, then 0x20AC.
    uint32_t code = lead & (0x7F >> bytes);
    for (size_t i = 1; i < bytes; ++i) code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    at += bytes;
    return code;
}
