#pragma once
// How long every part of a bottle's movement takes, in one place: the pace the bottle template sets
// and the formula of each phase. Every phase runs the progress driver from 0 to 1 at a speed, so it
// lasts 1 / speed seconds; the pour tasks, the editor's bottle, the tests and the tools all read
// their speeds and frame counts here, so changing the pace is changing one number.
#include <algorithm>
#include <cmath>
#include <limits>

namespace Vialora {

struct PourTiming {
    // The bottle model's default pace, and the one the bottle template sets: chosen so that a
    // one-unit pour on a typical board takes about a second from the tap to the source home.
    static constexpr float kDefaultSpeed = 2.0f;
    static constexpr float kTemplateSpeed = 6.0f;
    // Lift and drop: 0.2 s from wherever the bottle is.
    static constexpr float kLiftSpeed = 5.0f;
    // Trips next to the receiver and home: 30 units a second, never slower than a third of a second.
    static constexpr float kTravelUnitsPerSecond = 30.0f;
    static constexpr float kSlowestTripSpeed = 3.0f;

    // Tilt in and tilt back: 1 / v seconds.
    static float TiltSpeed(float v) { return v; }
    // The pour phase lasts 2 × (units of the layer being poured) / v seconds, whatever part of that
    // layer moves; the pour from the bottom drains its bottom layer at the same pace.
    static float PourSpeed(float v, int layerUnits) { return v * 0.5f / static_cast<float>(std::max(layerUnits, 1)); }
    // The flow of `moved` of those units at pace v, in units a second. The stream's width and its
    // ripple are made for the flow at the default pace, and keep that look at any pace.
    static float FlowRate(float v, int moved, int layerUnits) {
        return static_cast<float>(moved) * PourSpeed(v, layerUnits);
    }
    // A trip of `distance` units at `unitsPerSecond` (the game's 30, the editor's 5); one of no
    // length ends in the frame it starts.
    static float TripSpeed(float distance, float unitsPerSecond = kTravelUnitsPerSecond) {
        if (distance <= 0.0f) return std::numeric_limits<float>::infinity();
        return std::max(unitsPerSecond / distance, kSlowestTripSpeed);
    }

    // The frames a phase at `speed` spans at a fixed frame step: its first step runs in the frame it
    // starts, its last one in the frame progress reaches 1.
    static int Frames(float speed, float frameStep = 1.0f / 60.0f) {
        return static_cast<int>(std::ceil(1.0f / (speed * frameStep) - 1e-4f));
    }
};

}  // namespace Vialora
