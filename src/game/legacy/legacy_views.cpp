#include "game/legacy/legacy_views.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kLastCameraProperty = 9;
constexpr int kLastProperty = 16;

// The property a code selects: the code is compared with 0 to 16, each a 64-bit integer, so a real code is
// truncated towards zero first (3.9 is 3, -0.5 is 0). -1 when none matches.
int Property(const Value& code) {
    for (int property = 0; property <= kLastProperty; ++property) {
        if (code == Value::Int64(property)) return property;
    }
    return -1;
}

// Codes 0 to 9 read the view's camera, 10 to 16 the view.
constexpr std::array<const kzl::Builtin*, kLastCameraProperty + 1> kCameraGetters = {
    &fn::camera_get_view_x,        &fn::camera_get_view_y,        &fn::camera_get_view_width,
    &fn::camera_get_view_height,   &fn::camera_get_view_angle,    &fn::camera_get_view_border_x,
    &fn::camera_get_view_border_y, &fn::camera_get_view_speed_x,  &fn::camera_get_view_speed_y,
    &fn::camera_get_view_target,
};
constexpr std::array<const kzl::Builtin*, kLastProperty - kLastCameraProperty> kViewGetters = {
    &fn::view_get_visible, &fn::view_get_xport,  &fn::view_get_yport,          &fn::view_get_wport,
    &fn::view_get_hport,   &fn::view_get_camera, &fn::view_get_surface_id,
};
constexpr std::array<const kzl::Builtin*, kLastProperty - kLastCameraProperty> kViewSetters = {
    &fn::view_set_visible, &fn::view_set_xport,  &fn::view_set_yport,          &fn::view_set_wport,
    &fn::view_set_hport,   &fn::view_set_camera, &fn::view_set_surface_id,
};

// How a camera property is written: most setters take a pair (x and y, width and height, horizontal and vertical),
// so the other member of the pair is read from the camera first and passed on unchanged.
struct CameraWrite {
    const kzl::Builtin* setter;
    const kzl::Builtin* partner;  // null: the setter takes the value alone
    bool valueFirst;
};
constexpr std::array<CameraWrite, kLastCameraProperty + 1> kCameraWrites = {{
    {&fn::camera_set_view_pos, &fn::camera_get_view_y, true},
    {&fn::camera_set_view_pos, &fn::camera_get_view_x, false},
    {&fn::camera_set_view_size, &fn::camera_get_view_height, true},
    {&fn::camera_set_view_size, &fn::camera_get_view_width, false},
    {&fn::camera_set_view_angle, nullptr, true},
    {&fn::camera_set_view_border, &fn::camera_get_view_border_y, true},
    {&fn::camera_set_view_border, &fn::camera_get_view_border_x, false},
    {&fn::camera_set_view_speed, &fn::camera_get_view_speed_y, true},
    {&fn::camera_set_view_speed, &fn::camera_get_view_speed_x, false},
    {&fn::camera_set_view_target, nullptr, true},
}};

}  // namespace

// -1 for a code outside 0 to 16.
TaggedValue& kzl_Script___view_get(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___view_get");
    Return(result, 0);
    const Value view = Argument(argc, args, 1);
    const int property = Property(Argument(argc, args, 0));
    Value answer = -1;
    if (property >= 0 && property <= kLastCameraProperty) {
        const Value camera = fn::view_get_camera(s, view);
        answer = (*kCameraGetters[static_cast<size_t>(property)])(s, camera);
    } else if (property > kLastCameraProperty) {
        answer = (*kViewGetters[static_cast<size_t>(property - kLastCameraProperty - 1)])(s, view);
    }
    return Return(result, answer);
}

// A code outside 0 to 16 writes nothing; the setter's own answer is dropped.
TaggedValue& kzl_Script___view_set_internal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___view_set_internal");
    Return(result, 0);
    const Value view = Argument(argc, args, 1);
    const Value value = Argument(argc, args, 2);
    const int property = Property(Argument(argc, args, 0));
    if (property >= 0 && property <= kLastCameraProperty) {
        const Value camera = fn::view_get_camera(s, view);
        const CameraWrite& write = kCameraWrites[static_cast<size_t>(property)];
        if (write.partner == nullptr) {
            (*write.setter)(s, camera, value);
        } else {
            const Value partner = (*write.partner)(s, camera);
            if (write.valueFirst) {
                (*write.setter)(s, camera, value, partner);
            } else {
                (*write.setter)(s, camera, partner, value);
            }
        }
    } else if (property > kLastCameraProperty) {
        (*kViewSetters[static_cast<size_t>(property - kLastCameraProperty - 1)])(s, view, value);
    }
    return Return(result, 0);
}

// Answers the property as the built-ins hold it after the write (a port rounded to a whole number, a position in
// single precision), or -1 for a code outside 0 to 16.
TaggedValue& kzl_Script___view_set(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___view_set");
    Return(result, 0);
    const Value code = Argument(argc, args, 0);
    const Value view = Argument(argc, args, 1);
    kzl::CallScript(s, kzl_Script___view_set_internal, code, view, Argument(argc, args, 2));
    return Return(result, kzl::CallScript(s, kzl_Script___view_get, code, view));
}

// Nothing in the game calls it.
TaggedValue& kzl_Script___init_view(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script___init_view");
    return Return(result, 0);
}
