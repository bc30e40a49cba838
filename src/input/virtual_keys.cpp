/*
 * Keeps a table of on-screen rectangles and turns pointer presses on them into the key and mouse
 * button flags of the step input. The press and position setters write g_pointers,
 * PointerRecords_CopyForFrame copies those to g_framePointers, and IO_UpdateVirtualKeys tests the
 * copy against the entries in use. Comparing the covered entries with those of the update before
 * tells a new press from a held one or a release. The table can be filled from an options lookup
 * or a saved-game buffer, and its entries can be drawn over the frame.
 */
#include "input/virtual_keys.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/code_constants.h"
#include "core/ibuffer.h"
#include "core/value_conversion.h"
#include "graphics/batcher.h"
#include "graphics/debug_overlay.h"
#include "input/gui_point.h"
#include "input/io_state.h"

namespace {

// The top bit makes the state negative, which is the test IO_UpdateVirtualKeys uses for a pressed
// pointer.
constexpr int32_t kPointerDown = static_cast<int32_t>(0x80000003u);

std::unique_ptr<VirtualKeyTable> g_table;
PointerRecord g_pointers[kPointerRecordCount];
PointerRecord g_framePointers[kPointerRecordCount];

void WriteS32(IBuffer* buffer, int32_t n) { buffer->WriteBytes(&n, sizeof n, 1); }
void WriteS16(IBuffer* buffer, int16_t n) { buffer->WriteBytes(&n, sizeof n, 1); }
template <typename T>
bool Read(IBuffer* buffer, T& out) {
    // A short read counts as failure, so a truncated buffer is noticed at the first value it cuts
    // off.
    return buffer->ReadBytes(&out, sizeof out, 1) == static_cast<int64_t>(sizeof out);
}

// Sets the flags of one key or button of the step copy (never clears them).
void Act(uint8_t& pressed, uint8_t& down, uint8_t& released, bool now, bool changed) {
    // On the update where a press begins only pressed is set here; down follows from the next
    // update on, while the entry stays covered.
    if (now && changed) pressed = 1;
    if (now && !changed) down = 1;
    if (!now && changed) released = 1;
}

// Searching backwards from index 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The value of a script constant by name, case-insensitive; 0 when there is none.
int32_t ConstantValue(const std::string& name) {
    std::string lower = name;
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const TaggedValue* value = Code_Constant_Find(lower.c_str());
    return value != nullptr ? static_cast<int32_t>(Value_GetReal(value)) : 0;
}

// A VK_ name is looked up as a constant, and other text gives the code of its first character: "A"
// gives 65, "Apple" too. Empty text, leading white space and MB_ names give 0, which leaves the
// entry free to act as a mouse button.
int32_t KeyOf(const std::string& text) {
    if (StartsWith(text, "VK_")) return ConstantValue(text);
    if (StartsWith(text, "MB_") || text.empty() || std::isspace(static_cast<unsigned char>(text[0])) != 0) return 0;
    return static_cast<unsigned char>(text[0]);
}

}  // namespace

VirtualKeyTable* VirtualKeys() { return g_table.get(); }

// Replaces a table that already exists. Every entry starts with flags 0, which is what marks it as
// free, and an id equal to its index.
void VirtualKeys_Make() {
    g_table = std::make_unique<VirtualKeyTable>();
    for (int32_t i = 0; i < kVirtualKeyCount; ++i) {
        g_table->entries[i] = VirtualKey{};
        g_table->entries[i].id = static_cast<int16_t>(i);
    }
    g_table->count = kVirtualKeyCount;
}

void VirtualKeys_Free() { g_table.reset(); }

PointerRecord* PointerRecords() { return g_framePointers; }

void PointerRecords_Clear() {
    std::memset(g_pointers, 0, sizeof g_pointers);
    std::memset(g_framePointers, 0, sizeof g_framePointers);
}

void PointerRecords_SetPress(bool down, int32_t x, int32_t y) {
    PointerRecord& record = g_pointers[0];
    // The state stays set until the next call, so a held pointer needs no repeated press;
    // PointerRecords_SetPosition moves it without touching the state.
    record.state = down ? kPointerDown : 0;
    record.x = x;
    record.y = y;
    record.reserved[1] = 0;
}

void PointerRecords_SetPosition(int32_t x, int32_t y) {
    g_pointers[0].x = x;
    g_pointers[0].y = y;
    g_pointers[0].reserved[1] = 0;
}

// Copying everything also restores the states that IO_UpdateVirtualKeys set to 0, so a pointer
// still held counts again in the next frame.
void PointerRecords_CopyForFrame() { std::memcpy(g_framePointers, g_pointers, sizeof g_pointers); }

std::optional<int32_t> IO_FindFreeVirtualKey() {
    if (g_table == nullptr) return std::nullopt;
    for (int32_t i = 0; i < kVirtualKeyCount; ++i) {
        // Free means no flag at all: an entry with just the shown bit is taken, although it reacts
        // to no pointer.
        if (g_table->entries[i].flags == 0) return i;
    }
    return std::nullopt;
}

void IO_FreeVirtualKey(int32_t index) {
    // Clearing the flags is enough to free an entry; its rectangle and key stay behind until the
    // entry is filled again.
    if (g_table != nullptr && index >= 0 && index < kVirtualKeyCount) g_table->entries[index].flags = 0;
}

void IO_RemoveAllVirtualKeys() {
    if (g_table == nullptr) return;
    for (VirtualKey& entry : g_table->entries) entry.flags = 0;
}

void IO_DrawVirtualKeys(const VirtualKeyDrawArea& area) {
    // A GUI size of 0 would make the mappings below divide by zero.
    if (g_table == nullptr || area.guiWidth <= 0.0f || area.guiHeight <= 0.0f) return;
    const auto shown = [](const VirtualKey& e) { return (e.flags & kVirtualKeyShown) != 0; };
    if (std::none_of(std::begin(g_table->entries), std::end(g_table->entries), shown)) return;
    const auto toX = [&](int32_t x) {
        // The offset is taken off both sides of the window. With a GUI width of 64, a window width
        // of 128 and an offset of 8, x = 16 becomes 16 / 64 * 112 + 8 = 36.
        return static_cast<float>(x) / area.guiWidth * (area.windowWidth - 2.0f * area.offsetX) + area.offsetX;
    };
    const auto toY = [&](int32_t y) {
        return static_cast<float>(y) / area.guiHeight * (area.windowHeight - 2.0f * area.offsetY) + area.offsetY;
    };
    DebugOverlay_Begin();
    for (const VirtualKey& e : g_table->entries) {
        if (!shown(e)) continue;
        const float x0 = toX(e.left), y0 = toY(e.top), x1 = toX(e.right), y1 = toY(e.bottom);
        auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(kPrimTriangleList, nullptr, kFormatUVColourPos, 6));
        // Two triangles that share the diagonal between the top-left and bottom-right corners.
        const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (int32_t k = 0; k < 6; ++k) v[k] = {0.0f, 0.0f, 0xFFFFFFFFu, corners[k][0], corners[k][1], 0.5f};
    }
    DebugOverlay_End();
}

// Pointer positions are client pixels, tested against the keys in GUI units.
void IO_UpdateVirtualKeys() {
    if (g_table == nullptr) return;
    std::bitset<kVirtualKeyCount> mask;
    for (PointerRecord& record : g_framePointers) {
        if (record.state >= 0) continue;
        const GuiPoint gui = GUI_TransformPoint(static_cast<float>(record.x), static_cast<float>(record.y));
        const int32_t x = Real_TruncateInt32(gui.x), y = Real_TruncateInt32(gui.y);
        for (int32_t i = 0; i < kVirtualKeyCount; ++i) {
            const VirtualKey& e = g_table->entries[i];
            if ((e.flags & kVirtualKeyInUse) == 0) continue;
            // Right and bottom edges are exclusive: left 10 and right 40 cover 10 to 39, so two
            // keys that touch never both take the same point.
            if (e.left <= x && x < e.right && e.top <= y && y < e.bottom) mask.set(i);
        }
        // The press is used up here. Another update without a new PointerRecords_CopyForFrame
        // would find the entry uncovered and report a release.
        record.state = 0;
    }
    // A bit is set where coverage differs from the previous update, so together with mask it tells
    // press, hold and release apart.
    const std::bitset<kVirtualKeyCount> changed = mask ^ g_table->coveredMask;
    IOState& s = io::step;
    for (int32_t i = 0; i < kVirtualKeyCount; ++i) {
        const VirtualKey& e = g_table->entries[i];
        if ((e.flags & kVirtualKeyInUse) == 0) continue;
        const bool now = mask.test(i);
        // The key wins over the button, which counts only when key is 0. The range checks matter
        // because both numbers index the flag arrays and can come straight from a saved game.
        if (e.key > 0 && e.key < kKeyCount) {
            Act(s.keyPressed[e.key], s.keyDown[e.key], s.keyReleased[e.key], now, changed.test(i));
        } else if (e.key == 0 && e.button >= 1 && e.button <= kMouseButtons) {
            const int32_t b = e.button - 1;
            Act(s.buttonPressed[0][b], s.buttonDown[0][b], s.buttonReleased[0][b], now, changed.test(i));
        }
    }
    g_table->coveredMask = mask;
}

void IO_LoadVirtualButtons(const VirtualButtonLookup& ini) {
    // A missing key and text that does not start with a number both read as 0, so a missing
    // NUM_BUTTONS loads nothing.
    auto integer = [&](const std::string& section, const char* key) {
        const std::optional<std::string> text = ini(section, key);
        return text ? static_cast<int64_t>(std::strtoll(text->c_str(), nullptr, 10)) : int64_t{0};
    };
    // The numbers are kept in 64 bits so that an edge can be added up before it is judged:
    // 2147483000 + 1000 gives 2147484000, which is refused instead of wrapping. Each operand is
    // checked before the sums are formed, so the sums cannot overflow either.
    const auto fits = [](int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; };
    const int64_t count = integer("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS");
    for (int64_t i = 0; i < count; ++i) {
        // Entries are only taken here, so once none is free no later section can have one.
        const std::optional<int32_t> free = IO_FindFreeVirtualKey();
        if (!free) break;
        const std::string section = "IO_BUTTON_" + std::to_string(i);
        const int64_t left = integer(section, "X"), top = integer(section, "Y");
        const int64_t width = integer(section, "W"), height = integer(section, "H");
        const int64_t u = integer(section, "U"), v = integer(section, "V");
        // A rectangle whose numbers or edges do not fit 32 bits is no place on any screen.
        if (!fits(left) || !fits(top) || !fits(width) || !fits(height) || !fits(u) || !fits(v) ||
            !fits(left + width) || !fits(top + height)) {
            continue;
        }
        // The entry index does not follow the section number. A refused section leaves its entry
        // free, so in an empty table whose sections 1 to 3 are refused, section 4 lands in entry
        // 1.
        VirtualKey& e = g_table->entries[*free];
        e.left = static_cast<int32_t>(left);
        e.top = static_cast<int32_t>(top);
        e.width = static_cast<int32_t>(width);
        e.height = static_cast<int32_t>(height);
        e.u = static_cast<int32_t>(u);
        e.v = static_cast<int32_t>(v);
        e.right = static_cast<int32_t>(left + width);
        e.bottom = static_cast<int32_t>(top + height);
        const std::string key = ini(section, "KEY").value_or("");
        const std::string button = ini(section, "BUTTON").value_or("");
        e.key = KeyOf(key) & 0xFF;
        e.button = (StartsWith(button, "MB_") ? ConstantValue(button) : 0) & 0xFF;
        // Setting the flags takes the entry, so the next search moves past it. The shown bit is
        // left out, so a loaded entry is not drawn until that bit is set.
        e.flags = kVirtualKeyInUse;
    }
}

// The form is the version, the count and then 44 bytes for each entry: two 16-bit values and ten
// 32-bit ones. The field order must match IO_ReadVirtualKeys. Without a table a count of 0 is
// written, and coveredMask is not saved.
void IO_WriteVirtualKeys(IBuffer* buffer) {
    WriteS32(buffer, kVirtualKeyVersion);
    const int32_t count = g_table != nullptr ? g_table->count : 0;
    WriteS32(buffer, count);
    for (int32_t i = 0; i < count; ++i) {
        const VirtualKey& e = g_table->entries[i];
        WriteS16(buffer, e.flags);
        WriteS16(buffer, e.id);
        for (int32_t n : {e.left, e.top, e.right, e.bottom, e.width, e.height, e.u, e.v, e.key, e.button}) {
            WriteS32(buffer, n);
        }
    }
}

bool IO_ReadVirtualKeys(IBuffer* buffer, bool apply) {
    int32_t version = 0, count = 0;
    if (g_table == nullptr || !Read(buffer, version) || version != kVirtualKeyVersion) return false;
    // The table has a fixed size: a saved game that claims more entries is refused whole.
    if (!Read(buffer, count) || count < 0 || count > kVirtualKeyCount) return false;
    // Entries are gathered here first, so a buffer that ends early leaves the live table as it
    // was.
    VirtualKey read[kVirtualKeyCount];
    for (int32_t i = 0; i < count; ++i) {
        VirtualKey& e = read[i];
        bool ok = Read(buffer, e.flags) && Read(buffer, e.id);
        for (int32_t* n : {&e.left, &e.top, &e.right, &e.bottom, &e.width, &e.height, &e.u, &e.v, &e.key, &e.button}) {
            ok = ok && Read(buffer, *n);
        }
        if (!ok) return false;
    }
    // By now the whole record has been consumed, so the buffer stands just behind it even when
    // nothing is applied.
    if (!apply) return true;
    // Entries at and past count keep their contents, and so does coveredMask.
    std::memcpy(g_table->entries, read, sizeof(VirtualKey) * static_cast<size_t>(count));
    g_table->count = count;
    return true;
}
