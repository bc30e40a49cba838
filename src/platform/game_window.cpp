/*
 * Makes the game's SDL window and turns SDL events into calls of the registered handlers, with
 * keys given as Windows virtual-key codes. Window_Create sets up the video subsystem, fits the
 * size to the screen and keeps the window, which starts out hidden until Show is called.
 * Win32_ProcessMessages is the pump: it takes a pending quit first, then offers each event to the
 * dialogs and passes on the rest. Signals and posted quits merely set flags that the next pump on
 * the main thread acts upon. The handlers, flags and window are globals of this unit.
 */
#include "platform/game_window.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <csignal>
#include <memory>

#include "platform/dialog_window.h"
#include "platform/display_window.h"
#include "platform/main_thread.h"
#include "platform/window_drawable.h"
#include "platform/window_settings.h"

namespace {

// The caption and the top and bottom frame of a decorated window.
constexpr int32_t kDecorationHeight = 30;

// Windows has a shared code for Shift, Control and Alt as well as one for each side. SDL reports
// sides only, so the shared codes are derived from them.
constexpr int32_t VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12;
constexpr int32_t VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4,
                  VK_RMENU = 0xA5;
constexpr int32_t kVirtualNumLock = 0x90;

// The table is read in both directions, and the first match wins. Both Return and the keypad's
// Enter give 0x0D, but 0x0D leads back to Return because its row comes first.
struct KeyEntry {
    SDL_Keycode key;
    int32_t virtualKey;
};

// Keys whose code is not a letter, digit or function key.
constexpr KeyEntry kKeyTable[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},       {SDLK_RETURN, 0x0D},   {SDLK_KP_ENTER, 0x0D},
    {SDLK_PAUSE, 0x13},     {SDLK_CAPSLOCK, 0x14},  {SDLK_ESCAPE, 0x1B},   {SDLK_SPACE, 0x20},
    {SDLK_PAGEUP, 0x21},    {SDLK_PAGEDOWN, 0x22},  {SDLK_END, 0x23},      {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},      {SDLK_UP, 0x26},        {SDLK_RIGHT, 0x27},    {SDLK_DOWN, 0x28},
    {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},  {SDLK_DELETE, 0x2E},   {SDLK_KP_0, 0x60},
    {SDLK_KP_1, 0x61},      {SDLK_KP_2, 0x62},      {SDLK_KP_3, 0x63},     {SDLK_KP_4, 0x64},
    {SDLK_KP_5, 0x65},      {SDLK_KP_6, 0x66},      {SDLK_KP_7, 0x67},     {SDLK_KP_8, 0x68},
    {SDLK_KP_9, 0x69},      {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B}, {SDLK_KP_MINUS, 0x6D},
    {SDLK_KP_PERIOD, 0x6E}, {SDLK_KP_DIVIDE, 0x6F}, {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_LSHIFT, VK_LSHIFT}, {SDLK_RSHIFT, VK_RSHIFT}, {SDLK_LCTRL, VK_LCONTROL}, {SDLK_RCTRL, VK_RCONTROL},
    {SDLK_LALT, VK_LMENU},  {SDLK_RALT, VK_RMENU},  {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB},
    {SDLK_COMMA, 0xBC},     {SDLK_MINUS, 0xBD},     {SDLK_PERIOD, 0xBE},   {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0}, {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},
};

// This type can be written by a signal handler and read by the interrupted code without a torn
// value.
volatile std::sig_atomic_t g_signalled = 0;
WindowInputHandlers g_input;
// Counts the buttons held down; the mouse is captured while it is above zero.
int32_t g_mouseCaptureCount = 0;
QuitHandler g_quitHandler = nullptr;
WindowSizeHandler g_sizeHandler = nullptr;
std::string g_createError;
bool g_quitPosted = false;

// Few functions may be called inside a signal handler, and SDL's are not among them, so the quit
// itself waits for the pump.
void OnSignal(int) { g_signalled = 1; }

// Owns the SDL window and destroys it with itself. Hidden is fixed at creation, so a game run
// without display can call Show as usual and nothing appears.
class GameWindow final : public DisplayWindow {
public:
    explicit GameWindow(SDL_Window* window, bool hidden) : m_window(window), m_hidden(hidden) {}
    ~GameWindow() override { SDL_DestroyWindow(m_window); }
    SDL_Window* Handle() const override { return m_window; }
    void Show() override {
        if (!m_hidden) SDL_ShowWindow(m_window);
    }
    void PumpMessages() override { Win32_ProcessMessages(); }
    bool IsActive() const override { return windowActive; }

private:
    SDL_Window* m_window;
    bool m_hidden;
};

// The one game window. Window_Get hands out a plain pointer that goes stale at Window_Destroy or
// when a new window replaces this one.
std::unique_ptr<GameWindow> g_window;

// Packs the state into bits: 1 for Shift, 2 for Alt, 4 for Control. Shift and Control together
// give 5.
int32_t Modifiers() {
    const SDL_Keymod mod = SDL_GetModState();
    return ((mod & KMOD_SHIFT) != 0 ? 1 : 0) | ((mod & KMOD_ALT) != 0 ? 2 : 0) | ((mod & KMOD_CTRL) != 0 ? 4 : 0);
}

void Key(int32_t key, int32_t modifiers, bool down, bool repeat) {
    if (g_input.key != nullptr) g_input.key(key, modifiers, down, repeat);
}

void Text(const char* text) {
    if (g_input.text != nullptr) g_input.text(text);
}

// The keys that type a control character; the text events carry only printable text.
char ControlCharacter(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return '\b';
        case SDLK_TAB: return '\t';
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return '\r';
        case SDLK_ESCAPE: return '\x1b';
        default: return '\0';
    }
}

// SDL numbers the buttons left, middle, right; the runner left, right, middle.
int32_t ButtonNumber(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

// Held buttons keep the mouse captured, so a drag outside the window still reports (negative) client positions.
void DeliverButton(const SDL_MouseButtonEvent& event, bool down) {
    const int32_t button = ButtonNumber(event.button);
    // Other buttons are dropped before the count, on press and release alike, so they cannot upset
    // the capture.
    if (button == 0) return;
    if (down) {
        // Two buttons pressed count 0, 1, 2 and capture once. Letting one go leaves 1 and the
        // capture stays; letting the second go leaves 0 and ends it.
        if (g_mouseCaptureCount++ == 0) SDL_CaptureMouse(SDL_TRUE);
    } else if (--g_mouseCaptureCount <= 0) {
        // A release whose press was not seen would leave -1, and the next press would then not
        // start a capture.
        g_mouseCaptureCount = 0;
        SDL_CaptureMouse(SDL_FALSE);
    }
    if (g_input.mouseButton != nullptr) g_input.mouseButton(button, event.x, event.y, down);
}

void DeliverWheel(const SDL_MouseWheelEvent& event) {
    // With flipped scrolling SDL reports the reversed sign, so it is turned back to the wheel's
    // own direction.
    const int32_t delta = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    // Purely sideways scrolling has a delta of 0 and is dropped. Just the direction is passed on,
    // so an event of three steps makes one call.
    if (delta != 0 && g_input.wheel != nullptr) g_input.wheel(delta > 0);
}

void Activate(bool active) {
    windowActive = active;
    // Losing the focus asks for a pause; gaining it does not withdraw a request already made.
    if (!active) pauseEventRequested = true;
    if (g_input.activate != nullptr) g_input.activate();
}

// Alt and Control go down and up as the generic key followed by its left or right key; Shift as Shift alone.
void DeliverKey(const SDL_KeyboardEvent& event, bool down) {
    const int32_t key = Window_VirtualKey(event.keysym.sym);
    if (key == 0) return;
    // Read from SDL's present state and not from the event, so a key queued by Window_PostKey
    // carries the modifiers held at delivery.
    const int32_t modifiers = Modifiers();
    const bool repeat = down && event.repeat != 0;
    if (key == VK_LMENU || key == VK_RMENU) {
        Key(VK_MENU, modifiers, down, repeat);
        Key(key, modifiers, down, repeat);
    } else if (key == VK_LCONTROL || key == VK_RCONTROL) {
        Key(VK_CONTROL, modifiers, down, repeat);
        Key(key, modifiers, down, repeat);
    } else if (key == VK_LSHIFT || key == VK_RSHIFT) {
        Key(VK_SHIFT, modifiers, down, repeat);
    } else {
        Key(key, modifiers, down, repeat);
    }
    if (down) {
        // The character follows its key event and comes again with each repeat. The second element
        // ends it as a C string.
        if (const char text[2] = {ControlCharacter(event.keysym.sym), '\0'}; text[0] != '\0') Text(text);
    }
}

// The shared key of a left or right key, else the key.
int32_t GenericKey(int32_t key) {
    if (key == VK_LSHIFT || key == VK_RSHIFT) return VK_SHIFT;
    if (key == VK_LCONTROL || key == VK_RCONTROL) return VK_CONTROL;
    if (key == VK_LMENU || key == VK_RMENU) return VK_MENU;
    return key;
}

// The SDL key of a virtual-key code; the shared keys give their left key.
SDL_Keycode Keycode(int32_t virtualKey) {
    // SDL's letter codes are the lower-case ones and virtual-key codes the upper-case ones, so 'C'
    // gives SDLK_a + 2, which is SDLK_c.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return SDLK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return SDLK_0 + (virtualKey - '0');
    if (virtualKey >= 0x70 && virtualKey <= 0x7B) return SDLK_F1 + (virtualKey - 0x70);
    if (virtualKey == VK_SHIFT) return SDLK_LSHIFT;
    if (virtualKey == VK_CONTROL) return SDLK_LCTRL;
    if (virtualKey == VK_MENU) return SDLK_LALT;
    for (const KeyEntry& entry : kKeyTable) {
        if (entry.virtualKey == virtualKey) return entry.key;
    }
    return SDLK_UNKNOWN;
}

// The size the window's drawable has now, read again whoever listens (window_get_width answers the size last read):
// of several changes waiting in the queue, only the last one counts.
void ReportSize() {
    if (g_window == nullptr) return;
    int32_t width = 0, height = 0;
    WindowDrawable_Size(g_window->Handle(), width, height);
    if (g_sizeHandler != nullptr) g_sizeHandler(width, height);
}

void Quit() {
    // Both flags are cleared before the handler runs, so a quit posted from inside it survives
    // until the next pump.
    g_quitPosted = false;
    g_signalled = 0;
    if (g_quitHandler != nullptr) g_quitHandler();
}

}  // namespace

void Window_FitToScreen(int32_t* width, int32_t* height, uint32_t flags, int32_t screenWidth, int32_t screenHeight,
                        int32_t decorationHeight) {
    // The height step works on the width step's result. With the aspect kept, 2000x1000 on a
    // 1000x430 screen with 30 of decoration becomes 1000x500, then 800x400. Each step scales the
    // other side before overwriting its own, as the ratio needs the old value, and the 64-bit
    // product cannot overflow.
    const bool keepAspect = (flags & kWindowKeepAspect) != 0;
    if (screenWidth > 0 && screenWidth < *width) {
        if (keepAspect) {
            *height = static_cast<int32_t>(static_cast<int64_t>(*height) * screenWidth / *width);
        }
        *width = screenWidth;
    }
    // A borderless window skips this step and may stay taller than the screen. A usable height of
    // zero or less also leaves the size alone.
    if ((flags & kWindowBorderless) == 0) {
        const int32_t usable = screenHeight - decorationHeight;
        if (usable > 0 && usable < *height) {
            if (keepAspect) *width = static_cast<int32_t>(static_cast<int64_t>(*width) * usable / *height);
            *height = usable;
        }
    }
}

// Letters, digits and F1 to F12 are runs in both numberings and are shifted by an offset, so F5
// gives 0x74. Other keys are looked up in the table, and 0 means the key has no code here.
int32_t Window_VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
    for (const KeyEntry& entry : kKeyTable) {
        if (entry.key == key) return entry.virtualKey;
    }
    return 0;
}

void Window_CatchInterrupts() {
    // Taken over even when the process was started with them ignored (a job a shell put in the background): the
    // runner ends on them at every moment, as it always did once its window was made. The first one is a quit for
    // the next pump and gives the signal back to the system, so a second one ends the process at once: a start
    // waiting on the window system (an X server that does not answer) has no pump to take the first.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    // SA_RESTART lets many interrupted system calls carry on instead of failing with EINTR.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Window_Create(int32_t width, int32_t height, uint32_t flags, const std::string& caption, bool showCursor,
                   bool hidden, bool software) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // SDL names only the driver it tried ("x11 not available", as without DISPLAY): the one who started the
        // game is told the ways out.
        g_createError = std::string(SDL_GetError()) +
                        ": no window can be shown. To show the game, set DISPLAY to an X server's display "
                        "(DISPLAY=:0); to run it without showing it, set SDL_VIDEODRIVER=offscreen";
        return false;
    }
    WindowDrawable_WatchResizes();
    // The usable bounds already leave out the desktop's panels; the frame and caption are the decoration.
    SDL_Rect usable{};
    // If the bounds of the first display cannot be read, the requested size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        Window_FitToScreen(&width, &height, flags, usable.w, usable.h, kDecorationHeight);
    }
    // The size after fitting is recorded, before SDL's window gets its minimum of 1 by 1.
    windowSettings.nominalWidth = width;
    windowSettings.nominalHeight = height;
    Uint32 windowFlags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : 0);
    // Full screen is made as a borderless window here, and either of the two flags wins over
    // resizable.
    if ((flags & (kWindowBorderless | kWindowFullscreen)) != 0) windowFlags |= SDL_WINDOW_BORDERLESS;
    else if ((flags & kWindowResizable) != 0) windowFlags |= SDL_WINDOW_RESIZABLE;
    // Has to come before SDL_CreateWindow, because SDL applies the OpenGL attributes when it makes
    // the window.
    DisplayWindow_PrepareAttributes(software);
    SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(width, 1), std::max(height, 1), windowFlags | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        // Copied at once, since a later SDL call may overwrite the message.
        g_createError = SDL_GetError();
        return false;
    }
    SDL_ShowCursor(showCursor ? SDL_ENABLE : SDL_DISABLE);
    // If a window was already kept, the assignment destroys it, after the new one has been made.
    g_window = std::make_unique<GameWindow>(window, hidden);
    windowSettings.caption = caption;
    // A window meant to be shown counts as active from the start, without waiting for the first
    // focus event.
    windowActive = !hidden;
    return true;
}

std::string Window_CreateError() { return g_createError; }

DisplayWindow* Window_Get() { return g_window.get(); }

void Window_Destroy() {
    g_window.reset();
    windowActive = false;
}

void Window_SetInputHandlers(const WindowInputHandlers& handlers) { g_input = handlers; }

// Goes through each physical key that is down and translates it. A shared code matches either
// side, while a sided code matches its own key alone: VK_SHIFT is answered by both Shift keys,
// VK_LSHIFT by the left one. SDL refreshes this state when it gathers events, so it is as fresh as
// the last pump.
bool Window_KeyHeldNow(int32_t virtualKey) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        if (state[scancode] == 0) continue;
        const int32_t key = Window_VirtualKey(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
        if (key == virtualKey || GenericKey(key) == virtualKey) return true;
    }
    return false;
}

bool Window_NumLockOn() {
    // Answers false while the Num Lock key itself is held down, whatever the lock's state.
    return (SDL_GetModState() & KMOD_NUM) != 0 && !Window_KeyHeldNow(kVirtualNumLock);
}

void Window_SetNumLock(bool on) {
    const SDL_Keymod mod = SDL_GetModState();
    // Changes SDL's own record of the modifiers and leaves the keyboard's lock and light as they
    // are.
    SDL_SetModState(static_cast<SDL_Keymod>(on ? (mod | KMOD_NUM) : (mod & ~KMOD_NUM)));
}

// Queues a made-up key event that the next pump delivers like a real one. VK_MENU becomes the left
// Alt, which DeliverKey reports as VK_MENU and then VK_LMENU. SDL's record of held keys is not
// touched, so Window_KeyHeldNow does not see a posted key.
void Window_PostKey(int32_t virtualKey, bool down) {
    const SDL_Keycode key = Keycode(virtualKey);
    if (key == SDLK_UNKNOWN || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    // Without a window the id stays 0 and the event is queued all the same.
    if (SDL_Window* window = g_window != nullptr ? g_window->Handle() : nullptr; window != nullptr) {
        event.key.windowID = SDL_GetWindowID(window);
    }
    SDL_PushEvent(&event);
}

bool Window_ShiftDown(bool right) { return (SDL_GetModState() & (right ? KMOD_RSHIFT : KMOD_LSHIFT)) != 0; }

void Window_GetCursorScreenPosition(int32_t& x, int32_t& y) {
    // Gives 0, 0 while the video subsystem is not running.
    x = y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_GetGlobalMouseState(&x, &y);
}
void Window_SetSizeHandler(WindowSizeHandler handler) { g_sizeHandler = handler; }
void Window_SetQuitHandler(QuitHandler handler) { g_quitHandler = handler; }
void Window_PostQuit() { g_quitPosted = true; }
void Window_ForgetPostedQuit() { g_quitPosted = false; }
// Looks without clearing, so the quit is still there for the next pump.
bool Window_QuitPending() { return g_quitPosted || g_signalled != 0; }

void Win32_ProcessMessages() {
    // SDL wants its events polled on the thread that set up video, so calls from other threads do
    // nothing.
    if (!Thread_IsMain()) return;
    // Stands before the check for video, so a posted quit or a signal also works in a run without
    // a window. Events already waiting stay queued for a later call.
    if (g_quitPosted || g_signalled != 0) {
        Quit();
        return;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // An event that a dialog takes does not reach the game as well.
        if (DialogWindow_Deliver(event)) continue;
        switch (event.type) {
            case SDL_QUIT:
                Quit();
                // The handler may have destroyed the window, so the pump stops here and leaves the
                // later events in the queue.
                return;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Activate(true);
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Activate(false);
                else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReportSize();
                else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    Quit();
                    return;
                }
                break;
            case SDL_KEYDOWN:
                DeliverKey(event.key, true);
                break;
            case SDL_KEYUP:
                DeliverKey(event.key, false);
                break;
            case SDL_TEXTINPUT:
                // Carries printable text in UTF-8; Backspace, Tab, Return and Escape come through
                // DeliverKey instead.
                Text(event.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                DeliverButton(event.button, true);
                break;
            case SDL_MOUSEBUTTONUP:
                DeliverButton(event.button, false);
                break;
            case SDL_MOUSEWHEEL:
                DeliverWheel(event.wheel);
                break;
            case SDL_MOUSEMOTION:
                // Motion calls no handler; the last position is just kept for others to read.
                // Button events carry a position of their own and do not update it.
                lastMouseX = event.motion.x;
                lastMouseY = event.motion.y;
                break;
            case SDL_SYSWMEVENT:
                // The window may be gone while events from the window system still arrive, hence
                // the check before Handle.
                if (g_window != nullptr && WindowDrawable_IsResize(event, g_window->Handle())) ReportSize();
                break;
            default:
                break;
        }
    }
}
