#pragma once
// The board the frame benchmarks share: 14 bottles of capacity 8, four sources with a 6-unit top
// layer, four empty receivers and six others, so each pour phase lasts 6 s and the frames inside it
// are the steady state.
#include "app/sim/sim_driver.h"
#include "core/level.h"

namespace bench_board {

inline Vialora::Level FourPoursBoard() {
    Vialora::Level l;
    l.no = 50;
    l.maxWaterInTube = 8;
    l.map.emplace();
    for (int i = 0; i < 4; ++i) l.map->push_back({{9, 9, i, i, i, i, i, i}});
    for (int i = 0; i < 4; ++i) l.map->push_back({{}});
    for (int i = 0; i < 6; ++i) l.map->push_back({{4 + i, 4 + i, 10, 10}});
    return l;
}

// Plays the board and starts the four pours, then runs a second so that all four are pouring.
inline void StartFourPours(Vialora::Sim::SimDriver& sim) {
    sim.PlayLevel(Vialora::GameMode::Undefined, FourPoursBoard());
    for (int i = 0; i < 4; ++i) {
        sim.Tap(i);
        sim.Tap(4 + i);
    }
    sim.Frames(60);
}

}  // namespace bench_board
