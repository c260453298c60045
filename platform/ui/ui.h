#pragma once
// The screen-space UI, in the order a screen is built: a Canvas at the root, RectTransforms for
// layout, Images and Texts to see, Buttons and ScrollRects to touch, Animators and keyframe
// animations to move, UiTweens for one-off motion. UiSystem draws it; EventSystem answers the
// pointer.
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/keyframe.h"
#include "platform/ui/keyframe_animation.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tweens.h"
