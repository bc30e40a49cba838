// The debugger's breakpoint table: up to 256 code words of the bytecode interpreter, each with the instruction
// word it held and two values the debugger gives. Arming writes the break instruction over every listed word; the
// debugger link restores the saved words. Main thread only.
#pragma once

#include <cstdint>

constexpr int32_t kBreakpointCount = 256;
// The interpreter's break instruction.
constexpr uint32_t kBreakInstruction = 0xFFFF0000u;

struct Breakpoint {
    uint32_t savedWord;
    uint32_t* address;  // the code word; null when the entry is free
    int32_t value1;
    int32_t value2;
};

// Set by the debugger while breakpoints are suspended: arming then writes nothing.
inline bool Breakpoint_Suspended = false;

// Frees every entry (saved words 0).
void Breakpoint_Clear();
// Lists a code word with the debugger's two values and the instruction it holds now. Nothing when the word is
// listed already or the table is full.
void Breakpoint_Add(uint32_t* address, int32_t value1, int32_t value2);
// Writes the break instruction over every listed word, unless breakpoints are suspended.
void Breakpoint_ArmAll();
// Entry n of the table (0 to 255).
const Breakpoint& Breakpoint_Get(int32_t n);
