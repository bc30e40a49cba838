/*
 * Draws a table of the audio library's sources, with a row of boxes for the buffers queued on
 * each. The drawing walks the current context's source list under the context's lock, takes the
 * line colour from the source's state, and matches sources with the engine's voices to decide
 * whether buffer details are shown. It reads the library's and the engine's state and changes
 * neither.
 */
#include "audio/audio_debug.h"

#include "audio/al.h"
#include "audio/al_objects.h"
#include "audio/alc.h"
#include "audio/audio_engine.h"
#include "audio/saturating_conversion.h"
#include "graphics/debug_overlay.h"

namespace {

// Every text of the page but the box labels has this outline.
constexpr uint32_t kOutline = 0x0FF00000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr float kLeft = 10.0f;
constexpr float kTop = 100.0f;
constexpr float kBoxWidth = 100.0f;
// Five more than the box width, which leaves a gap between neighbouring buffers.
constexpr float kBoxStep = 105.0f;

// The line colour of a source state; 0 for the states that get no line.
uint32_t LineColour(int32_t state) {
    switch (state) {
        case AL_PLAYING: return kWhite;
        case AL_PAUSED: return 0xFF00FFFFu;
        case AL_STOPPED: return 0xFF0000FFu;
        default: return 0;
    }
}

// A source the engine plays a voice on: voice index = source id - 1, existing and active.
bool Known(const SALSource& source) {
    // Source ids start at 1 and voices at 0, so source 1 belongs to voice 0. An id of 0 gives -1
    // and is refused before the table is indexed, as is an id past its end or a slot with no
    // voice.
    const auto& voices = Audio_Voices();
    const int32_t voice = source.id - 1;
    return voice >= 0 && voice < static_cast<int32_t>(voices.size()) && voices[static_cast<size_t>(voice)] != nullptr &&
           voices[static_cast<size_t>(voice)]->active;
}

}  // namespace

void AudioDebug_Draw() {
    const auto w3 = static_cast<float>(Debug_TextWidth("MMM", -1));
    const auto w5 = static_cast<float>(Debug_TextWidth("MMMMM", -1));
    const auto w8 = static_cast<float>(Debug_TextWidth("MMMMMMMM", -1));
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    // Held until the function returns, so that whoever else takes this lock cannot change the
    // sources or their queues during the walk.
    NamedMutexLock hold(context->lock);
    const float h = debugLineHeight;
    Debug_DrawText(kLeft, kTop, kOutline, kWhite, "Audio Debug!");
    Debug_DrawText(kLeft, kTop + h, kOutline, kWhite, "Active Sources");
    float y = kTop + h;
    // The first four columns are three characters wide and the gain column five; the name gets
    // sixteen and the position eight. A wider column has to move all those after it.
    const float nameX = kLeft + 4 * w3 + w5, positionX = nameX + 2 * w8, boxesX = positionX + w8;
    for (const SALSource* source : context->sources) {
        const uint32_t colour = LineColour(source->state);
        if (colour == 0) continue;
        y += h;
        // For a source without an active voice the id shows as -1 and the name as none, though its
        // queue is still drawn.
        const SALBuffer* current = Known(*source) ? source->currentBuffer : nullptr;
        Debug_DrawText(kLeft, y, kOutline, colour, "%d", source->id);
        Debug_DrawText(kLeft + w3, y, kOutline, colour, "%d", current != nullptr ? current->id : -1);
        Debug_DrawText(kLeft + 2 * w3, y, kOutline, colour, "%d", source->buffersProcessed);
        Debug_DrawText(kLeft + 3 * w3, y, kOutline, colour, "%d", source->buffersQueued);
        // The gain is shown as a whole number with 65536 for 1.0, so 0.5 reads 32768. The
        // conversion saturates because casting a float beyond the int32 range is undefined.
        Debug_DrawText(kLeft + 4 * w3, y, kOutline, colour, "%d", Audio_SaturateInt32(source->appliedGain * 65536.0f));
        const char* name = current == nullptr ? "none" : current->name != nullptr ? current->name : "test";
        Debug_DrawText(nameX, y, kOutline, colour, "%-10s", name);
        Debug_DrawText(positionX, y, kOutline, colour, "%08x", source->playPosition);
        float boxX = boxesX;
        for (const SALBuffer* buffer = source->queueHead; buffer != nullptr; buffer = buffer->queueNext) {
            Debug_DrawRect(boxX, y, kBoxWidth, h, colour);
            Debug_DrawText(boxX + 40.0f, y, 0, kBlue, "%d", buffer->id);
            // The marker shows how far the current buffer has played: 5512 of 22050 frames puts it
            // about 25 units into the 100 wide box. An empty buffer is left out, since its frame
            // count is the divisor.
            if (buffer == source->currentBuffer && buffer->frames > 0) {
                Debug_DrawRect(boxX + static_cast<float>(source->playPosition) * kBoxWidth /
                                          static_cast<float>(buffer->frames),
                               y, 1.0f, h, kBlue);
            }
            boxX += kBoxStep;
        }
    }
}
