#pragma once
// The player's wallet and choices that outlive a level: coins, chosen skins, unlocked skins,
// the free-try bookkeeping, colour-blind mode, consent and rating. Every property reads and
// writes the preferences store on each call; nothing here caches.
#include "platform/event.h"

namespace Vialora {

class GameConfig {
public:
    static constexpr int TOTAL_BOTTLE = 6;       // bottle skins 0..5
    static constexpr int TOTAL_BACKGROUND = 10;  // backgrounds 0..9

    // Build switch: the pause screen offers the colour-blind palette only when this is on.
    static inline bool HAS_BLIND_MODE = true;
    // The bottle skin the running game scene is drawn with; differs from ID_BOTTLE during a free try.
    static inline int ID_BOTTLE_SELECT = 0;

    // Raised after every write of COIN, inside SetCOIN, before it returns.
    static inline Engine::Event<> OnChangeCoin;

    // A negative balance is stored and shown as it is; a read stays within ±PrefManager::kMaxStoredCount.
    static int COIN();
    static void SetCOIN(int value);

    // An id with no skin in this build (a stored 99 or -1) reads as 0.
    static int ID_BOTTLE();
    static void SetID_BOTTLE(int value);
    static int ID_BACKGROUND();
    static void SetID_BACKGROUND(int value);

    static bool BLIND_MODE();
    static void SetBLIND_MODE(bool value);

    static bool ConsentActive();
    static void SetConsentActive(bool value);
    // Whether the consent question was ever answered, whatever the answer was.
    static bool HaveSetupConsent();

    static bool Rated();
    static void SetRated(bool value);

    // Skin 0 of either tab is always unlocked. There is deliberately no way to lock a skin again.
    static bool IsUnlock(bool isShowTabBottle, int id);
    static void Unlock(bool isShowTabBottle, int id);

    // Whether a skin, or a level, has already been used for a free-try offer.
    static bool IsRequestBottle(int id);
    static void RequestBottle(int id);
    static bool IsRequestLevel(int level);
    static void RequestLevel(int level);

    // Sends the player to the store page: tells the ads controller the app is being left on
    // purpose, opens "market://details?id=<package>" and, when a platform took the address,
    // remembers that the player rated.
    static void Rate();
};

}  // namespace Vialora
