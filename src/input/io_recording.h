// The input recording file (-record) and its playback (-playback): one frame of the step copy per step, 5086 bytes,
// little-endian, without header or separator.
#pragma once

#include <cstdint>

constexpr int32_t kRecordFrameSize = 5086;
// Where the pointer lies within a frame.
constexpr int32_t kRecordCursorOffset = 5070;
constexpr int32_t kRecordMouseXOffset = 5078;
constexpr int32_t kRecordMouseYOffset = 5082;

// Opens the file named on the command line, closing a previous one: for reading with -playback (which switches
// recording off), else for writing with -record. A file that cannot be opened is named on stderr with the reason,
// and records or plays nothing; playback mode still replaces the live input.
void IO_OpenRecording();
void IO_CloseRecording();
bool IO_RecordingActive();
bool IO_PlayingBack();
// Writes the step copy as one frame and flushes it.
void IO_RecordFrame();
// Reads the next frame into the step copy and device 0's position; past the end of the file nothing changes.
void IO_PlaybackFrame();

// The step copy and the pointer as one frame, and back.
void IO_EncodeFrame(uint8_t (&frame)[kRecordFrameSize]);
void IO_DecodeFrame(const uint8_t (&frame)[kRecordFrameSize]);
