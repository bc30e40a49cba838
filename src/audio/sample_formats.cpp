// Channels and bytes per sample of every format value the library knows.

#include "audio/al.h"

namespace {

// The byte count is for one channel's sample; a whole frame takes channels * bytes, for example 2
// * 4 = 8 for AL_FORMAT_STEREO_FLOAT32.
struct FormatShape {
    int32_t format;
    int32_t channels;
    int32_t bytes;
};

// Two rows give their format as a plain number and have the same shapes as QUAD8 and QUAD16.
constexpr FormatShape kFormats[] = {
    {AL_FORMAT_MONO8, 1, 1},           {AL_FORMAT_MONO16, 1, 2},           {AL_FORMAT_STEREO8, 2, 1},
    {AL_FORMAT_STEREO16, 2, 2},        {AL_FORMAT_QUAD8, 4, 1},            {AL_FORMAT_QUAD16, 4, 2},
    {AL_FORMAT_QUAD32, 4, 4},          {0x10004, 4, 1},                    {0x10005, 4, 2},
    {AL_FORMAT_51CHN8, 6, 1},          {AL_FORMAT_51CHN16, 6, 2},          {AL_FORMAT_51CHN32, 6, 4},
    {AL_FORMAT_61CHN8, 7, 1},          {AL_FORMAT_61CHN16, 7, 2},          {AL_FORMAT_61CHN32, 7, 4},
    {AL_FORMAT_71CHN8, 8, 1},          {AL_FORMAT_71CHN16, 8, 2},          {AL_FORMAT_71CHN32, 8, 4},
    {AL_FORMAT_MONO_FLOAT32, 1, 4},    {AL_FORMAT_STEREO_FLOAT32, 2, 4},   {AL_FORMAT_MONO_DOUBLE, 1, 8},
    {AL_FORMAT_STEREO_DOUBLE, 2, 8},
};

// The pointer leads into the constant table, so it stays valid for the whole run; an unlisted
// format gives null.
const FormatShape* Shape(int32_t format) {
    for (const FormatShape& shape : kFormats) {
        if (shape.format == format) return &shape;
    }
    return nullptr;
}

}  // namespace

// An unknown format gives 0, so a caller that divides by a frame size must rule that out first.
int32_t ALu_ChannelsOfFormat(int32_t format) {
    const FormatShape* shape = Shape(format);
    return shape != nullptr ? shape->channels : 0;
}

int32_t ALu_BytesOfFormat(int32_t format) {
    const FormatShape* shape = Shape(format);
    return shape != nullptr ? shape->bytes : 0;
}
