/*
 * Exposes the vertex format builder to game code as built-in functions. Each handler turns its
 * arguments into a call on the builder and its refusals into error reports; the builder holds the
 * state, so a begin, the adds and the end act on one shared format. The table at the end ties each
 * script name to its handler and argument count.
 */
#include <string>

#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "graphics/vertex_builtins.h"
#include "graphics/vertex_format.h"

namespace {

// Adds one element, reporting (without a change) when no format is being built or it is full.
void Add(const char* name, int32_t type, int32_t usage) {
    // The outcome comes from the builder itself, so this code keeps no record of whether a format
    // is open. The name passed in only starts the message.
    switch (VertexFormat_Add(type, usage)) {
        case VertexFormatAdd::Added: return;
        case VertexFormatAdd::NotBuilding:
            Error_Report((std::string(name) + "(): haven't started a new format.").c_str(), false);
            return;
        case VertexFormatAdd::Full:
            Error_Report((std::string(name) + "(): Too many elements").c_str(), false);
            return;
    }
}

void F_Begin(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue*) {
    // The result is -1 on every path, success included; the format's id comes only from
    // vertex_format_end.
    Value_InitReal(&result, -1);
    if (argc != 0) {
        Error_Report("vertex_format_begin(): Illegal argument count", false);
    } else if (!VertexFormat_Begin()) {
        Error_Report("vertex_format_begin(): Can't start a new format, still creating another one.", false);
    }
}
void F_AddPosition(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    Add("vertex_format_add_position", kVertexFloat2, kUsagePosition);
}
void F_AddPosition3d(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    Add("vertex_format_add_position_3d", kVertexFloat3, kUsagePosition);
}
void F_AddColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    Add("vertex_format_add_colour", kVertexColour, kUsageColour);
}
void F_AddNormal(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    Add("vertex_format_add_normal", kVertexFloat3, kUsageNormal);
}
void F_AddTexCoord(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    Add("vertex_format_add_textcoord", kVertexFloat2, kUsageTexCoord);
}
void F_AddCustom(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t type = QBGI32(args, 0), usage = QBGI32(args, 1);
    // The builder does not check ranges, so they are enforced here: types 1 to 6 and usages 1 to
    // 14. An unchecked usage would be used as a shift count for the usage mask, which is undefined
    // from 32 up.
    if (type < kVertexFloat1 || type > kVertexUByte4) {
        Error_Report("vertex_format_add_custom(): illegal types", false);
    } else if (usage < kUsagePosition || usage > kUsageSample) {
        Error_Report("vertex_format_add_custom(): illegal usage", false);
    } else {
        Add("vertex_format_add_custom", type, usage);
    }
}
void F_End(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    const int32_t id = VertexFormat_End();
    // No ended format can have the id -1, since ids carry the user format bit over a count from 0.
    // The -1 is still returned to the caller after the report.
    if (id == -1) Error_Report("vertex_format_end(): Can't end format, you haven't started one yet.", false);
    Value_InitReal(&result, id);
}
void F_Delete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    VertexFormat_Delete(static_cast<int32_t>(QBGU32(args, 0)));
}

// The last number is the argument count, and it matches what the handlers read from args: two for
// the custom element, one for the delete. Two spellings of a name share a handler, so their
// reports carry the same name.
constexpr BuiltinSpec kVertexFormatBuiltins[] = {
    {"vertex_format_begin", F_Begin, 0},
    {"vertex_format_add_position", F_AddPosition, 0},
    {"vertex_format_add_position_3d", F_AddPosition3d, 0},
    {"vertex_format_add_colour", F_AddColour, 0},
    {"vertex_format_add_color", F_AddColour, 0},
    {"vertex_format_add_normal", F_AddNormal, 0},
    {"vertex_format_add_textcoord", F_AddTexCoord, 0},
    {"vertex_format_add_texcoord", F_AddTexCoord, 0},
    {"vertex_format_add_custom", F_AddCustom, 2},
    {"vertex_format_end", F_End, 0},
    {"vertex_format_delete", F_Delete, 1},
};

}  // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run.
std::span<const BuiltinSpec> VertexFormatBuiltins() { return kVertexFormatBuiltins; }
