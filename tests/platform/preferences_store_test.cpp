/*
 * Checks how PreferencesStore keeps, reads and writes ints and strings, and above all that it
 * never destroys data it could not read. Tests of the store's own bookkeeping run in memory or on
 * a FakePersistence, whose FakeStorage the test shares so that it can cause failures and count
 * writes. Tests of files, permissions, links and FIFOs open the store on a TempFolder and look at
 * the disk afterwards. The crash test forks writers that save self-checking versions without
 * pause, kills them at random moments, and demands that a complete version, no older than the last
 * one seen, is left.
 */
#include "platform/preferences_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <random>

#include "platform/atomic_file.h"
#include "platform/debug.h"

namespace fs = std::filesystem;
using Engine::LogCapture;
using Engine::PreferencesPersistence;
using Engine::PreferencesStore;

namespace {

// Gives each test a folder of its own and removes it at the end. The process id keeps parallel
// test processes apart and the counter keeps folders within one process apart.
class TempFolder {
public:
    TempFolder() {
        static int count = 0;
        path_ =
            fs::temp_directory_path() / ("vialora-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        // An earlier process with the same id may have died before its cleanup, so leftovers go
        // first; a stale preferences file would otherwise be loaded by the test.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // With an error_code a failed removal is ignored. The throwing overload would end the
        // whole test run, because destructors are noexcept by default.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    fs::path File() const { return path_ / PreferencesStore::kFileName; }
    // Spells out the name the store must give to what it keeps: the numbers start at 1 and go up
    // by one while a name is taken.
    fs::path Kept(int n) const { return path_ / ("preferences.json.corrupt-" + std::to_string(n)); }

private:
    fs::path path_;
};

// In-memory persistence that counts what the store asks of it and can be told to fail.
struct FakeStorage {
    // No value stands for a file that does not exist yet, which differs from an empty text: that
    // is a broken file.
    std::optional<std::string> text;
    // Anything but an empty string makes Load fail with this message, whatever text holds;
    // leaveAlone is handed on only in that case.
    std::string loadError;
    bool leaveAlone = false;
    // Counts attempts, failed ones included, so a test can tell a refused save from one that was
    // tried.
    int stores = 0;
    bool failStore = false;
    // Fails both SetAside and KeepCopy, the two ways in which the store preserves what it could
    // not read.
    bool failSetAside = false;
    std::vector<std::string> kept;
};

// Open takes ownership of the persistence, so a test could not look into it afterwards. The state
// therefore sits in a FakeStorage held by shared_ptr, of which the test keeps its own handle.
class FakePersistence : public PreferencesPersistence {
public:
    explicit FakePersistence(std::shared_ptr<FakeStorage> storage) : storage_(std::move(storage)) {}
    Engine::StoredText Load() override {
        if (!storage_->loadError.empty()) return {std::nullopt, storage_->loadError, storage_->leaveAlone};
        return {storage_->text, "", false};
    }
    bool Store(std::string_view text, std::string* error) override {
        ++storage_->stores;
        if (storage_->failStore) {
            *error = "disk full";
            return false;
        }
        storage_->text = std::string(text);
        return true;
    }
    std::optional<std::string> SetAside(std::string* error) override {
        if (storage_->failSetAside) {
            *error = "read-only";
            return std::nullopt;
        }
        // Acts like a rename: the text goes to the kept list and the original is gone. It needs a
        // text to be present, since the optional is dereferenced unchecked.
        storage_->kept.push_back(*storage_->text);
        storage_->text.reset();
        return std::string("fake-kept");
    }
    std::optional<std::string> KeepCopy(std::string_view text, std::string* error) override {
        if (storage_->failSetAside) {
            *error = "read-only";
            return std::nullopt;
        }
        // Unlike SetAside this leaves the stored text where it is, because the store still uses
        // the readable part of it.
        storage_->kept.emplace_back(text);
        return std::string("fake-copy");
    }
    std::string Location() const override { return "fake"; }

private:
    std::shared_ptr<FakeStorage> storage_;
};

std::unique_ptr<FakePersistence> Fake(const std::shared_ptr<FakeStorage>& storage) {
    return std::make_unique<FakePersistence>(storage);
}

TEST(PreferencesStore, MissingKeysAndWrongTypesReadAsTheDefault) {
    // A store that was never opened works from memory alone, so no persistence is needed here.
    PreferencesStore store;
    EXPECT_EQ(store.GetInt("COIN"), 0);
    EXPECT_EQ(store.GetInt("COIN", 7), 7);
    EXPECT_EQ(store.GetString("name"), "");
    EXPECT_EQ(store.GetString("name", "none"), "none");
    EXPECT_FALSE(store.HasKey("COIN"));

    store.SetInt("COIN", 5);
    EXPECT_EQ(store.GetInt("COIN", 7), 5);
    // Reading with the wrong type converts nothing: the int 5 is not offered as text, and further
    // down the text "5" is not parsed into a number.
    EXPECT_EQ(store.GetString("COIN", "none"), "none");
    EXPECT_TRUE(store.HasKey("COIN"));

    // Writing the other type replaces the value; the key never holds both.
    store.SetString("COIN", "5");
    EXPECT_EQ(store.GetInt("COIN", 7), 7);
    EXPECT_EQ(store.GetString("COIN"), "5");
}

TEST(PreferencesStore, DeleteKeyAndDeleteAll) {
    PreferencesStore store;
    store.SetInt("a", 1);
    store.SetString("b", "x");
    store.DeleteKey("a");
    // Deleting a key that was never set must be harmless, so callers need not ask HasKey first.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_EQ(store.GetString("b"), "x");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.All().empty());
}

TEST(PreferencesStore, ValuesSurviveSaveAndReopen) {
    TempFolder folder;
    // Covers the ends of the int range, text that looks like a number, an empty value, an empty
    // key, nested JSON, multi-byte characters and a NUL. The last needs its length of 3 spelled
    // out, as the string would otherwise end after the "a".
    const PreferencesStore::Values written = {
        {"COIN", 120},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"numberAsText", std::string("12")},
        {"empty", std::string()},
        {"", std::string("empty key")},
        {"user_data_nomal_level", std::string("{\n  \"no\": 3,\n  \"map\": [\"\\\" quoted\"]\n}")},
        {"unicode", std::string("Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t \xf0\x9f\x8d\xb7")},
        {"nul", std::string("a\0b", 3)},
    };
    {
        PreferencesStore store;
        store.Open(folder.Path());
        for (const auto& [key, value] : written) {
            if (const int* v = std::get_if<int>(&value))
                store.SetInt(key, *v);
            else
                store.SetString(key, std::get<std::string>(value));
        }
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.IsDirty());
        store.SetInt("afterSave", 1);  // pending at Close: Close saves it
        store.Close();
        // Close also empties the memory, so nothing of one folder can show up after another Open.
        EXPECT_FALSE(store.HasKey("COIN"));
    }
    PreferencesStore reopened;
    reopened.Open(folder.Path());
    PreferencesStore::Values expected = written;
    expected["afterSave"] = 1;
    // The comparison covers types as well as contents: "numberAsText" has to come back as the text
    // "12" and not as the int 12.
    EXPECT_EQ(reopened.All(), expected);
    EXPECT_FALSE(reopened.IsDirty());
}

TEST(PreferencesStore, WritesOnlyWhenSomethingChanged) {
    auto storage = std::make_shared<FakeStorage>();
    storage->text = R"({"a": 1})";
    PreferencesStore store;
    store.Open(Fake(storage));

    // Loading, rewriting the same value and deleting nothing are not changes.
    store.SetInt("a", 1);
    store.DeleteKey("missing");
    EXPECT_FALSE(store.IsDirty());
    store.FlushIfDirty();
    // Save with nothing pending reports success without touching the storage, which is why the
    // count below stays at 0.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(storage->stores, 0);

    store.SetInt("a", 2);
    EXPECT_TRUE(store.IsDirty());
    store.FlushIfDirty();
    store.FlushIfDirty();
    EXPECT_TRUE(store.Save());
    // Three requests lead to one write: the first flush stores the change and clears the dirty
    // state, so the second flush and the Save find nothing to do.
    EXPECT_EQ(storage->stores, 1);

    store.SetString("a", "2");  // same text, other type: a real change
    store.FlushIfDirty();
    EXPECT_EQ(storage->stores, 2);
    EXPECT_EQ(*storage->text, PreferencesStore::ToText({{"a", std::string("2")}}));
}

TEST(PreferencesStore, FirstRunWithoutChangesCreatesNoFile) {
    TempFolder folder;
    PreferencesStore store;
    LogCapture log;
    store.Open(folder.Path());
    store.FlushIfDirty();
    store.Close();
    EXPECT_FALSE(fs::exists(folder.File()));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(PreferencesStore, UnparseableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The two texts with a NUL need explicit lengths. {"COIN": 1} takes 11 bytes, so 12 includes
    // the NUL and 23 a second object after it; without the length the string would stop at the NUL
    // and be valid JSON.
    const std::vector<std::string> broken = {
        "",
        "   \n",
        "{\"COIN\": 12, \"ID_BOTTLE\": 3",  // torn in the middle
        "not json at all",
        "[1, 2, 3]",
        "\"COIN\"",
        "{\"COIN\": 1} trailing",
        std::string("{\"COIN\": 1}\0{\"COIN\": 2}", 23),
        std::string("{\"COIN\": 1}\0", 12),
        std::string("{\"COIN\": \xff}"),  // a byte that is not UTF-8 outside any string
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE("file: " + text);
        TempFolder folder;
        ASSERT_TRUE(Engine::WriteFileAtomically(folder.File(), text));
        PreferencesStore store;
        LogCapture log;
        store.Open(folder.Path());

        EXPECT_TRUE(store.All().empty());
        EXPECT_EQ(log.ErrorCount(), 1);
        // The closing quote makes this match the file's own path. The kept path goes on with
        // ".corrupt-1" after the same beginning and must not satisfy the check in its place.
        EXPECT_TRUE(log.Contains(folder.File().string() + "'"));
        EXPECT_TRUE(log.Contains(folder.Kept(1).string()));
        EXPECT_EQ(Engine::ReadWholeFile(folder.Kept(1)), text);
        // The broken file is renamed and not copied, so its name is free for the next save.
        EXPECT_FALSE(fs::exists(folder.File()));

        store.SetInt("COIN", 3);
        EXPECT_TRUE(store.Save());
        // The save creates a new file under the old name; the kept one must stay byte for byte
        // what was found.
        EXPECT_EQ(Engine::ReadWholeFile(folder.Kept(1)), text);
    }
}

TEST(PreferencesStore, KeptFilesAreNeverOverwritten) {
    TempFolder folder;
    // Number 1 is taken before the store first runs, so "torn {" has to go to 2 and "[]" to 3.
    // Taking the first number without looking would destroy the older file.
    ASSERT_TRUE(Engine::WriteFileAtomically(folder.Kept(1), "from an older run"));
    LogCapture log;
    for (const char* text : {"torn {", "[]"}) {
        ASSERT_TRUE(Engine::WriteFileAtomically(folder.File(), text));
        PreferencesStore store;
        store.Open(folder.Path());
    }
    EXPECT_EQ(Engine::ReadWholeFile(folder.Kept(1)), "from an older run");
    EXPECT_EQ(Engine::ReadWholeFile(folder.Kept(2)), "torn {");
    EXPECT_EQ(Engine::ReadWholeFile(folder.Kept(3)), "[]");
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(PreferencesStore, SomethingThatIsNotAFileIsMovedAsideToo) {
    TempFolder folder;
    // A folder now stands where the file belongs, and it has contents, so it can neither be read
    // as text nor replaced by a plain rename. Moving it aside has to take the contents along.
    fs::create_directories(folder.File() / "inside");
    PreferencesStore store;
    LogCapture log;
    store.Open(folder.Path());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(fs::is_directory(folder.Kept(1) / "inside"));
    store.SetInt("COIN", 1);
    EXPECT_TRUE(store.Save());
}

TEST(PreferencesStore, ABrokenFileThatCannotBeMovedIsNeverSavedOver) {
    auto storage = std::make_shared<FakeStorage>();
    storage->text = "{ torn";
    storage->failSetAside = true;
    PreferencesStore store;
    LogCapture log;
    // The text does not parse and SetAside fails, so the stored text is the only copy left. From
    // here on the store must refuse to write until it is opened anew.
    store.Open(Fake(storage));
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("read-only"));

    store.SetInt("COIN", 10);
    EXPECT_EQ(store.GetInt("COIN"), 10) << "the game still plays from memory";
    EXPECT_FALSE(store.Save());
    store.FlushIfDirty();
    store.Close();
    // Save, FlushIfDirty and Close have all had their chance to write by now, and none may have
    // tried.
    EXPECT_EQ(storage->stores, 0);
    EXPECT_EQ(*storage->text, "{ torn");
}

TEST(PreferencesStore, FailedSaveKeepsTheChangesAndLogsOnce) {
    auto storage = std::make_shared<FakeStorage>();
    storage->failStore = true;
    PreferencesStore store;
    store.Open(Fake(storage));
    // The capture starts after Open, so it counts only what failed saves report.
    LogCapture log;

    store.SetInt("COIN", 10);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    store.FlushIfDirty();  // within the back-off second: no new attempt
    // The count is still 1 because FlushIfDirty, made to be called often, waits after a failure.
    // This relies on the flush coming within a second of the failed Save.
    EXPECT_EQ(storage->stores, 1);
    EXPECT_FALSE(store.Save());
    // Two explicit saves have failed, but the message appears once: a disk that stays full must
    // not flood the log.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("disk full"));

    storage->failStore = false;
    // Save is not bound by the back-off. It works as soon as the storage does, and the value set
    // before the failures is still there to be written.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(PreferencesStore::ParseText(*storage->text)->at("COIN"), PreferencesStore::Value(10));
}

TEST(PreferencesStore, TextThatIsNotUtf8IsRefusedAndTheOldValueStays) {
    PreferencesStore store;
    store.SetString("name", "old");
    LogCapture log;
    // \xc3 opens a two-byte character, but \x28 cannot continue one. In the next call \xed\xa0\x80
    // encodes a surrogate, which UTF-8 forbids, and after that \xff, which occurs nowhere in
    // UTF-8, spoils a key.
    store.SetString("name", "bad \xc3\x28");
    store.SetString("name", "surrogate \xed\xa0\x80");
    store.SetInt("\xff", 1);
    EXPECT_EQ(store.GetString("name"), "old");
    EXPECT_EQ(store.All().size(), 1u);
    // Each refusal is logged by itself, unlike repeated save failures: each one is a separate
    // value that was lost.
    EXPECT_EQ(log.ErrorCount(), 3);
}

TEST(PreferencesStore, ParseTextKeepsIntsAndStringsAndSkipsEveryOtherValue) {
    struct Case {
        std::string text;
        bool ok;
        // Only ints in range and strings are kept. 1e3 is skipped although it equals 1000, because
        // it is not written as an integer, so the row with keys "a" to "g" keeps one and skips
        // six. -2147483649 is one below the smallest int.
        size_t kept, skipped;
    };
    // The row with escaped quotes tests how the end of a string is found. In "x\"\xff\\" the first
    // inner quote is escaped, and the last backslash is itself escaped, so the quote after it
    // closes the string. Miscounting either would put the bad byte outside a string and reject the
    // whole text.
    const Case cases[] = {
        {"{}", true, 0, 0},
        {" {\"a\": -2147483648, \"b\": \"x\"} \n", true, 2, 0},
        {"{\"a\": 2147483647}", true, 1, 0},
        {"{\"a\": -2147483649, \"b\": 1}", true, 1, 1},
        {"{\"a\": 1e3, \"b\": 1.5, \"c\": true, \"d\": null, \"e\": [1], \"f\": {}, \"g\": 2}", true, 1, 6},
        {"{\"a\": \"\\ud800\"}", false, 0, 0},  // lone surrogate
        {"{\"a\": 1} {}", false, 0, 0},
        {std::string("{\"a\": 1}\0 {}", 12), false, 0, 0},
        {std::string("{\"a\": \"x\0y\"}", 13), false, 0, 0},  // a raw NUL is not JSON even inside a string
        {"null", false, 0, 0},
        // Bytes that are not UTF-8 cost only the string they are in (a key with them is left out).
        {"{\"a\": \"\xff\", \"b\": 1}", true, 1, 1},
        {"{\"\xC3(\": 1, \"b\": \"\xC3\xA9t\xC3\xA9\"}", true, 1, 1},
        {"{\"a\": \"x\\\"\xff\\\\\", \"b\": \"\\\"\"}", true, 1, 1},  // escaped quotes around the byte
        {"{\"a\": \xff}", false, 0, 0},                               // outside any string: not JSON
        {"{\"a\": \"\xff}", false, 0, 0},                             // a string that never ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with old content to prove that a successful parse clears the message; a caller
        // may reuse one string for several calls.
        std::string error = "stale";
        std::vector<std::string> skipped;
        auto values = PreferencesStore::ParseText(c.text, &error, &skipped);
        ASSERT_EQ(values.has_value(), c.ok);
        EXPECT_EQ(error.empty(), c.ok) << error;
        // A refused text has no values to count, so the zeros in those rows are never compared.
        if (!values) continue;
        EXPECT_EQ(values->size(), c.kept);
        EXPECT_EQ(skipped.size(), c.skipped);
    }
    // When a key comes twice the later one wins, even if its type differs from the first.
    auto values = PreferencesStore::ParseText("{\"a\": 1, \"a\": \"later\"}");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->at("a"), PreferencesStore::Value(std::string("later")));
}

TEST(PreferencesStore, OneOddValueReadsAsTheDefaultAndEverythingElseIsKept) {
    // One unusable value must not cost the player the others. 99999999999 exceeds the int range,
    // "50\xC3" ends in the middle of a character, and \xC0\xAF is an overlong form of a slash,
    // which UTF-8 does not allow.
    for (const char* odd : {"12.5", "true", "null", "1e3", "99999999999", "{\"nested\": 1}", "[1, 2]",
                            // strings a disk or another program garbled: not UTF-8
                            "\"\xff\"", "\"50\xC3\"", "\"\xED\xA0\x80\"", "\"\xC0\xAF\""}) {
        SCOPED_TRACE(odd);
        TempFolder folder;
        const std::string text = std::string("{\"COIN\": ") + odd +
                                 ", \"Undefined_Level_Complete\": 40, \"user_item_hint\": 9, \"name\": \"x\"}";
        ASSERT_TRUE(Engine::WriteFileAtomically(folder.File(), text));
        PreferencesStore store;
        LogCapture log;
        store.Open(folder.Path());

        // A default of -7 sets a missing value apart from one that was read as 0.
        EXPECT_EQ(store.GetInt("COIN", -7), -7);
        EXPECT_EQ(store.GetInt("Undefined_Level_Complete"), 40);
        EXPECT_EQ(store.GetInt("user_item_hint"), 9);
        EXPECT_EQ(store.GetString("name"), "x");
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("\"COIN\""));
        EXPECT_TRUE(log.Contains(folder.Kept(1).string()));
        // The full original is copied before the odd value is dropped, so it can still be
        // recovered by hand.
        EXPECT_EQ(Engine::ReadWholeFile(folder.Kept(1)), text);
        // The store is dirty right after Open though nothing was set, so that Close writes the
        // file without the odd value and the next start finds nothing to complain about.
        EXPECT_TRUE(store.IsDirty()) << "the file is rewritten without the odd value";

        store.Close();
        EXPECT_EQ(Engine::ReadWholeFile(folder.Kept(1)), text);
        PreferencesStore reopened;
        // The capture still holds the message of the first Open; it is cleared so that the zero
        // below speaks for the second one alone.
        log.Clear();
        reopened.Open(folder.Path());
        EXPECT_EQ(reopened.All().size(), 3u);
        EXPECT_EQ(reopened.GetInt("user_item_hint"), 9);
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_FALSE(fs::exists(folder.Kept(2))) << "a clean file keeps no further copy";
    }
}

TEST(PreferencesStore, OddValuesWhoseCopyCannotBeKeptAreNeverSavedOver) {
    auto storage = std::make_shared<FakeStorage>();
    storage->text = R"({"COIN": true, "user_item_hint": 9})";
    storage->failSetAside = true;
    PreferencesStore store;
    LogCapture log;
    store.Open(Fake(storage));
    EXPECT_EQ(store.GetInt("user_item_hint"), 9);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("read-only"));
    store.SetInt("COIN", 1);
    // Saving would drop the unreadable "COIN" for good, since no copy of it could be made. The
    // store therefore gives up writing altogether, although the remaining values were loaded and
    // are usable.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(storage->stores, 0);
}

TEST(PreferencesStore, AFifoIsMovedAsideWithoutWaitingForAWriter) {
    TempFolder folder;
    // Nothing opens the writing end, so an ordinary open for reading would wait for ever. The
    // store has to find out what it is facing without blocking.
    ASSERT_EQ(::mkfifo(folder.File().c_str(), 0644), 0);
    PreferencesStore store;
    LogCapture log;
    ::alarm(20);  // a regression blocks in open(); die rather than hang the test run
    store.Open(folder.Path());
    ::alarm(0);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("FIFO"));
    // symlink_status only looks at the entry. Reading the kept FIFO to check it would block the
    // test itself.
    EXPECT_EQ(fs::symlink_status(folder.Kept(1)).type(), fs::file_type::fifo);
    store.SetInt("COIN", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_regular_file(folder.File()));
}

TEST(PreferencesStore, AFileWithoutReadPermissionIsLeftAloneAndNeverSavedOver) {
    TempFolder folder;
    const std::string text = R"({"COIN": 500})";
    ASSERT_TRUE(Engine::WriteFileAtomically(folder.File(), text));
    fs::permissions(folder.File(), fs::perms::none);
    // Anyone may rename files in the folder, so only the store's own restraint keeps the file.
    fs::permissions(folder.Path(), fs::perms::all);

    // Root reads everything; the store runs as nobody in a child process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit. Returning from the test would run the TempFolder
    // destructor under the parent's feet and carry on with the remaining tests a second time.
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Exit code 10 cannot be confused with the count of failed checks, which reaches 4 at
        // most.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        // Failed expectations in a child process never reach the parent's test result, so they are
        // added up here and handed over as the exit status.
        int failures = 0;
        {
            PreferencesStore store;
            LogCapture log;
            store.Open(folder.Path());
            failures += log.ErrorCount() != 1;
            failures += !log.Contains("Permission denied") && !log.Contains("permission denied");
            failures += !log.Contains("left it as it is");
            store.SetInt("COIN", 1);
            // A Save that claims success adds one, since true converts to 1.
            failures += store.Save();
            store.Close();
        }
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Without this the parent, unless it is root, could not read the file back either.
    fs::permissions(folder.File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Engine::ReadWholeFile(folder.File()), text);
    // The folder's permissions allow a rename, so a missing kept file shows that the store chose
    // to leave the original in place.
    EXPECT_FALSE(fs::exists(folder.Kept(1)));
}

TEST(PreferencesStore, ASymbolicLinkIsWrittenThroughToItsTarget) {
    TempFolder folder;
    const fs::path elsewhere = folder.Path() / "synced" / "prefs.json";
    ASSERT_TRUE(Engine::WriteFileAtomically(elsewhere, R"({"COIN": 5})"));
    // A relative target counts from the link's own folder and not from the working directory, so
    // the store has to resolve it that way when it writes.
    fs::create_symlink(fs::path("synced") / "prefs.json", folder.File());  // relative, as people write them

    PreferencesStore store;
    store.Open(folder.Path());
    EXPECT_EQ(store.GetInt("COIN"), 5);
    store.SetInt("COIN", 6);
    ASSERT_TRUE(store.Save());
    // Renaming a new file over the link would replace the link with a regular file, and the target
    // would quietly stop receiving updates.
    EXPECT_TRUE(fs::is_symlink(folder.File()));
    EXPECT_EQ(PreferencesStore::ParseText(*Engine::ReadWholeFile(elsewhere))->at("COIN"), PreferencesStore::Value(6));

    // A link whose target is not there yet is a first run; the first save creates the target.
    fs::remove(elsewhere);
    PreferencesStore fresh;
    LogCapture log;
    fresh.Open(folder.Path());
    EXPECT_EQ(log.ErrorCount(), 0);
    fresh.SetInt("COIN", 7);
    ASSERT_TRUE(fresh.Save());
    EXPECT_TRUE(fs::is_symlink(folder.File()));
    EXPECT_TRUE(fs::is_regular_file(elsewhere));
}

// --- Crash safety ----------------------------------------------------------------------------

// Every version the writer saves checks itself, so a file stitched from two versions, or cut
// short, cannot pass for a real one.
int Checksum(int counter, size_t payloadSize, bool hasOdd) {
    // Unsigned arithmetic wraps around by definition, where the same products in int would
    // overflow.
    unsigned h = static_cast<unsigned>(counter) * 2654435761u;
    h ^= static_cast<unsigned>(payloadSize) * 40503u;
    h ^= hasOdd ? 0x5bd1e995u : 0u;
    // Clearing the top bit makes the result a non-negative int, which SetInt can hold. For counter
    // 0 with one byte of payload and no "odd" it is 0 ^ 40503 = 40503.
    return static_cast<int>(h & 0x7fffffff);
}

// Derives the whole content from the counter, so CompleteVersion can work out what belongs there.
// Counter 1 gives 7920 bytes of "b", counter 2 gives 6839 bytes of "c". The formulas appear in
// both functions and must change together; the product fits an int up to counter 271181.
void SaveVersion(PreferencesStore& store, int counter) {
    // Sizes vary from a few bytes to several pages so that cuts land in different places.
    const std::string payload(static_cast<size_t>(counter * 7919 % 9000 + 1), static_cast<char>('a' + counter % 26));
    store.SetInt("counter", counter);
    store.SetString("payload", payload);
    if (counter % 2)
        store.SetInt("odd", counter);
    else
        store.DeleteKey("odd");
    store.SetInt("checksum", Checksum(counter, payload.size(), counter % 2 != 0));
    store.Save();
}

[[noreturn]] void RunWriter(const fs::path& folder) {
    alarm(60);  // never outlive a parent that died before killing us
    PreferencesStore store;
    store.Open(folder);
    // Continues from the counter found on disk, so the numbers keep rising from one killed writer
    // to the next and the parent can recognise an older version.
    for (int counter = store.GetInt("counter", 0) + 1;; ++counter) SaveVersion(store, counter);
}

// The counter of a complete version, or -1.
int CompleteVersion(const PreferencesStore::Values& v) {
    // Treats a missing key and one that holds text alike, as no value.
    auto intAt = [&](const char* key) -> std::optional<int> {
        auto it = v.find(key);
        if (it == v.end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
        return std::get<int>(it->second);
    };
    auto counter = intAt("counter"), checksum = intAt("checksum"), odd = intAt("odd");
    auto payload = v.find("payload");
    if (!counter || !checksum || payload == v.end() || !std::holds_alternative<std::string>(payload->second)) return -1;
    const std::string& text = std::get<std::string>(payload->second);
    if (text.size() != static_cast<size_t>(*counter * 7919 % 9000 + 1)) return -1;
    if (text.find_first_not_of(static_cast<char>('a' + *counter % 26)) != std::string::npos) return -1;
    // "odd" must be there exactly when the counter is odd, and must repeat it. A key left over
    // from the version before, or lost on the way, shows up here.
    if (odd.has_value() != (*counter % 2 != 0) || (odd && *odd != *counter)) return -1;
    // Three keys for even versions and four for odd ones; a further key means that the content is
    // mixed.
    if (v.size() != (odd ? 4u : 3u)) return -1;
    return *checksum == Checksum(*counter, text.size(), odd.has_value()) ? *counter : -1;
}

TEST(PreferencesStoreCrash, KillingTheWriterAtAnyMomentLeavesAWholeVersion) {
    TempFolder folder;
    {
        PreferencesStore first;
        first.Open(folder.Path());
        // Version 0 is in place before the first writer starts, so a missing file in any round is
        // a real loss and not a writer killed too early.
        SaveVersion(first, 0);
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The delays are microseconds. Most rounds kill within 4 ms, often around start and first
    // save; each tenth round waits 5 to 30 ms, so that saves further into a run are hit too.
    std::uniform_int_distribution<int> shortDelay(0, 4000), longDelay(5000, 30000);

    int last = 0;
    for (int round = 0; round < 150; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunWriter(folder.Path());
        ::usleep(static_cast<useconds_t>(round % 10 == 9 ? longDelay(random) : shortDelay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The file is read only after the child has been reaped, so no write can still be under
        // way.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own";

        std::optional<std::string> text = Engine::ReadWholeFile(folder.File());
        ASSERT_TRUE(text) << "round " << round << ": the file is gone";
        std::string error;
        auto values = PreferencesStore::ParseText(*text, &error);
        ASSERT_TRUE(values) << "round " << round << ": " << error;
        const int counter = CompleteVersion(*values);
        // Equal to last is fine: the writer may die before it finishes a save. A smaller number
        // would mean that an older version came back.
        ASSERT_GE(counter, last) << "round " << round << ": not a version the writer completed, or an older one";
        last = counter;
    }
    EXPECT_GT(last, 0) << "the writer never finished a save; the test proved nothing";

    PreferencesStore reader;
    LogCapture log;
    // Killed writers may have left temporary files. After this Open the folder must hold the
    // preferences file alone, which the loop below checks.
    reader.Open(folder.Path());
    EXPECT_EQ(reader.GetInt("counter", -1), last);
    EXPECT_EQ(log.ErrorCount(), 0);
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename(), PreferencesStore::kFileName) << "left behind: " << entry.path();
}

}  // namespace
