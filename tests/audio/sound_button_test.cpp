/*
 * Checks a button that shows and flips the sound setting. A tap goes through the Button to
 * SoundButton, which changes the setting in AudioManager, and the sprite follows. The button
 * listens to the setting's event while its object is active, so changes made elsewhere reach it as
 * well. When it is shown again it reads the setting afresh.
 */
#include "audio/sound_button.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/audio_manager.h"
#include "economy/pref_manager.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/audio/audio_fixture.h"

namespace Vialora::Testing {
namespace {

class SoundButtonTest : public AudioTest {
protected:
    void Build() {
        object_ = &Engine::GameObject::Create("SoundButton");
        // The object stays inactive while it is put together, so that SoundButton has its image,
        // button and sprites by the time it is enabled.
        object_->SetActive(false);
        image_ = &object_->AddComponent<Engine::Image>();
        button_ = &object_->AddComponent<Engine::Button>();
        auto& sound = object_->AddComponent<SoundButton>();
        // The order matters: the first sprite stands for sound on, the second for sound off.
        sound._soundEnableAndDisableSprites = {on_, off_};
        object_->SetActive(true);
    }

    static Engine::SpritePtr Named(const char* name) {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name = name;
        return sprite;
    }

    Engine::SpritePtr on_ = Named("on");
    Engine::SpritePtr off_ = Named("off");
    Engine::GameObject* object_ = nullptr;
    Engine::Image* image_ = nullptr;
    Engine::Button* button_ = nullptr;
};

TEST_F(SoundButtonTest, TapTogglesTheSoundSettingAndTheSprite) {
    PrefManager::SetInt("IsSoundEnable", 0);
    Build();
    EXPECT_EQ(image_->sprite(), off_);

    button_->Click();
    EXPECT_TRUE(AudioManager::IsSoundEnable());
    EXPECT_EQ(image_->sprite(), on_);
    button_->Click();
    EXPECT_FALSE(AudioManager::IsSoundEnable());
    EXPECT_EQ(image_->sprite(), off_);
}

TEST_F(SoundButtonTest, FollowsChangesMadeElsewhereWhileEnabledAndCatchesUpWhenShownAgain) {
    Build();
    EXPECT_EQ(image_->sprite(), on_);
    AudioManager::SetIsSoundEnable(false);
    EXPECT_EQ(image_->sprite(), off_);

    object_->SetActive(false);
    // Hiding the button drops its subscription, so the change made next leaves the old sprite in
    // place until the object is activated again.
    EXPECT_EQ(AudioManager::SoundStateChanged.ListenerCount(), 0u);
    AudioManager::SetIsSoundEnable(true);
    EXPECT_EQ(image_->sprite(), off_);
    object_->SetActive(true);
    EXPECT_EQ(image_->sprite(), on_);
}

}  // namespace
}  // namespace Vialora::Testing
