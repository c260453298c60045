// The files the browser fetches after the first board: the list, the fetch, the arrival.
#include "platform/late_assets.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <fstream>

#include "platform/debug.h"
#include "platform/main_thread.h"

namespace {

namespace fs = std::filesystem;
using Engine::LateAssets;
using State = Engine::LateAssets::State;

struct Request {
    std::string url;
    fs::path target;
    std::function<void(bool)> done;
};

class LateAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vialora-late-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        Engine::MainThread::Clear();
        arrived_ = LateAssets::Arrived.Subscribe([this](const std::string& path) { arrivals_.push_back(path); });
    }
    void TearDown() override {
        late().Configure(root_, std::nullopt);
        Engine::MainThread::Clear();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    static LateAssets& late() { return LateAssets::Instance(); }
    LateAssets::Fetcher Recorder() {
        return [this](const std::string& url, const fs::path& target, std::function<void(bool)> done) {
            requests_.push_back({url, target, std::move(done)});
        };
    }
    // What a server would send: a small JPEG, written where the fetch was asked to put it.
    static void Deliver(const Request& r) {
        const std::vector<unsigned char> rgb(8 * 6 * 3, 120);
        ASSERT_NE(stbi_write_jpg(r.target.c_str(), 8, 6, 3, rgb.data(), 90), 0);
        r.done(true);
    }

    fs::path root_;
    std::vector<Request> requests_;
    std::vector<std::string> arrivals_;
    Engine::Subscription arrived_;
};

TEST_F(LateAssetsTest, TheListTakesPlainRelativePathsAndRefusesTheRest) {
    Engine::LogCapture log;
    late().Configure(root_, R"({"files": ["Images/Background/bg 2.jpg", "Sounds/MUSIC_BACKGROUND.ogg",
        "../secret.jpg", "/etc/passwd", "Images\\bg.jpg", "Images//bg.jpg", ".hidden/a.jpg", "Images/./a.jpg",
        "Images/", 7, "images/background/BG 2.jpg"]})");
    EXPECT_EQ(late().Count(), 2u);  // the two good ones; the repeat in other letters counts once
    EXPECT_EQ(log.ErrorCount(), 8);
    EXPECT_TRUE(log.Contains("refused entry \"../secret.jpg\""));
    EXPECT_EQ(late().StateOf("images/BACKGROUND/bg 2"), State::Pending);
    EXPECT_EQ(late().StateOf("Sounds/MUSIC_BACKGROUND"), State::Pending);
    EXPECT_EQ(late().StateOf("Images/Background/bg 3"), State::NotLate);

    for (const char* broken : {"not json", "[]", R"({"files": 3})"}) {
        log.Clear();
        late().Configure(root_, std::string(broken));
        EXPECT_EQ(late().Count(), 0u) << broken;
        EXPECT_EQ(log.ErrorCount(), 1) << broken;
    }
    log.Clear();
    late().Configure(root_, std::nullopt);  // the desktop: no list, nothing late, nothing said
    EXPECT_EQ(late().Count(), 0u);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(LateAssetsTest, AFileIsThereOnlyAfterItArrivedOnTheMainThreadAndIsFetchedOnce) {
    late().Configure(root_, R"({"files": ["Images/Background/bg 2.jpg", "Images/Background/bg 3.jpg"]})");
    late().FetchAll(Recorder());
    late().FetchAll(Recorder());
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[0].url, "late/Images/Background/bg%202.jpg");
    EXPECT_EQ(requests_[0].target, root_ / "Images/Background/bg 2.jpg");
    EXPECT_TRUE(fs::is_directory(root_ / "Images/Background"));
    EXPECT_TRUE(late().IsComing("Images/Background/bg 2"));
    EXPECT_EQ(late().LoadSprite("Images/Background/bg 2"), nullptr);

    Deliver(requests_[0]);
    // The fetch may answer on any thread: nothing changes until the main thread's turn.
    EXPECT_TRUE(arrivals_.empty());
    EXPECT_EQ(late().StateOf("Images/Background/bg 2"), State::Fetching);
    Engine::MainThread::Drain();
    EXPECT_EQ(arrivals_, std::vector<std::string>{"Images/Background/bg 2"});
    EXPECT_FALSE(late().IsComing("Images/Background/bg 2"));
    Engine::SpritePtr sprite = late().LoadSprite("images/background/BG 2");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 8);
    EXPECT_EQ(sprite->height, 6);
    EXPECT_TRUE(late().IsComing("Images/Background/bg 3"));

    // The second arrival indexes the folder again; the first sprite stays the one handed out.
    Deliver(requests_[1]);
    Engine::MainThread::Drain();
    EXPECT_EQ(arrivals_.size(), 2u);
    EXPECT_EQ(late().LoadSprite("Images/Background/bg 2"), sprite);
    EXPECT_NE(late().LoadSprite("Images/Background/bg 3"), nullptr);
    EXPECT_EQ(late().LoadAudioClip("Images/Background/bg 3"), nullptr);  // a picture is no sound
}

// Hundreds of files are not set off at once: a few at a time, in the list's order, the next as
// one arrives or fails for good.
TEST_F(LateAssetsTest, AFewFilesAreFetchedAtATimeInTheListsOrder) {
    std::string list = R"({"files": [)";
    for (int i = 1; i <= LateAssets::kMaxInFlight + 2; ++i)
        list += (i > 1 ? ", \"" : "\"") + std::to_string(i) + ".jpg\"";
    late().Configure(root_, list + "]}");
    late().FetchAll(Recorder());
    ASSERT_EQ(requests_.size(), static_cast<size_t>(LateAssets::kMaxInFlight));
    EXPECT_EQ(requests_.back().url, "late/" + std::to_string(LateAssets::kMaxInFlight) + ".jpg");
    Deliver(requests_[2]);
    Engine::MainThread::Drain();
    ASSERT_EQ(requests_.size(), static_cast<size_t>(LateAssets::kMaxInFlight) + 1);
    EXPECT_EQ(requests_.back().url, "late/" + std::to_string(LateAssets::kMaxInFlight + 1) + ".jpg");
    Engine::LogCapture log;
    requests_[0].done(false);
    Engine::MainThread::Drain();
    EXPECT_EQ(requests_.back().url, "late/1.jpg") << "asked again, in the place it had";
    requests_.back().done(false);
    Engine::MainThread::Drain();
    EXPECT_EQ(late().StateOf("1"), State::Failed);
    EXPECT_EQ(requests_.back().url, "late/" + std::to_string(LateAssets::kMaxInFlight + 2) + ".jpg");
}

TEST_F(LateAssetsTest, AFetchIsTriedTwiceThenLoggedAndStaysAbsentAndAStaleAnswerIsIgnored) {
    late().Configure(
        root_,
        R"({"files": ["Sounds/MUSIC_BACKGROUND.ogg", "Images/Background/bg 4.jpg", "Images/Background/bg 5.jpg"]})");
    late().FetchAll(Recorder());
    ASSERT_EQ(requests_.size(), 3u);
    Engine::LogCapture log;
    requests_[0].done(false);
    requests_[1].done(true);  // "done" without the file on disk is no arrival either
    requests_[2].done(false);
    Engine::MainThread::Drain();
    // Each is asked for again, at the same address; the third comes the second time.
    ASSERT_EQ(requests_.size(), 6u);
    EXPECT_EQ(requests_[3].url, requests_[0].url);
    EXPECT_TRUE(late().IsComing("Sounds/MUSIC_BACKGROUND"));
    EXPECT_EQ(log.ErrorCount(), 0);
    requests_[3].done(false);
    requests_[4].done(false);
    Deliver(requests_[5]);
    Engine::MainThread::Drain();
    EXPECT_EQ(requests_.size(), 6u);
    EXPECT_EQ(arrivals_, std::vector<std::string>{"Images/Background/bg 5"});
    arrivals_.clear();
    EXPECT_EQ(late().StateOf("Sounds/MUSIC_BACKGROUND"), State::Failed);
    EXPECT_EQ(late().StateOf("Images/Background/bg 4"), State::Failed);
    EXPECT_FALSE(late().IsComing("Sounds/MUSIC_BACKGROUND"));
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("'Sounds/MUSIC_BACKGROUND.ogg' could not be fetched"));
    EXPECT_TRUE(arrivals_.empty());

    // An answer to a fetch of an older list changes nothing in the new one.
    requests_.clear();
    late().Configure(root_, R"({"files": ["Images/Background/bg 4.jpg"]})");
    late().FetchAll(Recorder());
    late().Configure(root_, R"({"files": ["Images/Background/bg 4.jpg"]})");
    Deliver(requests_[0]);
    Engine::MainThread::Drain();
    EXPECT_EQ(late().StateOf("Images/Background/bg 4"), State::Pending);
    EXPECT_TRUE(arrivals_.empty());
}

// The daily pop-up indexes its cups by month: the list keeps its length and natural order while
// the late ones come, the stand-in in their places.
TEST_F(LateAssetsTest, AFolderOfTheStoreAndTheListKeepsItsOrderWithTheStandInForWhatIsComing) {
    const fs::path shipped = root_ / "shipped";
    fs::create_directories(shipped / "Cups");
    Deliver({"", shipped / "Cups/cup1.jpg", [](bool) {}});
    Engine::ResourceStore store;
    store.SetRoot(shipped);
    const Engine::SpritePtr first = store.LoadSprite("Cups/cup1");
    late().Configure(root_ / "late", R"({"files": ["Cups/cup10.jpg", "Cups/cup2.jpg", "Cups/Inner/cup3.jpg"]})");
    late().FetchAll(Recorder());
    ASSERT_EQ(requests_.size(), 3u);
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& s : late().LoadFolder(store, "Cups", first)) out.push_back(s == first ? "stand-in" : s->name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"stand-in", "stand-in", "stand-in"}));
    EXPECT_FALSE(late().AllArrivedUnder("cups/"));
    EXPECT_TRUE(late().AllArrivedUnder("Sounds/"));
    Deliver(requests_[0]);
    Engine::MainThread::Drain();
    EXPECT_EQ(names(), (std::vector<std::string>{"stand-in", "stand-in", "Cups/cup10"}));
    EXPECT_TRUE(late().LoadAllSprites("Cups").empty()) << "a folder comes whole or not at all";
    Deliver(requests_[1]);
    Engine::MainThread::Drain();
    EXPECT_EQ(names(), (std::vector<std::string>{"stand-in", "Cups/cup2", "Cups/cup10"}));
    EXPECT_TRUE(late().LoadAllSprites("Cups").empty());
    Deliver(requests_[2]);
    Engine::MainThread::Drain();
    EXPECT_TRUE(late().AllArrivedUnder("Cups/"));
    EXPECT_EQ(late().LoadAllSprites("Cups").size(), 2u);
    EXPECT_EQ(late().LoadAllSprites("Cups"), late().LoadAllSprites("cups/")) << "kept, not made again";
}

TEST(LateAssetsUrl, EncodesEverythingButThePlainLetters) {
    EXPECT_EQ(LateAssets::UrlEncodePath("Images/Background/bg 10.jpg"), "Images/Background/bg%2010.jpg");
    EXPECT_EQ(LateAssets::UrlEncodePath("a?b#c%d&e+f"), "a%3Fb%23c%25d%26e%2Bf");
    EXPECT_EQ(LateAssets::UrlEncodePath("Ünï"), "%C3%9Cn%C3%AF");
    EXPECT_EQ(LateAssets::UrlEncodePath("Sounds/MUSIC_BACKGROUND.ogg"), "Sounds/MUSIC_BACKGROUND.ogg");
}

}  // namespace
