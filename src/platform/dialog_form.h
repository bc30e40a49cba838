// The controls of one of the runtime's own dialogs and what the keyboard and mouse do to them, apart from any
// window: labels, edit fields, buttons and one list, the focus among them, and the button the dialog closed with.
// Enter presses the default button (or the focused one), Escape and the close box answer Cancel, Tab moves the
// focus. Sizes are pixels; layouts are given in dialog units and scaled as the system's 8-point dialog font does.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/edit_field.h"

// The button numbers every dialog shares.
constexpr int kDialogOk = 1;
constexpr int kDialogCancel = 2;

// A rectangle in dialog units as pixels.
SDL_Rect Dialog_Units(int x, int y, int width, int height);

struct DialogControl {
    enum Kind { kLabel, kCentredLabel, kEdit, kButton, kList };
    Kind kind = kLabel;
    int id = 0;
    SDL_Rect rect{};
    std::string text;  // a label's or a button's
    EditField edit;
    std::vector<std::string> rows;  // the list's
    int selected = -1;
    int firstShown = 0;
};

class DialogForm {
public:
    DialogForm(std::string caption, SDL_Rect size, int defaultButton)
        : m_caption(std::move(caption)), m_size(size), m_defaultButton(defaultButton) {}

    DialogControl& Add(DialogControl::Kind kind, int id, SDL_Rect rect, std::string text = {});
    DialogControl* Find(int id);
    const std::string& Caption() const { return m_caption; }
    const SDL_Rect& Size() const { return m_size; }
    const std::vector<DialogControl>& Controls() const { return m_controls; }

    // Grows the label to its text wrapped in its width (a spare line per paragraph, as the system's dialogs
    // measure it); the dialog grows and the listed controls move down by as much.
    void FitText(int labelId, const std::vector<int>& moved, int lineHeight,
                 const std::function<std::vector<std::string>(std::string_view, int)>& wrap);

    // The focused control; none before the first focusable one is added.
    DialogControl* Focused();
    const DialogControl* Focused() const;
    void Focus(int id);

    // A press of a button: closes the dialog with it unless onButton refuses (answers false); Cancel always closes.
    void Press(int id);
    // Feeds one event; list rows are rowHeight pixels tall.
    void HandleEvent(const SDL_Event& event, int rowHeight);
    bool Closed() const { return m_closedWith != 0; }
    int ClosedWith() const { return m_closedWith; }

    // Called for a button press before the dialog closes; false keeps it open.
    std::function<bool(DialogForm& form, int button)> onButton;
    // Called before typed text goes into an edit (to set its limit).
    std::function<void(DialogForm& form, DialogControl& edit)> onTyping;
    // Called when the list's selection moves (activated: Enter or a double click on the row).
    std::function<void(DialogForm& form, int row, bool activated)> onListRow;

private:
    void MoveFocus(int step);
    void SelectRow(DialogControl& list, int row, bool activated, int rowHeight);
    void KeyDown(const SDL_Keysym& key, int rowHeight);
    void Click(int x, int y, int clicks, int rowHeight);

    std::string m_caption;
    SDL_Rect m_size;
    int m_defaultButton;
    std::vector<DialogControl> m_controls;
    int m_focus = -1;
    int m_closedWith = 0;
};
