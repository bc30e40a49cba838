// Switches that debug_event turns on and off; the interpreter, the collector and the error form read them.
#pragma once

// Bad references in bytecode are ignored while set ("VMBadRefsIgnore"), fatal while clear ("VMBadRefsCrash").
inline bool VM_BadRefsFlag = false;
// The collector frees in its background thread while set ("MultithreadGCOn", the default; "MultithreadGCOff"
// takes effect from the next collection).
inline bool GC_MultithreadOn = true;
// The error form breaks into an attached native debugger first ("BreakOnError"; nothing turns it off).
inline bool BreakOnErrorFlag = false;
