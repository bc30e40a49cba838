// Diagnostic output: the debug console, the release console, the silent console, and the collecting console the
// error report uses.
#pragma once

#include <cstdarg>
#include <cstdint>

struct tagIConsole {
    virtual ~tagIConsole() = default;
    virtual bool Reserved(int, int) { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

class TConsole final : public tagIConsole {
public:
    explicit constexpr TConsole(bool debug) : m_debug(debug) {}
    // Formats into 4096 bytes (longer text is cut) and sends the text to standard output (folded when
    // runner::ConsoleFoldLineEnds is set), the debugger link, the system debug output (stderr here) when switched
    // on and the transcript of a start being watched, and appends it to the console's output file (-debugoutput
    // or -output) when one is named.
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void OutputV(const char* format, va_list args);
    bool IsDebug() const { return m_debug; }

private:
    bool m_debug;
};

class DummyConsole final : public tagIConsole {
public:
    constexpr DummyConsole() = default;
    void Output(const char*, ...) override {}
};

// Collects everything written to it in a growable text held in memory-manager memory: 102400 bytes at first;
// each output is formatted into 16384 bytes (longer text is cut) and appended, growing the text when needed.
class TErrStreamConsole final : public tagIConsole {
public:
    TErrStreamConsole();
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;
    ~TErrStreamConsole() override;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));

    const char* Text() const { return m_text; }
    int32_t Capacity() const { return m_capacity; }

private:
    int32_t m_capacity;
    char* m_text;
};

// The three static consoles. They exist from program start (constant-initialised) and are never destroyed, so
// output from static destructors and late threads still works.
extern TConsole& debugOutputConsole;
extern TConsole& releaseConsole;
extern DummyConsole& silentConsole;

// debug_event("OutputDebugOn"/"OutputDebugOff"): copy console text to the system debug output (stderr here).
void Console_SetSystemDebugOutput(bool on);

// Hook through which console text reaches the debugger link while one is connected; empty until the link exists.
using ConsoleLinkHook = void (*)(const char* text);
void Console_SetLinkHook(ConsoleLinkHook hook);
