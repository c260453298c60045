#pragma once
// The per-skin tuning resources "dataPour" and "surfaceIdleDatas", derived from the bottle shapes.
//
// Pour poses are worked out with the game's own picture of a tilted bottle: `_content` keeps a zero
// world rotation, is shifted by contentPoin toward the receiver along the bottle's x axis, is five
// block widths wide and is squashed to 1 - tilt/180 of its height. A start tilt is the tilt at which
// that liquid's top reaches the spout; an end tilt is the one at which what is left sits just below it.
#include <filesystem>
#include <string>
#include <vector>

#include "content/art_geometry.h"

namespace Vialora::Content {

struct PourEntry {
    Point deltaStart, deltaEnd;          // source origin relative to the receiver's home, pouring to the left
    float startAngle = 0, endAngle = 0;  // degrees, counter-clockwise
};

struct HolderPour {
    Point leftSpout, rightSpout;
    float contentPoin = 0;
    std::vector<PourEntry> listFour;  // 4 entries: capacity-4 sources
    std::vector<PourEntry> listFive;  // kMaxSurfaceCapacity entries: every other capacity
    float spoutHeight = 0;            // the spout's height above the receiver's origin while pouring
};

// How far above and beside the receiver's home the spout hangs, and what the glass must keep clear.
inline constexpr float kSpoutGapAboveRim = 0.22f;
inline constexpr float kGlassClearance = 0.06f;
// Distance between neighbouring bottles of a one-row board (the board layout's spacing).
inline constexpr float kNeighbourSpacing = 2.0f;
inline constexpr float kEndTiltMargin = 4.0f;  // degrees past the tilt that just holds the rest

HolderPour ComputeHolderPour(int skin);
// The tilt (degrees) at which a column of `height` world units reaches the spout of `skin`.
float TiltToReachSpout(int skin, float contentPoin, float height);
// Smallest distance between a source placed at `position` with `angleDegrees` and a resting
// receiver at the origin; negative when their outlines overlap.
float GlassGap(int skin, Point position, float angleDegrees);
// The same against the bottles one and two places along on the side the source's body lies (a
// pour to the left), as a one-row board sets them.
float NeighbourGap(int skin, Point position, float angleDegrees);

// A `_transferNearOffset` for the bottle template (the approach point, pouring to the left) from
// which the tilt into every start pose of every skin keeps the glass clear of the receiver, as
// close to those poses as possible so the tilt moves little.
Point SuggestedTransferNearOffset();

std::string DataPourJson();
std::string SurfaceIdleDatasJson();
void WriteTuning(const std::filesystem::path& assetsDir);

}  // namespace Vialora::Content
