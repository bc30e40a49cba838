#include "creature_sheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace datafile {
namespace {

// Frames are posed at this many times their size and then averaged down, so that turned edges stay smooth.
constexpr int32_t kSuper = 4;

// How a frame bends the fitted picture: moved (fractions of the frame; lift is upwards), turned about the
// middle of the body (degrees, positive lifts the head of a creature facing right), scaled about the middle of
// its bottom edge, and recoloured.
struct Pose {
    float forward = 0, lift = 0, angle = 0, xScale = 1, yScale = 1;
    float shade = 1, grey = 0, alpha = 1;
};

Pose PoseOf(const std::string& word, int32_t phase, int32_t run) {
    const bool odd = phase % 2 == 1;
    Pose p;
    if (word == "rest") {
        if (odd) p.yScale = 0.94f;
    } else if (word == "move" || word == "up" || word == "down") {
        if (odd) p.lift = 0.05f;
        p.angle = odd ? 3.0f : -1.0f;
        if (word != "move") {
            p.angle += word == "up" ? 14.0f : -14.0f;
            p.xScale = p.yScale = 0.9f;
        }
    } else if (word == "sleep") {
        p.xScale = 1.06f;
        p.yScale = odd ? 0.56f : 0.6f;
        p.shade = 0.78f;
    } else if (word == "attack") {
        p.forward = odd ? 0.14f : 0.08f;
        p.angle = odd ? -10.0f : -6.0f;
        p.xScale = 1.04f;
    } else if (word == "fly") {
        static constexpr float kFold[4] = {1.0f, 0.84f, 0.68f, 0.84f};
        static constexpr float kLift[4] = {0.0f, 0.04f, 0.08f, 0.04f};
        p.yScale = kFold[phase % 4];
        p.lift = kLift[phase % 4];
    } else if (word == "sway") {
        p.angle = odd ? -4.0f : 4.0f;
    } else if (word == "grow") {
        p.xScale = p.yScale = 0.45f + 0.55f * static_cast<float>(phase + 1) / static_cast<float>(run);
    } else if (word == "eaten") {
        p.xScale = p.yScale = 0.55f;
        p.grey = 0.8f;
        p.alpha = 0.7f;
    } else {
        throw std::invalid_argument("unknown pose '" + word + "'");
    }
    return p;
}

// One pixel of the picture between pixel centres, premultiplied by its alpha; outside the picture is clear.
void Sample(const RgbaPicture& picture, float x, float y, float out[4]) {
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int32_t x0 = static_cast<int32_t>(std::floor(fx)), y0 = static_cast<int32_t>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    std::fill(out, out + 4, 0.0f);
    for (int32_t j = 0; j < 2; ++j) {
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t px = x0 + i, py = y0 + j;
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
            const float weight = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            const uint8_t* p = &picture.pixels[(static_cast<size_t>(py) * picture.width + px) * 4];
            const float a = weight * static_cast<float>(p[3]) / 255.0f;
            for (int32_t c = 0; c < 3; ++c) out[c] += a * static_cast<float>(p[c]);
            out[3] += a;
        }
    }
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The body drawn into a canvas of the same size under the pose, by taking each canvas pixel back into the body.
RgbaPicture Posed(const RgbaPicture& body, const Pose& pose) {
    const float w = static_cast<float>(body.width), h = static_cast<float>(body.height);
    RgbaPicture out{body.width, body.height, std::vector<uint8_t>(body.pixels.size())};
    // Scaled about the middle of the bottom edge, turned about the middle, then moved.
    const float radians = pose.angle * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(radians), sinA = std::sin(radians);
    const float cx = w / 2, cy = h / 2;
    for (int32_t y = 0; y < body.height; ++y) {
        for (int32_t x = 0; x < body.width; ++x) {
            float bx = static_cast<float>(x) + 0.5f - pose.forward * w - cx;
            float by = static_cast<float>(y) + 0.5f + pose.lift * h - cy;
            // A positive angle lifts the head: on screen (y down) that turns anticlockwise; undo it.
            const float rx = cosA * bx - sinA * by, ry = sinA * bx + cosA * by;
            bx = (rx + cx - w / 2) / pose.xScale + w / 2;
            by = (ry + cy - h) / pose.yScale + h;
            float pixel[4];
            Sample(body, bx, by, pixel);
            if (pixel[3] <= 0.0f) continue;
            uint8_t* o = &out.pixels[(static_cast<size_t>(y) * body.width + x) * 4];
            const float lightness = (0.3f * pixel[0] + 0.59f * pixel[1] + 0.11f * pixel[2]) / pixel[3];
            for (int32_t c = 0; c < 3; ++c) {
                const float colour = pixel[c] / pixel[3];
                o[c] = Byte((colour + (lightness - colour) * pose.grey) * pose.shade);
            }
            o[3] = Byte(pixel[3] * 255.0f * pose.alpha);
        }
    }
    return out;
}

}  // namespace

RgbaPicture Creature_Body(const RgbaPicture& picture, int32_t width, int32_t height) {
    // The body keeps a small margin across so that a lunge or a turn stays inside the frame.
    const int32_t big = width * kSuper, tall = height * kSuper;
    const RgbaPicture fitted = Picture_Fit(picture, big * 7 / 8, tall);
    RgbaPicture body{big, tall, std::vector<uint8_t>(static_cast<size_t>(big) * tall * 4)};
    const int32_t left = (big - fitted.width) / 2;
    for (int32_t y = 0; y < tall; ++y) {
        std::copy_n(&fitted.pixels[static_cast<size_t>(y) * fitted.width * 4], fitted.width * 4,
                    &body.pixels[(static_cast<size_t>(y) * big + left) * 4]);
    }
    return body;
}

RgbaPicture Creature_Frame(const RgbaPicture& body, const std::vector<std::string>& poses, int32_t frame,
                           int32_t width, int32_t height) {
    if (frame < 0 || static_cast<size_t>(frame) >= poses.size()) {
        throw std::invalid_argument("frame " + std::to_string(frame) + " has no pose (" +
                                    std::to_string(poses.size()) + " given)");
    }
    if (body.width != width * kSuper || body.height != height * kSuper) {
        throw std::invalid_argument("the body was not made for frames of " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    int32_t start = frame, end = frame;
    while (start > 0 && poses[start - 1] == poses[frame]) --start;
    while (static_cast<size_t>(end + 1) < poses.size() && poses[end + 1] == poses[frame]) ++end;
    const Pose pose = PoseOf(poses[frame], frame - start, end - start + 1);
    return Picture_Fit(Posed(body, pose), width, height);
}

RgbaPicture Creature_Mirror(const RgbaPicture& picture) {
    RgbaPicture out = picture;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            std::copy_n(&picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4], 4,
                        &out.pixels[(static_cast<size_t>(y) * picture.width + picture.width - 1 - x) * 4]);
        }
    }
    return out;
}

RgbaPicture Creature_Tint(const RgbaPicture& picture, uint32_t rgb) {
    RgbaPicture out = picture;
    const float colour[3] = {static_cast<float>(rgb >> 16 & 0xFF), static_cast<float>(rgb >> 8 & 0xFF),
                             static_cast<float>(rgb & 0xFF)};
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        const uint8_t* p = &picture.pixels[i];
        const float lightness = (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
        // Lightness only shades: the darkest parts keep half the colour, so a dark picture still comes out light.
        for (int32_t c = 0; c < 3; ++c) out.pixels[i + c] = Byte(colour[c] * (0.5f + 0.5f * lightness));
    }
    return out;
}

}  // namespace datafile
