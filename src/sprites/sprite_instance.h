// What an instance's image is, seen through its sprite: the frame count behind image_number and the image index
// as the drawing reads it.
#pragma once

class CInstance;

// The frame count of the instance's sprite as a float: 0 without a sprite, 1 for a skeleton sprite (this runner
// holds no skeleton animations), else the sprite's frame count.
float CInstance_ImageNumber(const CInstance* instance);
// The image index as drawing reads it. Only skeleton instances rescale their index when the frame count changes,
// and this runner has none, so the index is answered as it is.
float CInstance_RescaleImageIndex(CInstance* instance);
