#pragma once
// The sudsrun command line: headless runs, validation and the editor tools.
namespace sudsrun {
int RunCommandLine(int argc, char** argv);
}
