// Text as the dialogs hold it: UTF-8 in buffers of a fixed size, measured both in bytes and in the UTF-16 units the
// system's edit controls count. A cut never splits a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The most a dialog's text may take: bytes of UTF-8 and units of UTF-16.
struct DialogTextLimit {
    size_t bytes;
    size_t units;
};

// An input dialog's text: an edit is read as at most 4096 UTF-16 units (4095 and the terminator) into a buffer of
// 8194 bytes (8193 and the terminator).
constexpr DialogTextLimit kEntryLimit{8193, 4095};
// A default handed to an input or login dialog is cut to the buffer before the edit gets it.
constexpr DialogTextLimit kDefaultLimit{8193, SIZE_MAX};
// The login answer is the user name, one separator byte and the password in the same 8194-byte buffer.
constexpr size_t kLoginBytes = 8192;
// A file dialog's file name is copied into a 260-byte UTF-8 buffer at the start; its field then holds at most 259
// UTF-16 units (a buffer of 260 with the terminator).
constexpr DialogTextLimit kFileNameLimit{259, SIZE_MAX};
constexpr DialogTextLimit kFileFieldLimit{SIZE_MAX, 259};

// The bytes of the UTF-8 character that starts with lead (1 for a stray continuation byte).
size_t DialogText_CharBytes(unsigned char lead);
// The UTF-16 units of that character: 2 for the 4-byte ones, else 1.
inline size_t DialogText_CharUnits(unsigned char lead) { return DialogText_CharBytes(lead) == 4 ? 2 : 1; }
// The UTF-16 length of a UTF-8 text.
size_t DialogText_Units(std::string_view text);
// The longest run of whole characters from the start of text that keeps within the limit.
std::string DialogText_Cut(std::string_view text, DialogTextLimit limit);
// The code point at text[at] (U+FFFD for a broken sequence); at moves past it.
uint32_t DialogText_Decode(std::string_view text, size_t& at);
