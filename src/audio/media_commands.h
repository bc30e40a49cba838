// The media-command interpreter that legacy music and the CD built-ins send their command texts to. It knows
// exactly the texts they send: a media file opened under an alias is an MP3 file that a media player decodes and
// plays through the audio library, with or without repeat, at a volume in thousandths; the CD device "cdaudio"
// reports no disc unless a test scripts one. Every command sent is kept in a log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Result codes of Media_SendString.
constexpr int32_t kMediaOk = 0;
constexpr int32_t kMediaUnknownCommand = 1;
constexpr int32_t kMediaFileNotFound = 2;
constexpr int32_t kMediaAliasNotOpen = 3;
constexpr int32_t kMediaAliasInUse = 4;
constexpr int32_t kMediaCannotPlay = 5;
constexpr int32_t kMediaNoDevice = 6;

// Carries out one command. The reply (cut to replySize - 1 characters) goes into reply when it is given; it is
// emptied on an error. kMediaOk or an error code.
int32_t Media_SendString(const char* command, char* reply, size_t replySize);
// The interpreter's text for a result code.
const char* Media_ErrorText(int32_t code);
// The players' refill, once a frame: each open media file's played buffers decoded anew.
void Media_Update();

// Every command sent since the last reset, oldest first.
const std::vector<std::string>& Media_CommandLog();
// Closes every media file, takes the disc out and empties the log.
void Media_Reset();
// Puts a scripted disc in the CD device: each query text of "cdaudio" answers its reply here, any other its
// empty reply. "status cdaudio media present" should answer "true" for the disc to be seen.
void Media_SetCdReplies(std::map<std::string, std::string> replies);
