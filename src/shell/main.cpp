// The runner's entry point: the runner with the compiled game code's link.
#include "core/code_link.h"
#include "shell/runner_main.h"

int main(int argc, char** argv) { return Runner_Main(argc, argv, Code_GetCompiledLink); }
