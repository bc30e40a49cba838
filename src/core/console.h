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
    explicit TConsole(bool debug) : m_debug(debug) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void OutputV(const char* format, va_list args);

private:
    bool m_debug;
};

class DummyConsole final : public tagIConsole {
public:
    void Output(const char*, ...) override {}
};

// Collects everything written to it in a growable text held in memory-manager memory.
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

extern TConsole debugOutputConsole;
extern TConsole releaseConsole;
extern DummyConsole silentConsole;

// debug_event("OutputDebugOn"/"OutputDebugOff"): copy console text to the system debug output.
void Console_SetSystemDebugOutput(bool on);

// Hook through which console text reaches the debugger link while one is connected; empty until the link exists.
using ConsoleLinkHook = void (*)(const char* text);
void Console_SetLinkHook(ConsoleLinkHook hook);
