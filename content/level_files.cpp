/*
 * Turns level numbers into file names and back, and reads and writes the files' text.
 * LevelFileNumber accepts just the spelling that LevelPath produces for positive numbers of up to
 * nine digits. Reading reports failure with an empty optional, writing with an exception.
 */
#include "content/level_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Vialora::Content {

std::string DailyFolder(int k) { return "level" + std::to_string(k); }

std::filesystem::path LevelPath(const std::filesystem::path& dir, const std::string& folder, int number) {
    return dir / folder / ("lv" + std::to_string(number) + ".json");
}

std::optional<LevelIndex> ReadLevelIndex(const std::filesystem::path& dir, std::string* error) {
    std::string reason;
    auto text = ReadTextFile(dir / kIndexFile);
    auto index = text ? ParseLevelIndex(*text, &reason) : std::nullopt;
    // Parsing never ran in this case, so reason is still empty.
    if (!text) reason = "missing or unreadable";
    if (!index && error) *error = std::string(kIndexFile) + ": " + reason;
    return index;
}

std::optional<int> LevelFileNumber(const std::string& fileName) {
    const std::string prefix = "lv", suffix = ".json";
    // Demands at least one character between prefix and suffix, which digits[0] below relies on.
    if (fileName.size() <= prefix.size() + suffix.size()) return std::nullopt;
    if (fileName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    if (fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    std::string digits = fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    // Nine digits at most, 999999999, fit an int. Refusing a leading zero also rules out 0 and
    // "lv07.json".
    if (digits.size() > 9 || digits[0] == '0') return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes and gives an empty string, not nothing.
    if (in.bad()) return std::nullopt;
    return text.str();
}

void WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp.string());
        out << text;
        // Forces buffered text out so that a full disk shows in the next check.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    // The stream is closed by now; Windows may refuse to rename an open file.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot replace " + path.string());
    }
}

}  // namespace Vialora::Content
