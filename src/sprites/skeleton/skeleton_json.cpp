// Reading the skeleton text. The text is one JSON object (any member may be left out):
//
//   "skeleton": {"spine" (the exporting tool's version: "3.8" or "3.8.x"; a text naming another is refused, one
//                naming none is read as 3.8)}
//   "bones":  [ {"name", "parent" (a bone named earlier), "length", "x", "y", "rotation", "scaleX", "scaleY",
//                "shearX", "shearY", "transform" ("normal", "onlyTranslation", "noRotationOrReflection",
//                "noScale", "noScaleOrReflection"), "skin" (true: posed only while a skin lists it)} ]
//   "ik":     [ {"name", "order", "bones" (one, or a bone and its child), "target", "mix" (0..1, 1),
//                "softness", "bendPositive" (true), "compress", "stretch", "uniform", "skin"} ]
//   "transform": [ {"name", "order", "bones", "target", "rotation", "x", "y", "scaleX", "scaleY", "shearY" (the
//                offsets), "rotateMix", "translateMix", "scaleMix", "shearMix" (0..1, 1), "local", "relative",
//                "skin"} ]
//   "slots":  [ {"name", "bone", "color" ("RRGGBBAA"), "dark" ("RRGGBB"), "attachment",
//                "blend" ("normal", "additive", "multiply", "screen")} ]   (in draw order)
//   "path":   [ {"name", "order", "bones", "target" (a slot, which shows the path), "positionMode" ("fixed",
//                "percent" by default), "spacingMode" ("length" by default, "fixed", "percent"), "rotateMode"
//                ("tangent" by default, "chain", "chainScale"), "rotation" (an offset), "position", "spacing",
//                "rotateMix", "translateMix" (0..1, 1), "skin"} ]
//   "skins":  [ {"name", "bones", "ik", "transform", "path" (names of the skin-required bones and constraints
//                it makes active), "attachments": {slot name: {attachment name: {...}}}} ]
//             attachment: "type" ("region" by default, "mesh", "linkedmesh", "boundingbox", "clipping",
//             "point", "path"), "path" (the atlas region, by default the attachment's name), "color"; region: "x", "y",
//             "rotation", "scaleX", "scaleY", "width", "height"; mesh: "uvs" (one pair per vertex, 0..1 across
//             the region's upright image), "vertices", "triangles"; linkedmesh: "parent" (a mesh, not itself
//             linked, of the same slot), "skin" (the parent's, by default "default"), "deform" (true: the
//             parent's deform keys move it); boundingbox and clipping: "vertexCount" (by default half the
//             vertices' length), "vertices"; clipping: "end" (the last slot it clips, by default the last of
//             all); point: "x", "y", "rotation"; path: "vertexCount" (three a point: the handle in, the point,
//             the handle out), "vertices", "closed", "constantSpeed" (true; its "lengths" are measured anew)
//             vertices: an x, y pair per vertex in the slot's bone's frame, or weighted: per vertex its bone count,
//             then for each of its bones the bone's index, x, y in that bone's frame and the weight
//   "events": {name: {"int", "float", "string"}}
//   "animations": {name: {"bones": {bone: {"rotate": [{"time", "angle"}], "translate": [{"time", "x", "y"}],
//                                           "scale": [{"time", "x", "y"}], "shear": [{"time", "x", "y"}]}},
//                         "slots": {slot: {"attachment": [{"time", "name" (null clears)}],
//                                          "color": [{"time", "color"}],
//                                          "twoColor": [{"time", "light" ("RRGGBBAA"), "dark" ("RRGGBB")}]}},
//                         "ik": {constraint: [{"time", "mix", "softness", "bendPositive", "compress", "stretch"}]},
//                         "transform": {constraint: [{"time", "rotateMix", "translateMix", "scaleMix",
//                                                     "shearMix"}]},
//                         "path": {constraint: {"position": [{"time", "position"}], "spacing": [{"time",
//                                  "spacing"}], "mix": [{"time", "rotateMix", "translateMix"}]}},
//                         "deform": {skin: {slot: {attachment: [{"time", "offset", "vertices"}]}}},
//                         "drawOrder": [{"time", "offsets": [{"slot", "offset"}]}],
//                         "events": [{"time", "name", "int", "float", "string"}]}}
//
// Constraints apply in their "order" (by default 0; ties in the order above), each after the bones it reads are
// posed. A draw order key moves each slot it names by its offset from its setup place, in setup order, the others
// keeping their order in the places left; a key without offsets is the setup order.
//
// Rotations and translations are added to the bone's setup values, scales multiply them. A deform key gives
// offsets to the attachment's setup vertices, two per vertex (weighted: two per bone of each vertex), starting at
// "offset"; those it leaves out are 0. Keys are in time order; an animation lasts until its last key. Every key but
// an event key may give "curve", how it moves on to the next key: "linear" (the default), "stepped" (it holds
// until the next key), or a bezier's control points cx1, cy1, cx2, cy2 as [cx1, cy1, cx2, cy2] or as "curve": cx1,
// "c2": cy1, "c3": cx2, "c4": cy2 (c2 by default 0, c3 and c4 by default 1). The skin named "default" is the
// default skin.
#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "sprites/skeleton/skeleton_data.h"

namespace skeleton {
namespace {

constexpr size_t kMaxSkeletonText = 16u << 20;
constexpr int kMaxDepth = 16;
constexpr size_t kMaxItems = 65536;
constexpr size_t kMaxValues = size_t{1} << 21;
constexpr int32_t kMaxClippingPoints = 256;

// The JSON tree holds every value as an object of its own, some fifty bytes each: before the text is parsed, a
// scan that makes nothing refuses an array of more than kMaxItems values, naming the member it is under, the
// object holding that member (an attachment, for its vertices) and the bound, and a text of more than kMaxValues
// values in arrays. Nesting past kMaxDepth is left to the parser to refuse.
std::optional<std::string> OversizedArrays(const char* text, size_t length) {
    struct Open {
        std::string_view key;  // the member it is the value of; empty for an element of an array, or the whole
        bool array;
        size_t items;
    };
    std::vector<Open> open;
    std::string_view lastString, key;
    size_t values = 0;
    auto opened = [&](bool array) {
        const bool member = !open.empty() && !open.back().array;
        open.push_back(Open{member ? key : std::string_view(), array, 1});
    };
    for (size_t i = 0; i < length; ++i) {
        switch (text[i]) {
            case '"': {
                const size_t start = ++i;
                while (i < length && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
                lastString = std::string_view(text + start, std::min(i, length) - start);
                break;
            }
            case ':': key = lastString; break;
            case '{': opened(false); break;
            case '[':
                opened(true);
                ++values;
                break;
            case ']':
            case '}':
                if (!open.empty()) open.pop_back();
                break;
            case ',':
                if (open.empty() || !open.back().array) break;
                if (++open.back().items > kMaxItems) {
                    const std::string_view what = open.back().key;
                    const Open* holder = open.size() > 1 ? &open[open.size() - 2] : nullptr;
                    const std::string_view owner = holder != nullptr && !holder->array ? holder->key : "";
                    return "too many " + (what.empty() ? std::string("values") : std::string(what)) +
                           (owner.empty() ? std::string() : " in \"" + std::string(owner) + "\"") + ": more than " +
                           std::to_string(kMaxItems) + " values";
                }
                if (++values > kMaxValues) return std::string("too many values");
                break;
            default: break;
        }
        if (open.size() > static_cast<size_t>(kMaxDepth)) break;
    }
    return std::nullopt;
}

// Thrown out of the reader with the reason; caught once in ReadSkeletonData.
struct ReadError {
    std::string text;
};

[[noreturn]] void Fail(std::string text) { throw ReadError{std::move(text)}; }

json_object* Member(json_object* object, const char* key) {
    json_object* value = nullptr;
    return json_object_object_get_ex(object, key, &value) ? value : nullptr;
}

json_object* Expect(json_object* value, json_type type, const char* what) {
    if (value == nullptr || !json_object_is_type(value, type)) Fail(std::string(what) + " has the wrong type");
    return value;
}

// The member of that type, or null when the object does not have it.
json_object* Optional(json_object* object, const char* key, json_type type) {
    json_object* value = Member(object, key);
    return value != nullptr ? Expect(value, type, key) : nullptr;
}

size_t Count(json_object* array, const char* what) {
    const size_t n = json_object_array_length(array);
    if (n > kMaxItems) Fail(std::string("too many ") + what);
    return n;
}

float Number(json_object* object, const char* key, float fallback) {
    json_object* value = Member(object, key);
    if (value == nullptr) return fallback;
    if (!json_object_is_type(value, json_type_double) && !json_object_is_type(value, json_type_int)) {
        Fail(std::string("\"") + key + "\" is not a number");
    }
    const double d = json_object_get_double(value);
    if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(std::string("\"") + key + "\" is out of range");
    return static_cast<float>(d);
}

// A mix: a fraction 0..1.
float MixValue(json_object* object, const char* key, float fallback) {
    const float mix = Number(object, key, fallback);
    if (mix < 0.0f || mix > 1.0f) Fail(std::string("\"") + key + "\" is not in 0..1");
    return mix;
}

bool Flag(json_object* object, const char* key, bool fallback) {
    json_object* value = Member(object, key);
    if (value == nullptr) return fallback;
    return json_object_get_boolean(Expect(value, json_type_boolean, key)) != 0;
}

std::string Text(json_object* object, const char* key, const std::string& fallback) {
    json_object* value = Member(object, key);
    if (value == nullptr || json_object_is_type(value, json_type_null)) return fallback;
    return json_object_get_string(Expect(value, json_type_string, key));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA" (or "RRGGBB", alpha then 1) as a colour.
Colour ParseColour(const std::string& hex) {
    if (hex.size() != 6 && hex.size() != 8) Fail("colour \"" + hex + "\" is not RRGGBB or RRGGBBAA");
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = HexDigit(hex[i * 2]), lo = HexDigit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) Fail("colour \"" + hex + "\" is not hexadecimal");
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Colour{channels[0], channels[1], channels[2], channels[3]};
}

// A whole number in 0..limit - 1, else fails with why.
int32_t Index(float value, size_t limit, const std::string& why) {
    if (value < 0.0f || value >= static_cast<float>(limit) || value != std::floor(value)) Fail(why);
    return static_cast<int32_t>(value);
}

std::vector<float> Floats(json_object* object, const char* key) {
    std::vector<float> out;
    json_object* array = Optional(object, key, json_type_array);
    if (array == nullptr) return out;
    const size_t n = Count(array, key);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        json_object* item = json_object_array_get_idx(array, i);
        if (!json_object_is_type(item, json_type_double) && !json_object_is_type(item, json_type_int)) {
            Fail(std::string("\"") + key + "\" holds a value that is not a number");
        }
        const double d = json_object_get_double(item);
        if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(std::string("\"") + key + "\" is out of range");
        out.push_back(static_cast<float>(d));
    }
    return out;
}

// The value that the name stands for among the choices.
template <typename Value>
Value Choice(const std::string& name, const char* what,
             std::initializer_list<std::pair<const char*, Value>> choices) {
    for (const auto& [text, value] : choices) {
        if (name == text) return value;
    }
    Fail(std::string("unknown ") + what + " \"" + name + "\"");
}

// The member names read here are those the exporting tool's 3.8 versions write; its 4.x versions renamed and
// reshaped many (mixes, inherit modes, keys' values, colours), so a text of another version would pose without them.
void CheckVersion(json_object* root) {
    json_object* skeleton = Optional(root, "skeleton", json_type_object);
    json_object* spine = skeleton != nullptr ? Member(skeleton, "spine") : nullptr;
    if (spine == nullptr) return;
    const std::string version = json_object_get_string(Expect(spine, json_type_string, "\"spine\""));
    if (version != "3.8" && version.rfind("3.8.", 0) != 0) {
        Fail("skeleton version \"" + version + "\" is not read (version 3.8 is)");
    }
}

void ReadBones(json_object* root, SkeletonData& data) {
    json_object* bones = Optional(root, "bones", json_type_array);
    if (bones == nullptr) return;
    const size_t n = Count(bones, "bones");
    for (size_t i = 0; i < n; ++i) {
        json_object* b = Expect(json_object_array_get_idx(bones, i), json_type_object, "a bone");
        BoneData bone;
        bone.name = Text(b, "name", "");
        if (bone.name.empty()) Fail("a bone has no name");
        const std::string parent = Text(b, "parent", "");
        if (!parent.empty()) {
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0) Fail("bone \"" + bone.name + "\": unknown parent \"" + parent + "\"");
        } else if (!data.bones.empty()) {
            Fail("bone \"" + bone.name + "\" has no parent; only the first bone is the root");
        }
        bone.length = Number(b, "length", 0.0f);
        bone.x = Number(b, "x", 0.0f);
        bone.y = Number(b, "y", 0.0f);
        bone.rotation = Number(b, "rotation", 0.0f);
        bone.scaleX = Number(b, "scaleX", 1.0f);
        bone.scaleY = Number(b, "scaleY", 1.0f);
        bone.shearX = Number(b, "shearX", 0.0f);
        bone.shearY = Number(b, "shearY", 0.0f);
        bone.transformMode = Choice<TransformMode>(
            Text(b, "transform", "normal"), "transform mode",
            {{"normal", TransformMode::Normal}, {"onlyTranslation", TransformMode::OnlyTranslation},
             {"noRotationOrReflection", TransformMode::NoRotationOrReflection}, {"noScale", TransformMode::NoScale},
             {"noScaleOrReflection", TransformMode::NoScaleOrReflection}});
        bone.skinRequired = Flag(b, "skin", false);
        data.boneNames.Add(bone.name, data.bones.size());
        data.bones.push_back(std::move(bone));
    }
}

// The bone a constraint names.
int32_t ConstraintBone(const SkeletonData& data, const std::string& constraint, const std::string& bone) {
    const int32_t index = data.FindBone(bone);
    if (index < 0) Fail("constraint \"" + constraint + "\": unknown bone \"" + bone + "\"");
    return index;
}

// The name, order and bones of a constraint, common to every kind.
template <typename Constraint>
void ReadConstraintBones(json_object* c, const SkeletonData& data, Constraint& constraint) {
    constraint.name = Text(c, "name", "");
    if (constraint.name.empty()) Fail("a constraint has no name");
    constraint.order = static_cast<int32_t>(Number(c, "order", 0.0f));
    constraint.skinRequired = Flag(c, "skin", false);
    json_object* bones = Optional(c, "bones", json_type_array);
    const size_t n = bones != nullptr ? Count(bones, "constraint bones") : 0;
    for (size_t i = 0; i < n; ++i) {
        json_object* name = Expect(json_object_array_get_idx(bones, i), json_type_string, "a constraint's bone");
        constraint.bones.push_back(ConstraintBone(data, constraint.name, json_object_get_string(name)));
    }
    if (constraint.bones.empty()) Fail("constraint \"" + constraint.name + "\" has no bones");
}

// The target bone of an IK or transform constraint, not one of its own bones.
template <typename Constraint>
void ReadTargetBone(json_object* c, const SkeletonData& data, Constraint& constraint) {
    constraint.target = ConstraintBone(data, constraint.name, Text(c, "target", ""));
    if (std::find(constraint.bones.begin(), constraint.bones.end(), constraint.target) != constraint.bones.end()) {
        Fail("constraint \"" + constraint.name + "\": its target is one of its bones");
    }
}

void ReadIkConstraints(json_object* root, SkeletonData& data) {
    json_object* list = Optional(root, "ik", json_type_array);
    const size_t n = list != nullptr ? Count(list, "ik constraints") : 0;
    for (size_t i = 0; i < n; ++i) {
        json_object* c = Expect(json_object_array_get_idx(list, i), json_type_object, "an ik constraint");
        IkConstraintData ik;
        ReadConstraintBones(c, data, ik);
        ReadTargetBone(c, data, ik);
        if (ik.bones.size() > 2) Fail("ik constraint \"" + ik.name + "\" has more than two bones");
        if (ik.bones.size() == 2 && data.bones[static_cast<size_t>(ik.bones[1])].parent != ik.bones[0]) {
            Fail("ik constraint \"" + ik.name + "\": its second bone is not the first one's child");
        }
        ik.mix = MixValue(c, "mix", 1.0f);
        ik.softness = Number(c, "softness", 0.0f);
        if (ik.softness < 0.0f) Fail("ik constraint \"" + ik.name + "\": negative softness");
        ik.bendDirection = Flag(c, "bendPositive", true) ? 1 : -1;
        ik.compress = Flag(c, "compress", false);
        ik.stretch = Flag(c, "stretch", false);
        ik.uniform = Flag(c, "uniform", false);
        data.constraintOrder.push_back({ConstraintRef::Kind::Ik, static_cast<int32_t>(data.ikConstraints.size())});
        data.ikNames.Add(ik.name, data.ikConstraints.size());
        data.ikConstraints.push_back(std::move(ik));
    }
}

void ReadTransformConstraints(json_object* root, SkeletonData& data) {
    json_object* list = Optional(root, "transform", json_type_array);
    const size_t n = list != nullptr ? Count(list, "transform constraints") : 0;
    for (size_t i = 0; i < n; ++i) {
        json_object* c = Expect(json_object_array_get_idx(list, i), json_type_object, "a transform constraint");
        TransformConstraintData t;
        ReadConstraintBones(c, data, t);
        ReadTargetBone(c, data, t);
        t.offsetRotation = Number(c, "rotation", 0.0f);
        t.offsetX = Number(c, "x", 0.0f);
        t.offsetY = Number(c, "y", 0.0f);
        t.offsetScaleX = Number(c, "scaleX", 0.0f);
        t.offsetScaleY = Number(c, "scaleY", 0.0f);
        t.offsetShearY = Number(c, "shearY", 0.0f);
        t.rotateMix = MixValue(c, "rotateMix", 1.0f);
        t.translateMix = MixValue(c, "translateMix", 1.0f);
        t.scaleMix = MixValue(c, "scaleMix", 1.0f);
        t.shearMix = MixValue(c, "shearMix", 1.0f);
        t.local = Flag(c, "local", false);
        t.relative = Flag(c, "relative", false);
        data.constraintOrder.push_back(
            {ConstraintRef::Kind::Transform, static_cast<int32_t>(data.transformConstraints.size())});
        data.transformNames.Add(t.name, data.transformConstraints.size());
        data.transformConstraints.push_back(std::move(t));
    }
}

// Path constraints name a slot as their target: they read after the slots.
void ReadPathConstraints(json_object* root, SkeletonData& data) {
    using Data = PathConstraintData;
    json_object* list = Optional(root, "path", json_type_array);
    const size_t n = list != nullptr ? Count(list, "path constraints") : 0;
    for (size_t i = 0; i < n; ++i) {
        json_object* c = Expect(json_object_array_get_idx(list, i), json_type_object, "a path constraint");
        Data path;
        ReadConstraintBones(c, data, path);
        const std::string target = Text(c, "target", "");
        path.target = data.FindSlot(target);
        if (path.target < 0) Fail("constraint \"" + path.name + "\": unknown slot \"" + target + "\"");
        path.positionMode = Choice<Data::PositionMode>(Text(c, "positionMode", "percent"), "position mode",
                                                       {{"fixed", Data::PositionMode::Fixed},
                                                        {"percent", Data::PositionMode::Percent}});
        path.spacingMode = Choice<Data::SpacingMode>(
            Text(c, "spacingMode", "length"), "spacing mode",
            {{"length", Data::SpacingMode::Length}, {"fixed", Data::SpacingMode::Fixed},
             {"percent", Data::SpacingMode::Percent}});
        path.rotateMode = Choice<Data::RotateMode>(
            Text(c, "rotateMode", "tangent"), "rotate mode",
            {{"tangent", Data::RotateMode::Tangent}, {"chain", Data::RotateMode::Chain},
             {"chainScale", Data::RotateMode::ChainScale}});
        path.offsetRotation = Number(c, "rotation", 0.0f);
        path.position = Number(c, "position", 0.0f);
        path.spacing = Number(c, "spacing", 0.0f);
        path.rotateMix = MixValue(c, "rotateMix", 1.0f);
        path.translateMix = MixValue(c, "translateMix", 1.0f);
        data.constraintOrder.push_back({ConstraintRef::Kind::Path, static_cast<int32_t>(data.pathConstraints.size())});
        data.pathNames.Add(path.name, data.pathConstraints.size());
        data.pathConstraints.push_back(std::move(path));
    }
}

// Constraints apply by their order; a stable sort keeps ties in the order read.
void OrderConstraints(SkeletonData& data) {
    auto order = [&](const ConstraintRef& ref) {
        const size_t i = static_cast<size_t>(ref.index);
        switch (ref.kind) {
            case ConstraintRef::Kind::Ik: return data.ikConstraints[i].order;
            case ConstraintRef::Kind::Transform: return data.transformConstraints[i].order;
            case ConstraintRef::Kind::Path: break;
        }
        return data.pathConstraints[i].order;
    };
    std::stable_sort(data.constraintOrder.begin(), data.constraintOrder.end(),
                     [&](const ConstraintRef& x, const ConstraintRef& y) { return order(x) < order(y); });
}

BlendMode ParseBlend(const std::string& name) {
    if (name == "normal") return BlendMode::Normal;
    if (name == "additive") return BlendMode::Additive;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    Fail("unknown blend mode \"" + name + "\"");
}

void ReadSlots(json_object* root, SkeletonData& data) {
    json_object* slots = Optional(root, "slots", json_type_array);
    if (slots == nullptr) return;
    const size_t n = Count(slots, "slots");
    for (size_t i = 0; i < n; ++i) {
        json_object* s = Expect(json_object_array_get_idx(slots, i), json_type_object, "a slot");
        SlotData slot;
        slot.name = Text(s, "name", "");
        if (slot.name.empty()) Fail("a slot has no name");
        const std::string bone = Text(s, "bone", "");
        slot.bone = data.FindBone(bone);
        if (slot.bone < 0) Fail("slot \"" + slot.name + "\": unknown bone \"" + bone + "\"");
        if (Member(s, "color") != nullptr) slot.colour = ParseColour(Text(s, "color", ""));
        if (Member(s, "dark") != nullptr) {
            slot.hasDark = true;
            slot.dark = ParseColour(Text(s, "dark", ""));
        }
        slot.attachment = Text(s, "attachment", "");
        slot.blend = ParseBlend(Text(s, "blend", "normal"));
        data.slotNames.Add(slot.name, data.slots.size());
        data.slots.push_back(std::move(slot));
    }
}

AttachmentKind ParseKind(const std::string& name) {
    if (name == "region") return AttachmentKind::Region;
    if (name == "mesh") return AttachmentKind::Mesh;
    if (name == "boundingbox") return AttachmentKind::BoundingBox;
    if (name == "clipping") return AttachmentKind::Clipping;
    if (name == "point") return AttachmentKind::Point;
    if (name == "path") return AttachmentKind::Path;
    Fail("unknown attachment type \"" + name + "\"");
}

// The "vertices" of a vertex attachment of vertexCount vertices: x, y pairs when there are two values a vertex,
// else the weighted layout.
void ReadVertices(json_object* a, const SkeletonData& data, int32_t vertexCount, Attachment& attachment) {
    const std::string& name = attachment.name;
    std::vector<float> values = Floats(a, "vertices");
    attachment.vertexCount = vertexCount;
    if (values.size() == static_cast<size_t>(vertexCount) * 2) {
        attachment.vertices = std::move(values);
        return;
    }
    const std::string noBone = "attachment \"" + name + "\": a weighted vertex names no bone";
    const std::string miscounted =
        "attachment \"" + name + "\": its vertices do not make " + std::to_string(vertexCount) + " vertices";
    size_t i = 0;
    for (int32_t vertex = 0; vertex < vertexCount; ++vertex) {
        if (i >= values.size()) Fail(miscounted);
        const int32_t count = Index(values[i++], data.bones.size() + 1, noBone);
        if (count == 0) Fail(noBone);
        if ((values.size() - i) / 4 < static_cast<size_t>(count)) Fail(miscounted);
        attachment.bones.push_back(count);
        for (int32_t n = 0; n < count; ++n, i += 4) {
            attachment.bones.push_back(Index(values[i], data.bones.size(), noBone));
            attachment.vertices.insert(attachment.vertices.end(), {values[i + 1], values[i + 2], values[i + 3]});
        }
    }
    if (i != values.size()) Fail(miscounted);
}

// The mesh's uvs across its region's image mapped into the region on its page.
void MapMeshUVs(Attachment& mesh) {
    const std::vector<float>& uvs = mesh.imageUVs;
    mesh.meshUVs.resize(uvs.size());
    for (size_t i = 0; i < uvs.size(); i += 2) {
        mesh.region->ImageToPage(uvs[i], uvs[i + 1], mesh.meshUVs[i], mesh.meshUVs[i + 1]);
    }
}

std::unique_ptr<Attachment> ReadAttachment(json_object* a, const std::string& name, const SkeletonData& data,
                                           const Atlas& atlas) {
    auto attachment = std::make_unique<Attachment>();
    attachment->name = name;
    const std::string type = Text(a, "type", "region");
    attachment->linked = type == "linkedmesh";
    attachment->kind = attachment->linked ? AttachmentKind::Mesh : ParseKind(type);
    if (Member(a, "color") != nullptr) attachment->colour = ParseColour(Text(a, "color", ""));
    if (attachment->kind == AttachmentKind::Point) {
        attachment->x = Number(a, "x", 0.0f);
        attachment->y = Number(a, "y", 0.0f);
        attachment->rotation = Number(a, "rotation", 0.0f);
        return attachment;
    }
    if (attachment->kind == AttachmentKind::Region || attachment->kind == AttachmentKind::Mesh) {
        const std::string path = Text(a, "path", name);
        attachment->region = atlas.FindRegion(path);
        if (attachment->region == nullptr) Fail("attachment \"" + name + "\": no atlas region \"" + path + "\"");
    }
    if (attachment->kind == AttachmentKind::Region) {
        attachment->x = Number(a, "x", 0.0f);
        attachment->y = Number(a, "y", 0.0f);
        attachment->rotation = Number(a, "rotation", 0.0f);
        attachment->scaleX = Number(a, "scaleX", 1.0f);
        attachment->scaleY = Number(a, "scaleY", 1.0f);
        attachment->width = Number(a, "width", static_cast<float>(attachment->region->width));
        attachment->height = Number(a, "height", static_cast<float>(attachment->region->height));
        attachment->UpdateOffset();
        attachment->UpdateRegionUVs();
        return attachment;
    }
    if (attachment->linked) return attachment;  // the rest comes from its parent (LinkMeshes)
    if (attachment->kind != AttachmentKind::Mesh) {
        const size_t values = Floats(a, "vertices").size();
        const int32_t vertexCount =
            Member(a, "vertexCount") != nullptr
                ? Index(Number(a, "vertexCount", 0.0f), kMaxItems, "\"vertexCount\" is out of range")
                : static_cast<int32_t>(values / 2);
        if (Member(a, "vertexCount") == nullptr && values % 2 != 0) {
            Fail("attachment \"" + name + "\": an odd number of vertex values");
        }
        if (attachment->kind == AttachmentKind::Path) {
            if (vertexCount < 6 || vertexCount % 3 != 0) {
                Fail("path \"" + name + "\": a path needs two points or more, three vertices each");
            }
            attachment->closed = Flag(a, "closed", false);
            attachment->constantSpeed = Flag(a, "constantSpeed", true);
        } else if (vertexCount < 3) {
            Fail("attachment \"" + name + "\": a polygon needs three points");
        }
        if (attachment->kind == AttachmentKind::Clipping) {
            // Clipping cuts the polygon into triangles at every draw.
            if (vertexCount > kMaxClippingPoints) Fail("clipping \"" + name + "\": too many points");
            const std::string end = Text(a, "end", "");
            if (!end.empty()) {
                attachment->endSlot = data.FindSlot(end);
                if (attachment->endSlot < 0) Fail("clipping \"" + name + "\": unknown end slot \"" + end + "\"");
            }
        }
        ReadVertices(a, data, vertexCount, *attachment);
        return attachment;
    }
    const std::vector<float> uvs = Floats(a, "uvs");
    if (uvs.size() % 2 != 0) Fail("mesh \"" + name + "\": one uv pair per vertex");
    ReadVertices(a, data, static_cast<int32_t>(uvs.size() / 2), *attachment);
    attachment->imageUVs = uvs;
    MapMeshUVs(*attachment);
    const std::vector<float> triangles = Floats(a, "triangles");
    if (triangles.size() % 3 != 0) Fail("mesh \"" + name + "\": triangles come in threes");
    const std::string noVertex = "mesh \"" + name + "\": a triangle names no vertex";
    for (float t : triangles) {
        attachment->triangles.push_back(
            static_cast<uint32_t>(Index(t, static_cast<size_t>(attachment->vertexCount), noVertex)));
    }
    return attachment;
}

// The indices of the things a skin lists by name under key.
template <typename Find>
std::vector<int32_t> SkinList(json_object* skin, const char* key, const std::string& what, Find find) {
    std::vector<int32_t> out;
    json_object* list = Optional(skin, key, json_type_array);
    const size_t n = list != nullptr ? Count(list, key) : 0;
    for (size_t i = 0; i < n; ++i) {
        const std::string name =
            json_object_get_string(Expect(json_object_array_get_idx(list, i), json_type_string, key));
        const int32_t index = find(name);
        if (index < 0) Fail(what + ": unknown " + key + " \"" + name + "\"");
        out.push_back(index);
    }
    return out;
}

// A linked mesh waiting for its parent, which may be in a skin read after its own.
struct MeshLink {
    Attachment* mesh;
    int32_t slot;
    std::string parent, skin;
    bool inheritDeform;
};

void LinkMeshes(const SkeletonData& data, const std::vector<MeshLink>& links) {
    for (const MeshLink& link : links) {
        const std::string what = "linked mesh \"" + link.mesh->name + "\"";
        const Skin* skin = data.FindSkin(link.skin);
        if (skin == nullptr) Fail(what + ": unknown skin \"" + link.skin + "\"");
        const Attachment* parent = skin->Find(link.slot, link.parent);
        if (parent == nullptr || parent->kind != AttachmentKind::Mesh) {
            Fail(what + ": no parent mesh \"" + link.parent + "\"");
        }
        if (parent->linked) Fail(what + ": its parent \"" + link.parent + "\" is itself linked");
        Attachment& mesh = *link.mesh;
        mesh.vertexCount = parent->vertexCount;
        mesh.vertices = parent->vertices;
        mesh.bones = parent->bones;
        mesh.triangles = parent->triangles;
        mesh.imageUVs = parent->imageUVs;
        MapMeshUVs(mesh);
        mesh.deformParent = link.inheritDeform ? parent : nullptr;
    }
}

void ReadSkins(json_object* root, SkeletonData& data, const Atlas& atlas) {
    json_object* skins = Optional(root, "skins", json_type_array);
    if (skins == nullptr) return;
    std::vector<MeshLink> links;
    const size_t n = Count(skins, "skins");
    for (size_t i = 0; i < n; ++i) {
        json_object* s = Expect(json_object_array_get_idx(skins, i), json_type_object, "a skin");
        auto skin = std::make_unique<Skin>();
        skin->name = Text(s, "name", "");
        const std::string what = "skin \"" + skin->name + "\"";
        skin->bones = SkinList(s, "bones", what, [&](const std::string& n) { return data.FindBone(n); });
        skin->ikConstraints =
            SkinList(s, "ik", what, [&](const std::string& n) { return data.FindIkConstraint(n); });
        skin->transformConstraints =
            SkinList(s, "transform", what, [&](const std::string& n) { return data.FindTransformConstraint(n); });
        skin->pathConstraints =
            SkinList(s, "path", what, [&](const std::string& n) { return data.FindPathConstraint(n); });
        if (json_object* slots = Optional(s, "attachments", json_type_object)) {
            json_object_object_foreach(slots, slotName, attachments) {
                const int32_t slot = data.FindSlot(slotName);
                if (slot < 0) Fail("skin \"" + skin->name + "\": unknown slot \"" + slotName + "\"");
                Expect(attachments, json_type_object, "a slot's attachments");
                json_object_object_foreach(attachments, attachmentName, a) {
                    if (skin->entries.size() >= kMaxItems) Fail("too many attachments");
                    Expect(a, json_type_object, "an attachment");
                    Attachment& added = skin->Add(slot, ReadAttachment(a, attachmentName, data, atlas));
                    if (added.linked) {
                        links.push_back({&added, slot, Text(a, "parent", ""), Text(a, "skin", "default"),
                                         Flag(a, "deform", true)});
                    }
                }
            }
        }
        if (skin->name == "default" && data.defaultSkin == nullptr) data.defaultSkin = skin.get();
        data.skinNames.Add(skin->name, data.skins.size());
        data.skins.push_back(std::move(skin));
    }
    LinkMeshes(data, links);
}

void ReadEvents(json_object* root, SkeletonData& data) {
    json_object* events = Optional(root, "events", json_type_object);
    if (events == nullptr) return;
    json_object_object_foreach(events, name, e) {
        if (data.events.size() >= kMaxItems) Fail("too many events");
        Expect(e, json_type_object, "an event");
        EventData event;
        event.name = name;
        event.intValue = static_cast<int32_t>(Number(e, "int", 0.0f));
        event.floatValue = Number(e, "float", 0.0f);
        event.stringValue = Text(e, "string", "");
        data.eventNames.Add(event.name, data.events.size());
        data.events.push_back(std::move(event));
    }
}

// How the key moves on to the next.
Curve ReadCurve(json_object* key) {
    Curve curve;
    json_object* value = Member(key, "curve");
    if (value == nullptr) return curve;
    if (json_object_is_type(value, json_type_string)) {
        const std::string name = json_object_get_string(value);
        if (name == "stepped") {
            curve.kind = Curve::Kind::Stepped;
        } else if (name != "linear") {
            Fail("unknown curve \"" + name + "\"");
        }
        return curve;
    }
    curve.kind = Curve::Kind::Bezier;
    if (json_object_is_type(value, json_type_array)) {
        const std::vector<float> points = Floats(key, "curve");
        if (points.size() != 4) Fail("a bezier curve has four control values");
        curve.cx1 = points[0];
        curve.cy1 = points[1];
        curve.cx2 = points[2];
        curve.cy2 = points[3];
        return curve;
    }
    curve.cx1 = Number(key, "curve", 0.0f);
    curve.cy1 = Number(key, "c2", 0.0f);
    curve.cx2 = Number(key, "c3", 1.0f);
    curve.cy2 = Number(key, "c4", 1.0f);
    return curve;
}

// Reads an array of keys; each gives its time, its curve and, through read, its values.
template <typename ReadKey>
void ReadKeys(json_object* keys, const char* what, Timeline& timeline, Animation& animation, ReadKey read) {
    Expect(keys, json_type_array, what);
    const size_t n = Count(keys, what);
    for (size_t i = 0; i < n; ++i) {
        json_object* key = Expect(json_object_array_get_idx(keys, i), json_type_object, what);
        const float time = Number(key, "time", 0.0f);
        if (time < 0.0f || (!timeline.times.empty() && time < timeline.times.back())) {
            Fail(std::string(what) + " keys are not in time order");
        }
        timeline.times.push_back(time);
        timeline.curves.push_back(ReadCurve(key));
        read(key);
        animation.duration = std::max(animation.duration, time);
    }
}

void ReadBoneTimelines(json_object* bones, const SkeletonData& data, Animation& animation) {
    Expect(bones, json_type_object, "an animation's bones");
    json_object_object_foreach(bones, boneName, properties) {
        const int32_t bone = data.FindBone(boneName);
        if (bone < 0) Fail("animation \"" + animation.name + "\": unknown bone \"" + boneName + "\"");
        Expect(properties, json_type_object, "a bone's timelines");
        json_object_object_foreach(properties, property, keys) {
            Timeline timeline;
            timeline.target = bone;
            if (std::strcmp(property, "rotate") == 0) {
                timeline.kind = TimelineKind::Rotate;
                ReadKeys(keys, property, timeline, animation,
                         [&](json_object* k) { timeline.values.push_back(Number(k, "angle", 0.0f)); });
            } else if (std::strcmp(property, "translate") == 0 || std::strcmp(property, "scale") == 0 ||
                       std::strcmp(property, "shear") == 0) {
                const bool scale = std::strcmp(property, "scale") == 0;
                timeline.kind = scale                     ? TimelineKind::Scale
                                : property[0] == 't' ? TimelineKind::Translate
                                                     : TimelineKind::Shear;
                ReadKeys(keys, property, timeline, animation, [&](json_object* k) {
                    timeline.values.push_back(Number(k, "x", scale ? 1.0f : 0.0f));
                    timeline.values.push_back(Number(k, "y", scale ? 1.0f : 0.0f));
                });
            } else {
                Fail(std::string("unknown bone timeline \"") + property + "\"");
            }
            animation.timelines.push_back(std::move(timeline));
        }
    }
}

// The index of the slot that the animation names; fails when there is none.
int32_t AnimatedSlot(const SkeletonData& data, const Animation& animation, const char* name) {
    const int32_t slot = data.FindSlot(name);
    if (slot < 0) Fail("animation \"" + animation.name + "\": unknown slot \"" + name + "\"");
    return slot;
}

void ReadSlotTimelines(json_object* slots, const SkeletonData& data, Animation& animation) {
    Expect(slots, json_type_object, "an animation's slots");
    json_object_object_foreach(slots, slotName, properties) {
        const int32_t slot = AnimatedSlot(data, animation, slotName);
        Expect(properties, json_type_object, "a slot's timelines");
        json_object_object_foreach(properties, property, keys) {
            Timeline timeline;
            timeline.target = slot;
            if (std::strcmp(property, "attachment") == 0) {
                timeline.kind = TimelineKind::Attachment;
                ReadKeys(keys, property, timeline, animation,
                         [&](json_object* k) { timeline.names.push_back(Text(k, "name", "")); });
            } else if (std::strcmp(property, "color") == 0) {
                timeline.kind = TimelineKind::Colour;
                ReadKeys(keys, property, timeline, animation, [&](json_object* k) {
                    const Colour c = ParseColour(Text(k, "color", "ffffffff"));
                    timeline.values.insert(timeline.values.end(), {c.r, c.g, c.b, c.a});
                });
            } else if (std::strcmp(property, "twoColor") == 0) {
                timeline.kind = TimelineKind::TwoColour;
                ReadKeys(keys, property, timeline, animation, [&](json_object* k) {
                    const Colour light = ParseColour(Text(k, "light", "ffffffff"));
                    const Colour dark = ParseColour(Text(k, "dark", "000000"));
                    timeline.values.insert(timeline.values.end(),
                                           {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b});
                });
            } else {
                Fail(std::string("unknown slot timeline \"") + property + "\"");
            }
            animation.timelines.push_back(std::move(timeline));
        }
    }
}

void ReadDeformTimelines(json_object* skins, const SkeletonData& data, Animation& animation) {
    Expect(skins, json_type_object, "an animation's deform");
    json_object_object_foreach(skins, skinName, slots) {
        const Skin* skin = data.FindSkin(skinName);
        if (skin == nullptr) Fail("animation \"" + animation.name + "\": unknown skin \"" + skinName + "\"");
        Expect(slots, json_type_object, "a skin's deform");
        json_object_object_foreach(slots, slotName, attachments) {
            const int32_t slot = AnimatedSlot(data, animation, slotName);
            Expect(attachments, json_type_object, "a slot's deform");
            json_object_object_foreach(attachments, attachmentName, keys) {
                Timeline timeline;
                timeline.kind = TimelineKind::Deform;
                timeline.target = slot;
                timeline.attachment = skin->Find(slot, attachmentName);
                if (timeline.attachment == nullptr || timeline.attachment->kind == AttachmentKind::Region ||
                    timeline.attachment->kind == AttachmentKind::Point) {
                    Fail("deform of \"" + std::string(attachmentName) + "\": no such vertex attachment");
                }
                const size_t length = timeline.attachment->DeformLength();
                ReadKeys(keys, "deform", timeline, animation, [&](json_object* k) {
                    const int32_t start =
                        Index(Number(k, "offset", 0.0f), length + 1, "a deform offset is out of range");
                    std::vector<float> offsets = Floats(k, "vertices");
                    if (offsets.size() > length - static_cast<size_t>(start)) {
                        Fail("a deform key reaches past its attachment's vertices");
                    }
                    timeline.deformStarts.push_back(start);
                    timeline.deformOffsets.push_back(std::move(offsets));
                });
                animation.timelines.push_back(std::move(timeline));
            }
        }
    }
}

// Timelines of constraints by name: find gives the constraint's index, read each key's values.
template <typename Find, typename ReadKey>
void ReadConstraintTimelines(json_object* constraints, const char* what, TimelineKind kind, Find find,
                             Animation& animation, ReadKey read) {
    Expect(constraints, json_type_object, what);
    json_object_object_foreach(constraints, name, keys) {
        Timeline timeline;
        timeline.kind = kind;
        timeline.target = find(name);
        if (timeline.target < 0) Fail("animation \"" + animation.name + "\": unknown constraint \"" + name + "\"");
        ReadKeys(keys, what, timeline, animation, [&](json_object* k) { read(k, timeline.values); });
        animation.timelines.push_back(std::move(timeline));
    }
}

// A draw order key's slot indices in draw order: the named slots moved by their offsets, the others in their
// setup order in the places left.
std::vector<int32_t> ReadDrawOrder(json_object* key, const SkeletonData& data, const Animation& animation) {
    json_object* offsets = Optional(key, "offsets", json_type_array);
    if (offsets == nullptr) return {};
    const size_t slots = data.slots.size();
    std::vector<int32_t> order(slots, -1), unchanged;
    size_t original = 0;
    const size_t n = Count(offsets, "draw order offsets");
    for (size_t i = 0; i < n; ++i) {
        json_object* o = Expect(json_object_array_get_idx(offsets, i), json_type_object, "a draw order offset");
        const std::string name = Text(o, "slot", "");
        const size_t slot = static_cast<size_t>(AnimatedSlot(data, animation, name.c_str()));
        if (slot < original) Fail("draw order offsets are not in slot order");
        while (original < slot) unchanged.push_back(static_cast<int32_t>(original++));
        const float place = static_cast<float>(slot) + Number(o, "offset", 0.0f);
        if (place < 0.0f || place >= static_cast<float>(slots) || place != std::floor(place)) {
            Fail("a draw order key moves slot \"" + name + "\" outside the slots");
        }
        if (order[static_cast<size_t>(place)] >= 0) Fail("a draw order key puts two slots in one place");
        order[static_cast<size_t>(place)] = static_cast<int32_t>(original++);
    }
    while (original < slots) unchanged.push_back(static_cast<int32_t>(original++));
    for (size_t i = slots; i-- > 0;) {
        if (order[i] >= 0) continue;
        order[i] = unchanged.back();
        unchanged.pop_back();
    }
    return order;
}

void ReadDrawOrderKeys(json_object* keys, const SkeletonData& data, Animation& animation) {
    Timeline timeline;
    timeline.kind = TimelineKind::DrawOrder;
    ReadKeys(keys, "draw order", timeline, animation,
             [&](json_object* k) { timeline.drawOrders.push_back(ReadDrawOrder(k, data, animation)); });
    animation.timelines.push_back(std::move(timeline));
}

void ReadPathTimelines(json_object* paths, const SkeletonData& data, Animation& animation) {
    Expect(paths, json_type_object, "an animation's paths");
    json_object_object_foreach(paths, name, properties) {
        const int32_t constraint = data.FindPathConstraint(name);
        if (constraint < 0) Fail("animation \"" + animation.name + "\": unknown constraint \"" + name + "\"");
        Expect(properties, json_type_object, "a path constraint's timelines");
        json_object_object_foreach(properties, property, keys) {
            Timeline timeline;
            timeline.target = constraint;
            if (std::strcmp(property, "position") == 0 || std::strcmp(property, "spacing") == 0) {
                const bool position = property[0] == 'p';
                timeline.kind = position ? TimelineKind::PathPosition : TimelineKind::PathSpacing;
                ReadKeys(keys, property, timeline, animation,
                         [&](json_object* k) { timeline.values.push_back(Number(k, property, 0.0f)); });
            } else if (std::strcmp(property, "mix") == 0) {
                timeline.kind = TimelineKind::PathMix;
                ReadKeys(keys, property, timeline, animation, [&](json_object* k) {
                    timeline.values.push_back(MixValue(k, "rotateMix", 1.0f));
                    timeline.values.push_back(MixValue(k, "translateMix", 1.0f));
                });
            } else {
                Fail(std::string("unknown path constraint timeline \"") + property + "\"");
            }
            animation.timelines.push_back(std::move(timeline));
        }
    }
}

void ReadEventKeys(json_object* keys, const SkeletonData& data, Animation& animation) {
    Expect(keys, json_type_array, "an animation's events");
    const size_t n = Count(keys, "event keys");
    for (size_t i = 0; i < n; ++i) {
        json_object* k = Expect(json_object_array_get_idx(keys, i), json_type_object, "an event key");
        EventKey key;
        key.time = Number(k, "time", 0.0f);
        if (key.time < 0.0f || (!animation.events.empty() && key.time < animation.events.back().time)) {
            Fail("event keys are not in time order");
        }
        const std::string name = Text(k, "name", "");
        key.event = data.FindEvent(name);
        if (key.event < 0) Fail("animation \"" + animation.name + "\": unknown event \"" + name + "\"");
        const EventData& event = data.events[static_cast<size_t>(key.event)];
        key.intValue = static_cast<int32_t>(Number(k, "int", static_cast<float>(event.intValue)));
        key.floatValue = Number(k, "float", event.floatValue);
        key.hasString = Member(k, "string") != nullptr;
        key.stringValue = Text(k, "string", "");
        animation.duration = std::max(animation.duration, key.time);
        animation.events.push_back(std::move(key));
    }
}

void ReadAnimations(json_object* root, SkeletonData& data) {
    json_object* animations = Optional(root, "animations", json_type_object);
    if (animations == nullptr) return;
    json_object_object_foreach(animations, name, a) {
        if (data.animations.size() >= kMaxItems) Fail("too many animations");
        Expect(a, json_type_object, "an animation");
        Animation animation;
        animation.name = name;
        if (json_object* bones = Member(a, "bones")) ReadBoneTimelines(bones, data, animation);
        if (json_object* slots = Member(a, "slots")) ReadSlotTimelines(slots, data, animation);
        if (json_object* deform = Member(a, "deform")) ReadDeformTimelines(deform, data, animation);
        if (json_object* ik = Member(a, "ik")) {
            ReadConstraintTimelines(
                ik, "ik", TimelineKind::Ik, [&](const char* n) { return data.FindIkConstraint(n); }, animation,
                [](json_object* k, std::vector<float>& values) {
                    values.insert(values.end(), {MixValue(k, "mix", 1.0f), std::max(Number(k, "softness", 0.0f), 0.0f),
                                                 Flag(k, "bendPositive", true) ? 1.0f : -1.0f,
                                                 Flag(k, "compress", false) ? 1.0f : 0.0f,
                                                 Flag(k, "stretch", false) ? 1.0f : 0.0f});
                });
        }
        if (json_object* transform = Member(a, "transform")) {
            ReadConstraintTimelines(
                transform, "transform", TimelineKind::TransformConstraint,
                [&](const char* n) { return data.FindTransformConstraint(n); }, animation,
                [](json_object* k, std::vector<float>& values) {
                    values.insert(values.end(), {MixValue(k, "rotateMix", 1.0f), MixValue(k, "translateMix", 1.0f),
                                                 MixValue(k, "scaleMix", 1.0f), MixValue(k, "shearMix", 1.0f)});
                });
        }
        if (json_object* order = Member(a, "drawOrder")) ReadDrawOrderKeys(order, data, animation);
        if (json_object* paths = Member(a, "path")) ReadPathTimelines(paths, data, animation);
        if (json_object* events = Member(a, "events")) ReadEventKeys(events, data, animation);
        data.animationNames.Add(animation.name, data.animations.size());
        data.animations.push_back(std::move(animation));
    }
}

}  // namespace

std::unique_ptr<SkeletonData> ReadSkeletonData(const char* text, size_t length, const Atlas& atlas,
                                               std::string& error) {
    if (length > kMaxSkeletonText) {
        error = "skeleton text too long";
        return nullptr;
    }
    if (std::optional<std::string> oversized = OversizedArrays(text, length)) {
        error = *oversized;
        return nullptr;
    }
    json_tokener* tokener = json_tokener_new_ex(kMaxDepth);
    if (tokener == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    json_object* root = json_tokener_parse_ex(tokener, text, static_cast<int>(length));
    const json_tokener_error parseError = json_tokener_get_error(tokener);
    json_tokener_free(tokener);
    if (root == nullptr || parseError != json_tokener_success) {
        error = std::string("skeleton text: ") +
                (parseError == json_tokener_success || parseError == json_tokener_continue
                     ? "incomplete"
                     : json_tokener_error_desc(parseError));
        json_object_put(root);
        return nullptr;
    }
    auto data = std::make_unique<SkeletonData>();
    try {
        Expect(root, json_type_object, "the skeleton text");
        CheckVersion(root);
        ReadBones(root, *data);
        if (data->bones.empty()) Fail("the skeleton has no bones");
        ReadIkConstraints(root, *data);
        ReadTransformConstraints(root, *data);
        ReadSlots(root, *data);
        ReadPathConstraints(root, *data);
        OrderConstraints(*data);
        ReadSkins(root, *data, atlas);
        ReadEvents(root, *data);
        ReadAnimations(root, *data);
    } catch (const ReadError& e) {
        error = e.text;
        data.reset();
    }
    json_object_put(root);
    return data;
}

}  // namespace skeleton
