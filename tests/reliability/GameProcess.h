#pragma once
// Runs the game binary as a child process for the reliability tests: its exit
// code, standard output and standard error, and a private folder to run in.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace reliability {

struct Run {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `args` (argv[0] is the program) with its output in files under `folder`.
inline Run RunProgram(const std::vector<std::string>& args, const std::string& folder) {
    const std::string outPath = folder + "/.stdout", errPath = folder + "/.stderr";
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Run r;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return r;
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return r;
}

// The game with `args` after its own path.
inline Run RunGame(std::vector<std::string> args, const std::string& folder) {
    args.insert(args.begin(), SUDSRUN_BINARY);
    return RunProgram(args, folder);
}

// The names in `folder` other than the runner's own output files.
inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name != ".stdout" && name != ".stderr") names.push_back(name);
    }
    return names;
}

}  // namespace reliability
