// Message boxes over SDL. Headless, or with no display, the text goes to stderr and the box answers its default;
// the text of a box shown on the screen goes to the transcript of a start being watched.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Shows text with a caption and one OK button.
void ShowMessage(const std::string& caption, const std::string& text);

// Shows text with the given buttons; answers the index of the button pressed, -1 when the box was closed without
// one (Escape, the close box), or defaultButton when no box can be shown.
int ShowMessageWithButtons(const std::string& caption, const std::string& text,
                           const std::vector<std::string>& buttons, int defaultButton);

// Set with -headless: no box or dialog is shown.
void SetHeadless(bool headless);
// Whether boxes and dialog windows can be shown: not headless, a display, and a video driver that shows windows
// on it (not offscreen or dummy).
bool CanShowDialogs();

}  // namespace platform
