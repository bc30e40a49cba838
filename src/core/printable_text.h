// Text from outside (a damaged data file, a file name) made safe to print on a terminal: a byte outside printable
// ASCII, which could be part of an escape sequence, is written as \xNN.
#pragma once

#include <string>
#include <string_view>

std::string Text_Printable(std::string_view bytes);
