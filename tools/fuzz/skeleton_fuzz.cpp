// Skeleton sprites' texts: the atlas text, a zero byte, then the skeleton text read against that atlas.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "sprites/skeleton/atlas.h"
#include "sprites/skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const auto* text = reinterpret_cast<const char*>(bytes);
    const size_t split = static_cast<size_t>(std::find(text, text + size, '\0') - text);
    skeleton::Atlas atlas;
    std::string error;
    atlas.Read(text, split, nullptr, error);
    if (split < size) skeleton::ReadSkeletonData(text + split + 1, size - split - 1, atlas, error);
    return 0;
}
