#include "platform/preferences_persistence.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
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

}  // namespace

FilePreferencesPersistence::FilePreferencesPersistence(fs::path file) : file_(std::move(file)) {}

std::optional<std::string> FilePreferencesPersistence::Load(std::string* error) {
    // A crash between writing the temporary file and renaming it leaves the temporary behind;
    // the rename never happened, so the file we are about to read is the last committed one.
    RemoveStaleTemporaryFiles(file_);

    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file_, ec);
    if (status.type() == fs::file_type::not_found) {
        if (error) error->clear();
        return std::nullopt;
    }
    std::optional<std::string> text = ReadWholeFile(file_);
    if (!text && error) *error = "it exists but cannot be read as a file";
    return text;
}

bool FilePreferencesPersistence::Store(std::string_view text, std::string* error) {
    return WriteFileAtomically(file_, text, error);
}

std::optional<std::string> FilePreferencesPersistence::SetAside(std::string* error) {
    for (int n = 1; n < 100000; ++n) {
        fs::path kept = file_;
        kept += ".corrupt-" + std::to_string(n);
        bool taken = false;
        std::string reason;
        if (MoveWithoutReplacing(file_, kept, taken, reason)) return kept.string();
        if (!taken) {
            if (error) *error = "could not rename it to '" + kept.string() + "': " + reason;
            return std::nullopt;
        }
    }
    if (error) *error = "every name for a kept copy is taken";
    return std::nullopt;
}

}  // namespace Engine
