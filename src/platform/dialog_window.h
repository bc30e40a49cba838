// A dialog form shown in a small window of its own, drawn with SDL's software renderer (the game's OpenGL context
// is left alone). A modal one takes the events until a button closes it: input meant for the game's window
// meanwhile is dropped, and a request to quit cancels the dialog and is handed back to the game's pump afterwards.
// A modeless one stays open while the game runs; the game's pump hands it the events of its window.
#pragma once

#include <functional>
#include <memory>

#include "platform/dialog_font.h"
#include "platform/dialog_form.h"

// The pixel size of the dialogs' font.
constexpr int kDialogFontPixels = 12;

// Shows the form and runs it until it closes; false (the form untouched) when no window can be made.
bool DialogWindow_Run(DialogForm& form, DialogFont& font);

// Shows the form modelessly; closed gets the form once a button has closed it. False when no window can be made.
bool DialogWindow_Open(DialogForm form, std::unique_ptr<DialogFont> font,
                       std::function<void(DialogForm& form)> closed);
// Hands an event of a modeless dialog's window to it; false (nothing done) for any other event.
bool DialogWindow_Deliver(const SDL_Event& event);
