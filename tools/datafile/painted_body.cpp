#include "painted_body.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace datafile {
namespace {

// Each pixel is sampled this many times across and down, so that edges are smooth.
constexpr int32_t kBodySamples = 3;

// A colour as 0xRRGGBB with the alpha it is laid with.
struct BodyInk {
    uint32_t rgb;
    float alpha = 1.0f;
};

// The colour of a point, or none where the layer does not cover it.
using BodyLayer = std::function<std::optional<BodyInk>(float x, float y)>;

uint32_t BodyShade(uint32_t rgb, float factor) {
    auto channel = [&](int32_t shift) {
        const float v = static_cast<float>((rgb >> shift) & 0xFF) * factor;
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

float BodyEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    return std::hypot((x - cx) / rx, (y - cy) / ry);
}

// The distance from a point to a segment of the given half thickness, negative inside.
float BodyStroke(float x, float y, float ax, float ay, float bx, float by, float half) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * dx, y - ay - t * dy) - half;
}

// The layers laid bottom first, each point sampled kBodySamples squared times.
RgbaPicture BodyPaint(int32_t width, int32_t height, const std::vector<BodyLayer>& layers) {
    RgbaPicture out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int32_t j = 0; j < kBodySamples; ++j) {
                for (int32_t i = 0; i < kBodySamples; ++i) {
                    const float px = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / kBodySamples;
                    const float py = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / kBodySamples;
                    float colour[3] = {0, 0, 0}, alpha = 0;
                    for (const BodyLayer& layer : layers) {
                        const std::optional<BodyInk> ink = layer(px, py);
                        if (!ink) continue;
                        for (int32_t c = 0; c < 3; ++c) {
                            const float v = static_cast<float>((ink->rgb >> (16 - 8 * c)) & 0xFF);
                            colour[c] = colour[c] * (1 - ink->alpha) + v * ink->alpha;
                        }
                        alpha = alpha + ink->alpha * (1 - alpha);
                    }
                    for (int32_t c = 0; c < 3; ++c) sum[c] += colour[c];
                    sum[3] += alpha;
                }
            }
            uint8_t* o = &out.pixels[(static_cast<size_t>(y) * width + x) * 4];
            constexpr float n = kBodySamples * kBodySamples;
            for (int32_t c = 0; c < 3; ++c) {
                o[c] = static_cast<uint8_t>(std::lround(sum[3] > 0 ? std::min(255.0f, sum[c] / sum[3]) : 0));
            }
            o[3] = static_cast<uint8_t>(std::lround(255.0f * sum[3] / n));
        }
    }
    return out;
}

// A shape given by a distance (negative inside) drawn with a darker outline of the given width.
BodyLayer BodyOutlined(std::function<float(float, float)> distance, uint32_t fill, float outline) {
    return [=](float x, float y) -> std::optional<BodyInk> {
        const float d = distance(x, y);
        if (d > outline) return std::nullopt;
        return BodyInk{d > 0 ? BodyShade(fill, 0.35f) : fill};
    };
}

RgbaPicture Tortoise() {
    constexpr uint32_t kSkin = 0x767650, kShell = 0x8A6A2E, kPlate = 0xB89248, kSeam = 0x3A2A12, kRim = 0x5E4620;
    const float cx = 78, groundTop = 74;
    std::vector<BodyLayer> layers;
    // Legs, the far pair darker, each a short thick stroke down to the ground with a toe line.
    const std::array<std::array<float, 3>, 4> legs = {{{47, 70, 0.75f}, {100, 70, 0.75f}, {60, 72, 1}, {112, 72, 1}}};
    for (const auto& [x, y, shade] : legs) {
        layers.push_back(BodyOutlined([=](float px, float py) { return BodyStroke(px, py, x, y, x + 2, 90, 7); },
                                      BodyShade(kSkin, shade), 2));
    }
    // The tail, then the neck and head reaching forward.
    layers.push_back(BodyOutlined([=](float px, float py) { return BodyStroke(px, py, 26, 74, 16, 80, 3); }, kSkin, 2));
    layers.push_back(BodyOutlined([=](float px, float py) { return BodyStroke(px, py, 110, 74, 134, 70, 8); },
                                  kSkin, 2));
    layers.push_back(BodyOutlined(
        [=](float px, float py) { return (BodyEllipse(px, py, 141, 68, 16, 12) - 1) * 12; }, kSkin, 2));
    layers.push_back([](float px, float py) -> std::optional<BodyInk> {
        if (std::hypot(px - 147, py - 63) < 1.5f) return BodyInk{0xFFFFFF};
        if (std::hypot(px - 146, py - 64) < 3.2f) return BodyInk{0x101010};
        if (std::abs(py - 73 - (px - 143) * 0.15f) < 1.0f && px > 141 && px < 156) return BodyInk{0x2A2A18};
        return std::nullopt;
    });
    // The shell: a dome of plates with dark seams, lit from above, over a darker rim.
    static constexpr std::array<std::array<float, 2>, 8> kPlates = {
        {{58, 40}, {80, 33}, {102, 40}, {42, 58}, {66, 54}, {92, 53}, {116, 59}, {30, 70}}};
    layers.push_back([=](float px, float py) -> std::optional<BodyInk> {
        const float dome = BodyEllipse(px, py, cx, groundTop, 58, 50);
        if (py > groundTop + 2 || dome > 1.04f) return std::nullopt;
        if (dome > 1.0f || py > groundTop) return BodyInk{BodyShade(kShell, 0.35f)};
        if (dome > 0.9f || py > groundTop - 8) return BodyInk{kRim};
        float nearest = 1e9f, second = 1e9f;
        for (const auto& [x, y] : kPlates) {
            const float d = std::hypot(px - x, py - y);
            if (d < nearest) {
                second = nearest;
                nearest = d;
            } else {
                second = std::min(second, d);
            }
        }
        if (second - nearest < 2.2f) return BodyInk{kSeam};
        const float light = 1.15f - 0.35f * std::clamp((py - 22) / 52, 0.0f, 1.0f);
        const float centre = std::clamp(1 - nearest / 16, 0.0f, 1.0f);
        const uint32_t plate = centre > 0.45f ? kPlate : kShell;
        return BodyInk{BodyShade(plate, light)};
    });
    return BodyPaint(160, 96, layers);
}

RgbaPicture Gnats() {
    std::vector<BodyLayer> layers;
    // A fixed scatter of flies in a loose round cloud.
    uint32_t state = 132;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
    };
    for (int32_t i = 0; i < 10; ++i) {
        const float angle = next() * 6.2831853f, reach = std::sqrt(next()) * 22;
        const float x = 32 + std::cos(angle) * reach, y = 32 + std::sin(angle) * reach * 0.8f;
        layers.push_back([=](float px, float py) -> std::optional<BodyInk> {
            if (BodyEllipse(px, py, x, y, 3.4f, 2.4f) < 1) return BodyInk{0x141414};
            if (std::hypot(px - x - 2, py - y + 3) < 2.0f || std::hypot(px - x + 2, py - y + 3) < 2.0f) {
                return BodyInk{0xD8E4F0, 0.5f};
            }
            return std::nullopt;
        });
    }
    return BodyPaint(64, 64, layers);
}

}  // namespace

RgbaPicture Painted_Body(const std::string& name) {
    if (name == "tortoise") return Tortoise();
    if (name == "gnats") return Gnats();
    throw std::invalid_argument("no painted body '" + name + "'");
}

}  // namespace datafile
