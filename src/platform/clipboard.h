// The system clipboard, as UTF-8 text.
#pragma once

#include <string>

bool Clipboard_HasText();
// The clipboard's text; empty when it holds none.
std::string Clipboard_GetText();
// Empties the clipboard for an empty text.
void Clipboard_SetText(const std::string& text);
