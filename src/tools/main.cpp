#include "tools/CommandLine.h"

int main(int argc, char** argv) { return sudsrun::RunCommandLine(argc, argv); }
