/*
 * Writes the object, script and timeline chunks of the data file. Each begins with a count and a
 * table of zero words; every entry that is present is then appended, and its table word is patched
 * with the position where it starts. An absent entry keeps its zero, so the indices of the others
 * do not shift. Object events repeat the scheme one level down, by type and then by event, and
 * share with timeline moments the action list that leads to a code record.
 */
#include "object_writer.h"

#include <algorithm>
#include <vector>

#include "ds/script_scramble.h"

namespace datafile {
namespace {

// Byte of an action record that holds the code record index, and the record's size.
constexpr uint32_t kActionCodeIndex = 32;
constexpr uint32_t kActionRecordSize = 36;

// A count and that many placeholder words; answers the body offset of the first placeholder.
uint32_t OffsetTable(ChunkBuilder& chunk, size_t count) {
    // The caller keeps the returned offset and patches word i at offset + 4 * i once it knows
    // where that entry lands.
    chunk.U32(static_cast<uint32_t>(count));
    const uint32_t first = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(4 * count));
    return first;
}

// An action list of one action bound to the code record.
void ActionList(ChunkBuilder& chunk, int32_t codeIndex) {
    chunk.U32(1);
    // Here() is read before this word is written, so adding 4 steps over the word to the action
    // record right behind it.
    chunk.Offset(chunk.Here() + 4);
    chunk.Zeros(kActionCodeIndex);
    chunk.I32(codeIndex);
    // The code index must be the record's last word, or more bytes would have to follow it.
    static_assert(kActionCodeIndex + 4 == kActionRecordSize);
}

void ObjectRecord(ChunkBuilder& chunk, uint8_t formatVersion, const ObjectDefinition& object) {
    chunk.Text(object.name);
    chunk.I32(object.sprite);
    chunk.U32(object.visible);
    chunk.U32(object.solid);
    chunk.I32(object.depth);
    chunk.U32(object.persistent);
    chunk.I32(object.parent);
    chunk.I32(object.mask);
    if (formatVersion >= 6) {
        chunk.U32(object.usesPhysics);
        chunk.U32(object.isSensor);
        chunk.I32(object.collisionShape);
        chunk.F32(object.density);
        chunk.F32(object.restitution);
        chunk.I32(object.collisionGroup);
        chunk.F32(object.linearDamping);
        chunk.F32(object.angularDamping);
        // The count stands apart from its points: from version 9 on, three more fields come
        // between them.
        chunk.U32(static_cast<uint32_t>(object.shapePoints.size()));
        if (formatVersion >= 9) {
            chunk.F32(object.friction);
            chunk.U32(object.awake);
            chunk.U32(object.kinematic);
        }
        for (const auto& [x, y] : object.shapePoints) {
            chunk.F32(x);
            chunk.F32(y);
        }
    }

    // The table reaches to the highest type used: events of types 0 and 14 give 15 lists, no
    // events give none. Types in between get a list with a count of 0, not a zero offset.
    int32_t typeCount = 0;
    for (const ObjectEvent& event : object.events) typeCount = std::max(typeCount, event.type + 1);
    const uint32_t lists = OffsetTable(chunk, static_cast<size_t>(typeCount));
    for (int32_t type = 0; type < typeCount; ++type) {
        chunk.PutOffset(lists + 4 * static_cast<uint32_t>(type), chunk.Here());
        std::vector<const ObjectEvent*> ofType;
        for (const ObjectEvent& event : object.events) {
            if (event.type == type) ofType.push_back(&event);
        }
        const uint32_t records = OffsetTable(chunk, ofType.size());
        for (size_t i = 0; i < ofType.size(); ++i) {
            chunk.PutOffset(records + 4 * static_cast<uint32_t>(i), chunk.Here());
            chunk.I32(ofType[i]->subtype);
            ActionList(chunk, ofType[i]->codeIndex);
        }
    }
}

// The key (FNV-1a of the script's name), then the text as a 4-byte length and its bytes, each byte scrambled.
void ScriptData(ChunkBuilder& chunk, const std::string& name, const std::string& text) {
    uint32_t key = 2166136261u;
    // The unsigned char keeps name bytes above 127 from being sign-extended, which would change
    // the key.
    for (unsigned char c : name) key = (key ^ c) * 16777619u;
    uint8_t permutation[256];
    CStream_BuildPermutation(key, permutation);
    std::vector<uint8_t> bytes(4 + text.size());
    const auto length = static_cast<uint32_t>(text.size());
    // Lowest byte first: a length of 300 becomes 44, 1, 0, 0.
    for (int b = 0; b < 4; ++b) bytes[static_cast<size_t>(b)] = static_cast<uint8_t>(length >> (8 * b));
    std::copy(text.begin(), text.end(), bytes.begin() + 4);
    // The length is scrambled along with the text, while the key goes out plain so that a reader
    // can build the same permutation from it.
    for (uint8_t& byte : bytes) byte = permutation[byte];
    chunk.U32(key);
    chunk.Bytes(bytes);
    chunk.Align4();
}

}  // namespace

void WriteObjectChunk(DataFileWriter& writer, uint8_t formatVersion,
                      const std::vector<std::optional<ObjectDefinition>>& objects) {
    ChunkBuilder& chunk = writer.AddChunk("OBJT");
    const uint32_t table = OffsetTable(chunk, objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]) continue;
        chunk.PutOffset(table + 4 * static_cast<uint32_t>(i), chunk.Here());
        ObjectRecord(chunk, formatVersion, *objects[i]);
    }
}

void WriteScriptChunk(DataFileWriter& writer, const std::vector<std::optional<ScriptDefinition>>& scripts) {
    ChunkBuilder& chunk = writer.AddChunk("SCPT");
    const uint32_t table = OffsetTable(chunk, scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i) {
        if (!scripts[i]) continue;
        chunk.PutOffset(table + 4 * static_cast<uint32_t>(i), chunk.Here());
        chunk.Text(scripts[i]->name);
        if (!scripts[i]->sourceText) {
            // The word after the name has two uses: the code index here, or the offset of the
            // scrambled text when the script has its source.
            chunk.I32(scripts[i]->codeIndex);
            continue;
        }
        const uint32_t data = chunk.Here().offset;
        chunk.U32(0);
        chunk.PutOffset(data, chunk.Here());
        ScriptData(chunk, scripts[i]->name, *scripts[i]->sourceText);
    }
}

void WriteTimeLineChunk(DataFileWriter& writer, const std::vector<std::optional<TimeLineDefinition>>& timelines) {
    ChunkBuilder& chunk = writer.AddChunk("TMLN");
    const uint32_t table = OffsetTable(chunk, timelines.size());
    for (size_t i = 0; i < timelines.size(); ++i) {
        if (!timelines[i]) continue;
        const TimeLineDefinition& timeline = *timelines[i];
        chunk.PutOffset(table + 4 * static_cast<uint32_t>(i), chunk.Here());
        chunk.Text(timeline.name);
        chunk.U32(static_cast<uint32_t>(timeline.moments.size()));
        const uint32_t moments = chunk.Here().offset;
        for (const TimeLineMoment& moment : timeline.moments) {
            chunk.I32(moment.time);
            // Zero stays for a moment without code. A moment takes 8 bytes, so the patch below for
            // moment 2 goes to 2 * 8 + 4 = 20 bytes past the first.
            chunk.U32(0);
        }
        for (size_t m = 0; m < timeline.moments.size(); ++m) {
            if (!timeline.moments[m].codeIndex) continue;
            chunk.PutOffset(moments + 8 * static_cast<uint32_t>(m) + 4, chunk.Here());
            ActionList(chunk, *timeline.moments[m].codeIndex);
        }
    }
}

}  // namespace datafile
