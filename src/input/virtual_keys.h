// On-screen rectangles (virtual keys) that act as a key or a mouse button while the pointer presses them, and the
// pointer records that feed them: record 0 follows the left mouse button and the pointer position.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class IBuffer;

constexpr int32_t kVirtualKeyCount = 128;
constexpr int32_t kPointerRecordCount = 128;
constexpr int32_t kVirtualKeyVersion = 852;
constexpr int16_t kVirtualKeyInUse = 1;
constexpr int16_t kVirtualKeyShown = 2;

struct PointerRecord {
    int32_t state;  // negative while the pointer is down
    int32_t x, y;   // client pixels
    int32_t reserved[2];
};

struct VirtualKey {
    int16_t flags;
    int16_t id;
    int32_t left, top, right, bottom, width, height;
    int32_t u, v;
    int32_t key;     // the key it acts as, 0 none
    int32_t button;  // the mouse button (1 to 3) it acts as when key is 0
};

struct VirtualKeyTable {
    VirtualKey entries[kVirtualKeyCount];
    int32_t count = 0;
    std::bitset<kVirtualKeyCount> coveredMask;  // the entries covered at the previous step
};

// The table while it exists (between VirtualKeys_Make and VirtualKeys_Free).
VirtualKeyTable* VirtualKeys();
void VirtualKeys_Make();
void VirtualKeys_Free();

// The records the window writes, and the per-frame copy the virtual-key stage reads.
PointerRecord* PointerRecords();
void PointerRecords_Clear();
void PointerRecords_SetPress(bool down, int32_t x, int32_t y);
void PointerRecords_SetPosition(int32_t x, int32_t y);
// Taken before every frame.
void PointerRecords_CopyForFrame();

// The index of the first free entry, or none.
std::optional<int32_t> IO_FindFreeVirtualKey();
void IO_FreeVirtualKey(int32_t index);
void IO_RemoveAllVirtualKeys();
// Sets the step copy's key or button flags of every in-use entry that a pressed pointer covers or left.
void IO_UpdateVirtualKeys();

// Where the GUI layer lies in the window: its size in GUI units and the rectangle of the window it covers.
struct VirtualKeyDrawArea {
    float guiWidth, guiHeight;
    float windowWidth, windowHeight;
    float offsetX, offsetY;  // the left and top of the drawn area
};
// Each shown entry as a white rectangle over the frame, in window pixels.
void IO_DrawVirtualKeys(const VirtualKeyDrawArea& area);

// Reads the layout from the options file: the text of a key in a section, or none when missing.
using VirtualButtonLookup = std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;
void IO_LoadVirtualButtons(const VirtualButtonLookup& ini);

// The saved-game form. Reading answers false and changes nothing for another version or more entries than the
// table holds; with apply false the record is only read and checked.
void IO_WriteVirtualKeys(IBuffer* buffer);
bool IO_ReadVirtualKeys(IBuffer* buffer, bool apply = true);
