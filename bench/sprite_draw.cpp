// Sprite drawing against hand-written OpenGL 3.3 drawing the same quads, in one program.
//
// The workload: N copies of one 32 x 32 sprite (origin at its centre, grey levels with soft alpha), each rotated,
// scaled and alpha-blended, in a 1024 x 768 window. Sprite i sits at the place, angle, scale and alpha SpriteOf(i)
// gives. The runtime draws them as N instances of an object without a draw event (each draws its own sprite into
// the application surface, which the frame then presents); the references draw the same quads straight into the
// window, in a GL context of their own, with one shader, one texture and one vertex buffer, either in one draw call
// or flushed every 4 096 sprites, in the order the runtime draws them (overlapping blended sprites only match in the
// same order).
//
//   sprite_draw --sprites N --frames F [--compare] [--repetitions R] [--window]
//
// Without --compare only the runtime runs, F frames, and the last line is its frames per second ("fps=<value>").
// With --compare the runtime and both references take turns, R repetitions (5 unless given) of F / R frames each,
// so that a change in the machine's load while it runs reaches all three alike; each figure is the median over
// the repetitions, each ratio the median of the repetitions' ratios. The runtime's application surface is then
// checked against the reference's picture, and the last line holds all figures: fps, flushed_gl_fps,
// one_draw_gl_fps, ratio_vs_flushed_gl, ratio_vs_one_draw_gl and picture (match, or the share of pixels that
// differ). It runs offscreen (SDL's own video driver) unless --window asks for a window on the display.

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/memory_manager.h"
#include "core/timing.h"
#include "graphics/readback.h"
#include "graphics/surface.h"
#include "motion/instance_motion.h"
#include "platform/game_window.h"
#include "shell/frame_loop.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/layer.h"
#include "world/object.h"
#include "world/room.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kSpriteSide = 32;
constexpr int32_t kFlushEvery = 4096;
constexpr int32_t kFirstId = 100001;
constexpr int kWarmUpFrames = 5;
constexpr int kRepetitionWarmUpFrames = 1;

struct Sprite {
    float x, y, angle, scale, alpha;
};

// The workload: sprites spread over the window, every angle, scales from 0.5 to 1.375, alphas from 0.25 to 1.
Sprite SpriteOf(int32_t i) {
    return {static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 91 + i / kWidth) % kHeight),
            static_cast<float>((i * 7) % 360), 0.5f + static_cast<float>(i % 8) / 8.0f,
            0.25f + static_cast<float>(i % 4) / 4.0f};
}

// Grey rings whose alpha fades towards the edge; every channel of a texel holds the same level.
std::vector<uint32_t> SpritePixels() {
    std::vector<uint32_t> pixels(kSpriteSide * kSpriteSide);
    for (int32_t y = 0; y < kSpriteSide; ++y) {
        for (int32_t x = 0; x < kSpriteSide; ++x) {
            const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const auto grey = static_cast<uint32_t>(96 + (static_cast<int>(r) % 4) * 53);
            const auto alpha = static_cast<uint32_t>(r < 16 ? 255 - static_cast<int>(r * 8) : 0);
            pixels[y * kSpriteSide + x] = (alpha << 24) | (grey << 16) | (grey << 8) | grey;
        }
    }
    return pixels;
}

// ---- the runtime's side: a game of N instances drawing the sprite -------------------------------------------------

// The pacing's sleep is answered at once: the timer jumps the whole wait and, with no sleep margin left to spin
// through (set once the runner has started), the first reading after it ends the sleep.
int64_t g_now = 0;
int64_t PacedClock() { return g_now; }
int64_t PacedSleepClock() { return g_now += 1000; }
void PacedSleepTimer(int64_t milliseconds) { g_now += milliseconds * 1000; }

void Create(CInstance* self, CInstance*) {
    const Sprite s = SpriteOf(self->id - kFirstId);
    CInstance_SetImageAngle(self, s.angle);
    CInstance_SetImageXScale(self, s.scale);
    CInstance_SetImageYScale(self, s.scale);
    self->imageAlpha = s.alpha;
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjSprite_Create_0", Create, nullptr}};

std::vector<uint8_t> SpriteGame(int32_t sprites) {
    datafile::HeaderInfo header;
    header.gameName = "sprite_draw";
    header.windowWidth = kWidth;
    header.windowHeight = kHeight;
    // Borderless, so that the window keeps its size on a display of the same size (the offscreen driver's is
    // 1024 x 768) instead of giving up the caption's height.
    header.infoFlags = kWindowBorderless;
    header.lastInstanceId = kFirstId + sprites;
    header.roomOrder = {0};
    datafile::ObjectDefinition object;
    object.name = "ObjSprite";
    object.sprite = 0;
    object.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}};
    datafile::RoomInfo room = TestRoom("room0", std::vector<int32_t>(static_cast<size_t>(sprites), 0), kFirstId);
    room.width = kWidth;
    room.height = kHeight;
    room.speed = 60;
    room.colour = 0;
    for (int32_t i = 0; i < sprites; ++i) {
        const Sprite s = SpriteOf(i);
        room.instances[static_cast<size_t>(i)].x = static_cast<int32_t>(s.x);
        room.instances[static_cast<size_t>(i)].y = static_cast<int32_t>(s.y);
    }

    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, header);
    const std::vector<uint32_t> pixels = SpritePixels();
    uint32_t size = 0;
    uint8_t* encoded = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), kSpriteSide, kSpriteSide,
                                          size);
    std::vector<uint8_t> png(encoded, encoded + size);
    MemoryManager::Free(encoded);
    const std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(
        writer, {{0, 0, kSpriteSide, kSpriteSide, 0, 0, kSpriteSide, kSpriteSide, kSpriteSide, kSpriteSide, 0}});
    datafile::WriteTexturePages(writer, true, {{true, 0, png}});
    datafile::SpriteInfo sprite;
    sprite.name = "spr_ring";
    sprite.width = sprite.height = kSpriteSide;
    sprite.bboxRight = sprite.bboxBottom = kSpriteSide - 1;
    sprite.xOrigin = sprite.yOrigin = kSpriteSide / 2;
    sprite.collisionKind = 0;
    sprite.frames = entries;
    datafile::WriteSprites(writer, true, {sprite});
    datafile::WriteObjectChunk(writer, header.formatVersion, {object});
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

// The order the runtime draws the sprites in: the instance elements of its layers from first to last (the room
// files its instances on their layer in the order of the instance-id map, not of their ids); the plain order when
// the room has no layers.
std::vector<int32_t> RuntimeOrder(int32_t sprites) {
    std::vector<int32_t> order;
    for (const CLayer* layer = CurrentRoom->layers.first; layer != nullptr; layer = layer->next) {
        for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
            if (e->kind == eLayerElement_Instance) {
                order.push_back(static_cast<const CLayerInstanceElement*>(e)->instanceId - kFirstId);
            }
        }
    }
    if (order.size() != static_cast<size_t>(sprites)) {
        order.resize(static_cast<size_t>(sprites));
        for (int32_t i = 0; i < sprites; ++i) order[static_cast<size_t>(i)] = i;
    }
    return order;
}

// ---- the hand-written reference ---------------------------------------------------------------------------------

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec2 screen;
out vec2 vUv;
out vec4 vColour;
void main() {
    gl_Position = vec4(position.x * 2.0 / screen.x - 1.0, 1.0 - position.y * 2.0 / screen.y, 0.0, 1.0);
    vUv = uv;
    vColour = colour;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D page;
out vec4 fragment;
void main() { fragment = texture(page, vUv) * vColour; }
)";

struct Vertex {
    float x, y, u, v;
    uint32_t colour;
};

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

class Reference {
public:
    explicit Reference(std::vector<int32_t> order) : m_order(std::move(order)) {
        m_program = glCreateProgram();
        const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(m_program, vertex);
        glAttachShader(m_program, fragment);
        glLinkProgram(m_program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        m_ready = linked != 0;

        const std::vector<uint32_t> pixels = SpritePixels();
        glActiveTexture(GL_TEXTURE0);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSpriteSide, kSpriteSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        glGenVertexArrays(1, &m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glBindVertexArray(0);
        m_vertices.resize(m_order.size() * 6);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    ~Reference() {
        glDeleteBuffers(1, &m_buffer);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteTextures(1, &m_texture);
        glDeleteProgram(m_program);
    }

    bool Ready() const { return m_ready; }

    // One frame into the bound framebuffer: the quads are built on the CPU every frame, as a renderer does, and
    // handed over flushEvery sprites at a time, with a glFlush between hand-overs.
    void Draw(int32_t flushEvery) {
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m_program);
        glUniform2f(glGetUniformLocation(m_program, "screen"), kWidth, kHeight);
        glUniform1i(glGetUniformLocation(m_program, "page"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glBindSampler(0, 0);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        const auto sprites = static_cast<int32_t>(m_order.size());
        for (int32_t first = 0; first < sprites; first += flushEvery) {
            const int32_t count = std::min(flushEvery, sprites - first);
            for (int32_t i = 0; i < count; ++i) {
                Quad(SpriteOf(m_order[static_cast<size_t>(first + i)]), &m_vertices[static_cast<size_t>(i) * 6]);
            }
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex)) * count * 6, m_vertices.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, count * 6);
            if (first + count < sprites) glFlush();
        }
        glBindVertexArray(0);
    }

private:
    // The sprite's corners about its origin, scaled, then turned by its angle (counter-clockwise on the screen).
    static void Quad(const Sprite& s, Vertex* out) {
        const float radians = s.angle * 3.14159265f / 180.0f;
        const float c = std::cos(radians) * s.scale, n = std::sin(radians) * s.scale;
        const float h = kSpriteSide / 2.0f;
        auto corner = [&](float dx, float dy, float u, float v) {
            return Vertex{s.x + dx * c + dy * n, s.y - dx * n + dy * c, u, v,
                          (static_cast<uint32_t>(s.alpha * 255.0f + 0.5f) << 24) | 0xFFFFFFu};
        };
        const Vertex a = corner(-h, -h, 0, 0), b = corner(h, -h, 1, 0), d = corner(-h, h, 0, 1), e = corner(h, h, 1, 1);
        const Vertex triangles[6] = {a, b, d, b, e, d};
        std::copy(triangles, triangles + 6, out);
    }

    GLuint m_program = 0, m_texture = 0, m_vertexArray = 0, m_buffer = 0;
    bool m_ready = false;
    std::vector<int32_t> m_order;
    std::vector<Vertex> m_vertices;
};

// ---- timing and the picture check -------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

template <typename Frame>
double FramesPerSecond(int frames, Frame frame, int warmUpFrames = kWarmUpFrames) {
    for (int i = 0; i < warmUpFrames; ++i) frame();
    glFinish();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) frame();
    glFinish();
    return frames / std::chrono::duration<double>(Clock::now() - start).count();
}

// The reference's picture drawn into a texture target, rows from the top as the runtime's surface reads give them.
std::vector<uint8_t> ReferencePicture(Reference& reference) {
    GLuint texture = 0, target = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    reference.Draw(kFlushEvery);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &target);
    glDeleteTextures(1, &texture);
    std::vector<uint8_t> picture(bottomUp.size());
    const size_t row = static_cast<size_t>(kWidth) * 4;
    for (int32_t y = 0; y < kHeight; ++y) {
        std::memcpy(&picture[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(kHeight - 1 - y) * row], row);
    }
    return picture;
}

// The share of pixels whose grey level differs by more than a rounding step. The sprite is grey, so the order of
// the colour channels does not matter; alpha is left out (the surface keeps blended alpha, the window does not).
double DifferingShare(const uint8_t* runtime, const std::vector<uint8_t>& reference) {
    constexpr int kTolerance = 6;
    int64_t differing = 0;
    for (size_t p = 0; p < reference.size(); p += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(static_cast<int>(runtime[p + c]) - static_cast<int>(reference[p + c])) > kTolerance) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(reference.size() / 4);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Options {
    int32_t sprites = 10000;
    int frames = 200;
    int repetitions = 5;
    bool compare = false;
    bool window = false;
};

bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sprites" && i + 1 < argc) {
            options.sprites = std::atoi(argv[++i]);
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--repetitions" && i + 1 < argc) {
            options.repetitions = std::atoi(argv[++i]);
        } else if (arg == "--compare") {
            options.compare = true;
        } else if (arg == "--window") {
            options.window = true;
        } else {
            return false;
        }
    }
    return options.sprites > 0 && options.sprites <= 1000000 && options.frames > 0 && options.repetitions > 0 &&
           options.repetitions <= 1000;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: sprite_draw --sprites N (1 to 1000000) --frames F [--compare] [--repetitions R (1 to "
                     "1000)] [--window]\n");
        return 2;
    }
    if (options.window) RunnerHarness::VideoDriver = "x11";
    TestGameFunctions = kFunctions;
    Frame_SetClock(PacedClock);
    Timing_SetSleepSeam(PacedSleepClock, PacedSleepTimer);
    RunnerHarness harness(SpriteGame(options.sprites), TestGame_Link);
    if (!harness.Started()) {
        std::fprintf(stderr, "sprite_draw: the runner did not start\n");
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    Timing_SetSleepMargin(0);
    const auto runtimeFrame = [&] { harness.RunFrames(1); };
    if (!options.compare) {
        const double runtimeFps = FramesPerSecond(options.frames, runtimeFrame);
        std::printf("runtime: %d sprites, %.1f frames per second\n", options.sprites, runtimeFps);
        std::printf("fps=%.2f\n", runtimeFps);
        return harness.End();
    }

    uint8_t* surface = nullptr;
    double differing = 1.0;
    std::vector<double> runtimeRuns, flushedRuns, oneDrawRuns, vsFlushedRuns, vsOneDrawRuns;
    // The references draw in a context of their own on the same window, so that neither side inherits the other's
    // state or the driver's queues (a shared context let the runtime's hand-overs slow the reference that followed).
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    const SDL_GLContext runtimeContext = SDL_GL_GetCurrentContext();
    const SDL_GLContext referenceContext = SDL_GL_CreateContext(window);
    if (referenceContext == nullptr) {
        std::fprintf(stderr, "sprite_draw: no context for the reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    {
        Reference reference(RuntimeOrder(options.sprites));
        if (!reference.Ready()) {
            std::fprintf(stderr, "sprite_draw: the reference shaders did not build\n");
            return 1;
        }
        const auto referenceFrame = [&](int32_t flushEvery) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            reference.Draw(flushEvery);
            SDL_GL_SwapWindow(window);
        };
        const int framesEach = std::max(1, options.frames / options.repetitions);
        for (int r = 0; r < options.repetitions; ++r) {
            const int warmUp = r == 0 ? kWarmUpFrames : kRepetitionWarmUpFrames;
            SDL_GL_MakeCurrent(window, runtimeContext);
            runtimeRuns.push_back(FramesPerSecond(framesEach, runtimeFrame, warmUp));
            // The last runtime frames ran after the reference's, so the picture also shows that they do not mix.
            if (r == options.repetitions - 1) {
                surface = Surface_GrabBitmap(ApplicationSurfaceId, 0, 0, kWidth, kHeight);
            }
            SDL_GL_MakeCurrent(window, referenceContext);
            flushedRuns.push_back(FramesPerSecond(framesEach, [&] { referenceFrame(kFlushEvery); }, warmUp));
            oneDrawRuns.push_back(FramesPerSecond(framesEach, [&] { referenceFrame(options.sprites); }, warmUp));
            vsFlushedRuns.push_back(runtimeRuns.back() / flushedRuns.back());
            vsOneDrawRuns.push_back(runtimeRuns.back() / oneDrawRuns.back());
        }
        if (surface != nullptr) differing = DifferingShare(surface, ReferencePicture(reference));
    }
    SDL_GL_MakeCurrent(window, runtimeContext);
    SDL_GL_DeleteContext(referenceContext);
    if (surface != nullptr) MemoryManager::Free(surface);
    const double runtimeFps = Median(runtimeRuns), flushedFps = Median(flushedRuns), oneDrawFps = Median(oneDrawRuns);
    std::printf("runtime: %d sprites, %.1f frames per second (median of %d)\n", options.sprites, runtimeFps,
                options.repetitions);
    std::printf("hand-written GL flushed every %d: %.1f frames per second; in one draw: %.1f\n", kFlushEvery,
                flushedFps, oneDrawFps);
    char picture[64];
    if (differing <= 0.01) {
        std::snprintf(picture, sizeof picture, "match");
    } else {
        std::snprintf(picture, sizeof picture, "differs_in_%.1f%%", differing * 100);
    }
    std::printf("fps=%.2f flushed_gl_fps=%.2f one_draw_gl_fps=%.2f ratio_vs_flushed_gl=%.3f ratio_vs_one_draw_gl=%.3f "
                "picture=%s\n",
                runtimeFps, flushedFps, oneDrawFps, Median(vsFlushedRuns), Median(vsOneDrawRuns), picture);
    harness.End();
    Frame_SetClock(nullptr);
    Timing_SetSleepSeam(nullptr, nullptr);
    return differing <= 0.01 ? 0 : 1;
}
