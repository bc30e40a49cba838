/*
 * Writes the sound records, the sounds' data and the audio groups as chunks of a data file. The
 * three chunk writers share one pattern: a count, a table of zeroed slots, then the items, each
 * patching its slot as it is appended. The index in a table is therefore the item's identity, and
 * skipped items must keep their slot.
 */
#include "sound_writer.h"

namespace datafile {

void WriteSounds(DataFileWriter& writer, const std::vector<SoundInfo>& sounds) {
    ChunkBuilder& chunk = writer.AddChunk("SOND");
    chunk.U32(static_cast<uint32_t>(sounds.size()));
    const uint32_t table = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(4 * sounds.size()));
    for (size_t i = 0; i < sounds.size(); ++i) {
        const SoundInfo& sound = sounds[i];
        // A skipped sound leaves its slot at 0, so the sounds after it keep their indices.
        if (!sound.present) continue;
        chunk.PutOffset(table + static_cast<uint32_t>(4 * i), chunk.Here());
        chunk.Text(sound.name);
        chunk.U32(sound.kind);
        chunk.Text(sound.extension);
        chunk.Text(sound.fileName);
        chunk.U32(sound.effects);
        chunk.F32(sound.volume);
        chunk.F32(sound.pan);
        chunk.I32(sound.group);
        chunk.I32(sound.entry);
    }
}

void WriteAudio(DataFileWriter& writer, const std::vector<std::vector<uint8_t>>& entries) {
    ChunkBuilder& chunk = writer.AddChunk("AUDO");
    chunk.U32(static_cast<uint32_t>(entries.size()));
    const uint32_t table = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(4 * entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty()) continue;
        // Data lengths vary, so each entry is aligned anew. Aligning must precede the patch, or
        // the slot would point at the padding.
        chunk.Align4();
        chunk.PutOffset(table + static_cast<uint32_t>(4 * i), chunk.Here());
        chunk.U32(static_cast<uint32_t>(entries[i].size()));
        chunk.Bytes(entries[i]);
    }
}

void WriteAudioGroups(DataFileWriter& writer, const std::vector<std::string>& names) {
    ChunkBuilder& chunk = writer.AddChunk("AGRP");
    chunk.U32(static_cast<uint32_t>(names.size()));
    const uint32_t table = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(4 * names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        // The slot leads to a one-word entry and that word leads to the name, so an empty name
        // still has an entry of its own.
        chunk.PutOffset(table + static_cast<uint32_t>(4 * i), chunk.Here());
        chunk.Text(names[i]);
    }
}

// Offsets count from the start of this file, as it is built by a writer of its own.
std::vector<uint8_t> AudioGroupFile(const std::vector<std::vector<uint8_t>>& entries) {
    DataFileWriter writer;
    WriteAudio(writer, entries);
    return writer.Build();
}

}  // namespace datafile
