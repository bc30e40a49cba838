/*
 * Writes a console line when a texture is unpacked or flushed, with its slot id, its size and the
 * group that holds it. Both entry points go through Report, which returns before searching the
 * groups while the messages are off.
 */
#include "graphics/texture_debug.h"

#include "core/console.h"
#include "graphics/texture_chunks.h"
#include "graphics/texture_object.h"

bool TextureDebugMessages = false;

namespace {

void Report(const char *what, const TextureObject *object) {
  if (!TextureDebugMessages)
    return;
  // The search is by slot id, so a texture that belongs to no loaded group is reported with
  // "None".
  const TextureGroup *group = TextureGroup_FindByTexture(object->slotId);
  if (group != nullptr) {
    debugOutputConsole.Output(
        "%s - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n", what,
        group->name, object->slotId, object->width, object->height);
  } else {
    debugOutputConsole.Output(
        "%s - Group: None, Texture ID: %d, Width: %d, Height %d\n", what,
        object->slotId, object->width, object->height);
  }
}

} // namespace

void Texture_ReportUnpacked(const TextureObject *object) {
  Report("Texture unpacked", object);
}
void Texture_ReportFlushed(const TextureObject *object) {
  Report("Texture flushed", object);
}
