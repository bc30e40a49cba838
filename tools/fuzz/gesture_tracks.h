// The input of gesture_tracks_fuzz, shared with its seed writer: pointer records of 13 bytes, one after another. Each
// sets one pointer device's left button and window position; a record that ends a step also gives the step's length,
// and the gestures are processed at the step's time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gesture_tracks {

constexpr size_t kRecordSize = 13;

struct Record {
    uint8_t device = 0;  // taken modulo the pointer devices
    bool held = false;
    bool endsStep = false;
    int32_t x = 0, y = 0;
    uint32_t stepMicroseconds = 0;
};

// First byte: the device (low four bits), the button held (bit 4), the end of a step (bit 7); then x, y and the step's
// length, each four bytes in the machine's order.
constexpr uint8_t kDeviceBits = 0x0F;
constexpr uint8_t kHeldBit = 0x10;
constexpr uint8_t kEndsStepBit = 0x80;

inline Record Decode(const uint8_t* bytes) {
    Record record;
    record.device = bytes[0] & kDeviceBits;
    record.held = (bytes[0] & kHeldBit) != 0;
    record.endsStep = (bytes[0] & kEndsStepBit) != 0;
    std::memcpy(&record.x, bytes + 1, 4);
    std::memcpy(&record.y, bytes + 5, 4);
    std::memcpy(&record.stepMicroseconds, bytes + 9, 4);
    return record;
}

inline void Append(std::vector<uint8_t>& out, const Record& record) {
    uint8_t bytes[kRecordSize];
    bytes[0] = static_cast<uint8_t>((record.device & kDeviceBits) | (record.held ? kHeldBit : 0) |
                                    (record.endsStep ? kEndsStepBit : 0));
    std::memcpy(bytes + 1, &record.x, 4);
    std::memcpy(bytes + 5, &record.y, 4);
    std::memcpy(bytes + 9, &record.stepMicroseconds, 4);
    out.insert(out.end(), bytes, bytes + kRecordSize);
}

}  // namespace gesture_tracks
