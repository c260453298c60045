#pragma once
// Where the ink of a drawn text item lies on screen, set exactly as the window backend sets it: the
// shipped type faces' real advances and glyph boxes, the renderer's fitted size, wrapping and
// alignment. Nothing when this build has no window backend to take the type from.
#include <optional>

#include "platform/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace Vialora::Testing {

std::optional<Engine::Rect> CaptionExtent(const Engine::UiDrawItem& text);

}  // namespace Vialora::Testing
