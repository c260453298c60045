/*
 * Builds and takes apart level file names, and reads and writes the index and plain text files.
 * LevelPath and LevelFileNumber mirror each other: number 7 becomes lv7.json, and that name gives
 * 7 back. The readers report failure through an empty optional, while WriteFileAtomically throws.
 * ReadLevelIndex hands out an index only after its fields have passed their checks, so its users
 * can rely on the ranges.
 */
#include "content/level_files.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace Vialora::Content {

std::string DailyFolder(int k) { return "level" + std::to_string(k); }

std::filesystem::path LevelPath(const std::filesystem::path& dir, const std::string& folder, int number) {
    return dir / folder / ("lv" + std::to_string(number) + ".json");
}

std::string SerializeLevelIndex(const LevelIndex& index) {
    // ordered_json keeps the order of insertion; plain json would sort the keys and put
    // TotalChallenge first.
    nlohmann::ordered_json root;
    root["TotalLevel"] = index.totalLevel;
    root["TotalChallenge"] = index.totalChallenge;
    return root.dump(4) + "\n";
}

// Stops at the first problem, and `error` may be null when the caller needs no reason.
std::optional<LevelIndex> ReadLevelIndex(const std::filesystem::path& dir, std::string* error) {
    auto fail = [&](const std::string& reason) -> std::optional<LevelIndex> {
        if (error) *error = std::string(kIndexFile) + ": " + reason;
        return std::nullopt;
    };
    auto text = ReadTextFile(dir / kIndexFile);
    if (!text) return fail("missing or unreadable");
    // The last argument turns parse exceptions off, so bad text comes back as a discarded value.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded()) return fail("invalid JSON");
    if (!root.is_object()) return fail("not a JSON object");
    LevelIndex index;
    auto total = root.find("TotalLevel");
    // The order matters: presence is checked before the value is used, and its type before get,
    // which throws on a string. The range is tested as long long, before the narrowing to int.
    if (total == root.end() || !total->is_number_integer() || total->get<long long>() < 0 ||
        total->get<long long>() > 100000) {
        return fail("\"TotalLevel\" must be an integer from 0 to 100000");
    }
    index.totalLevel = total->get<int>();
    auto challenge = root.find("TotalChallenge");
    if (challenge == root.end() || !challenge->is_array() || challenge->size() < 4) {
        return fail("\"TotalChallenge\" must be an array of at least four integers");
    }
    for (const auto& v : *challenge) {
        // A folder needs at least one drawable file: the draw 1 ≤ r < n is empty for n < 2.
        if (!v.is_number_integer() || v.get<long long>() < 2 || v.get<long long>() > 100000) {
            return fail("\"TotalChallenge\" entries must be integers from 2 to 100000");
        }
        // Entries past the fourth are kept as well, under the same limits.
        index.totalChallenge.push_back(v.get<int>());
    }
    return index;
}

// Accepts exactly the names LevelPath builds for 1 to 999999999.
std::optional<int> LevelFileNumber(const std::string& fileName) {
    const std::string prefix = "lv", suffix = ".json";
    // lv.json has 7 characters and stops here, so digits[0] below exists.
    if (fileName.size() <= prefix.size() + suffix.size()) return std::nullopt;
    if (fileName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    if (fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    std::string digits = fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    // Nine digits fit an int without overflow. Refusing a leading zero leaves one name per number:
    // lv07.json is not lv7.json.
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
    // Tests the input, not `text`: an empty file sets the fail bit on `text`, yet should come back
    // as an empty string.
    if (in.bad()) return std::nullopt;
    return text.str();
}

// The text goes to a temporary file beside the target and is then renamed over it, so a failed
// write leaves the old file as it was. The folder must already exist.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp.string());
        out << text;
        // Brings out write errors while they can still be checked; the destructor would swallow
        // them. The block then closes the file before the rename.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot replace " + path.string());
    }
}

}  // namespace Vialora::Content
