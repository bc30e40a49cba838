// The sanitizer's defaults for a program that opens an OpenGL context: the software GL driver leaves a few blocks
// allocated from a library that is unloaded before the leak check at exit runs, so they cannot be told apart from a
// leak of ours, and the check would fail every run. Without it, such a program ends with the status of its run
// whether CTest or a developer starts it. An error found aborts, so that a debugger or a core shows where.
// ASAN_OPTIONS, when set, still has the last word.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:abort_on_error=1"; }
