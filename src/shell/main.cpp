// The runner's entry point.
#include "shell/runner_main.h"

int main(int argc, char** argv) { return Runner_Main(argc, argv); }
