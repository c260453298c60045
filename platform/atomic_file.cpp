#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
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

int RemoveStaleTemporaryFiles(const fs::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos) continue;
        long pid = 0;
        for (size_t i = 0; i < dash; ++i) {
            if (rest[i] < '0' || rest[i] > '9' || pid > 1'000'000'000) {
                pid = -1;
                break;
            }
            pid = pid * 10 + (rest[i] - '0');
        }
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

}  // namespace Engine
