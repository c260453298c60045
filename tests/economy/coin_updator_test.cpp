/*
 * Checks that a coin label mirrors the stored balance and that its button opens the shop. Each
 * test gets a blank engine from the shared fixture, changes the balance through
 * GameConfig::SetCOIN or taps the button, and reads the outcome from the label text or from
 * counters. The shop and the click sound are reached through installable seams, so a test decides
 * whether they exist by calling InstallShop or leaving it out.
 */
#include "economy/coin_updator.h"

#include <gtest/gtest.h>

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sounds.h"
#include "tests/economy/economy_fixture.h"

namespace Vialora::Testing {
namespace {

class CoinUpdatorTest : public EconomyTest {
protected:
    // The coin bar as a screen builds it: inactive while its fields are set.
    void Build() {
        object_ = &Engine::GameObject::Create("CoinBar");
        object_->SetActive(false);
        text_ = &object_->AddComponent<Engine::Text>();
        button_ = &object_->AddComponent<Engine::Button>();
        updator_ = &object_->AddComponent<CoinUpdator>();
        updator_->txtCoin = text_;
        updator_->btnMoreCoin = button_;
        object_->SetActive(true);
    }
    // Stand-ins for the shop panel and the click sound.
    void InstallShop() {
        // The handlers capture this, so their subscriptions are kept in the fixture that owns the
        // flag and the counters.
        shopActiveSeam_ = UiSeams::IsShopActive.Install([this] { return shopActive_; });
        showShopSeam_ = UiSeams::ShowShop.Install([this] {
            // Raising the flag here makes the next IsShopActive query report an open shop, without
            // help from the test.
            shopActive_ = true;
            ++shows_;
            return true;
        });
        clickSeam_ = Engine::UiSounds::Click.Install([this] { ++clicks_; });
    }

    Engine::Subscription shopActiveSeam_, showShopSeam_, clickSeam_;
    Engine::GameObject* object_ = nullptr;
    Engine::Text* text_ = nullptr;
    Engine::Button* button_ = nullptr;
    CoinUpdator* updator_ = nullptr;
    bool shopActive_ = false;
    int shows_ = 0;
    int clicks_ = 0;
};

TEST_F(CoinUpdatorTest, LabelFollowsTheBalanceOnlyWhileEnabled) {
    GameConfig::SetCOIN(12);
    Build();
    // No frame has been stepped yet, so activation alone must have copied 12 into the label.
    EXPECT_EQ(text_->text(), "12");

    GameConfig::SetCOIN(-5);
    EXPECT_EQ(text_->text(), "-5");
    GameConfig::SetCOIN(1234567);
    EXPECT_EQ(text_->text(), "1234567");

    object_->SetActive(false);
    EXPECT_EQ(GameConfig::OnChangeCoin.ListenerCount(), 0u);
    GameConfig::SetCOIN(40);
    EXPECT_EQ(text_->text(), "1234567");
    // The write of 40 was missed while inactive, so enabling has to read the balance again instead
    // of waiting for the next change.
    object_->SetActive(true);
    EXPECT_EQ(text_->text(), "40");

    updator_->SetEnabled(false);
    GameConfig::SetCOIN(41);
    EXPECT_EQ(text_->text(), "40");
    updator_->SetEnabled(true);
    EXPECT_EQ(text_->text(), "41");

    Engine::GameObject::Destroy(object_);
    // The count is checked after one frame, so the test does not demand that Destroy unsubscribes
    // at once.
    backend_.Step();
    EXPECT_EQ(GameConfig::OnChangeCoin.ListenerCount(), 0u);
    GameConfig::SetCOIN(0);  // must not reach the destroyed label
}

TEST_F(CoinUpdatorTest, TapOpensTheShopWithAClickOnlyWhenItIsClosed) {
    InstallShop();
    Build();
    button_->Click();
    EXPECT_EQ(shows_, 1);
    EXPECT_EQ(clicks_, 1);

    button_->Click();  // the shop is up now
    EXPECT_EQ(shows_, 1);
    EXPECT_EQ(clicks_, 1);

    // The shop closes without telling the widget, so the widget must ask for the shop's state on
    // every tap.
    shopActive_ = false;
    button_->Click();
    EXPECT_EQ(shows_, 2);
    EXPECT_EQ(clicks_, 2);
}

TEST_F(CoinUpdatorTest, TapWithoutAShopOrASoundIsLoggedAndHarmless) {
    Build();
    {
        Engine::LogCapture log;
        button_->Click();
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_TRUE(log.Contains("no shop panel"));
        EXPECT_FALSE(log.Contains("no click sound"));  // nothing opened, so nothing clicks
    }
    InstallShop();
    // InstallShop also installs the click handler. Dropping it again leaves a shop that opens
    // silently.
    clickSeam_.Reset();
    Engine::LogCapture log;
    button_->Click();
    EXPECT_EQ(shows_, 1);
    EXPECT_TRUE(log.Contains("no click sound"));
}

// A builder that sets the fields after adding the widget to a live object still gets a working
// label and button by the first frame.
TEST_F(CoinUpdatorTest, FieldsSetAfterCreationArePickedUpBeforeTheFirstFrame) {
    InstallShop();
    GameConfig::SetCOIN(7);
    // Build is bypassed on purpose: this object is already active when CoinUpdator is added with
    // its fields still unset.
    auto& object = Engine::GameObject::Create("CoinBar");
    auto& text = object.AddComponent<Engine::Text>();
    auto& button = object.AddComponent<Engine::Button>();
    auto& updator = object.AddComponent<CoinUpdator>();
    updator.txtCoin = &text;
    updator.btnMoreCoin = &button;
    backend_.Step();
    EXPECT_EQ(text.text(), "7");
    button.Click();
    EXPECT_EQ(shows_, 1);
    GameConfig::SetCOIN(8);
    EXPECT_EQ(text.text(), "8");
}

}  // namespace
}  // namespace Vialora::Testing
