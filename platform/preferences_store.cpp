#include "platform/preferences_store.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/debug.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

constexpr auto kRetryAfterFailure = std::chrono::seconds(1);

// RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF. The JSON writer would
// throw on anything else, so it is refused where it comes in, with the old value kept.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        // Bounds for the second byte alone; later bytes may be anything from 0x80 to 0xBF. The
        // lead bytes E0 and F0 raise the lower bound to shut out overlong forms, ED lowers the
        // upper one to shut out surrogates, and F4 does so to stop at U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            // A stray continuation byte, C0 or C1 (which could only begin overlong forms), or F5
            // and above.
            return false;
        }
        // The text ends in the middle of a character; the check also keeps the loop below inside
        // the string.
        if (n - i < static_cast<size_t>(length)) return false;
        for (int k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return false;
        }
        i += static_cast<size_t>(length);
    }
    return true;
}

// Sets the message if the caller wants one. The result is always false, for use in a return
// statement.
bool Refuse(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

// Keys in error messages come from files that may be garbage; keep log lines readable.
std::string Shorten(const std::string& key) { return key.size() <= 60 ? key : key.substr(0, 60) + "..."; }

// Why a JSON value cannot be a preferences value, or nothing when it can (and then it is in `out`).
std::optional<std::string> ToValue(const Json& json, PreferencesStore::Value& out) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Must come before the is_number_integer test, which is true for unsigned numbers as well:
    // read as int64, a huge unsigned value would turn negative. 2147483648 is refused here, being
    // one past the largest int.
    if (json.is_number_unsigned()) {
        const auto v = json.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kMax)) return "an int out of range";
        out = static_cast<int>(v);
        return std::nullopt;
    }
    if (json.is_number_integer()) {
        const auto v = json.get<std::int64_t>();
        if (v < kMin || v > kMax) return "an int out of range";
        out = static_cast<int>(v);
        return std::nullopt;
    }
    if (json.is_string()) {
        out = json.get<std::string>();
        return std::nullopt;
    }
    // Also refuses 1.0 and 1e3: the JSON reader makes floats of them although their values are
    // whole.
    if (json.is_number_float()) return "a number with a fraction or an exponent";
    if (json.is_null()) return "null";
    // Parsed text leaves only arrays, objects and booleans here, giving "an array", "an object" or
    // "a boolean".
    return std::string("a") + (json.is_array() || json.is_object() ? "n " : " ") + json.type_name();
}

Json ToJson(const PreferencesStore::Values& values) {
    Json json = Json::object();
    for (const auto& [key, value] : values) {
        if (const int* v = std::get_if<int>(&value))
            json[key] = *v;
        else
            json[key] = std::get<std::string>(value);
    }
    return json;
}

// At most this many skipped keys are named in the log line; the kept copy has all of them.
constexpr size_t kSkippedNamed = 5;

std::string DescribeSkipped(const std::vector<std::string>& skipped) {
    std::string text;
    for (size_t i = 0; i < skipped.size() && i < kSkippedNamed; ++i) text += (i ? "; " : "") + skipped[i];
    // With seven skipped keys, five are named and the text ends in "; and 2 more".
    if (skipped.size() > kSkippedNamed) text += "; and " + std::to_string(skipped.size() - kSkippedNamed) + " more";
    return text;
}

// A string of the file with bytes that are not UTF-8 (a disk or another program garbled it) would
// make the JSON reader refuse the whole file. Such strings are swapped for a marker the reader
// takes, so only the key they belong to reads as its default. The marker starts with a NUL, which
// no string the game writes does.
constexpr std::string_view kUnreadableMarker = "\\u0000vialora-not-utf8-";

struct MarkedText {
    std::string text;
    std::vector<std::string> originals;  // what each marker replaced, bytes as they were
};

std::optional<MarkedText> MarkStringsThatAreNotUtf8(std::string_view text) {
    MarkedText out;
    out.text.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out.text += text[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        if (end >= text.size()) return std::nullopt;  // no closing quote: the reader says why
        const std::string_view inside = text.substr(i + 1, end - i - 1);
        if (IsValidUtf8(inside)) {
            out.text.append(text.substr(i, end - i + 1));
        } else {
            out.text.append("\"").append(kUnreadableMarker).append(std::to_string(out.originals.size())).append("\"");
            out.originals.emplace_back(inside);
        }
        i = end + 1;
    }
    return out;
}

// The marker as the reader hands it back: the escaped NUL decoded.
std::string DecodedMarker(std::string_view marker) { return std::string(1, '\0') + std::string(marker.substr(6)); }

// The bytes of a garbled string shown in a log line: the readable part, every other byte as \xNN.
std::string Printable(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes.substr(0, 60)) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return bytes.size() > 60 ? out + "..." : out;
}

}  // namespace

PreferencesStore& PreferencesStore::Instance() {
    static PreferencesStore instance;
    return instance;
}

// --- Opening ---------------------------------------------------------------------------------

void PreferencesStore::Open(const std::filesystem::path& folder) {
    Open(std::make_unique<FilePreferencesPersistence>(folder / kFileName));
}

void PreferencesStore::Open(std::unique_ptr<PreferencesPersistence> persistence) {
    // Closing first sends unsaved changes to the old backend before the new one takes its place.
    Close();
    persistence_ = std::move(persistence);
    if (persistence_) LoadFromPersistence();
}

void PreferencesStore::Close() {
    // The one attempt to save before the values are dropped; it ignores the retry delay of
    // FlushIfDirty.
    if (dirty_) Save();
    values_.clear();
    persistence_.reset();
    dirty_ = false;
    saveBlocked_ = false;
    lastSaveFailed_ = false;
}

// Sorts a load into four outcomes: nothing stored, which is a first run; stored but to be left
// alone, which blocks saving; parsed, perhaps with some values skipped; or unreadable, which moves
// the stored text aside. The last covers both a read error and text that does not parse.
void PreferencesStore::LoadFromPersistence() {
    StoredText stored = persistence_->Load();
    std::string problem = std::move(stored.error);
    if (!stored.text && problem.empty()) return;  // first run

    const std::string location = persistence_->Location();
    if (stored.leaveAlone) {
        saveBlocked_ = true;
        Debug::LogError("Preferences file '" + location + "' cannot be read (" + problem +
                        "); left it as it is, started from defaults and will not save over it this session.");
        return;
    }
    if (stored.text) {
        std::vector<std::string> skipped;
        // On failure ParseText puts its reason into problem, which the messages below report.
        if (std::optional<Values> parsed = ParseText(*stored.text, &problem, &skipped)) {
            values_ = std::move(*parsed);
            if (!skipped.empty()) KeepOriginal(*stored.text, skipped);
            return;
        }
    }

    std::string asideError;
    // Once the old text has been moved away, saving stays allowed, as there is nothing left to
    // overwrite.
    if (std::optional<std::string> kept = persistence_->SetAside(&asideError)) {
        Debug::LogError("Preferences file '" + location + "' could not be read (" + problem + "); kept it as '" +
                        *kept + "' and started from defaults.");
        return;
    }
    // Saving now would replace the only copy of whatever the player had.
    saveBlocked_ = true;
    Debug::LogError("Preferences file '" + location + "' could not be read (" + problem +
                    ") and could not be kept aside (" + asideError +
                    "); started from defaults and will not save over it this session.");
}

// Called after the usable values are in values_. Whether the next save may go ahead depends on
// whether a copy of the full text could be kept first.
void PreferencesStore::KeepOriginal(const std::string& text, const std::vector<std::string>& skipped) {
    const std::string location = persistence_->Location();
    const std::string what = "Preferences file '" + location + "' holds " + std::to_string(skipped.size()) +
                             " value(s) the game cannot use (" + DescribeSkipped(skipped) +
                             "); they read as their defaults, everything else was kept";
    std::string error;
    if (std::optional<std::string> kept = persistence_->KeepCopy(text, &error)) {
        Debug::LogError(what + ". The file as it was is kept as '" + *kept + "'.");
        // Written without those values at the end of the frame, so the next start neither logs
        // them again nor keeps another copy.
        dirty_ = true;
        return;
    }
    // The next save would drop those values for good.
    saveBlocked_ = true;
    Debug::LogError(what + ". A copy could not be kept (" + error + "), so it will not be saved over this session.");
}

// --- Values ----------------------------------------------------------------------------------

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A value of the other type reads as the default; nothing is converted, so the string "5" does
    // not come back as 5.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

// Every key passes through here before it is stored, because a bad one would make the JSON writer
// throw and block the saving of all the others.
bool PreferencesStore::AcceptKey(std::string_view key) const {
    if (IsValidUtf8(key)) return true;
    Debug::LogError("PreferencesStore: refused a key that is not valid UTF-8");
    return false;
}

void PreferencesStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting the same value again causes no write. The type counts as well: replacing the int
        // 1 with the string "1" is a change.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

void PreferencesStore::SetInt(std::string_view key, int value) {
    if (AcceptKey(key)) Put(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    if (!AcceptKey(key)) return;
    if (!IsValidUtf8(value)) {
        Debug::LogError("PreferencesStore: refused the string for \"" + Shorten(std::string(key)) +
                        "\": it is not valid UTF-8; the old value stays");
        return;
    }
    Put(key, std::string(value));
}

bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferencesStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a key that is not there leaves the store clean, so no save follows.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferencesStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// --- Saving ----------------------------------------------------------------------------------

bool PreferencesStore::Save() {
    // Having nothing to save counts as success, even with no backend or with saving blocked.
    if (!dirty_) return true;
    if (!persistence_ || saveBlocked_) return false;

    std::string error;
    bool stored = false;
    // An exception from building the text or from the backend is treated like a failed write, so
    // it does not reach the caller.
    try {
        stored = persistence_->Store(ToText(values_), &error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!stored) {
        // One line per run of failures: a full disk would otherwise fill the log every second.
        if (!lastSaveFailed_)
            Debug::LogError("Could not save preferences to '" + persistence_->Location() + "': " + error +
                            "; the changes are kept in memory and saving is retried.");
        // Set after the check above, so the first failure of a run is logged and the later ones
        // are not. dirty_ stays true, which is what makes FlushIfDirty try again.
        lastSaveFailed_ = true;
        lastFailure_ = std::chrono::steady_clock::now();
        return false;
    }
    if (lastSaveFailed_) Debug::Log("Preferences saved to '" + persistence_->Location() + "' again.");
    lastSaveFailed_ = false;
    // Cleared only after the backend has reported success; clearing it earlier would lose the
    // changes on a failed write.
    dirty_ = false;
    return true;
}

void PreferencesStore::FlushIfDirty() {
    if (!dirty_ || !persistence_ || saveBlocked_) return;
    // After a failure, waits a second between attempts, measured on the steady clock so that a
    // change of the system time does not matter. A direct call to Save does not wait.
    if (lastSaveFailed_ && std::chrono::steady_clock::now() - lastFailure_ < kRetryAfterFailure) return;
    Save();
}

// --- The file format -------------------------------------------------------------------------

std::optional<PreferencesStore::Values> PreferencesStore::ParseText(std::string_view text, std::string* error,
                                                                    std::vector<std::string>* skipped) {
    // The JSON reader takes a NUL for the end of the text, which would let anything after it pass.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        Refuse(error, "the file holds a NUL byte at offset " + std::to_string(nul));
        return std::nullopt;
    }
    std::optional<MarkedText> marked;
    if (!IsValidUtf8(text)) marked = MarkStringsThatAreNotUtf8(text);
    if (marked && marked->originals.empty()) marked.reset();  // stray bytes outside strings
    const std::string_view readable = marked ? std::string_view(marked->text) : text;
    Json json;
    try {
        json = Json::parse(readable.begin(), readable.end());
    } catch (const Json::exception& e) {
        Refuse(error, e.what());
        return std::nullopt;
    }
    // The marker a garbled string became, as the reader decoded it, or nothing.
    auto garbled = [&](const std::string& s) -> std::optional<std::string> {
        if (!marked) return std::nullopt;
        const std::string prefix = DecodedMarker(kUnreadableMarker);
        if (s.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
        const size_t n = std::strtoul(s.c_str() + prefix.size(), nullptr, 10);
        if (n >= marked->originals.size()) return std::nullopt;
        return Printable(marked->originals[n]);
    };
    if (!json.is_object()) {
        Refuse(error, std::string("the file holds ") + json.type_name() + ", not an object of keys");
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, item] : json.items()) {
        if (std::optional<std::string> bytes = garbled(key)) {
            if (skipped) skipped->push_back("the key \"" + *bytes + "\" is not valid UTF-8");
            continue;
        }
        if (item.is_string())
            if (std::optional<std::string> bytes = garbled(item.get_ref<const std::string&>())) {
                if (skipped)
                    skipped->push_back("\"" + Shorten(key) + "\" is a string that is not valid UTF-8 (\"" + *bytes +
                                       "\")");
                continue;
            }
        Value value;
        if (std::optional<std::string> why = ToValue(item, value)) {
            if (skipped) skipped->push_back("\"" + Shorten(key) + "\" is " + *why);
            continue;
        }
        values.emplace(key, std::move(value));
    }
    if (error) error->clear();
    return values;
}

std::string PreferencesStore::ToText(const Values& values, int indent) {
    // A negative indent puts everything on one line, without the final newline. dump throws on
    // strings that are not valid UTF-8, which is why the setters refuse them.
    std::string text = ToJson(values).dump(indent);
    if (indent >= 0) text += "\n";
    return text;
}

}  // namespace Engine
