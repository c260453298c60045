#pragma once
// The rating prompt: rate now, or later. It may be offered once the player has won more games
// than "Rating_NEXT_MIN_COUNT" (5 at first); later moves that threshold 50 games on, and rating
// through any path ends the offers for good.
#include "platform/event.h"
#include "platform/ui/show_hidable.h"

namespace Engine {
class Button;
class Transform;
}  // namespace Engine

namespace Vialora {

class RatingPopUp : public Engine::ShowHidable {
public:
    static constexpr int MIN_GAME_COUNT_AT_START = 5;
    static constexpr int MIN_GAME_COUNT_AFTER_LATER = 50;
    static constexpr const char* kNextMinCountKey = "Rating_NEXT_MIN_COUNT";

    Engine::Button* btnRate = nullptr;
    Engine::Button* btnLater = nullptr;

    // False once rated; otherwise whether TOTAL_GAME_COUNT is above "Rating_NEXT_MIN_COUNT".
    static bool Available();
    // The prompt the last BuildRatingPopUp made, while it lives.
    static RatingPopUp* Instance();

    void OnClickRate();
    void OnClickLater();

protected:
    void Awake() override;

private:
    void HideIfShown();
    Engine::Subscription rate_, later_;
};

// The prompt laid out for the portrait canvas under `parent`, hidden.
Engine::GameObject& BuildRatingPopUp(Engine::Transform* parent);

}  // namespace Vialora
