/*
 * Implements script built-ins that switch texture messages, act on textures named by group or slot
 * id, and list what a group holds. The acting ones go through ForEachTexture, which hands texture
 * objects to an action one at a time. The listing ones go through ReturnMembers, which finds the
 * group and returns one of its id lists as an array of reals. The table at the end ties the script
 * names to the functions.
 */
#include "graphics/texture_group_builtins.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/array_results.h"
#include "core/builtin_function.h"
#include "core/console.h"
#include "core/runtime_error.h"
#include "graphics/texture_chunks.h"
#include "graphics/texture_debug.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"

namespace {

// Decides how an argument is read: a string names a group, and anything else is taken as a slot
// id.
bool IsGroupName(const TaggedValue *arg) {
  return (arg->kind & VALUE_KIND_MASK) == VALUE_STRING;
}

// The texture object of a slot id; none when the slot or its object is missing.
TextureObject *ObjectOfSlot(int32_t id) {
  TextureSlot *slot = GR_Texture_GetSlot(id);
  return slot != nullptr ? slot->texture : nullptr;
}

// Runs the action on the object of every texture named by the argument (a
// group's in order, or one slot's). False, after the built-in's "not found"
// line, when a group name names no group.
template <class Action>
bool ForEachTexture(const char *builtin, TaggedValue *args, Action action) {
  if (!IsGroupName(args)) {
    // The action gets null when the slot or its object is missing, so each action must check for
    // it.
    action(ObjectOfSlot(QBGI32(args, 0)));
    return true;
  }
  const char *name = QBGS(args, 0);
  const TextureGroup *group = TextureGroup_Find(name);
  if (group == nullptr) {
    debugOutputConsole.Output("%s(): Texture group %s not found\n", builtin,
                              name);
    return false;
  }
  // A group without textures runs no action and still counts as found.
  for (int32_t i = 0; i < group->textureCount; ++i)
    action(ObjectOfSlot(group->textureIds[i]));
  return true;
}

bool IsUploaded(const TextureObject *object) {
  return object != nullptr && (object->flags & kTO_Uploaded);
}

void F_TextureDebugMessages(TaggedValue &result, CInstance *, CInstance *, int,
                            TaggedValue *args) {
  TextureDebugMessages = QBGI32(args, 0) != 0;
  Value_InitReal(&result, -1.0);
}

void F_TextureFlush(TaggedValue &result, CInstance *, CInstance *, int,
                    TaggedValue *args) {
  // The script gets -1 whether or not the group was found.
  Value_InitReal(&result, -1.0);
  // A surface's pixels live only in its device texture, which nothing could
  // make again on demand: a render target is left as it is.
  ForEachTexture("texture_flush", args, [](TextureObject *object) {
    if (object != nullptr && (object->flags & kTO_RenderTarget) == 0)
      GR_Texture_ReleaseDevice(object);
  });
}

void F_TexturePrefetch(TaggedValue &result, CInstance *, CInstance *, int,
                       TaggedValue *args) {
  Value_InitReal(&result, -1.0);
  ForEachTexture("texture_prefetch", args, [](TextureObject *object) {
    if (object != nullptr)
      GR_Texture_Prefetch(object);
  });
}

void F_TextureIsReady(TaggedValue &result, CInstance *, CInstance *, int,
                      TaggedValue *args) {
  bool ready = true;
  const bool found =
      ForEachTexture("texture_is_ready", args, [&](TextureObject *object) {
        // One texture that is missing or not uploaded makes the answer 0 for the whole group. A
        // group with no textures leaves ready true and answers 1, while an unknown group answers 0
        // through found.
        ready = ready && IsUploaded(object);
      });
  Value_InitReal(&result, found && ready ? 1.0 : 0.0);
}

// The group's ids of one kind, in stored order.
using MemberList = std::vector<double> (*)(const TextureGroup &group);

std::vector<double> IdsInImage(const uint8_t *ids, int32_t count) {
  // With a count of 0 the ids are not touched, which matters because a list absent from the file
  // is a null pointer.
  std::vector<double> values(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    int32_t id;
    // Copied bytewise because an id inside the image need not lie on a 4-byte boundary. A double
    // holds every 32-bit integer exactly.
    std::memcpy(&id, ids + static_cast<size_t>(i) * 4, 4);
    values[static_cast<size_t>(i)] = id;
  }
  return values;
}

void ReturnMembers(TaggedValue &result, int argc, TaggedValue *args,
                   const char *builtin, MemberList members) {
  // The table gives these built-ins -1 where the others have 1, and the number of arguments is
  // checked here, before the first one is read.
  if (argc != 1) {
    Error_Show(
        (std::string(builtin) + "() - needs the name of the texture group")
            .c_str(),
        false);
    Value_InitReal(&result, -1.0);
    return;
  }
  const TextureGroup *group = TextureGroup_Find(QBGS(args, 0));
  // An unknown group gives an empty array without a console line, unlike in ForEachTexture.
  ReturnRealArray(result,
                  group != nullptr ? members(*group) : std::vector<double>{});
}

void F_TextureGroupGetTextures(TaggedValue &result, CInstance *, CInstance *,
                               int argc, TaggedValue *args) {
  ReturnMembers(result, argc, args, "texturegroup_get_textures",
                [](const TextureGroup &group) {
                  // Read from the group's own list, not from the image, so after the remapping a
                  // script gets slot ids, which texture_flush, texture_prefetch and
                  // texture_is_ready accept.
                  return std::vector<double>(
                      group.textureIds, group.textureIds + group.textureCount);
                });
}

void F_TextureGroupGetSprites(TaggedValue &result, CInstance *, CInstance *,
                              int argc, TaggedValue *args) {
  ReturnMembers(result, argc, args, "texturegroup_get_sprites",
                [](const TextureGroup &group) {
                  // Skeleton sprites are a separate list of the group and are not part of this
                  // answer.
                  return IdsInImage(group.spriteIds, group.spriteCount);
                });
}

void F_TextureGroupGetFonts(TaggedValue &result, CInstance *, CInstance *,
                            int argc, TaggedValue *args) {
  ReturnMembers(result, argc, args, "texturegroup_get_fonts",
                [](const TextureGroup &group) {
                  return IdsInImage(group.fontIds, group.fontCount);
                });
}

void F_TextureGroupGetTilesets(TaggedValue &result, CInstance *, CInstance *,
                               int argc, TaggedValue *args) {
  ReturnMembers(result, argc, args, "texturegroup_get_tilesets",
                [](const TextureGroup &group) {
                  return IdsInImage(group.tilesetIds, group.tilesetCount);
                });
}

constexpr BuiltinSpec kTextureGroupBuiltins[] = {
    {"texture_debug_messages", F_TextureDebugMessages, 1},
    {"texture_flush", F_TextureFlush, 1},
    {"texture_prefetch", F_TexturePrefetch, 1},
    {"texture_is_ready", F_TextureIsReady, 1},
    {"texturegroup_get_textures", F_TextureGroupGetTextures, -1},
    {"texturegroup_get_sprites", F_TextureGroupGetSprites, -1},
    {"texturegroup_get_fonts", F_TextureGroupGetFonts, -1},
    {"texturegroup_get_tilesets", F_TextureGroupGetTilesets, -1},
};

} // namespace

std::span<const BuiltinSpec> TextureGroupBuiltins() {
  // The span refers to the table itself, which has static storage, so it stays valid for the whole
  // program.
  return kTextureGroupBuiltins;
}
