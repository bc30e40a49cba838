#include "audio/media_player.h"

#include <algorithm>

#include "audio/al.h"
#include "audio/alc.h"

MediaPlayer::~MediaPlayer() {
    // With the library already shut down the source and buffers went with its context.
    if (!m_open || alcGetCurrentContext() == nullptr) return;
    alSourceStop(m_source);
    TakeBackPlayed();
    alDeleteSources(1, &m_source);
    alDeleteBuffers(kMediaPlayerBuffers, m_buffers);
    alGetError();
}

bool MediaPlayer::Open(const char* path) {
    if (m_open || alcGetCurrentContext() == nullptr || !m_decoder.Open(path)) return false;
    alGenSources(1, &m_source);
    alGenBuffers(kMediaPlayerBuffers, m_buffers);
    // Music sounds where the listener is, wherever the listener stands.
    alSourcei(m_source, AL_SOURCE_RELATIVE, 1);
    for (int32_t i = 0; i < kMediaPlayerBuffers; ++i) {
        m_pcm[i].resize(static_cast<size_t>(kMediaPlayerBufferFrames) * 2);
        m_idle.push_back(i);
    }
    m_open = true;
    return true;
}

void MediaPlayer::Play(bool repeat) {
    if (!m_open) return;
    m_repeat = repeat;
    m_ended = false;  // a play at the end gives nothing more, unless it repeats
    m_playing = true;
    Update();
}

void MediaPlayer::Stop() {
    if (!m_open) return;
    m_playing = false;
    alSourcePause(m_source);
}

void MediaPlayer::SeekToStart() {
    if (!m_open) return;
    m_playing = false;
    alSourceStop(m_source);
    TakeBackPlayed();
    m_decoder.Rewind();
    m_ended = false;
    m_decodedSinceStart = false;
}

bool MediaPlayer::Playing() {
    Update();
    return m_playing;
}

void MediaPlayer::SetVolume(int32_t thousandths) {
    if (!m_open) return;
    alSourcef(m_source, AL_GAIN, static_cast<float>(std::clamp(thousandths, 0, 1000)) / 1000.0f);
}

void MediaPlayer::Update() {
    if (!m_playing) return;
    TakeBackPlayed();
    Fill();
    int32_t state = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return;
    int32_t queued = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) alSourcePlay(m_source);  // starting, going on after a stop, or run dry before the refill
    else m_playing = false;                  // played to its end
}

void MediaPlayer::Fill() {
    while (!m_ended && !m_idle.empty()) {
        const int32_t index = m_idle.back();
        int16_t* pcm = m_pcm[index].data();
        int32_t frames = m_decoder.Read(pcm, kMediaPlayerBufferFrames);
        // A file that gave nothing since it started is not started again, so that repeating it cannot spin.
        if (frames == 0 && m_repeat && m_decodedSinceStart && m_decoder.Rewind()) {
            m_decodedSinceStart = false;
            frames = m_decoder.Read(pcm, kMediaPlayerBufferFrames);
        }
        if (frames == 0) {
            m_ended = true;
            return;
        }
        m_decodedSinceStart = true;
        m_idle.pop_back();
        const int32_t channels = m_decoder.Channels();
        alBufferData(m_buffers[index], channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm,
                     frames * channels * static_cast<int32_t>(sizeof(int16_t)), m_decoder.Rate());
        alSourceQueueBuffers(m_source, 1, &m_buffers[index]);
    }
}

void MediaPlayer::TakeBackPlayed() {
    int32_t processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (int32_t i = 0; i < processed; ++i) {
        int32_t buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        const int32_t* found = std::find(std::begin(m_buffers), std::end(m_buffers), buffer);
        if (found != std::end(m_buffers)) m_idle.push_back(static_cast<int32_t>(found - std::begin(m_buffers)));
    }
}
