// Skeleton and atlas texts for tests: a two-bone arm whose second bone turns 90 degrees over one second, a region
// on each bone, a bounding box on the first, an event at 0.5 s, a second animation to mix with, and a one-second
// animation whose only key is an event at its start; and a skeleton of shapes with a clipping polygon, meshes
// weighted and not, deform keys, curves and a turned atlas region.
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

// Texts of a skeleton that uses the rest of the runtime: a 64 x 32 page holding an upright square image and an
// 8 x 16 image stored turned; a root bone and a tip bone 10 along it.
inline constexpr char kShapesAtlas[] =
    "shapes.png\n"
    "size: 64, 32\n"
    "square\n"
    "  xy: 0, 0\n"
    "  size: 32, 32\n"
    "turned\n"
    "  rotate: true\n"
    "  xy: 32, 0\n"
    "  size: 8, 16\n";

// In draw order: "clip" shows the L-shaped clipping polygon (0, 0) (20, 0) (20, 10) (10, 10) (10, 20) (0, 20) that
// clips through "inner"; "inner" and "outer" show the square image as the square (5, 5)..(15, 15); "skin" a
// weighted triangle: (0, 0) on the root, (15, 0) on the root and (5, 0) on the tip at half weight each, (5, 0) on
// the tip; "plain" the triangle (0, 0) (10, 0) (0, 10) on the root; "turned" the turned image.
// Animations: "deform" moves plain's second vertex by (4, 2) and skin's second vertex on the tip by (2, 0) over
// one second; "curves" has one key at 0 and one at 1 s on every kind of timeline, each along a curve.
inline constexpr char kShapesSkeleton[] = R"({
  "bones": [{"name": "root"}, {"name": "tip", "parent": "root", "x": 10}],
  "slots": [
    {"name": "clip", "bone": "root", "attachment": "l"},
    {"name": "inner", "bone": "root", "attachment": "square"},
    {"name": "outer", "bone": "root", "attachment": "square"},
    {"name": "skin", "bone": "root", "attachment": "skin"},
    {"name": "plain", "bone": "root", "attachment": "plain"},
    {"name": "turned", "bone": "root", "attachment": "turned"}
  ],
  "skins": [{"name": "default", "attachments": {
    "clip": {"l": {"type": "clipping", "end": "inner", "vertexCount": 6,
                   "vertices": [0, 0, 20, 0, 20, 10, 10, 10, 10, 20, 0, 20]}},
    "inner": {"square": {"x": 10, "y": 10, "width": 10, "height": 10}},
    "outer": {"square": {"x": 10, "y": 10, "width": 10, "height": 10}},
    "skin": {"skin": {"type": "mesh", "path": "square", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                      "vertices": [1, 0, 0, 0, 1, 2, 0, 15, 0, 0.5, 1, 5, 0, 0.5, 1, 1, 5, 0, 1]}},
    "plain": {"plain": {"type": "mesh", "path": "square", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                        "vertices": [0, 0, 10, 0, 0, 10]}},
    "turned": {"turned": {}}
  }}],
  "animations": {
    "deform": {"deform": {"default": {
      "plain": {"plain": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [4, 2]}]},
      "skin": {"skin": [{"time": 0}, {"time": 1, "offset": 4, "vertices": [2, 0]}]}
    }}},
    "curves": {
      "bones": {"root": {
        "rotate": [{"time": 0, "angle": 0, "curve": [0.3333333, 0, 0.6666667, 0]}, {"time": 1, "angle": 80}],
        "translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 1, "x": 80}],
        "scale": [{"time": 0, "x": 1, "curve": 0.3333333, "c2": 0, "c3": 0.6666667, "c4": 0}, {"time": 1, "x": 2}]
      }},
      "slots": {"outer": {"color": [{"time": 0, "color": "ffffffff", "curve": "stepped"},
                                    {"time": 1, "color": "000000ff"}]}},
      "deform": {"default": {"plain": {"plain": [{"time": 0, "curve": [0.3333333, 0, 0.6666667, 0]},
                                                 {"time": 1, "offset": 2, "vertices": [8, 0]}]}}}
    }
  }
})";
