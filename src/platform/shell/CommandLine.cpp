/*
 * Prints the program's name and returns 0, whatever the arguments.
 */
#include "platform/shell/CommandLine.h"

#include <cstdio>

namespace sudsrun {
int RunCommandLine(int argc, char** argv) {
    std::puts("sudsrun");
    return 0;
}
}  // namespace sudsrun
