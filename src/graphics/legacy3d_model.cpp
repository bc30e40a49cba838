/*
 * Keeps a table of 3D models, each a list of drawing items with ten number slots. Drawing replays
 * the items through the primitive and shape routines while a recorder hook collects their vertices
 * into a batch; the batch is kept per texture, so later draws skip the replay. The same items are
 * saved as text and read back, with Model3D_Read and Model3D_Lines shared by the file and buffer
 * versions. The hook and recordingBatch are global and are set only for the length of one replay.
 */
#include "graphics/legacy3d_model.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "buffers/buffer_manager.h"
#include "core/ibuffer.h"
#include "core/memory_manager.h"
#include "core/resource_hold.h"
#include "core/value_conversion.h"
#include "files/load_save.h"
#include "graphics/draw_state.h"
#include "graphics/legacy3d_primitive.h"
#include "graphics/texture_slots.h"

namespace {

// Written as the first line of saved text. Model3D_Read compares that line with the literal "100",
// so the two must change together.
constexpr int32_t kFormatVersion = 100;

// Models are never freed at exit: their batches hold device buffers that outlive no context.
std::vector<Model3D*> models;

// The recorder hook has no parameter for a batch, so Record finds its target here. It is null
// outside the replay in Model3D_Draw.
RecordedBatch* recordingBatch = nullptr;

void Record(int32_t kind, int32_t count, const Vertex_PosNormalColourUV* vertices) {
    recordingBatch->Add(kind, count, vertices);
}

// True for items without a colour of their own, which are drawn in the current draw colour. The
// shape test is a range, so it relies on the kinds from kItemBlock to kItemFloor being numbered
// without others in between.
bool TakesDrawColour(int32_t kind) {
    switch (kind) {
        case kItemVertex:
        case kItemVertexTexture:
        case kItemVertexNormal:
        case kItemVertexNormalTexture: return true;
        default: return kind >= kItemBlock && kind <= kItemFloor;
    }
}

// Feeds one item back into the routine for its kind. The texture comes from the draw call, not
// from the item, so one model can be drawn with different textures. Kinds without a case do
// nothing, which covers unknown numbers in loaded text.
void Replay(const ModelItem& item, double texture) {
    const auto f = [&](int n) { return item.s[n].f; };
    const auto i = [&](int n) { return item.s[n].i; };
    const auto u = [&](int n) { return static_cast<uint32_t>(item.s[n].i); };
    switch (item.kind) {
        case kItemPrimitiveBegin: LegacyPrimitive_Begin(static_cast<int32_t>(std::lround(f(0))), texture); break;
        case kItemPrimitiveEnd: LegacyPrimitive_End(); break;
        case kItemVertex: LegacyPrimitive_Vertex(f(0), f(1), f(2)); break;
        case kItemVertexColour: LegacyPrimitive_VertexColour(f(0), f(1), f(2), u(3), f(4)); break;
        case kItemVertexTexture: LegacyPrimitive_VertexTexture(f(0), f(1), f(2), f(3), f(4)); break;
        case kItemVertexTextureColour:
            LegacyPrimitive_VertexTextureColour(f(0), f(1), f(2), f(3), f(4), u(5), f(6));
            break;
        case kItemVertexNormal: LegacyPrimitive_VertexNormal(f(0), f(1), f(2), f(3), f(4), f(5)); break;
        case kItemVertexNormalColour:
            LegacyPrimitive_VertexNormalColour(f(0), f(1), f(2), f(3), f(4), f(5), u(6), f(7));
            break;
        case kItemVertexNormalTexture:
            LegacyPrimitive_VertexNormalTexture(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7));
            break;
        case kItemVertexNormalTextureColour:
            LegacyPrimitive_VertexNormalTextureColour(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), u(8), f(9));
            break;
        case kItemBlock: Shape3D_Block(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7)); break;
        case kItemCylinder:
            Shape3D_Cylinder(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7), i(8) != 0, i(9));
            break;
        case kItemCone: Shape3D_Cone(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7), i(8) != 0, i(9)); break;
        case kItemEllipsoid: Shape3D_Ellipsoid(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7), i(8)); break;
        case kItemWall: Shape3D_Wall(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7)); break;
        case kItemFloor: Shape3D_Floor(f(0), f(1), f(2), f(3), f(4), f(5), texture, f(6), f(7)); break;
        default: break;
    }
}

// The slot a texture argument names (a slot id first, then a page entry's handle); -1 for none or an unknown one.
int32_t SlotOfTexture(double texture) {
    // The range is checked before the cast, because converting a NaN or an out-of-range double to
    // int32_t is undefined. Fractions such as 2.5 fail the last comparison and are tried only as a
    // handle.
    const bool wholeNumber = texture >= 0.0 && texture <= 2147483647.0 &&
                             texture == static_cast<double>(static_cast<int32_t>(texture));
    if (wholeNumber && GR_Texture_Exists(static_cast<int32_t>(texture))) return static_cast<int32_t>(texture);
    const TexturePageEntry* entry = TPE_FromHandle(texture);
    return entry != nullptr && GR_Texture_Exists(entry->texture) ? entry->texture : -1;
}

// A batch stays valid while its texture argument names the same texture object; page entries and no texture always
// do.
bool BatchStillValid(const RecordedBatch& batch, double texture) {
    if (texture == -1 || TPE_FromHandle(texture) != nullptr) return true;
    const int32_t slot = SlotOfTexture(texture);
    // Comparing the texture object, not just the slot number, catches a slot that has since been
    // given another texture.
    return slot != -1 && GR_Texture_GetObject(slot) == batch.texture;
}

// The next line: zeros, CRs and LFs before it are skipped, and it runs to the next of them or the end.
bool ReadLine(std::string_view text, size_t& at, std::string& line) {
    const auto terminator = [](char c) { return c == '\0' || c == '\r' || c == '\n'; };
    while (at < text.size() && terminator(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !terminator(text[at])) ++at;
    line.assign(text.substr(start, at - start));
    // An empty line is never returned, so false means the text has run out. The position is left
    // at the terminator, ready for the next call.
    return at > start;
}

}  // namespace

// Tells which slots hold an integer instead of a float. It has to agree with the slots Replay
// reads through i and u; for a cylinder those are 8 and 9. Loading and saving both ask here.
bool ModelItem_IntegerSlot(int32_t kind, int32_t n) {
    switch (kind) {
        case kItemVertexColour: return n == 3;
        case kItemVertexTextureColour: return n == 5;
        case kItemVertexNormalColour: return n == 6;
        case kItemVertexNormalTextureColour: return n == 8;
        case kItemCylinder:
        case kItemCone: return n == 8 || n == 9;
        case kItemEllipsoid: return n == 8;
        default: return false;
    }
}

// Reuses the lowest free id before growing the table: with 0, 1 and 2 in use and 1 destroyed, the
// next model gets id 1. Entries are never shifted, so existing ids stay valid.
int32_t Model3D_Create() {
    for (size_t id = 0; id < models.size(); ++id) {
        if (models[id] == nullptr) {
            models[id] = new Model3D;
            return static_cast<int32_t>(id);
        }
    }
    models.push_back(new Model3D);
    return static_cast<int32_t>(models.size() - 1);
}

Model3D* Model3D_Get(int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < models.size() ? models[static_cast<size_t>(id)] : nullptr;
}

void Model3D_Destroy(int32_t id) {
    Model3D* model = Model3D_Get(id);
    if (model == nullptr) return;
    // The entry is emptied before the model is handed over, so Model3D_Get no longer finds it and
    // the id is free for the next Model3D_Create.
    models[static_cast<size_t>(id)] = nullptr;
    Resource_RetireDeleted(model);
}

// The batches go with the items they were recorded from; shrinking also asks for the item memory
// back, which clear alone would keep.
void Model3D_Clear(Model3D& model) {
    model.items.clear();
    model.items.shrink_to_fit();
    model.batches.clear();
}

void Model3D_AddItem(Model3D& model, const ModelItem& item) { model.items.push_back(item); }

void Model3D_Draw(Model3D& model, float x, float y, float z, double texture) {
    // With the lowest bit cleared this value can never be 1, the one recorded colour that the
    // check below exempts from recolouring.
    const uint32_t drawColour = GR_GetDrawColour() & ~1u;
    for (auto batch = model.batches.begin(); batch != model.batches.end(); ++batch) {
        if (batch->textureKey != texture) continue;
        if (BatchStillValid(*batch, texture)) {
            if (batch->recordedColour != 1 && batch->recordedColour != drawColour) batch->Recolour(drawColour);
            batch->Draw(x, y, z);
            return;
        }
        // The texture behind this key has changed, so the batch is dropped and recorded afresh
        // below. Erasing invalidates the iterator, which is why the loop is left at once; there is
        // at most one batch per key.
        model.batches.erase(batch);
        break;
    }
    RecordedBatch& batch = model.batches.emplace_back();
    batch.recordedColour = drawColour;
    batch.textureKey = texture;
    const int32_t slot = SlotOfTexture(texture);
    // Remembered for BatchStillValid, which compares it with the slot's object on later draws.
    batch.texture = slot == -1 ? nullptr : GR_Texture_GetObject(slot);
    // Both globals must be in place before the first item is replayed, and are cleared after the
    // last so that later primitives do not end up in this batch.
    recordingBatch = &batch;
    LegacyPrimitive_Recorder = Record;
    bool tookDrawColour = false;
    for (const ModelItem& item : model.items) {
        Replay(item, texture);
        tookDrawColour = tookDrawColour || TakesDrawColour(item.kind);
    }
    LegacyPrimitive_Recorder = nullptr;
    recordingBatch = nullptr;
    if (!tookDrawColour) batch.recordedColour = 0;
    // The position is applied when drawing and is not part of the recording, so one batch serves
    // the model at any place.
    batch.Draw(x, y, z);
}

// Clears the model before looking at the text, so a failed load leaves it empty instead of keeping
// the old items.
bool Model3D_Read(Model3D& model, std::string_view text) {
    Model3D_Clear(model);
    if (text.empty()) return false;
    size_t at = 0;
    std::string line;
    // The line must match exactly; "100.0" or a leading space is refused.
    if (!ReadLine(text, at, line) || line != "100") return false;
    // The count only bounds the lines read: the item list grows as lines arrive, so a bogus count costs nothing.
    const int32_t count = ReadLine(text, at, line) ? std::atoi(line.c_str()) : 0;
    for (int32_t n = 0; n < count && ReadLine(text, at, line);) {
        ModelItem item{};
        // Starts at zero, so values missing from the end of a line read as 0: a line with only a
        // kind and three numbers leaves the other seven slots at 0.
        float values[10] = {};
        if (std::sscanf(line.c_str(), "%d %f %f %f %f %f %f %f %f %f %f", &item.kind, &values[0], &values[1],
                        &values[2], &values[3], &values[4], &values[5], &values[6], &values[7], &values[8],
                        &values[9]) < 1) {
            continue;  // a line without a leading number is no item
        }
        for (int32_t s = 0; s < 10; ++s) {
            if (ModelItem_IntegerSlot(item.kind, s)) {
                // The number was parsed as a float, which holds whole numbers up to 16777216
                // exactly, enough for any 24-bit colour.
                item.s[s].i = Real_TruncateInt32(values[s]);
            } else {
                item.s[s].f = values[s];
            }
        }
        Model3D_AddItem(model, item);
        // Counted only for lines that became items, so a skipped line does not use up one of the
        // announced count.
        ++n;
    }
    return true;
}

// Every item is written with all ten slots, used or not, and four decimals, so finer detail is
// lost on saving. Padding sets each number in at least ten columns after a space; 1.5 is written
// as 1.5000 either way.
std::vector<std::string> Model3D_Lines(const Model3D& model, bool padded) {
    std::vector<std::string> lines = {std::to_string(kFormatVersion) + "\n", std::to_string(model.items.size()) + "\n"};
    for (const ModelItem& item : model.items) {
        std::string line = std::to_string(item.kind);
        for (int32_t s = 0; s < 10; ++s) {
            const double value = ModelItem_IntegerSlot(item.kind, s) ? static_cast<double>(item.s[s].i)
                                                                     : static_cast<double>(item.s[s].f);
            // Large enough for the longest float: 39 digits, a sign, the leading space, the point
            // and four decimals come to 46 characters.
            char number[64];
            std::snprintf(number, sizeof number, padded ? " %10.4f" : " %.4f", value);
            line += number;
        }
        lines.push_back(line + "\n");
    }
    return lines;
}

bool Model3D_LoadFile(Model3D& model, const char* name) {
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadLookup(name, &size);
    // A file that could not be read becomes an empty text, which makes Model3D_Read clear the
    // model and return false. The items are copied out of the data, so it can be freed straight
    // after.
    const bool read = Model3D_Read(model, data == nullptr ? std::string_view{}
                                                          : std::string_view(reinterpret_cast<char*>(data),
                                                                             static_cast<size_t>(size)));
    MemoryManager::Free(data);
    return read;
}

// The file is written in text mode: every line feed becomes CR LF.
bool Model3D_SaveFile(const Model3D& model, const char* name) {
    std::string text;
    for (std::string& line : Model3D_Lines(model, true)) {
        // Takes off the line feed that Model3D_Lines puts at the end of each line, so that it is
        // not written twice.
        line.pop_back();
        text += line + "\r\n";
    }
    return LoadSave_WriteFile(name, text.data(), static_cast<int32_t>(text.size()));
}

bool Model3D_LoadBuffer(Model3D& model, int32_t buffer) {
    const IBuffer* source = Buffer_Get(buffer);
    if (source == nullptr) {
        // An unknown buffer empties the model too, the same outcome as a file that cannot be read.
        Model3D_Clear(model);
        return false;
    }
    // Reads from the start of the buffer up to its used size, whatever the current seek position
    // is.
    return Model3D_Read(model, std::string_view(reinterpret_cast<const char*>(source->data),
                                                static_cast<size_t>(source->usedSize)));
}

bool Model3D_SaveBuffer(const Model3D& model, int32_t buffer) {
    IBuffer* target = Buffer_Get(buffer);
    if (target == nullptr) return false;
    for (const std::string& line : Model3D_Lines(model, false)) target->WriteCString(line.c_str());
    // Goes back to the start, so whoever reads the buffer next begins at the version line.
    target->Seek(eBuffer_SeekStart, 0);
    return true;
}
