// The texture debug messages: when switched on, every first upload and every
// release of a texture's device half is reported on the debug-output console
// with the texture group it belongs to.
#pragma once

struct TextureObject;

extern bool TextureDebugMessages;

void Texture_ReportUnpacked(const TextureObject *object);
void Texture_ReportFlushed(const TextureObject *object);
