/*
 * Writes the PATH chunk in one pass: the offset table is reserved as zeros first, and each entry
 * is filled in when its record's position is known.
 */
#include "path_writer.h"

namespace datafile {

void WritePaths(DataFileWriter& writer, const std::vector<PathInfo>& paths) {
    ChunkBuilder& chunk = writer.AddChunk("PATH");
    chunk.U32(static_cast<uint32_t>(paths.size()));
    // Taken before the zeros are added, since the entries are patched relative to this position.
    const uint32_t table = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(4 * paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) {
        const PathInfo& path = paths[i];
        // The slot's entry stays 0 and later paths keep their indexes.
        if (!path.present) continue;
        chunk.PutOffset(table + static_cast<uint32_t>(4 * i), chunk.Here());
        chunk.Text(path.name);
        chunk.I32(path.kind);
        chunk.U32(path.closed ? 1 : 0);
        chunk.I32(path.precision);
        chunk.U32(static_cast<uint32_t>(path.points.size()));
        for (const PathPointInfo& point : path.points) {
            chunk.F32(point.x);
            chunk.F32(point.y);
            chunk.F32(point.speed);
        }
    }
}

}  // namespace datafile
