#include "platform/preferences_persistence.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>

#include "platform/atomic_file.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

// link() refuses to replace an existing name, so an earlier kept file can never be overwritten,
// even by a second copy of the game starting at the same moment. File systems without hard links
// fall back to a checked rename.
bool MoveWithoutReplacing(const fs::path& from, const fs::path& to, bool& taken, std::string& reason) {
    taken = false;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        taken = true;
        return false;
    }
    fs::rename(from, to, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    return true;
}

const char* TypeName(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block: return "a block device";
        case fs::file_type::character: return "a character device";
        default: return "something other than a file";
    }
}

// Tries "<file>.corrupt-1", "-2", ... until `keep` manages one; `keep` sets `taken` when the name
// is in use and `reason` when it failed for another reason.
std::optional<std::string> KeepUnderFreeName(const fs::path& file, std::string* error,
                                             const std::function<bool(const fs::path&, bool&, std::string&)>& keep) {
    for (int n = 1; n < 100000; ++n) {
        fs::path kept = file;
        kept += ".corrupt-" + std::to_string(n);
        bool taken = false;
        std::string reason;
        if (keep(kept, taken, reason)) return kept.string();
        if (!taken) {
            if (error) *error = "could not keep it as '" + kept.string() + "': " + reason;
            return std::nullopt;
        }
    }
    if (error) *error = "every name for a kept copy is taken";
    return std::nullopt;
}

}  // namespace

FilePreferencesPersistence::FilePreferencesPersistence(fs::path file) : file_(std::move(file)) {}

StoredText FilePreferencesPersistence::Load() {
    // A crash between writing the temporary file and renaming it leaves the temporary behind;
    // the rename never happened, so the file we are about to read is the last committed one.
    RemoveStaleTemporaryFiles(WriteTarget(file_));

    StoredText result;
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    // Also a symbolic link whose target does not exist yet: the first save creates the target.
    if (status.type() == fs::file_type::not_found) return result;
    if (ec) {
        result.error = ec.message();
        result.leaveAlone = ec == std::errc::permission_denied;
        return result;
    }
    // Checked before opening: a FIFO would block the start, and nothing but a file is ours to read.
    if (status.type() != fs::file_type::regular) {
        result.error = std::string("it is ") + TypeName(status.type()) + ", not a file";
        return result;
    }
    int err = 0;
    result.text = ReadWholeFile(file_, &err);
    if (result.text || err == ENOENT) return result;
    result.leaveAlone = err == EACCES || err == EPERM;
    result.error = err == EINVAL ? "it is not a regular file" : std::strerror(err);
    return result;
}

bool FilePreferencesPersistence::Store(std::string_view text, std::string* error) {
    return WriteFileAtomically(file_, text, error);
}

std::optional<std::string> FilePreferencesPersistence::SetAside(std::string* error) {
    return KeepUnderFreeName(file_, error, [&](const fs::path& kept, bool& taken, std::string& reason) {
        return MoveWithoutReplacing(file_, kept, taken, reason);
    });
}

std::optional<std::string> FilePreferencesPersistence::KeepCopy(std::string_view text, std::string* error) {
    return KeepUnderFreeName(file_, error, [&](const fs::path& kept, bool& taken, std::string& reason) {
        return WriteNewFile(kept, text, &taken, &reason);
    });
}

}  // namespace Engine
