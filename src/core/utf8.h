// UTF-8 helpers over NUL-terminated texts. Nothing here validates: a lead byte alone decides how many bytes a
// character takes, and a character cut short by the terminator ends at the terminator.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

// The code point at *text; advances *text past it (the terminator decodes as 0 and is stepped over like any
// one-byte character). A character cut by the terminator gives U+FFFD and leaves *text at the terminator.
uint32_t Utf8_Decode(const char** text);
// The code point at text without moving; 0 for null.
uint32_t Utf8_DecodeAt(const char* text);
// Writes code point c (1 to 4 bytes, no terminator) and advances *out.
void Utf8_Encode(char** out, uint32_t c);
// Characters before the terminator.
int32_t Utf8_Length(const char* text);
// Compares at most n characters; 0 when equal, else the difference of the first differing code points (the end of
// a text counts as 0).
int32_t Utf8_CompareN(const char* a, const char* b, int32_t n);
// Compares the lower-case forms; the difference of the unlowered code points where they differ or a text ends.
int32_t Utf8_CompareNoCase(const char* a, const char* b);
// The first position of needle in text; null when text is empty or needle does not occur.
const char* Utf8_FindSubstring(const char* text, const char* needle);
// The last position whose character is c1 or c2; null when none.
const char* Utf8_FindLastOfEither(const char* text, char c1, char c2);

// The 0-based character position of needle in text; -1 when either is null or empty or needle does not occur.
int32_t String_Pos(const char* needle, const char* text);
// Replaces *out (null or an owned text) by a new text of at most count characters from the 0-based character
// start; empty when start is at or beyond the end.
void Utf8_Substring(char** out, const char* text, int32_t start, int32_t count);
// Replaces the owned text *owned (may be null) with a new block holding it followed by text.
void String_Append(char** owned, const char* text);
// Replaces *out (null or an owned text) by a new text: text with the first (or, with all, every) occurrence of
// substring replaced, left to right, the replacement not searched again. Nothing happens for a null text.
void String_Replace(char** out, const char* text, const char* substring, const char* replacement, bool all);
// A new memory-manager text holding the text form of v.
char* String_Format(const TaggedValue* v);
