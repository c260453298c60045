#pragma once
// Where the preferences text lives between runs. The store only ever reads and replaces the whole
// text, so a desktop build keeps it in a file and a browser build can keep it in localStorage.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct StoredText {
    // What is stored; nothing on a first run or when it could not be read.
    std::optional<std::string> text;
    // Why it could not be read; empty on a first run.
    std::string error;
    // It could not be read for a reason that is no fault of its own (no permission to read it):
    // it is neither moved aside nor saved over, because the player may well fix the permission.
    bool leaveAlone = false;
};

class PreferencesPersistence {
public:
    virtual ~PreferencesPersistence() = default;

    virtual StoredText Load() = 0;

    // Replaces the stored text as a whole. Whenever the process dies, the next Load returns
    // either the previous text or this one.
    virtual bool Store(std::string_view text, std::string* error) = 0;

    // Moves what is stored out of the way under a name no earlier kept copy has, so the game can
    // start afresh without destroying anything. Returns where it went.
    virtual std::optional<std::string> SetAside(std::string* error) = 0;

    // Keeps `text` (what Load returned) under a name no earlier kept copy has, leaving what is
    // stored in place: for a text the store could read only in part. Returns where it went.
    virtual std::optional<std::string> KeepCopy(std::string_view text, std::string* error) = 0;

    // Where the text lives, as log lines should name it.
    virtual std::string Location() const = 0;
};

// The desktop persistence: one JSON file, replaced atomically (through a symbolic link, when the
// file is one).
class FilePreferencesPersistence : public PreferencesPersistence {
public:
    explicit FilePreferencesPersistence(std::filesystem::path file);

    StoredText Load() override;
    bool Store(std::string_view text, std::string* error) override;
    // Renames the file to "<file>.corrupt-<n>" with the first n that is free.
    std::optional<std::string> SetAside(std::string* error) override;
    // Writes "<file>.corrupt-<n>" with the first n that is free.
    std::optional<std::string> KeepCopy(std::string_view text, std::string* error) override;
    std::string Location() const override { return file_.string(); }

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace Engine
