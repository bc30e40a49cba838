// What an instance's image is, seen through its sprite: the frame count behind image_number and the image index
// as the drawing reads it.
#pragma once

class CInstance;

// The frame count of the instance's sprite as a float: 0 without a sprite, for a skeleton sprite the length of the
// track-0 animation in frames (1 for a sprite without a skeleton), else the sprite's frame count.
float CInstance_ImageNumber(const CInstance* instance);
// The image index as drawing reads it. Only skeleton instances rescale their index (and their skeleton's last
// frame) to keep it proportional when the frame count changes.
float CInstance_RescaleImageIndex(CInstance* instance);
