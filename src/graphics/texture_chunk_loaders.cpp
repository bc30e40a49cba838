/*
 * Registers loaders for the texture chunks with the game data reader, each turning a ChunkReader
 * into the body pointer, size and whole image that the texture code takes. When that code answers
 * false, the chunk is reported as damaged.
 */
#include "graphics/texture_chunk_loaders.h"

#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "graphics/texture_chunks.h"

namespace {

// The texture loaders read the body and the whole image as bytes.
ChunkLoader TextureLoader(bool (*load)(const uint8_t*, uint32_t, DataImage)) {
    return [load](ChunkReader& chunk) {
        GameDataImage& image = chunk.Image();
        if (!load(image.Data() + chunk.BodyOffset(), chunk.Size(), DataImage{image.Data(), image.Size()})) {
            chunk.Damaged("the chunk cannot be used");
        }
    };
}

}  // namespace

void TextureChunks_InstallLoaders() {
    GameData_SetChunkLoader("TPAG", TextureLoader(TPAG_Load));
    // TXTR_Load has a fourth parameter and so does not fit TextureLoader. The header's format flag
    // is read when the chunk is loaded, not when the loader is installed.
    GameData_SetChunkLoader("TXTR", [](ChunkReader& chunk) {
        GameDataImage& image = chunk.Image();
        if (!TXTR_Load(image.Data() + chunk.BodyOffset(), chunk.Size(), DataImage{image.Data(), image.Size()},
                       gameData.header.newFormat)) {
            chunk.Damaged("the chunk cannot be used");
        }
    });
    GameData_SetChunkLoader("TGIN", TextureLoader(TGIN_Load));
    GameData_SetChunkLoader("EMBI", TextureLoader(EMBI_Load));
}
