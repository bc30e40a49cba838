// Putting pictures together: one laid over another, stretched to a size, its colours mixed towards another; and the
// list of picture files a recipe names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture_file.h"

namespace datafile {

// The words of a list separated by blanks.
std::vector<std::string> Picture_Words(const std::string& list);

// Every file of the list read (Picture_Load's errors stand).
std::vector<RgbaPicture> Picture_LoadAll(const std::vector<std::string>& paths);

// The picture laid over the canvas with its top-left corner at (left, top), mixed by its alpha. Parts outside the
// canvas are dropped, or, with wrapAcross, come back in from the other side, so that a repeated canvas stays seamless.
void Picture_Over(RgbaPicture& canvas, const RgbaPicture& picture, int32_t left, int32_t top, bool wrapAcross = false);


// The picture with a pale rim one pixel wide round its solid part (the pixels at least half opaque), in place of
// the faint pixels there: a dark figure stands out from a dark ground.
RgbaPicture Picture_Outline(const RgbaPicture& picture);

// Every pixel's colour moved the share (0 to 1) of the way towards rgb (0xRRGGBB); alpha stays.
void Picture_MixTowards(RgbaPicture& picture, uint32_t rgb, float share);

}  // namespace datafile
