// The consoles and the collecting console of the error report.

#include "core/console.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "platform/start_transcript.h"

namespace {

// Storage that is constant-initialised and never destroyed.
template <typename Console>
union Forever {
    Console console;
    template <typename... Args>
    explicit constexpr Forever(Args... args) : console(args...) {}
    ~Forever() {}
};

constinit Forever<TConsole> g_debugConsole{true};
constinit Forever<TConsole> g_releaseConsole{false};
constinit Forever<DummyConsole> g_silentConsole{};

constinit std::atomic<bool> g_systemDebugOutput{false};
constinit std::atomic<ConsoleLinkHook> g_linkHook{nullptr};

constexpr size_t kConsoleScratch = 4096;
constexpr size_t kErrStreamScratch = 16384;
constexpr int32_t kErrStreamInitialCapacity = 102400;

// Every CR LF pair and every LF CR pair becomes a single LF. out holds at least strlen(in) + 1 bytes.
void FoldLineEnds(const char* in, char* out) {
    while (*in != '\0') {
        if ((in[0] == '\r' && in[1] == '\n') || (in[0] == '\n' && in[1] == '\r')) {
            *out++ = '\n';
            in += 2;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

void AppendToFile(const std::string& name, const char* text) {
    if (name.empty()) return;
    FILE* file = std::fopen(name.c_str(), "a+");
    if (file == nullptr) return;  // this output is skipped for the file only
    std::fputs(text, file);
    std::fclose(file);
}

}  // namespace

constinit TConsole& debugOutputConsole = g_debugConsole.console;
constinit TConsole& releaseConsole = g_releaseConsole.console;
constinit DummyConsole& silentConsole = g_silentConsole.console;

void Console_SetSystemDebugOutput(bool on) { g_systemDebugOutput.store(on, std::memory_order_relaxed); }
void Console_SetLinkHook(ConsoleLinkHook hook) { g_linkHook.store(hook, std::memory_order_release); }

void TConsole::Output(const char* format, ...) {
    va_list args;
    va_start(args, format);
    OutputV(format, args);
    va_end(args);
}

void TConsole::OutputV(const char* format, va_list args) {
    if (format == nullptr) return;
    // The arguments are walked twice (the text, then standard output): the second walk uses a copy.
    va_list again;
    va_copy(again, args);
    char text[kConsoleScratch];
    std::vsnprintf(text, sizeof text, format, args);

    if (!runner::ConsoleFoldLineEnds) {
        std::vprintf(format, again);
    } else {
        char folded[kConsoleScratch];
        FoldLineEnds(text, folded);
        std::fputs(folded, stdout);
    }
    va_end(again);

    if (ConsoleLinkHook link = g_linkHook.load(std::memory_order_acquire)) link(text);
    if (g_systemDebugOutput.load(std::memory_order_relaxed)) std::fputs(text, stderr);
    platform::StartTranscript_Add(text);
    AppendToFile(m_debug ? runner::DebugOutputFile : runner::ReleaseOutputFile, text);
    std::fflush(stdout);
}

TErrStreamConsole::TErrStreamConsole()
    : m_capacity(kErrStreamInitialCapacity),
      m_text(static_cast<char*>(MemAlloc(static_cast<uint32_t>(kErrStreamInitialCapacity), false))) {
    if (m_text != nullptr) m_text[0] = '\0';
}

TErrStreamConsole::~TErrStreamConsole() { MemoryManager::Free(m_text); }

void TErrStreamConsole::Output(const char* format, ...) {
    if (format == nullptr || m_text == nullptr) return;
    char addition[kErrStreamScratch];
    va_list args;
    va_start(args, format);
    std::vsnprintf(addition, sizeof addition, format, args);
    va_end(args);

    const size_t length = std::strlen(m_text);
    const size_t added = std::strlen(addition);
    if (length + added + 2 > static_cast<size_t>(m_capacity)) {
        const int32_t capacity = m_capacity + static_cast<int32_t>(added) + 1024;
        auto* grown = static_cast<char*>(MemRealloc(m_text, static_cast<uint32_t>(capacity)));
        if (grown == nullptr) return;  // the failure is reported by the manager; the text keeps what it had
        m_text = grown;
        m_capacity = capacity;
    }
    std::memcpy(m_text + length, addition, added + 1);
}
