/*
 * Moves whole files between memory and disk through POSIX calls. A read checks the opened file
 * before sizing its buffer; a replacing write prepares a sibling file and renames it; an in-place
 * write empties the target first. Once a descriptor is open, failures are gathered in a string
 * instead of returned at once, so the close is still reached and the first error is the one
 * reported.
 */
#include "platform/core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {
std::string Failed(const std::string& what, const std::string& path) {
    // Reads errno, so call it straight after the failing call, before another one can change it.
    return what + " \"" + path + "\": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the text, hence the loop; a result of 0 counts as failure
        // so that it cannot spin forever.
        if (n <= 0) return false;
        text.remove_prefix(size_t(n));
    }
    return true;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "x/a.txt" gives "x".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

std::string ReadWholeFile(const std::string& path, size_t mostBytes, std::string& out) {
    out.clear();
    // Non-blocking: opening a FIFO must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Failed("cannot read", path);
    struct stat st {};
    std::string error;
    // Asks the open descriptor, not the path, so the file checked is the one read even if the name
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        error = Failed("cannot read", path);
    else if (!S_ISREG(st.st_mode))
        error = "cannot read \"" + path + "\": it is not a file";
    else if (size_t(st.st_size) > mostBytes)
        error = "cannot read \"" + path + "\": it is larger than " + std::to_string(mostBytes) +
                " bytes";
    if (error.empty()) {
        // One byte more than the size: a file that grows while read is caught.
        out.resize(size_t(st.st_size) + 1);
        // For a size of 10 the buffer holds 11: ten bytes and then a read of 0 end well, an
        // eleventh byte is the error.
        size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = Failed("cannot read", path);
            if (n <= 0) break;
            got += size_t(n);
            if (got == out.size()) {
                error = "cannot read \"" + path + "\": it changed while it was read";
                break;
            }
        }
        // A file that shrank is no error: only the bytes actually read are kept.
        out.resize(got);
    }
    ::close(fd);
    if (!error.empty()) out.clear();
    return error;
}

std::string WriteWholeFile(const std::string& target, std::string_view text) {
    // A link is followed: the file it names is the one replaced.
    std::string path = target;
    // Fails for a target that does not exist yet, which is then used as given.
    if (char* real = ::realpath(target.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return "cannot write \"" + target + "\": it is not a file";
    // Beside the target because a rename cannot cross file systems; O_EXCL below refuses a
    // leftover of the same name instead of writing into it.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Failed("cannot write", target);
    // The replacement keeps the file's mode.
    bool ok = !exists || ::fchmod(fd, st.st_mode & 07777) == 0;
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    ok = ok && WriteAll(fd, text) && ::fsync(fd) == 0;
    std::string error = ok ? std::string() : Failed("cannot write", target);
    // Close can report a late write error, so it is checked before the old file is replaced.
    if (::close(fd) != 0 && error.empty()) error = Failed("cannot write", target);
    if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        error = Failed("cannot replace", target);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

std::string WriteFileInPlace(const std::string& path, std::string_view text, unsigned mode) {
    // The old contents are gone once this open succeeds, even if the write then fails.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode_t(mode));
    if (fd < 0) return Failed("cannot write", path);
    std::string error = WriteAll(fd, text) ? std::string() : Failed("cannot write", path);
    if (::close(fd) != 0 && error.empty()) error = Failed("cannot write", path);
    return error;
}

std::string CheckWritableTarget(const std::string& path, const std::string& what) {
    const std::string cannot = "cannot write " + (what.empty() ? "" : what + " ");
    const std::string named = cannot + "\"" + path + "\"";
    if (path.empty()) return cannot + "to an empty path";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return named + ": it is a folder";
        if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return named + ": it is not a file";
        if (::access(path.c_str(), W_OK) != 0) return named + ": " + std::strerror(errno);
        return {};
    }
    const std::string folder = FolderOf(path);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return named + ": no folder \"" + folder + "\"";
    // Creating a name in a folder needs search permission as well as write permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return named + ": " + std::strerror(errno);
    return {};
}

}  // namespace eng
