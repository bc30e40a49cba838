// The "secure" map save: the map's JSON text in Base64 behind an 80-character device tag derived from the machine
// identifier. It is NOT enciphered: anyone who knows the identifier can recompute the tag, and Base64 only keeps
// the text from being read at a glance. The tag binds the data to one machine; it protects nothing.
#pragma once

#include <cstdint>
#include <string>

// What the save needs from the platform layer, which installs it at start-up: the machine identifier. Until it
// does, the identifier is "NOT SUPPORTED", so every machine shares one tag.
struct DsSecureServices {
    // The machine identifier; "NOT SUPPORTED" when it cannot be read.
    std::string (*machineId)() = nullptr;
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
