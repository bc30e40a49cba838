/*
 * Points five fatal signals at one function, which passes the signal's number and address to the
 * handler kept in g_handler.
 */
#include "platform/crash_signals.h"

#include <signal.h>

#include <array>
#include <cstdlib>

namespace platform {
namespace {

CrashHandler g_handler = nullptr;

void OnFatalSignal(int signal, siginfo_t* info, void*) {
    // An abort comes from a call and not from a faulting access, so its si_addr means nothing.
    const bool hasAddress = signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
    g_handler(signal, hasAddress && info != nullptr ? info->si_addr : nullptr);
}

}  // namespace

void InstallCrashHandler(CrashHandler handler) {
    static std::array<char, 1 << 16> alternateStack;
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);
    // Set before the sigaction calls, as a signal may arrive once the first is in place.
    g_handler = handler;
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_ONSTACK selects the stack above; SA_RESETHAND restores the default action on entry.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) sigaction(signal, &action, nullptr);
}

}  // namespace platform
