// Included by exactly one file of each target whose inputs reach a library built without frame pointers (the
// integer Vorbis decoder, giflib): the fast unwinder stops inside such a library after a frame or two, so a leak it
// makes shows no caller for the suppressions in lsan_suppressions.txt to match. The slow unwinder shows them all.
#pragma once

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
