// The built-in default font: for newer data files a bold monospaced font compiled into the program, for older
// ones a font on the debug font image.
#pragma once

#include <memory>

class CFontZK;

std::unique_ptr<CFontZK> DefaultFont_Create();
