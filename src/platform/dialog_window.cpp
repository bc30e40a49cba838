/*
 * Shows a DialogForm in an SDL window and feeds it events until it closes. Window::Open sets up
 * the window, lends its renderer to the font and paints; after that Window::Handle passes an event
 * to the form and repaints the whole of it. DialogWindow_Run does this in a loop of its own for a
 * modal dialog. DialogWindow_Open instead parks the dialog in g_modeless, where
 * DialogWindow_Deliver finds it by window id and, once it has closed, takes it off the list and
 * reports the answer.
 */
#include "platform/dialog_window.h"

#include <algorithm>
#include <string>
#include <vector>


namespace {
constexpr SDL_Color kFace{240, 240, 240, 255};
constexpr SDL_Color kInk{0, 0, 0, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kFrame{122, 122, 122, 255};
constexpr SDL_Color kHighlight{0, 120, 215, 255};

void Fill(SDL_Renderer* renderer, const SDL_Rect& rect, SDL_Color colour) {
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(renderer, &rect);
}

void Frame(SDL_Renderer* renderer, const SDL_Rect& rect, SDL_Color colour) {
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderDrawRect(renderer, &rect);
}

// Draws each line of the label, wrapped in its width, from its top.
void DrawLabel(SDL_Renderer* renderer, DialogFont& font, const DialogControl& label) {
    // Lines that run past the label's height are clipped, not drawn over the controls below.
    SDL_RenderSetClipRect(renderer, &label.rect);
    int y = label.rect.y;
    std::string_view text = label.text;
    while (true) {
        // Without a newline find gives npos, which the min turns into the end of the text, so the
        // last paragraph takes the same path.
        const size_t end = std::min(text.find('\n'), text.size());
        const std::vector<std::string> lines = font.Wrap(text.substr(0, end), label.rect.w);
        for (const std::string& line : lines) {
            const int x = label.kind == DialogControl::kCentredLabel
                              ? label.rect.x + (label.rect.w - font.Width(line)) / 2
                              : label.rect.x;
            font.Draw(line, x, y, kInk);
            y += font.LineHeight();
        }
        // A paragraph for which Wrap gives no lines still takes up one line, so blank lines in the
        // text stay visible.
        if (lines.empty()) y += font.LineHeight();
        if (end == text.size()) break;
        text.remove_prefix(end + 1);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// The edit's text scrolled so that the caret stays in view.
void DrawEdit(SDL_Renderer* renderer, DialogFont& font, const DialogControl& edit, bool focused) {
    Fill(renderer, edit.rect, kWhite);
    Frame(renderer, edit.rect, focused ? kHighlight : kFrame);
    const SDL_Rect inner{edit.rect.x + 3, edit.rect.y + 1, edit.rect.w - 6, edit.rect.h - 2};
    const int caretX = font.Width(edit.edit.ShownBeforeCaret());
    // Zero while the caret fits. With an inner width of 100 and the caret at 130 the scroll is 31,
    // which puts the caret at 99, the last visible pixel column.
    const int scroll = std::max(0, caretX - inner.w + 1);
    const int y = inner.y + (inner.h - font.LineHeight()) / 2;
    SDL_RenderSetClipRect(renderer, &inner);
    font.Draw(edit.edit.Shown(), inner.x - scroll, y, kInk);
    if (focused) {
        SDL_SetRenderDrawColor(renderer, kInk.r, kInk.g, kInk.b, kInk.a);
        SDL_RenderDrawLine(renderer, inner.x + caretX - scroll, y, inner.x + caretX - scroll, y + font.LineHeight());
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void DrawButton(SDL_Renderer* renderer, DialogFont& font, const DialogControl& button, bool focused) {
    Fill(renderer, button.rect, kWhite);
    Frame(renderer, button.rect, focused ? kHighlight : kFrame);
    font.Draw(button.text, button.rect.x + (button.rect.w - font.Width(button.text)) / 2,
              button.rect.y + (button.rect.h - font.LineHeight()) / 2, kInk);
}

void DrawList(SDL_Renderer* renderer, DialogFont& font, const DialogControl& list, bool focused) {
    Fill(renderer, list.rect, kWhite);
    Frame(renderer, list.rect, focused ? kHighlight : kFrame);
    SDL_RenderSetClipRect(renderer, &list.rect);
    int y = list.rect.y;
    // Stops at the first row that would start below the box; a row that only partly fits is drawn
    // and clipped.
    for (int row = list.firstShown; row < static_cast<int>(list.rows.size()) && y < list.rect.y + list.rect.h; ++row) {
        const bool selected = row == list.selected;
        if (selected) Fill(renderer, {list.rect.x + 1, y, list.rect.w - 2, font.LineHeight()}, kHighlight);
        font.Draw(list.rows[static_cast<size_t>(row)], list.rect.x + 4, y, selected ? kWhite : kInk);
        y += font.LineHeight();
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void DrawForm(SDL_Renderer* renderer, DialogFont& font, const DialogForm& form) {
    // The whole area is painted anew each time, because SDL does not promise to keep the drawn
    // contents after a present.
    Fill(renderer, {0, 0, form.Size().w, form.Size().h}, kFace);
    const DialogControl* focused = form.Focused();
    for (const DialogControl& control : form.Controls()) {
        // Focus is matched by address, so the loop has to take the controls by reference; a null
        // focused matches none.
        const bool hasFocus = &control == focused;
        switch (control.kind) {
            case DialogControl::kLabel:
            case DialogControl::kCentredLabel: DrawLabel(renderer, font, control); break;
            case DialogControl::kEdit: DrawEdit(renderer, font, control, hasFocus); break;
            case DialogControl::kButton: DrawButton(renderer, font, control, hasFocus); break;
            case DialogControl::kList: DrawList(renderer, font, control, hasFocus); break;
        }
    }
    SDL_RenderPresent(renderer);
}

// The window of an event; 0 for events that belong to no window.
Uint32 WindowOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return event.key.windowID;
        case SDL_TEXTINPUT: return event.text.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event.button.windowID;
        case SDL_MOUSEWHEEL: return event.wheel.windowID;
        case SDL_WINDOWEVENT: return event.window.windowID;
        // Mouse motion also ends up here, so it reaches neither a modal nor a modeless dialog.
        default: return 0;
    }
}

// Keys and text pushed by the program itself have no window; while a modal dialog is up they are its.
bool ForModal(const SDL_Event& event, Uint32 windowId) {
    const bool typed = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    return WindowOf(event) == windowId || (typed && WindowOf(event) == 0);
}

// Accepts a close request for whichever window, so DialogWindow_Run asks ForModal first: closing
// the dialog's own window is then left to the form.
bool EndsTheGame(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// A window with its renderer; the font draws through it while it is open.
class Window {
public:
    static std::unique_ptr<Window> Open(const DialogForm& form, DialogFont& font) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
        // Created straight after the subsystem is up, so that the destructor balances
        // SDL_InitSubSystem on each return below, failed or not.
        auto window = std::unique_ptr<Window>(new Window(font));
        window->m_window = SDL_CreateWindow(form.Caption().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            form.Size().w, form.Size().h, SDL_WINDOW_SKIP_TASKBAR);
        if (window->m_window == nullptr) return nullptr;
        // The window's pixels go straight to the display: SDL would otherwise show them through an OpenGL context
        // of its own, taking the current context from the game's window.
        const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        // Copied because SDL may free the hint's string once the hint is set again.
        const std::string previous = acceleration != nullptr ? acceleration : "";
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window->m_renderer = SDL_CreateRenderer(window->m_window, -1, SDL_RENDERER_SOFTWARE);
        // Puts the hint back as it was, a null standing for one that was not set, so renderers
        // created later are not affected.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, acceleration != nullptr ? previous.c_str() : nullptr);
        if (window->m_renderer == nullptr) return nullptr;
        // The font draws through this renderer, so it has to be attached before the first Draw.
        font.AttachRenderer(window->m_renderer);
        // Read before text input is started, so that the destructor stops it only if this window
        // turned it on.
        window->m_textInputWasOn = SDL_IsTextInputActive() == SDL_TRUE;
        SDL_StartTextInput();
        window->Draw(form);
        return window;
    }
    ~Window() {
        // A renderer exists only if Open went on to attach the font and start text input, so this
        // one test covers undoing both. The font lets go of the renderer before it is destroyed,
        // and the renderer goes before its window.
        if (m_renderer != nullptr) {
            if (!m_textInputWasOn) SDL_StopTextInput();
            m_font.AttachRenderer(nullptr);
            SDL_DestroyRenderer(m_renderer);
        }
        if (m_window != nullptr) SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Uint32 Id() const { return SDL_GetWindowID(m_window); }
    void Draw(const DialogForm& form) { DrawForm(m_renderer, m_font, form); }
    // Hands the event to the form and shows the outcome.
    void Handle(DialogForm& form, const SDL_Event& event) {
        form.HandleEvent(event, m_font.LineHeight());
        // A closed form is not repainted; both callers drop the window next.
        if (!form.Closed()) Draw(form);
    }

private:
    explicit Window(DialogFont& font) : m_font(font) {}

    // Borrowed: the destructor still calls it, so the font has to outlive the window.
    DialogFont& m_font;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_textInputWasOn = true;
};

// The order of the fields matters: they are destroyed from last to first, so the window goes while
// the font it detaches from still exists.
struct ModelessDialog {
    DialogForm form;
    std::unique_ptr<DialogFont> font;
    std::unique_ptr<Window> window;
    std::function<void(DialogForm&)> closed;
};

// Dialogs on screen, from DialogWindow_Open until DialogWindow_Deliver sees them close. Being held
// by pointer, a dialog stays at its address when the list grows or its entry is moved out.
std::vector<std::unique_ptr<ModelessDialog>> g_modeless;
}  // namespace

bool DialogWindow_Run(DialogForm& form, DialogFont& font) {
    std::unique_ptr<Window> window = Window::Open(form, font);
    if (window == nullptr) return false;
    const Uint32 windowId = window->Id();
    // Requests to quit wait here until the loop is over; pushed back at once, they could be read
    // again by this same loop.
    std::vector<SDL_Event> forTheGame;
    SDL_Event event;
    while (!form.Closed() && SDL_WaitEvent(&event) != 0) {
        // An event taken by neither branch is lost, even a key meant for a modeless dialog's
        // window.
        if (ForModal(event, windowId)) {
            window->Handle(form, event);
        } else if (EndsTheGame(event)) {
            forTheGame.push_back(event);
            form.Press(kDialogCancel);
        }
    }
    // Reached with an open form when SDL_WaitEvent fails; the dialog then counts as cancelled.
    if (!form.Closed()) form.Press(kDialogCancel);
    window.reset();
    for (SDL_Event& later : forTheGame) SDL_PushEvent(&later);
    // True says that the dialog was shown, not that it was accepted; ClosedWith tells the two
    // apart.
    return true;
}

bool DialogWindow_Open(DialogForm form, std::unique_ptr<DialogFont> font,
                       std::function<void(DialogForm& form)> closed) {
    auto dialog = std::make_unique<ModelessDialog>(ModelessDialog{std::move(form), std::move(font), nullptr,
                                                                  std::move(closed)});
    // Opened only after form and font have moved into the dialog, because the window keeps a
    // reference to that font.
    dialog->window = Window::Open(dialog->form, *dialog->font);
    // The form and font are gone by now and closed is not called, so the caller has to give the
    // answer itself.
    if (dialog->window == nullptr) return false;
    g_modeless.push_back(std::move(dialog));
    return true;
}

bool DialogWindow_Deliver(const SDL_Event& event) {
    const Uint32 windowId = WindowOf(event);
    // Unlike in a modal dialog, keys and text without a window are left to the game.
    if (windowId == 0) return false;
    for (auto it = g_modeless.begin(); it != g_modeless.end(); ++it) {
        ModelessDialog& dialog = **it;
        if (dialog.window->Id() != windowId) continue;
        dialog.window->Handle(dialog.form, event);
        if (dialog.form.Closed()) {
            // Off the list before its answer goes out: the answer may open the next dialog.
            std::unique_ptr<ModelessDialog> done = std::move(*it);
            g_modeless.erase(it);
            // The window closes and detaches from the font before the answer goes out, while done
            // keeps the form alive for the call. The erase has made the iterator invalid, so the
            // loop must not go on after this.
            done->window.reset();
            done->closed(done->form);
        }
        return true;
    }
    return false;
}
