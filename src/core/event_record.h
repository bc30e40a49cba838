// Event records of the input-recording file (-record): each is "EVNT", the text's length (32-bit little-endian)
// and the text without its terminator. Main thread only.
#pragma once

#include <cstdint>

// A record starts with this tag; its text is never longer than this. A recording's input frames start with a
// character code, which is never the tag read as a little-endian number, so a reader tells the two apart.
constexpr char kEventRecordTag[4] = {'E', 'V', 'N', 'T'};
constexpr uint32_t kEventRecordMaxText = 511;

// Opens the stream on a file (appended to; the name as given). With a capacity above 0 writes collect in a buffer
// of that many bytes that goes to the file when it is full and at Record_Close; with 0 every write appends to the
// file at once. A stream already open is closed first.
void Record_Open(const char* fileName, int32_t capacity);
// Writes what the buffer holds and closes the stream.
void Record_Close();
bool Record_IsOpen();

// Formats the text (up to 511 bytes are kept) and appends its record; nothing while the stream is closed.
[[gnu::format(printf, 1, 2)]] void Record_WriteEvent(const char* format, ...);
