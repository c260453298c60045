#pragma once
// The mode picker: which set of levels the level list shows.
#include "platform/ui/show_hidable.h"

namespace Vialora {

class GameModePanel : public Engine::ShowHidable {
public:
    void OnClickButton(int mode);
};

}  // namespace Vialora
