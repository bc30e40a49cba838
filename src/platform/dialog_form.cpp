/*
 * Turns SDL events into changes of a dialog's controls. HandleEvent sends keys to KeyDown and left
 * clicks to Click; both end in Press for buttons and SelectRow for lists, which call the owner's
 * hooks. The focus is an index into the control vector, set by the first focusable control added,
 * and it decides where keys and typed text go. Callers poll Closed and ClosedWith for the answer.
 */
#include "platform/dialog_form.h"

#include <algorithm>

namespace {
bool Focusable(const DialogControl& control) {
    return control.kind == DialogControl::kEdit || control.kind == DialogControl::kButton ||
           control.kind == DialogControl::kList;
}

bool Inside(const SDL_Rect& rect, int x, int y) {
    const SDL_Point point{x, y};
    return SDL_PointInRect(&point, &rect) == SDL_TRUE;
}

// Counts whole rows only, 35 pixels at 10 a row giving 3, but at least one so that paging still
// moves. rowHeight must not be zero.
int RowsShown(const DialogControl& list, int rowHeight) { return std::max(1, list.rect.h / rowHeight); }
}  // namespace

// Whole-number division drops the fraction: a height of 14 units gives 182 / 8 = 22 pixels.
SDL_Rect Dialog_Units(int x, int y, int width, int height) {
    // The 8-point dialog font has 6 x 13 pixel base units; a dialog unit is a quarter of the width and an eighth of
    // the height.
    return {x * 3 / 2, y * 13 / 8, width * 3 / 2, height * 13 / 8};
}

// The returned reference holds only until the next Add, which may move the vector's controls. The
// first focusable control takes the focus.
DialogControl& DialogForm::Add(DialogControl::Kind kind, int id, SDL_Rect rect, std::string text) {
    DialogControl& control = m_controls.emplace_back();
    control.kind = kind;
    control.id = id;
    control.rect = rect;
    control.text = std::move(text);
    if (m_focus < 0 && Focusable(control)) m_focus = static_cast<int>(m_controls.size()) - 1;
    return control;
}

DialogControl* DialogForm::Find(int id) {
    for (DialogControl& control : m_controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

// Measures paragraph by paragraph, since wrap takes no line feeds. With lines of 15 pixels, a
// one-line prompt needs 2 * 15 = 30; a label 13 high then grows by 17, as do the dialog and the
// offsets of the moved controls. Growth is negative when the label was taller than needed.
void DialogForm::FitText(int labelId, const std::vector<int>& moved, int lineHeight,
                         const std::function<std::vector<std::string>(std::string_view, int)>& wrap) {
    DialogControl* label = Find(labelId);
    if (label == nullptr || lineHeight <= 0) return;
    int lines = 0;
    std::string_view text = label->text;
    while (true) {
        const size_t end = std::min(text.find('\n'), text.size());
        lines += static_cast<int>(wrap(text.substr(0, end), label->rect.w).size()) + 1;
        // A text ending in a line feed goes round once more with an empty paragraph, which adds
        // its spare line.
        if (end == text.size()) break;
        text.remove_prefix(end + 1);
    }
    const int needed = lines * lineHeight;
    const int growth = needed - label->rect.h;
    m_size.h += growth;
    label->rect.h = needed;
    for (int id : moved) {
        if (DialogControl* control = Find(id)) control->rect.y += growth;
    }
}

DialogControl* DialogForm::Focused() { return m_focus < 0 ? nullptr : &m_controls[static_cast<size_t>(m_focus)]; }
const DialogControl* DialogForm::Focused() const {
    return m_focus < 0 ? nullptr : &m_controls[static_cast<size_t>(m_focus)];
}

// An unknown id, or one of a label, leaves the focus where it was.
void DialogForm::Focus(int id) {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].id == id && Focusable(m_controls[i])) m_focus = static_cast<int>(i);
    }
}

// Wraps round and skips labels. Adding count keeps the remainder from going negative: of 5
// controls, a step of -1 from 0 gives 4. The loop ends because the focused control is itself
// focusable, so at worst it comes back to where it began.
void DialogForm::MoveFocus(int step) {
    if (m_focus < 0) return;
    const int count = static_cast<int>(m_controls.size());
    int next = m_focus;
    do {
        next = (next + step + count) % count;
    } while (!Focusable(m_controls[static_cast<size_t>(next)]));
    m_focus = next;
}

// The first answer stands, as later presses are ignored. Cancel is tested before the hook, so
// onButton is not asked about it.
void DialogForm::Press(int id) {
    if (Closed()) return;
    if (id == kDialogCancel || !onButton || onButton(*this, id)) m_closedWith = id;
}

void DialogForm::SelectRow(DialogControl& list, int row, bool activated, int rowHeight) {
    if (list.rows.empty()) return;
    list.selected = std::clamp(row, 0, static_cast<int>(list.rows.size()) - 1);
    const int shown = RowsShown(list, rowHeight);
    // Scrolls just far enough to show the selection: with 3 rows shown and row 4 selected, a first
    // row of 0 is raised to 2. The hook below runs even when the selection stays the same.
    list.firstShown = std::clamp(list.firstShown, list.selected - shown + 1, list.selected);
    if (onListRow) onListRow(*this, list.selected, activated);
}

void DialogForm::KeyDown(const SDL_Keysym& key, int rowHeight) {
    DialogControl* focused = Focused();
    switch (key.sym) {
        case SDLK_ESCAPE:
            Press(kDialogCancel);
            return;
        case SDLK_TAB:
            MoveFocus((key.mod & KMOD_SHIFT) != 0 ? -1 : 1);
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Enter goes to a focused button first, then to a list with a selected row, and
            // otherwise to the default button.
            if (focused != nullptr && focused->kind == DialogControl::kButton) Press(focused->id);
            else if (focused != nullptr && focused->kind == DialogControl::kList && focused->selected >= 0)
                SelectRow(*focused, focused->selected, true, rowHeight);
            else Press(m_defaultButton);
            return;
        default:
            break;
    }
    if (focused == nullptr) return;
    if (focused->kind == DialogControl::kButton && key.sym == SDLK_SPACE) Press(focused->id);
    // Only editing keys are handled here; the characters themselves arrive as SDL_TEXTINPUT.
    if (focused->kind == DialogControl::kEdit) {
        EditField& edit = focused->edit;
        switch (key.sym) {
            case SDLK_BACKSPACE: edit.Backspace(); break;
            case SDLK_DELETE: edit.Delete(); break;
            case SDLK_LEFT: edit.MoveLeft(); break;
            case SDLK_RIGHT: edit.MoveRight(); break;
            case SDLK_HOME: edit.MoveHome(); break;
            case SDLK_END: edit.MoveEnd(); break;
            default: break;
        }
    }
    if (focused->kind == DialogControl::kList) {
        const int page = RowsShown(*focused, rowHeight);
        switch (key.sym) {
            // With nothing selected yet, selected is -1; SelectRow clamps the result, so either
            // arrow lands on row 0.
            case SDLK_UP: SelectRow(*focused, focused->selected - 1, false, rowHeight); break;
            case SDLK_DOWN: SelectRow(*focused, focused->selected + 1, false, rowHeight); break;
            case SDLK_PAGEUP: SelectRow(*focused, focused->selected - page, false, rowHeight); break;
            case SDLK_PAGEDOWN: SelectRow(*focused, focused->selected + page, false, rowHeight); break;
            case SDLK_HOME: SelectRow(*focused, 0, false, rowHeight); break;
            case SDLK_END: SelectRow(*focused, static_cast<int>(focused->rows.size()) - 1, false, rowHeight); break;
            default: break;
        }
    }
}

void DialogForm::Click(int x, int y, int clicks, int rowHeight) {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        DialogControl& control = m_controls[i];
        if (!Focusable(control) || !Inside(control.rect, x, y)) continue;
        m_focus = static_cast<int>(i);
        if (control.kind == DialogControl::kButton) Press(control.id);
        if (control.kind == DialogControl::kList) {
            // With the first shown row 2 and a click 12 pixels down in rows of 10, the row is 2 +
            // 1 = 3. A click below the last row moves the focus but selects nothing.
            const int row = control.firstShown + (y - control.rect.y) / rowHeight;
            if (row < static_cast<int>(control.rows.size())) SelectRow(control, row, clicks >= 2, rowHeight);
        }
        return;
    }
}

void DialogForm::HandleEvent(const SDL_Event& event, int rowHeight) {
    switch (event.type) {
        case SDL_TEXTINPUT:
            if (DialogControl* focused = Focused(); focused != nullptr && focused->kind == DialogControl::kEdit) {
                // The hook runs before Insert so that a limit it sets already holds for this text.
                if (onTyping) onTyping(*this, *focused);
                focused->edit.Insert(event.text.text);
            }
            break;
        case SDL_KEYDOWN:
            KeyDown(event.key.keysym, rowHeight);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) Click(event.button.x, event.button.y, event.button.clicks, rowHeight);
            break;
        case SDL_MOUSEWHEEL:
            for (DialogControl& control : m_controls) {
                if (control.kind != DialogControl::kList) continue;
                // The highest first row that still fills the list. The wheel moves the view by
                // three rows a notch wherever the pointer is, and leaves the selection alone.
                const int last = std::max(0, static_cast<int>(control.rows.size()) - RowsShown(control, rowHeight));
                control.firstShown = std::clamp(control.firstShown - event.wheel.y * 3, 0, last);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) Press(kDialogCancel);
            break;
        default:
            break;
    }
}
