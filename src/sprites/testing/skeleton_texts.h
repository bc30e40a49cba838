// Skeleton and atlas texts for tests: a two-bone arm whose second bone turns 90 degrees over one second, a region
// on each bone, a bounding box on the first, an event at 0.5 s, a second animation to mix with, and a one-second
// animation whose only key is an event at its start.
#pragma once

inline constexpr char kArmAtlas[] =
    "arm.png\n"
    "size: 32, 16\n"
    "upper\n"
    "  xy: 0, 0\n"
    "  size: 16, 16\n"
    "lower\n"
    "  xy: 16, 0\n"
    "  size: 16, 16\n";

// The upper region is a 40 x 10 bar from the root to (40, 0); the lower one a 40 x 10 bar from the elbow at
// (40, 0) along the second bone. The hit box is the square (-10, -10)..(10, 10) around the root.
inline constexpr char kArmSkeleton[] = R"({
  "bones": [
    {"name": "root"},
    {"name": "elbow", "parent": "root", "x": 40, "length": 40}
  ],
  "slots": [
    {"name": "upper", "bone": "root", "attachment": "upper"},
    {"name": "lower", "bone": "elbow", "attachment": "lower", "color": "ff800080"},
    {"name": "hit", "bone": "root", "attachment": "hit"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "upper": {"upper": {"x": 20, "width": 40, "height": 10}},
      "lower": {"lower": {"x": 20, "width": 40, "height": 10}},
      "hit": {"hit": {"type": "boundingbox", "vertices": [-10, -10, 10, -10, 10, 10, -10, 10]}}
    }},
    {"name": "alt", "attachments": {
      "lower": {"lower": {"path": "upper", "x": 20, "width": 20, "height": 10}}
    }}
  ],
  "events": {"step": {"int": 3, "float": 1.5, "string": "thud"}},
  "animations": {
    "bend": {
      "bones": {"elbow": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
      "events": [{"time": 0.5, "name": "step"}]
    },
    "lift": {
      "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 0, "y": -20}]}},
      "slots": {"lower": {"attachment": [{"time": 0, "name": null}]}}
    },
    "tick": {
      "bones": {"elbow": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}},
      "events": [{"time": 0, "name": "step"}]
    }
  }
})";
