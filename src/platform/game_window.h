// The game window over SDL: creation from the header's size and flags, the message pump, focus, close requests,
// the cursor, and the translation of SDL key codes to the Windows virtual-key codes the runner's input uses.
#pragma once

#include <cstdint>
#include <string>

#include <SDL_keycode.h>

class DisplayWindow;

// Header flags that shape the window.
constexpr uint32_t kWindowFullscreen = 0x1;
constexpr uint32_t kWindowKeepAspect = 0x10;
constexpr uint32_t kWindowShowCursor = 0x20;
constexpr uint32_t kWindowResizable = 0x40;
constexpr uint32_t kWindowBorderless = 0x4000;

// 1 while the game window has the focus.
inline bool windowActive = false;
// Set when the window loses the focus to no other window of the game: the platform's pause event is asked for, and
// the step's pause-event bookkeeping takes the request.
inline bool pauseEventRequested = false;
// The last mouse position in client pixels.
inline int32_t lastMouseX = 0;
inline int32_t lastMouseY = 0;

// Makes SIGINT and SIGTERM ask the next pump to quit, from here on; before, they end the process at once, and so does
// a second one after the first.
void Window_CatchInterrupts();

// Creates the window (hidden when asked: headless runs), fitted to the screen, centred, with the caption. The
// cursor is shown when showCursor is set. False when SDL cannot make one.
bool Window_Create(int32_t width, int32_t height, uint32_t flags, const std::string& caption, bool showCursor,
                   bool hidden, bool software);
// Why the last Window_Create failed, in SDL's words; when no video driver could start (no display), also what to set
// to run the game.
std::string Window_CreateError();
// The window the graphics device draws into; none before Window_Create and after Window_Destroy.
DisplayWindow* Window_Get();
void Window_Destroy();

// The window's client size fitted to a screen of screenWidth x screenHeight (the caption and frame take
// decorationHeight unless borderless), keeping the aspect ratio only with kWindowKeepAspect.
void Window_FitToScreen(int32_t* width, int32_t* height, uint32_t flags, int32_t screenWidth, int32_t screenHeight,
                        int32_t decorationHeight);

// The Windows virtual-key code of an SDL key; 0 for a key without one.
int32_t Window_VirtualKey(SDL_Keycode key);

// What the window hands to the input state. key: each key going down or up (virtual-key code, modifiers: bit 0
// Shift, bit 1 Alt, bit 2 Control); text: typed text as UTF-8 (backspace, tab, return and escape as their control
// characters); mouseButton: 1 left, 2 right, 3 middle at a client position (negative left of or above the window);
// wheel: up or down; activate: the window gained or lost the focus.
struct WindowInputHandlers {
    void (*key)(int32_t virtualKey, int32_t modifiers, bool down, bool repeat) = nullptr;
    void (*text)(const char* utf8) = nullptr;
    void (*mouseButton)(int32_t button, int32_t x, int32_t y, bool down) = nullptr;
    void (*wheel)(bool up) = nullptr;
    void (*activate)() = nullptr;
};
void Window_SetInputHandlers(const WindowInputHandlers& handlers);
// Whether the left or the right Shift key is held now.
bool Window_ShiftDown(bool right);
// The cursor in screen pixels.
void Window_GetCursorScreenPosition(int32_t& x, int32_t& y);
// Called when the window's client size changed, however it came about (the window manager's answer to a mode or
// size change, the user's resize), with the new size.
using WindowSizeHandler = void (*)(int32_t width, int32_t height);
void Window_SetSizeHandler(WindowSizeHandler handler);
// Called when the window is closed or the process is asked to end (SIGINT, SIGTERM).
using QuitHandler = void (*)();
void Window_SetQuitHandler(QuitHandler handler);
// Asks the next pump to quit (window close, signals, Window_PostQuit).
void Window_PostQuit();
// Drops a quit posted with Window_PostQuit and not yet pumped; an interrupt that arrived stays.
void Window_ForgetPostedQuit();
// Whether the next pump will quit (posted or interrupted), without pumping: for work too long to wait for.
bool Window_QuitPending();

// Runs the pending window messages; only on the main thread.
void Win32_ProcessMessages();

// The key's state right now, apart from the step's input state (keyboard_check_direct).
bool Window_KeyHeldNow(int32_t virtualKey);
// Whether NumLock is on and the NumLock key itself is not held.
bool Window_NumLockOn();
void Window_SetNumLock(bool on);
// Queues a key going down or up as if it were typed.
void Window_PostKey(int32_t virtualKey, bool down);
