#pragma once
// Whole-file reads and crash-safe whole-file writes, for everything the game keeps between runs
// (preferences, the daily-challenge save, the editor's level files).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Replaces the file at `path` with `content` so that a crash or power cut at any moment leaves
// either the old file or the new one, never a mix or an empty file: the text goes to a temporary
// file next to the target, is flushed to the disk, and is renamed over the target. Missing parent
// folders are created. A symbolic link is written through: its target is replaced, the link
// stays. On failure returns false, leaves the old file as it was, removes the
// temporary file and, when `error` is given, says what went wrong.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);

// Creates `path` with `content`, refusing (with *exists set) when something already has that name,
// so nothing is ever overwritten. A failed write leaves no file behind.
bool WriteNewFile(const std::filesystem::path& path, std::string_view content, bool* exists = nullptr,
                  std::string* error = nullptr);

// The file a write to `path` lands in: `path` itself, or the end of its chain of symbolic links.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// The bytes of a regular file, or nothing when it is missing or cannot be read; `errorNumber`
// then says why (EINVAL for something that is not a regular file). Never blocks on a FIFO.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int* errorNumber = nullptr);

// Removes temporary files that interrupted WriteFileAtomically calls on `path` left behind,
// but only those of processes that are no longer running. Their content was never committed.
// Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path);

// The same for every file of `folder` (not its subfolders): for a folder of many files written
// atomically, such as the editor's levels or the converter's output.
int RemoveStaleTemporaryFilesIn(const std::filesystem::path& folder);

}  // namespace Engine
