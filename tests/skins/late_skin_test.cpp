// Bottle skins and skin pictures the browser fetches after the first board: a skin is drawn whole
// or not at all (skin 1 stands in until its last file is here, and for good when one cannot be
// had), and a tile hides a picture still on its way instead of drawing a blank rectangle.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include "core/resource_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/game_object.h"
#include "platform/late_assets.h"
#include "platform/process_state.h"
#include "platform/resource_store.h"
#include "platform/ui/image.h"
#include "skins/skin_item.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

// Writes an 8 by 8 RGBA image; the last argument is the row stride, 8 * 4 = 32 bytes. The folders
// are made first because stb only opens the file, and it returns 0 on failure.
void WritePng(const fs::path& file) {
    fs::create_directories(file.parent_path());
    const std::vector<unsigned char> rgba(8 * 8 * 4, 200);
    ASSERT_NE(stbi_write_png(file.c_str(), 8, 8, 4, rgba.data(), 8 * 4), 0);
}

// "{}" is the file number. The order matters: SkinNames lists its sprites in the same order, and
// the tests hold back the last entry as the one file still missing.
const std::vector<std::string> kSkinFiles = {"Images/Bottle/bottle-{}_front.png", "Images/Bottle/bottle-{}_mask.png",
                                             "Images/Bottle/bottle-{}_back.png",  "Images/Bottle/bottle-{}_close.png",
                                             "Images/Surface/bottle-{}/4/1.png",  "Images/Surface/bottle-{}/4/2.png"};
// Takes the pattern by value, so the shared list stays intact. The pattern must contain "{}", or
// replace throws for a position past the end.
std::string Of(std::string pattern, int number) {
    return pattern.replace(pattern.find("{}"), 2, std::to_string(number));
}

// Skin ids count from 0 and file numbers from 1, so id 0 is the shipped skin 1 and id 2 is the
// late skin 3.
class LateSkin : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("vialora-late-skin-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        Engine::ResetProcessState();
        // Only skin 1 and its tile picture are put in the assets folder; everything of skin 3 is
        // merely named in the late list below.
        for (const std::string& f : kSkinFiles) WritePng(folder_ / "assets" / Of(f, 1));
        WritePng(folder_ / "assets/Images/BottleItem/bottle-1.png");
        Engine::ResourceStore::Instance().SetRoot(folder_ / "assets");
        std::string list = R"({"files": ["Images/BottleItem/bottle-3.png")";
        for (const std::string& f : kSkinFiles) list += ", \"" + Of(f, 3) + "\"";
        Engine::LateAssets::Instance().Configure(folder_ / "late", list + "]}");
        // The fetcher only stores each request, so nothing arrives or fails until a test calls
        // Answer.
        Engine::LateAssets::Instance().FetchAll(
            [this](const std::string&, const fs::path& target, std::function<void(bool)> done) {
                pending_.emplace_back(target, std::move(done));
            });
    }
    // The stores are process-wide, so the late list is cleared and the real assets folder restored
    // for whichever test runs next.
    void TearDown() override {
        Engine::ResetProcessState();
        Engine::LateAssets::Instance().Configure(folder_ / "late", std::nullopt);
        Engine::ResourceStore::Instance().SetRoot(VIALORA_ASSETS_DIR);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // Answers the fetch of the file whose name ends with `suffix`.
    void Answer(const std::string& suffix, bool ok) {
        // An answered entry stays in the list with an empty callback and is skipped, so a second
        // request for the same file is matched by its newer entry.
        for (auto& [target, done] : pending_)
            if (done && target.string().ends_with(suffix)) {
                // The file must be on disk before success is reported, since the receiver may load
                // it at once.
                if (ok) WritePng(target);
                // The callback is moved out before it runs. It may ask for the file again, which
                // appends to pending_ and can reallocate it, so neither the running function nor
                // the loop may depend on the entry afterwards; hence the return.
                std::exchange(done, nullptr)(ok);
                backend_.Step();
                return;
            }
        ADD_FAILURE() << "no fetch of " << suffix;
    }
    // A null sprite becomes "(none)", so a missing picture shows up as a readable difference
    // instead of a crash.
    static std::vector<std::string> Names(const std::vector<Engine::SpritePtr>& sprites) {
        std::vector<std::string> names;
        for (const auto& s : sprites) names.push_back(s ? s->name : "(none)");
        return names;
    }
    static std::vector<std::string> SkinNames(int id) {
        std::vector<std::string> names = Names({ResourceManager::LoadBottle(id), ResourceManager::LoadMask(id),
                                                ResourceManager::LoadBack(id), ResourceManager::LoadBottleFinish(id)});
        for (const std::string& s : Names(ResourceManager::LoadSurface(id, 4))) names.push_back(s);
        return names;
    }
    // Sprite names carry no extension, so the four characters of ".png" are cut: number 3 gives
    // "Images/Bottle/bottle-3_front" first.
    static std::vector<std::string> Expected(int number) {
        std::vector<std::string> names;
        for (std::string f : kSkinFiles) names.push_back(Of(f.substr(0, f.size() - 4), number));
        return names;
    }

    Engine::HeadlessBackend backend_;
    fs::path folder_;
    std::vector<std::pair<fs::path, std::function<void(bool)>>> pending_;
};

TEST_F(LateSkin, SkinOneStandsInUntilTheLastFileOfTheSkinIsHere) {
    EXPECT_FALSE(ResourceManager::IsBottleHere(2));
    EXPECT_TRUE(ResourceManager::IsBottleHere(0));
    EXPECT_EQ(SkinNames(2), Expected(1));
    // Every file but one: still the stand-in, never a skin-3 glass over skin-1 surfaces.
    for (size_t i = 0; i + 1 < kSkinFiles.size(); ++i) Answer(Of(kSkinFiles[i], 3).substr(6), true);
    // Five of the six files are here, which must still count as not here at all.
    EXPECT_FALSE(ResourceManager::IsBottleHere(2));
    EXPECT_EQ(SkinNames(2), Expected(1));
    Answer("bottle-3/4/2.png", true);
    EXPECT_TRUE(ResourceManager::IsBottleHere(2));
    EXPECT_EQ(SkinNames(2), Expected(3));
    // The arrival of skin 3 must not change what skin 1 itself resolves to.
    EXPECT_EQ(SkinNames(0), Expected(1));
}

TEST_F(LateSkin, ASkinFileThatCannotBeHadLeavesSkinOneForGood) {
    // substr(6) drops the leading "Images", leaving a suffix such as "/Bottle/bottle-3_front.png"
    // for Answer to match.
    for (size_t i = 0; i + 1 < kSkinFiles.size(); ++i) Answer(Of(kSkinFiles[i], 3).substr(6), true);
    // The first refusal leads to a second request, and only when that is refused too does the
    // state become Failed.
    Answer("bottle-3/4/2.png", false);
    Answer("bottle-3/4/2.png", false);  // it is asked for twice
    EXPECT_EQ(Engine::LateAssets::Instance().StateOf("Images/Surface/bottle-3/4/2"), Engine::LateAssets::State::Failed);
    EXPECT_FALSE(ResourceManager::IsBottleHere(2));
    EXPECT_EQ(SkinNames(2), Expected(1));
}

TEST_F(LateSkin, ATileHidesAPictureOnItsWayAndShowsItWhenItArrives) {
    Engine::GameObject& tile = Engine::GameObject::Create("SkinItem");
    auto& picture = tile.AddComponent<Engine::Image>();
    auto& item = tile.AddComponent<SkinItem>();
    item.imgBottle = &picture;
    // Id 2 needs bottle-3.png, which is listed but not fetched, so the image component is switched
    // off.
    item.SetData(true, 2, true, false);
    EXPECT_FALSE(picture.enabled()) << "no blank rectangle where the picture will be";
    // The same tile is reused for a shipped picture, which must switch the image back on.
    item.SetData(true, 0, true, false);
    EXPECT_TRUE(picture.enabled());
    EXPECT_EQ(picture.sprite()->name, "Images/BottleItem/bottle-1");

    // Hidden once more, and SetData is not called again after this: the arrival alone, with the
    // one frame Answer steps, has to fill in and show the picture.
    item.SetData(true, 2, true, false);
    Answer("BottleItem/bottle-3.png", true);
    EXPECT_TRUE(picture.enabled());
    ASSERT_NE(picture.sprite(), nullptr);
    EXPECT_EQ(picture.sprite()->name, "Images/BottleItem/bottle-3");
}

}  // namespace
}  // namespace Vialora::Testing
