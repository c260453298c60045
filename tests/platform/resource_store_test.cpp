/*
 * Checks how ResourceStore turns a folder of files into text, sprites and audio clips that are
 * asked for by path, without extension and in any case. The fixture builds a small asset tree with
 * duplicates, broken files and sidecars and calls SetRoot, which indexes it; files that a test
 * adds later are visible only after another SetRoot. The tests then load through the store and
 * compare contents, defaults, shared pointers and log messages. The last tests use the game's own
 * sounds to compare decoding in pieces with decoding at once, and the Ogg header reader with
 * stb_vorbis.
 */
#include "platform/resource_store.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/debug.h"
#include "platform/process_state.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace fs = std::filesystem;
using Engine::LogCapture;
using Engine::ResourceStore;

namespace {

// A failed ASSERT leaves only this helper. The test is marked as failed but its caller carries on.
// Missing parent folders are expected to be created by WriteFileAtomically.
void WriteText(const fs::path& file, std::string_view text) { ASSERT_TRUE(Engine::WriteFileAtomically(file, text)); }

// Makes the parent folder itself, because stb_image_write only opens the file. The row length
// passed last is width * 4, four bytes for each pixel with no gap between rows.
void WritePng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 200);
    ASSERT_NE(stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4), 0);
}

// Describes a WAV file to be written, including wrong ones. The tests fill it with designated
// initializers, so fields may be left out, but those given must follow the order of declaration.
struct WavFile {
    int channels = 1;
    int sampleRate = 8000;
    std::vector<int16_t> samples;
    // This and format only change the header. The samples are written as 16-bit values in all
    // cases, so other settings make a file whose label is what should get it refused.
    int bits = 16;
    int format = 1;
    bool chunkBeforeData = false;   // an odd-sized LIST chunk, which must be padded past
    uint32_t claimedDataBytes = 0;  // 0: the real size
};

void WriteWav(const fs::path& file, const WavFile& wav) {
    std::string out;
    // WAV numbers are little-endian: 0x1234 is appended as 34 12. u32 builds on this by writing
    // its lower half first.
    auto u16 = [&](uint32_t v) { out += static_cast<char>(v & 0xff), out += static_cast<char>((v >> 8) & 0xff); };
    auto u32 = [&](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
    const uint32_t dataBytes = static_cast<uint32_t>(wav.samples.size() * 2);
    // The bytes of one sample across all channels; stereo at 16 bits gives 2 * 16 / 8 = 4, and at
    // 22050 Hz a byte rate of 88200.
    const int blockAlign = wav.channels * wav.bits / 8;
    out += "RIFF";
    u32(0);  // patched below
    out += "WAVEfmt ";
    u32(16);
    u16(static_cast<uint32_t>(wav.format));
    u16(static_cast<uint32_t>(wav.channels));
    u32(static_cast<uint32_t>(wav.sampleRate));
    u32(static_cast<uint32_t>(wav.sampleRate * blockAlign));
    u16(static_cast<uint32_t>(blockAlign));
    u16(static_cast<uint32_t>(wav.bits));
    if (wav.chunkBeforeData) {
        out += "LIST";
        // The size says 3 but a zero byte follows the text, because RIFF chunks are padded to an
        // even length that the size does not include. A reader that skips just 3 bytes misses the
        // "data" chunk.
        u32(3);
        out += "abc";
        out += '\0';
    }
    out += "data";
    u32(wav.claimedDataBytes ? wav.claimedDataBytes : dataBytes);
    for (int16_t s : wav.samples) u16(static_cast<uint16_t>(s));
    // The RIFF size leaves out its own first 8 bytes, the tag and the size field. It is known only
    // now, so it is written over the placeholder in bytes 4 to 7.
    const uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((riffSize >> (8 * i)) & 0xff);
    WriteText(file, out);
}

// Starts at -32768 and climbs by 37, wrapping at 65536: -32768, -32731, -32694. No value repeats
// within the first 65536 samples, so swapped channels or a shift by one sample cannot go
// unnoticed.
std::vector<int16_t> Ramp(size_t count) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(static_cast<int>(i * 37 % 65536) - 32768);
    return samples;
}

// Assets under <tmp>/assets, with a file next to the root that no path may reach.
class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int count = 0;
        base_ =
            fs::temp_directory_path() / ("vialora-res-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::remove_all(base_);
        root_ = base_ / "assets";
        WriteText(base_ / "secret.txt", "outside");
        WriteText(root_ / "Levels/lv3.json", "three");
        WriteText(root_ / "Levels/lv10.txt", "ten");
        WriteText(root_ / "Levels/lv5.json", "five json");
        WriteText(root_ / "Levels/lv5.txt", "five txt");
        WriteText(root_ / "dataPour.JSON", "pour");
        WritePng(root_ / "Images/Bottle/bottle-1_front.png", 30, 50);
        // A sidecar is named after the whole image file, extension included, so that pictures of
        // different types could each have their own.
        WriteText(root_ / "Images/Bottle/bottle-1_front.png.meta.json", R"({"pixelsPerUnit": 200, "pivot": [0.5, 0]})");
        WritePng(root_ / "Images/Bottle/bottle-1_back.PNG", 8, 4);
        WritePng(root_ / "Images/Bottle/bottle-1_mask.png", 2, 2);
        WriteText(root_ / "Images/Bottle/bottle-1_mask.png.meta.json", R"({"pivot": [0, 1]})");
        WritePng(root_ / "Images/Bottle/bottle-1_close.png", 2, 2);
        WriteText(root_ / "Images/Bottle/bottle-1_close.png.meta.json", R"({"pixelsPerUnit": -1, "pivot": "top"})");
        WriteText(root_ / "Images/Bottle/broken.png", "not a png");
        // The names are created out of order on purpose, so that neither the order of creation nor
        // a plain alphabetical sort gives the result the folder test expects.
        for (const char* name : {"10", "2", "1", "3", "11"})
            WritePng(root_ / "Images/Surface/bottle-1/4" / (std::string(name) + ".png"), 4, 4);
        WritePng(root_ / "Images/Surface/bottle-1/4/deeper/5.png", 4, 4);
        WriteText(root_ / "Images/Surface/bottle-1/4/notes.txt", "not an image");
        WriteText(root_ / "Images/Surface/bottle-1/4/.hidden.png", "a tool's leftover");
        ASSERT_TRUE(store_.SetRoot(root_));
    }
    void TearDown() override {
        // Errors are ignored here, since a failed cleanup says nothing about the test that ran.
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    LogCapture indexLog_;  // the index reports the lv5 duplicate on every SetRoot
    fs::path base_, root_;
    ResourceStore store_;
};

TEST_F(ResourceStoreTest, TextIsFoundWithoutExtensionInAnyCase) {
    // A sidecar ends in .json like a real text, so without an exception for it
    // "bottle-1_front.png.meta" would be found. "Levels/lv3.json" fails because the resource's
    // name has no extension.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Levels/lv3", "three"},
        {"levels/LV3", "three"},
        {"Levels/lv10", "ten"},
        {"Levels/lv5", "five json"},  // .json wins over .txt
        {"datapour", "pour"},
        {"Levels/lv3.json", std::nullopt},
        {"Levels/lv4", std::nullopt},
        {"Levels", std::nullopt},
        {"Images/Bottle/bottle-1_front", std::nullopt},  // an image is not text
        {"Images/Bottle/bottle-1_front.png.meta", std::nullopt},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(store_.LoadText(path), expected) << path;
    EXPECT_TRUE(indexLog_.Contains("'Levels/lv5.json' and 'Levels/lv5.txt' are the same resource"));
}

TEST_F(ResourceStoreTest, PathsNeverLeaveTheRoot) {
    // This path names a resource that does exist inside the root, so it shows that absolute paths
    // are refused as such and not for want of a file.
    const std::string absolute = (root_ / "Levels/lv3").string();
    // Even "Levels/../Levels/lv3", which ends up inside the root, finds nothing: a path must be
    // written as the index has it, and dots, doubled slashes and backslashes are not tidied up.
    for (const std::string& path :
         {std::string("../secret"), std::string("Levels/../../secret"), std::string("Levels/../Levels/lv3"),
          std::string("./Levels/lv3"), std::string("Levels//lv3"), std::string("/Levels/lv3"),
          std::string("Levels\\lv3"), absolute, std::string()}) {
        EXPECT_EQ(store_.LoadText(path), std::nullopt) << path;
        EXPECT_EQ(store_.LoadSprite(path), nullptr) << path;
    }
    EXPECT_TRUE(store_.LoadAllSprites("..").empty());
    EXPECT_TRUE(store_.LoadAllSprites("/").empty());
    EXPECT_TRUE(store_.LoadAllSprites("Images\\Surface\\bottle-1\\4").empty());
}

TEST_F(ResourceStoreTest, SpritesCarryTheirSizeAndSidecarSettings) {
    LogCapture log;
    Engine::SpritePtr front = store_.LoadSprite("Images/Bottle/bottle-1_front");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->name, "Images/Bottle/bottle-1_front");
    EXPECT_EQ(front->width, 30);
    EXPECT_EQ(front->height, 50);
    EXPECT_FLOAT_EQ(front->pixelsPerUnit, 200.0f);
    EXPECT_EQ(front->pivot, glm::vec2(0.5f, 0.0f));
    // Size in pixels divided by pixels per unit: 30 / 200 = 0.15 and 50 / 200 = 0.25.
    EXPECT_EQ(front->WorldSize(), glm::vec2(0.15f, 0.25f));

    // This picture has no sidecar, so it shows the defaults: 100 pixels per unit and a pivot in
    // the middle. Its extension is in capitals, which must not matter either.
    Engine::SpritePtr back = store_.LoadSprite("images/bottle/bottle-1_back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 8);
    EXPECT_FLOAT_EQ(back->pixelsPerUnit, 100.0f);
    EXPECT_EQ(back->pivot, glm::vec2(0.5f, 0.5f));

    // The sidecar gives only a pivot. A missing setting falls back to its default by itself and is
    // no error.
    Engine::SpritePtr mask = store_.LoadSprite("Images/Bottle/bottle-1_mask");
    EXPECT_FLOAT_EQ(mask->pixelsPerUnit, 100.0f);
    EXPECT_EQ(mask->pivot, glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(log.ErrorCount(), 0);

    // A broken sidecar is the designer's to fix: say so, and keep the defaults.
    Engine::SpritePtr close = store_.LoadSprite("Images/Bottle/bottle-1_close");
    ASSERT_NE(close, nullptr);
    EXPECT_FLOAT_EQ(close->pixelsPerUnit, 100.0f);
    EXPECT_EQ(close->pivot, glm::vec2(0.5f, 0.5f));
    // One message for the negative pixelsPerUnit and one for the pivot that is not a pair of
    // numbers; neither keeps the sprite from loading.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("bottle-1_close.png.meta.json"));
}

// The backgrounds ship as JPEG: the same lookup without extension finds them, with their sidecar.
TEST_F(ResourceStoreTest, JpegPicturesAreSpritesWithTheirSidecarAndPngWinsATie) {
    // The buffer holds 12 x 20 pixels of three bytes, 720 in all. The 6 x 4 pictures below read
    // only the first 72 of them.
    const std::vector<unsigned char> rgb(12 * 20 * 3, 90);
    fs::create_directories(root_ / "Images/Background");
    ASSERT_NE(stbi_write_jpg((root_ / "Images/Background/bg 1.jpg").c_str(), 12, 20, 3, rgb.data(), 90), 0);
    WriteText(root_ / "Images/Background/bg 1.jpg.meta.json", R"({"pixelsPerUnit": 50})");
    ASSERT_NE(stbi_write_jpg((root_ / "Images/Background/bg 2.JPEG").c_str(), 6, 4, 3, rgb.data(), 90), 0);
    // The PNG is 2 pixels wide and the JPEG of the same name 6, so the width tells which of the
    // two was loaded.
    WritePng(root_ / "Images/Background/bg 3.png", 2, 2);
    ASSERT_NE(stbi_write_jpg((root_ / "Images/Background/bg 3.jpg").c_str(), 6, 4, 3, rgb.data(), 90), 0);
    LogCapture log;
    // The fixture indexed the folder before these files existed, so they need a new index.
    ASSERT_TRUE(store_.SetRoot(root_));

    Engine::SpritePtr one = store_.LoadSprite("Images/Background/bg 1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->width, 12);
    EXPECT_EQ(one->height, 20);
    EXPECT_FLOAT_EQ(one->pixelsPerUnit, 50.0f);
    EXPECT_EQ(store_.LoadText("Images/Background/bg 1.jpg.meta"), std::nullopt);
    ASSERT_NE(store_.LoadSprite("images/background/BG 2"), nullptr);
    EXPECT_EQ(store_.LoadSprite("images/background/BG 2")->width, 6);
    EXPECT_EQ(store_.LoadSprite("Images/Background/bg 3")->width, 2);
    EXPECT_TRUE(log.Contains("'Images/Background/bg 3.png' and 'Images/Background/bg 3.jpg' are the same resource"));
    // Five picture and sidecar files make three sprites: the two called "bg 3" count once and the
    // sidecar not at all.
    EXPECT_EQ(store_.LoadAllSprites("Images/Background").size(), 3u);
}

TEST_F(ResourceStoreTest, SpritesAreCachedWhateverTheSpelling) {
    Engine::SpritePtr first = store_.LoadSprite("Images/Bottle/bottle-1_front");
    // Equal pointers, and not just equal contents, show that the second request was served from
    // the cache under a name that ignores case.
    EXPECT_EQ(store_.LoadSprite("IMAGES/bottle/Bottle-1_Front"), first);
    std::vector<Engine::SpritePtr> surfaces = store_.LoadAllSprites("Images/Surface/bottle-1/4");
    ASSERT_FALSE(surfaces.empty());
    // Loading a folder and loading a single sprite share one cache. The front entry is "1" because
    // the folder comes in natural order.
    EXPECT_EQ(store_.LoadSprite("images/surface/bottle-1/4/1"), surfaces.front());
}

TEST_F(ResourceStoreTest, MissingOrBrokenImagesGiveNothing) {
    EXPECT_EQ(store_.LoadSprite("Images/Bottle/bottle-9_front"), nullptr);
    EXPECT_EQ(store_.LoadSprite("Images/Bottle/broken"), nullptr);
    EXPECT_EQ(store_.LoadSprite("Levels/lv3"), nullptr);
    EXPECT_TRUE(store_.LoadAllSprites("Images/Surface/bottle-9/4").empty());
    std::vector<Engine::SpritePtr> bottles = store_.LoadAllSprites("Images/Bottle");
    // The four are front, back, mask and close. A caller can use the list without checking for
    // null entries.
    EXPECT_EQ(bottles.size(), 4u) << "the broken image is left out";
    for (const auto& sprite : bottles) EXPECT_NE(sprite, nullptr);
}

TEST_F(ResourceStoreTest, AFolderOfSpritesComesInNaturalOrder) {
    // Neither the subfolder, nor the text file, nor the hidden file belongs to the folder's sprites.
    for (std::string_view folder : {"Images/Surface/bottle-1/4", "images/SURFACE/bottle-1/4/"}) {
        std::vector<std::string> names;
        for (const auto& sprite : store_.LoadAllSprites(folder)) names.push_back(sprite->file.stem().string());
        // Sorted as plain text this would read 1, 10, 11, 2, 3. The second spelling, with other
        // capitals and a slash at the end, must give the same list.
        EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "10", "11"})) << folder;
    }
    EXPECT_EQ(store_.LoadAllSprites("Images/Surface/bottle-1/4").front()->name, "Images/Surface/bottle-1/4/1");
}

TEST(ResourceStoreNaturalOrder, DigitRunsCompareByValue) {
    // Digit runs count as numbers and letters ignore case. "01" and "1" have the same value, so a
    // further rule has to put them in a fixed order. The two 20-digit numbers do not fit in 64
    // bits, so they cannot be compared by converting them to integers.
    const std::pair<const char*, const char*> ordered[] = {
        {"1", "2"},
        {"2", "10"},
        {"9", "10"},
        {"frame2", "frame10"},
        {"Frame2", "frame10"},
        {"frame10", "Frame11"},
        {"x1y10", "x2y1"},
        {"x1y2", "x1y10"},
        {"007", "8"},
        {"a", "a1"},
        {"a", "B"},
        {"bottle-1_back", "bottle-1_front"},
        {"01", "1"},
        {"99999999999999999998", "99999999999999999999"},
        {"", "0"},
    };
    for (const auto& [a, b] : ordered) {
        EXPECT_TRUE(ResourceStore::NaturalLess(a, b)) << a << " < " << b;
        // Checking both directions proves that the order is strict. Together with the test of
        // equal names below, this is what std::sort needs from a comparison.
        EXPECT_FALSE(ResourceStore::NaturalLess(b, a)) << b << " < " << a;
    }
    EXPECT_FALSE(ResourceStore::NaturalLess("frame2", "frame2"));
}

TEST_F(ResourceStoreTest, WavClipsKnowTheirLengthAndDecodeLazily) {
    // 2205 frames of two samples each; at 22050 frames a second they last 0.1 seconds.
    const std::vector<int16_t> stereo = Ramp(2 * 2205);
    WriteWav(root_ / "Sounds/Pour.wav",
             {.channels = 2, .sampleRate = 22050, .samples = stereo, .chunkBeforeData = true});
    WriteWav(root_ / "Sounds/click.wav", {.channels = 1, .sampleRate = 44100, .samples = Ramp(441)});
    // A writer that was cut off: the header promises more than the file holds.
    WriteWav(root_ / "Sounds/cut.wav",
             {.channels = 2, .sampleRate = 1000, .samples = Ramp(2 * 100), .claimedDataBytes = 4000});
    ASSERT_TRUE(store_.SetRoot(root_));

    Engine::AudioClipPtr pour = store_.LoadAudioClip("Sounds/Pour");
    ASSERT_NE(pour, nullptr);
    EXPECT_EQ(pour->name, "Sounds/Pour");
    EXPECT_EQ(pour->channels, 2);
    EXPECT_EQ(pour->sampleRate, 22050);
    EXPECT_FLOAT_EQ(pour->length, 0.1f);
    // Comparing the samples exactly also proves that the LIST chunk and its padding byte were
    // passed over: starting one byte off would change them all.
    EXPECT_EQ(pour->Samples(), stereo);
    EXPECT_EQ(store_.LoadAudioClip("sounds/pour"), pour);

    Engine::AudioClipPtr click = store_.LoadAudioClip("Sounds/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->channels, 1);
    EXPECT_FLOAT_EQ(click->length, 0.01f);
    EXPECT_EQ(click->Samples().size(), 441u);

    // The header claims 4000 bytes, which would be 1000 frames or a whole second. Only 400 bytes
    // are there, 100 frames at 1000 Hz, so the length has to follow the file and come to 0.1.
    Engine::AudioClipPtr cut = store_.LoadAudioClip("Sounds/cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_FLOAT_EQ(cut->length, 0.1f);
    EXPECT_EQ(cut->Samples(), Ramp(2 * 100));
}

TEST_F(ResourceStoreTest, AudioThatCannotBePlayedGivesNothing) {
    WriteWav(root_ / "Sounds/eight-bit.wav", {.samples = Ramp(10), .bits = 8});
    WriteWav(root_ / "Sounds/float.wav", {.samples = Ramp(10), .bits = 32, .format = 3});
    // With no channels the size of a frame is zero too, so the length cannot be worked out by
    // dividing by it.
    WriteWav(root_ / "Sounds/no-channels.wav", {.channels = 0, .samples = Ramp(10)});
    WriteText(root_ / "Sounds/garbage.wav", "RIFF....WAVEjunk");
    WriteText(root_ / "Sounds/short.wav", "RIF");
    WriteText(root_ / "Sounds/fake.ogg", "OggS but nothing else a decoder could use");
    WriteText(root_ / "Sounds/text.ogg", "hello");
    ASSERT_TRUE(store_.SetRoot(root_));
    for (const char* path : {"Sounds/eight-bit", "Sounds/float", "Sounds/no-channels", "Sounds/garbage", "Sounds/short",
                             "Sounds/fake", "Sounds/text", "Sounds/missing", "Levels/lv3"})
        EXPECT_EQ(store_.LoadAudioClip(path), nullptr) << path;
}

// Backgrounds may ship as JPEG: any image stb_image reads is a sprite, with the same sidecar, and a
// PNG of the same name still wins, every time.
TEST_F(ResourceStoreTest, JpegImagesAreSpritesTooAndEachMadeSpriteIsAnnounced) {
    std::vector<unsigned char> pixels(12 * 6 * 3, 90);
    fs::create_directories(root_ / "Images/Background");
    ASSERT_NE(stbi_write_jpg((root_ / "Images/Background/bg 1.jpg").c_str(), 12, 6, 3, pixels.data(), 90), 0);
    WriteText(root_ / "Images/Background/bg 1.jpg.meta.json", R"({"pixelsPerUnit": 50})");
    ASSERT_NE(stbi_write_jpg((root_ / "Images/Background/bg 2.JPEG").c_str(), 4, 4, 3, pixels.data(), 90), 0);
    WritePng(root_ / "Images/Background/bg 2.png", 2, 2);
    ASSERT_TRUE(store_.SetRoot(root_));
    std::vector<std::string> made;
    // The callback holds a reference to made, a local that is destroyed before the fixture's
    // store. That works because nothing loads a sprite after the end of the test body.
    store_.SetSpriteMade([&](const Engine::Sprite& s) { made.push_back(s.file.filename().string()); });

    Engine::SpritePtr bg1 = store_.LoadSprite("images/background/BG 1");
    ASSERT_NE(bg1, nullptr);
    EXPECT_EQ(bg1->width, 12);
    EXPECT_EQ(bg1->height, 6);
    EXPECT_FLOAT_EQ(bg1->pixelsPerUnit, 50.0f);
    Engine::SpritePtr bg2 = store_.LoadSprite("Images/Background/bg 2");
    ASSERT_NE(bg2, nullptr);
    EXPECT_EQ(bg2->width, 2) << "the PNG wins over the JPEG of the same name";
    EXPECT_EQ(store_.LoadAllSprites("Images/Background").size(), 2u) << "sidecars are no sprites";
    store_.LoadSprite("Images/Background/bg 1");
    // LoadAllSprites and the repeated LoadSprite find both pictures in the cache, so neither adds
    // a name. The order is that of the first loads.
    EXPECT_EQ(made, (std::vector<std::string>{"bg 1.jpg", "bg 2.png"})) << "once per sprite made";
    EXPECT_EQ(store_.LoadSprite("Images/Bottle/broken"), nullptr);
    EXPECT_EQ(made.size(), 2u) << "nothing is announced for an image that cannot be read";
}

TEST_F(ResourceStoreTest, SetRootIndexesOnceAndStartsAfresh) {
    Engine::SpritePtr before = store_.LoadSprite("Images/Bottle/bottle-1_front");
    WriteText(root_ / "Levels/lv4.json", "four");
    // The file is on disk but not in the index. Loading never searches the folder again, so new
    // files need a SetRoot.
    EXPECT_EQ(store_.LoadText("Levels/lv4"), std::nullopt) << "the index is built once";

    ASSERT_TRUE(store_.SetRoot(root_));
    EXPECT_EQ(store_.LoadText("Levels/lv4"), "four");
    Engine::SpritePtr after = store_.LoadSprite("Images/Bottle/bottle-1_front");
    EXPECT_NE(after, before) << "a new root drops the caches";
    EXPECT_EQ(after->width, 30);

    // A failed SetRoot does not fall back to the old root: index and caches are empty afterwards,
    // as the lookups below show.
    EXPECT_FALSE(store_.SetRoot(base_ / "no-such-folder"));
    EXPECT_EQ(store_.LoadText("Levels/lv3"), std::nullopt);
    EXPECT_EQ(store_.LoadSprite("Images/Bottle/bottle-1_front"), nullptr);
    EXPECT_TRUE(store_.LoadAllSprites("Images/Bottle").empty());
}

}  // namespace

namespace {
// A sound decoded ahead a piece at a time is the same, sample for sample, as one decoded whole on
// its first play; the store queues what it loads, and a step of the queue takes it off once done.
TEST(AudioDecodeAhead, AnOggDecodedInPiecesIsTheOneDecodedWhole) {
    // The decode queue belongs to the process and not to the store, so clips queued by earlier
    // tests would spoil the exact count below.
    Engine::ResetProcessState();
    Engine::ResourceStore store;
    ASSERT_TRUE(store.SetRoot(VIALORA_ASSETS_DIR));
    Engine::AudioClipPtr water = store.LoadAudioClip("Sounds/SOUND_WATER");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(Engine::DecodeAheadPending(), 1u);
    EXPECT_FALSE(Engine::DecodingAhead());
    // A second clip of the same file, set up from its header alone, is neither cached nor queued.
    // Its first Samples call decodes it in one go and gives the result to compare with.
    Engine::AudioClip whole;
    ASSERT_TRUE(Engine::ReadAudioClipHeader(water->file, whole));
    // Starts at 1 because the call that finishes the clip returns true and so does not run the
    // increment.
    int pieces = 1;
    while (!water->DecodeSome(2000)) ++pieces;
    EXPECT_GT(pieces, 3);
    EXPECT_TRUE(water->Decoded());
    ASSERT_FALSE(whole.Samples().empty());
    EXPECT_EQ(water->Samples(), whole.Samples());
    // Part way, the first play finishes it.
    Engine::AudioClip half;
    ASSERT_TRUE(Engine::ReadAudioClipHeader(water->file, half));
    EXPECT_FALSE(half.DecodeSome(2000));
    // Samples must carry on where DecodeSome stopped; starting over without dropping the first
    // piece would make the clip too long.
    EXPECT_EQ(half.Samples(), whole.Samples());
    // The clip was already decoded above by calling DecodeSome directly, so this step has only to
    // notice that and drop it from the queue.
    Engine::StepDecodeAhead(1.0);
    EXPECT_EQ(Engine::DecodeAheadPending(), 0u);
    // Turns true with the first step and stays so although the queue is empty; only
    // ResetProcessState sets it back.
    EXPECT_TRUE(Engine::DecodingAhead());
    Engine::ResetProcessState();
    EXPECT_FALSE(Engine::DecodingAhead());
}
}  // namespace

namespace {
// A clip's channels, rate and length are read from the Ogg pages without the decoder: they are the
// decoder's own for every sound the game ships (the first download's and the late ones), and a file
// that only starts like an Ogg, or whose first packet is not Vorbis, is refused.
TEST(AudioClipHeader, EveryShippedOggReadsAsTheDecoderSeesIt) {
    int read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(VIALORA_ASSETS_DIR)) {
        if (entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().string());
        Engine::AudioClip clip;
        ASSERT_TRUE(Engine::ReadAudioClipHeader(entry.path(), clip));
        int error = 0;
        stb_vorbis* v = stb_vorbis_open_filename(entry.path().c_str(), &error, nullptr);
        ASSERT_NE(v, nullptr);
        const stb_vorbis_info info = stb_vorbis_get_info(v);
        EXPECT_EQ(clip.channels, info.channels);
        EXPECT_EQ(clip.sampleRate, static_cast<int>(info.sample_rate));
        // The decoder's length is the reference here; ReadAudioClipHeader has to reach the same
        // figure without decoding.
        EXPECT_FLOAT_EQ(clip.length, stb_vorbis_stream_length_in_seconds(v));
        stb_vorbis_close(v);
        ++read;
    }
    // Guards against a wrong or empty assets folder, where the loop would check nothing and the
    // test would still pass.
    EXPECT_GT(read, 5);
}

TEST(AudioClipHeader, AFileThatIsNoVorbisStreamIsRefused) {
    const fs::path dir = fs::temp_directory_path() / ("vialora_ogg_header_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream real(fs::path(VIALORA_ASSETS_DIR) / "Sounds/SOUND_WATER.ogg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    // Stops here if the file could not be opened or is too short for the cuts made below.
    ASSERT_GT(bytes.size(), 200u);
    std::string notVorbis = bytes;
    // The new word has the same length, so the page layout stays intact and only the codec named
    // in the first packet is different.
    notVorbis.replace(notVorbis.find("vorbis"), 6, "theora");
    std::string noLastPage = bytes.substr(0, 58);  // the first page alone: no position to end on
    // Bytes 6 to 13 of an Ogg page hold its position, and all ones mean that it has none. The
    // reader still finds a proper Vorbis header but nothing from which to take a length.
    noLastPage.replace(6, 8, std::string(8, '\xff'));
    // The first page is 58 bytes long: 27 of header, one segment size and the 30-byte Vorbis
    // packet. Cutting at 40 ends inside that packet, so a reader has to check the size before it
    // takes channels and rate from it.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"magic only", "OggS"},
        {"short page", bytes.substr(0, 40)},
        {"not vorbis", notVorbis},
        {"no length", noLastPage},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = dir / (std::string(name) + ".ogg");
        // The stream is a temporary, closed at the end of the statement, so the content is on disk
        // before the header is read.
        std::ofstream(file, std::ios::binary) << content;
        Engine::AudioClip clip;
        EXPECT_FALSE(Engine::ReadAudioClipHeader(file, clip));
    }
    fs::remove_all(dir);
}
}  // namespace
