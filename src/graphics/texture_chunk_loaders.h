// The texture chunks' place in the game data reader.
#pragma once

// Sets the loaders of the texture pages (TPAG), textures (TXTR), texture groups (TGIN) and embedded images (EMBI).
void TextureChunks_InstallLoaders();
