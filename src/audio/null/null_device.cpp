/*
 * Counts the frames due since a moving base time and mixes that many whole updates into a scratch
 * buffer, driven by a polling thread or, under the test clock, by the caller.
 */
#include "audio/null/null_device.h"

#include "audio/alc.h"
#include "audio/mixer.h"
#include "core/memory_manager.h"
#include "core/named_mutex.h"

ALCdevice_null::~ALCdevice_null() {
    // The thread mixes into m_mixBuffer, so it must have ended before the buffer is freed.
    thread.RequestStop();
    thread.Join();
    MemoryManager::Free(m_mixBuffer);
}

void ALCdevice_null::StartMixer() {
    m_mixBuffer = static_cast<uint8_t*>(
        MemoryManager::Alloc(static_cast<uint32_t>(ALu_BytesOfFormat(format) * outputChannels * updateSize),
                             "Files\\Sound\\QBOpenAL\\ALCdevice_null", 68, true));
    m_base = QBOpenAL_Now();
    if (!QBOpenAL_HasTestClock()) thread.Start(&ALCdevice_null::Run, this, "ALCdevice_null thread", 1);
}

void ALCdevice_null::StopMixer() {
    NamedMutexLock hold(thread.TermLock());
    thread.RequestStop();
}

int32_t ALCdevice_null::MixDue() {
    if (m_mixBuffer == nullptr) return 0;
    int64_t due = (QBOpenAL_Now() - m_base) * frequency / 1000000;
    int32_t mixed = 0;
    while (due >= updateSize) {
        ALu_Mix(this, m_mixBuffer, updateSize);
        ALu_AdvanceSources(this, updateSize);
        Mixed(m_mixBuffer, updateSize);
        mixed += updateSize;
        due -= updateSize;
        // The base moves by the time mixed, not to now, so a partial update carries over: 1600
        // frames at 48000 Hz move it 33333 microseconds.
        m_base += static_cast<int64_t>(static_cast<uint64_t>(updateSize) * 1000000u / static_cast<uint64_t>(frequency));
    }
    return mixed;
}

int32_t ALCdevice_null::Run(WorkerThread* thread) {
    auto* device = static_cast<ALCdevice_null*>(thread->Argument());
    while (!thread->StopRequested()) {
        if (device->MixDue() == 0) WorkerThread::Sleep(1);
    }
    return 0;
}
