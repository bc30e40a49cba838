// The "secure" map save: the map's JSON text in Base64 behind an 80-character device tag derived from the machine
// identifier. It is NOT enciphered: anyone who knows the identifier can recompute the tag, and Base64 only keeps
// the text from being read at a glance. The tag binds the data to one machine; it protects nothing.
#pragma once

#include <cstdint>
#include <string>

// What the save needs from areas that are not built yet: the machine identifier (platform) and the buffers. Their
// owners install them at start-up; until then the identifier is "NOT SUPPORTED" and the buffer forms store nothing
// (result 0) and load nothing (-1).
struct DsSecureServices {
    // The machine identifier; "NOT SUPPORTED" when it cannot be read.
    std::string (*machineId)() = nullptr;
    // Writes the text (without terminator) at the buffer's position; the write's result code.
    int32_t (*writeBufferText)(int32_t buffer, const char* text) = nullptr;
    // The buffer's size in bytes, or -1 when the handle names no buffer.
    int32_t (*bufferSize)(int32_t buffer) = nullptr;
    // Reads up to n bytes from the buffer's position, advancing it.
    std::string (*readBufferBytes)(int32_t buffer, int32_t n) = nullptr;
};
void DsSecure_SetServices(const DsSecureServices& services);

constexpr int32_t kDsSecureTagLength = 80;

// The tag of a machine identifier: two SHA-1 digests of texts formed from it, their words interleaved as 8
// lower-case hex digits each.
std::string DsSecure_DeviceTagFor(const std::string& machineId);
// This machine's tag, as a new 81-byte text (memory-manager memory) the caller frees.
char* DsSecure_DeviceTag();
// True when the first 80 characters of stored are this machine's tag.
bool DsSecure_CheckDeviceTag(const char* stored);

// The stored form of a JSON text: this machine's tag, then the Base64 of the text and its terminating zero.
std::string DsSecure_Encode(const char* json);
// The JSON text held in a stored form, or empty when the tag is not this machine's or nothing follows it.
std::string DsSecure_Decode(const std::string& stored);
