#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace Engine {
namespace {

// Hidden so folder listings (the editor's level list, the resource index) never pick it up, and
// tagged with the pid so RemoveStaleTemporaryFiles can tell a dead writer's leftovers from a live one.
// Built by appending: g++ 12 at -O2 reports a false -Wrestrict on `"." + string + "..."`.
std::string TemporaryPrefix(const fs::path& target) {
    std::string prefix = ".";
    prefix.append(target.filename().string());
    prefix.append(".tmp-");
    return prefix;
}

fs::path TemporaryPathFor(const fs::path& target) {
    static std::atomic<unsigned> sequence{0};
    std::string name = TemporaryPrefix(target);
    name.append(std::to_string(::getpid())).append("-").append(std::to_string(++sequence));
    return target.parent_path() / name;
}

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

std::string Describe(const std::string& action, const fs::path& path, int err) {
    return action + " '" + path.string() + "': " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder entry itself reaches the disk. Some file systems
// refuse to fsync a folder; the file is still whole there, so that is not an error.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path WriteTarget(const fs::path& path) {
    fs::path target = path;
    // The kernel's own limit on links followed in one lookup; a loop ends here too.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) break;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

bool WriteFileAtomically(const fs::path& requested, std::string_view content, std::string* error) {
    if (requested.filename().empty()) return Fail(error, "'" + requested.string() + "' does not name a file");
    // Renaming over a symbolic link would replace the link; the player linked the file elsewhere
    // on purpose, so the new text goes where the link points.
    const fs::path path = WriteTarget(requested);

    const fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return Fail(error, "could not create folder '" + folder.string() + "': " + ec.message());
    }

    const fs::path temporary = TemporaryPathFor(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, Describe("could not create", temporary, errno));

    auto abandon = [&](const std::string& action, int err) {
        ::unlink(temporary.c_str());
        return Fail(error, Describe(action, temporary, err));
    };
    if (!WriteAll(fd, content)) {
        int err = errno;
        ::close(fd);
        return abandon("could not write", err);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return abandon("could not flush", err);
    }
    if (::close(fd) != 0) return abandon("could not close", errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temporary.c_str());
        return Fail(error, Describe("could not replace", path, err));
    }
    SyncFolder(folder);
    return true;
}

bool WriteNewFile(const fs::path& path, std::string_view content, bool* exists, std::string* error) {
    if (exists) *exists = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (exists) *exists = errno == EEXIST;
        return Fail(error, Describe("could not create", path, errno));
    }
    int err = 0;
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) return true;
    ::unlink(path.c_str());
    return Fail(error, Describe("could not write", path, err));
}

std::optional<std::string> ReadWholeFile(const fs::path& path, int* errorNumber) {
    auto failed = [&](int err) -> std::optional<std::string> {
        if (errorNumber) *errorNumber = err;
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failed(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed(EINVAL);
    }
    std::string content;
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return failed(err);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (errorNumber) *errorNumber = 0;
    return content;
}

namespace {

// The writer's pid in "<pid>-<sequence>" (what follows ".tmp-" in a temporary file's name), or
// nothing when the rest of the name is not that.
std::optional<long> WriterPid(std::string_view rest) {
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return std::nullopt;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || pid > 1'000'000'000) return std::nullopt;
        pid = pid * 10 + (rest[i] - '0');
    }
    for (size_t i = dash + 1; i < rest.size(); ++i)
        if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
    return pid;
}

bool WriterIsGone(long pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporary files in `folder` whose writer has died; `prefixOf` gives the part of a
// name before the writer's pid, or nothing for a name that is not such a file.
template <typename PrefixOf>
int RemoveDeadWritersFiles(const fs::path& folder, PrefixOf prefixOf) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<size_t> prefix = prefixOf(name);
        if (!prefix) continue;
        const std::optional<long> pid = WriterPid(std::string_view(name).substr(*prefix));
        if (!pid || !WriterIsGone(*pid)) continue;
        std::error_code removeError;
        if (fs::is_regular_file(fs::symlink_status(it->path(), removeError)) && fs::remove(it->path(), removeError))
            ++removed;
    }
    return removed;
}

}  // namespace

int RemoveStaleTemporaryFiles(const fs::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    return RemoveDeadWritersFiles(path.parent_path(), [&](const std::string& name) -> std::optional<size_t> {
        if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
        return prefix.size();
    });
}

int RemoveStaleTemporaryFilesIn(const fs::path& folder) {
    static constexpr std::string_view kMark = ".tmp-";
    return RemoveDeadWritersFiles(folder, [](const std::string& name) -> std::optional<size_t> {
        // ".<file name>.tmp-<pid>-<n>": hidden, a file name before the mark, the last mark in the name.
        const size_t mark = name.rfind(kMark);
        if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) return std::nullopt;
        return mark + kMark.size();
    });
}

}  // namespace Engine
