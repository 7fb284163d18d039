#pragma once
// The level editor's "Set Ground" command from the command line: applies it to
// every soap ground of a level file and writes the file back.
#include <string>

// Returns the process exit code (0 on success); problems go to the log.
int RunSetGround(const std::string& file);
