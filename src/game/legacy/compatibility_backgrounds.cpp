#include "game/legacy/compatibility_backgrounds.h"

#include "core/game_code.h"
#include "game/game_builtins.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kForegroundPrefix = "Compatibility_Foreground_";
constexpr const char* kBackgroundPrefix = "Compatibility_Background_";
constexpr const char* kColourName = "Compatibility_Colour";
// Both prefixes are 25 characters: the slot digit follows at position 26.
constexpr int kSlotPosition = 26;
constexpr int kSlots = 8;
// The element kind of a background, as layer_get_element_type reports it.
constexpr int kBackgroundElement = 1;
constexpr int kCreatorArguments = 15;

// What a layer's name makes of it.
struct LayerName {
    enum Kind { kForeground, kBackground, kNoSlot, kColour, kOther } kind;
    Value slot;  // for a foreground or background
};

// The first prefix the name holds decides; a prefix with nothing after it names no slot. With slotsOnly the colour
// name is not looked for (the finder's scan).
LayerName ReadName(kzl::Scope& s, const Value& name, bool slotsOnly = false) {
    const std::pair<const char*, LayerName::Kind> prefixes[] = {{kForegroundPrefix, LayerName::kForeground},
                                                                {kBackgroundPrefix, LayerName::kBackground}};
    for (const auto& [prefix, kind] : prefixes) {
        if (fn::string_pos(s, prefix, name) > 0) {
            const Value c = fn::string_char_at(s, name, kSlotPosition);
            if (fn::string_length(s, c) == 0) return {LayerName::kNoSlot, Value()};
            return {kind, fn::real(s, c)};
        }
    }
    if (!slotsOnly && fn::string_pos(s, kColourName, name) > 0) return {LayerName::kColour, Value()};
    return {LayerName::kOther, Value()};
}

// The last background element of the layer, or -1.
Value LastBackgroundElement(kzl::Scope& s, const Value& layer) {
    Value found = -1;
    const Value elements = fn::layer_get_all_elements(s, layer);
    const Value n = fn::array_length_1d(s, elements);
    for (int32_t i = 0; Value(i) < n; ++i) {
        const Value element = kzl::Element(elements, i);
        if (fn::layer_get_element_type(s, element) == kBackgroundElement) found = element;
    }
    return found;
}

// [element, layer] and, for a slot's finder, the foreground flag after them.
Value Found(const Value& element, const Value& layer) {
    Value array;
    kzl::SetElement(array, 0, element);
    kzl::SetElement(array, 1, layer);
    return array;
}
Value Found(const Value& element, const Value& layer, const Value& flag) {
    Value array = Found(element, layer);
    kzl::SetElement(array, 2, flag);
    return array;
}

}  // namespace

// The first listed layer named for the slot. A slot without one gets an invisible, spriteless, tiled, white
// background of its own.
TaggedValue& kzl_Script___background_get_element(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___background_get_element");
    const Value slot = Argument(argc, args, 0);
    const Value layers = fn::layer_get_all(s);
    const Value n = fn::array_length_1d(s, layers);
    Value layer = -1;
    Value flag = 0;
    for (int32_t i = 0; Value(i) < n; ++i) {
        const LayerName name = ReadName(s, fn::layer_get_name(s, kzl::Element(layers, i)), true);
        if ((name.kind == LayerName::kForeground || name.kind == LayerName::kBackground) && name.slot == slot) {
            layer = kzl::Element(layers, i);
            flag = name.kind == LayerName::kForeground ? 1 : 0;
            break;
        }
    }
    if (layer != -1) {
        const Value element = LastBackgroundElement(s, layer);
        return Return(result, element != -1 ? Found(element, layer, flag) : Found(-1, -1, -1));
    }
    const Value created =
        kzl::CallScript(s, kzl_Script___background_set_element, slot, 0, 0, -1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 16777215, 1);
    return Return(result, Found(kzl::Element(created, 0), kzl::Element(created, 1), 0));
}

// Foreground n lies at front - 100 n, background n at back - 100 - 100 n and the colour at back, where front is 100
// in front of the frontmost other layer and back 1100 behind the rearmost. A room with no other layer plans
// around depth 0, so that its foregrounds still lie in front of its backgrounds.
TaggedValue& kzl_Script___background_set_element(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___background_set_element");
    Value a[kCreatorArguments];
    for (int i = 0; i < kCreatorArguments; ++i) a[i] = Argument(argc, args, i);
    const Value& slot = a[0];

    Value slotLayer;
    Value slotForeground;
    for (int32_t k = 0; k < kSlots; ++k) {
        kzl::SetElement(slotLayer, k, -1);
        kzl::SetElement(slotForeground, k, 0);
    }
    Value colourLayer = -1;
    Value front = 1000000000;
    Value back = -1000000000;
    bool otherLayers = false;
    const Value layers = fn::layer_get_all(s);
    const Value n = fn::array_length_1d(s, layers);
    for (int32_t i = 0; Value(i) < n; ++i) {
        const Value id = kzl::Element(layers, i);
        const LayerName name = ReadName(s, fn::layer_get_name(s, id));
        switch (name.kind) {
            case LayerName::kForeground:
            case LayerName::kBackground: {
                const int32_t k = static_cast<int32_t>(name.slot.Int64());
                kzl::SetElement(slotLayer, k, id);
                kzl::SetElement(slotForeground, k, name.kind == LayerName::kForeground ? 1 : 0);
                break;
            }
            case LayerName::kColour:
                colourLayer = id;
                break;
            case LayerName::kOther: {
                const Value d = fn::layer_get_depth(s, id);
                if (d < front) front = d;
                if (d > back) back = d;
                otherLayers = true;
                break;
            }
            case LayerName::kNoSlot:
                break;
        }
    }
    if (!otherLayers) front = back = 0;
    back = fn::min(s, back + 1100, 2147483600);
    front = fn::max(s, front - 100, -2147482000);

    for (int32_t k = 0; k < kSlots; ++k) {
        const Value layer = kzl::Element(slotLayer, k);
        if (layer == -1) continue;
        const Value depth = kzl::Element(slotForeground, k) == 1 ? front - Value(100 * k) : back - 100 - Value(100 * k);
        fn::layer_depth(s, layer, depth);
    }
    if (colourLayer != -1) fn::layer_depth(s, colourLayer, back);

    Value name;
    Value depth;
    Value old;
    if (slot == -1) {
        name = kColourName;
        depth = back;
        old = colourLayer;
    } else {
        if (a[2] == 1) {
            name = Value(kForegroundPrefix) + fn::string(s, slot);
            depth = front - slot * 100;
        } else {
            name = Value(kBackgroundPrefix) + fn::string(s, slot);
            depth = back - 100 - slot * 100;
        }
        old = kzl::Element(slotLayer, static_cast<int32_t>(slot.Int64()));
    }
    if (old != -1) fn::layer_destroy(s, old);

    const Value layer = fn::layer_create(s, depth, name);
    fn::layer_x(s, layer, a[4]);
    fn::layer_y(s, layer, a[5]);
    fn::layer_hspeed(s, layer, a[11]);
    fn::layer_vspeed(s, layer, a[12]);
    const Value element = fn::layer_background_create(s, layer, a[3]);
    fn::layer_background_visible(s, element, a[1]);
    fn::layer_background_htiled(s, element, a[6]);
    fn::layer_background_vtiled(s, element, a[7]);
    fn::layer_background_xscale(s, element, a[8]);
    fn::layer_background_yscale(s, element, a[9]);
    fn::layer_background_stretch(s, element, a[10]);
    fn::layer_background_blend(s, element, a[13]);
    fn::layer_background_alpha(s, element, a[14]);
    return Return(result, Found(element, layer));
}

// The first listed colour layer; without one, an invisible black stretched background on a new colour layer.
TaggedValue& kzl_Script___background_get_colour_element(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                        TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script___background_get_colour_element");
    const Value layers = fn::layer_get_all(s);
    const Value n = fn::array_length_1d(s, layers);
    for (int32_t i = 0; Value(i) < n; ++i) {
        const Value layer = kzl::Element(layers, i);
        if (fn::string_pos(s, kColourName, fn::layer_get_name(s, layer)) > 0) {
            const Value element = LastBackgroundElement(s, layer);
            return Return(result, element != -1 ? Found(element, layer) : Found(-1, -1));
        }
    }
    const Value created =
        kzl::CallScript(s, kzl_Script___background_set_element, -1, 0, 0, -1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1);
    return Return(result, Found(kzl::Element(created, 0), kzl::Element(created, 1)));
}
