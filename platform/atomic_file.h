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
// folders are created. On failure returns false, leaves the old file as it was, removes the
// temporary file and, when `error` is given, says what went wrong.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);

// The bytes of a regular file, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Removes temporary files that interrupted WriteFileAtomically calls on `path` left behind,
// but only those of processes that are no longer running. Their content was never committed.
// Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path);

}  // namespace Engine
