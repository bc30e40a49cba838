// Skeleton and atlas texts for tests: a two-bone arm whose second bone turns 90 degrees over one second, a region
// on each bone, a bounding box on the first, an event at 0.5 s, a second animation to mix with, and a one-second
// animation whose only key is an event at its start; and a skeleton of shapes with a clipping polygon, meshes
// weighted and not, deform keys, curves and a turned atlas region; and a rig with constraints, draw order, shear,
// two-colour, point and linked mesh keys and attachments, and a skin with its own bone and constraint.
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

// A rig over the arm's atlas using every kind the runtime reads beyond the arm and the shapes. Bones, all on the
// root unless said: "upper" (length 40) and its child "lower" (40 along it, length 40), bent by the two-bone IK
// "arm" to reach "target" at (40, 40); "pointer" at (0, -20), turned half way toward the target by the one-bone
// IK "aim" (mix 0.5); "source" turned 60 degrees; "follower" at (10, 0), given half of the source's turn by the
// transform constraint "copy"; "adder" turned 10, given the source's local turn on top of its own by "add" (local,
// relative); "pinned" at (100, 0), moved by "pin" to the source's point (10, 0); "sheared"; "gun" at (10, 0)
// turned 90 degrees; "extra" at (5, 0), needing the skin "armed", as does its IK "extraIk".
// Slots: "back" and "front" show the upper and lower images as 16 x 16 squares on the root; "muzzle" a point at
// (5, 0) on the gun; "skinned" the mesh triangle (0, 0) (10, 0) (0, 10), or its linked copies "copy" (showing the
// lower image, taking the mesh's deform keys) and "still" (not taking them).
// Path constraints: "walk" places "walker" and "walker2" (each 10 long) 20 along the straight path "track" from
// (0, 100) to (100, 100), 5 apart; "ride" places "rider" half way along the curve "arc" from (0, 0) by the
// handles (0, -30) and (60, -30) to (60, 0).
// Animations: "swap" puts back on top of front; "rideStart" moves the rider to the curve's start; "bendBack" bends the arm the other way; "shear" turns the sheared
// bone's x axis by 30 degrees over one second; "tint" keys front's light and dark colours from red on green to
// blue on blue over one second; "dent" moves the mesh's second vertex by (4, 2); "loosen" gives "copy" the whole
// turn.
inline constexpr char kRigSkeleton[] = R"({
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "length": 40},
    {"name": "lower", "parent": "upper", "x": 40, "length": 40},
    {"name": "target", "parent": "root", "x": 40, "y": 40},
    {"name": "pointer", "parent": "root", "y": -20, "length": 10},
    {"name": "source", "parent": "root", "rotation": 60},
    {"name": "follower", "parent": "root", "x": 10},
    {"name": "adder", "parent": "root", "rotation": 10},
    {"name": "pinned", "parent": "root", "x": 100},
    {"name": "sheared", "parent": "root"},
    {"name": "gun", "parent": "root", "x": 10, "rotation": 90},
    {"name": "extra", "parent": "root", "x": 5, "skin": true},
    {"name": "walker", "parent": "root", "length": 10},
    {"name": "walker2", "parent": "root", "length": 10},
    {"name": "rider", "parent": "root"}
  ],
  "ik": [
    {"name": "arm", "bones": ["upper", "lower"], "target": "target"},
    {"name": "aim", "bones": ["pointer"], "target": "target", "mix": 0.5},
    {"name": "extraIk", "bones": ["extra"], "target": "target", "skin": true}
  ],
  "transform": [
    {"name": "copy", "bones": ["follower"], "target": "source", "rotateMix": 0.5, "translateMix": 0,
     "scaleMix": 0, "shearMix": 0},
    {"name": "add", "bones": ["adder"], "target": "source", "local": true, "relative": true, "translateMix": 0,
     "scaleMix": 0, "shearMix": 0},
    {"name": "pin", "bones": ["pinned"], "target": "source", "x": 10, "rotateMix": 0, "scaleMix": 0, "shearMix": 0}
  ],
  "slots": [
    {"name": "back", "bone": "root", "attachment": "upper"},
    {"name": "front", "bone": "root", "attachment": "lower"},
    {"name": "muzzle", "bone": "gun", "attachment": "muzzle"},
    {"name": "skinned", "bone": "root", "attachment": "mesh"},
    {"name": "track", "bone": "root", "attachment": "track"},
    {"name": "arc", "bone": "root", "attachment": "arc"}
  ],
  "path": [
    {"name": "walk", "bones": ["walker", "walker2"], "target": "track", "positionMode": "fixed", "position": 20,
     "spacing": 5},
    {"name": "ride", "bones": ["rider"], "target": "arc", "position": 0.5}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "back": {"upper": {"width": 16, "height": 16}},
      "front": {"lower": {"width": 16, "height": 16}},
      "muzzle": {"muzzle": {"type": "point", "x": 5}},
      "skinned": {
        "mesh": {"type": "mesh", "path": "upper", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                 "vertices": [0, 0, 10, 0, 0, 10]},
        "copy": {"type": "linkedmesh", "parent": "mesh", "path": "lower"},
        "still": {"type": "linkedmesh", "parent": "mesh", "path": "upper", "deform": false}
      },
      "track": {"track": {"type": "path", "vertexCount": 6,
                          "vertices": [0, 100, 0, 100, 33.333333, 100, 66.666667, 100, 100, 100, 100, 100]}},
      "arc": {"arc": {"type": "path", "vertexCount": 6, "vertices": [0, 0, 0, 0, 0, -30, 60, -30, 60, 0, 60, 0]}}
    }},
    {"name": "armed", "bones": ["extra"], "ik": ["extraIk"]}
  ],
  "animations": {
    "swap": {"drawOrder": [{"time": 0, "offsets": [{"slot": "back", "offset": 1}]}]},
    "bendBack": {"ik": {"arm": [{"time": 0, "bendPositive": false}]}},
    "shear": {"bones": {"sheared": {"shear": [{"time": 0}, {"time": 1, "x": 30}]}}},
    "tint": {"slots": {"front": {"twoColor": [{"time": 0, "light": "ff0000ff", "dark": "00ff00"},
                                              {"time": 1, "light": "0000ffff", "dark": "0000ff"}]}}},
    "dent": {"deform": {"default": {"skinned": {"mesh": [{"time": 0, "offset": 2, "vertices": [4, 2]}]}}}},
    "rideStart": {"path": {"ride": {"position": [{"time": 0, "position": 0}]}}},
    "loosen": {"transform": {"copy": [{"time": 0, "rotateMix": 1, "translateMix": 0, "scaleMix": 0,
                                       "shearMix": 0}]}}
  }
})";
