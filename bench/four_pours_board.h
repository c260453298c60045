#pragma once
// The board the frame benchmarks share: 14 bottles of capacity 8, four sources with a 6-unit top
// layer, four empty receivers and six others, so each pour phase lasts 6 s and the frames inside it
// are the steady state.
#include "app/sim/sim_driver.h"
#include "puzzle/level.h"

namespace bench_board {

// The same shape at any size: `pours` sources, as many empty receivers, the rest filled.
inline Vialora::Level PoursBoard(int bottles, int pours) {
    Vialora::Level l;
    l.no = 50;
    l.maxWaterInTube = 8;
    l.map.emplace();
    for (int i = 0; i < pours; ++i) l.map->push_back({{9, 9, i, i, i, i, i, i}});
    for (int i = 0; i < pours; ++i) l.map->push_back({{}});
    for (int i = 0; i < bottles - 2 * pours; ++i) l.map->push_back({{4 + i % 5, 4 + i % 5, 10, 10}});
    return l;
}

inline Vialora::Level FourPoursBoard() { return PoursBoard(14, 4); }

// Plays the board and starts the pours, then runs a second so that all of them are pouring.
inline void StartPours(Vialora::Sim::SimDriver& sim, int bottles, int pours) {
    sim.PlayLevel(Vialora::GameMode::Undefined, PoursBoard(bottles, pours));
    for (int i = 0; i < pours; ++i) {
        sim.Tap(i);
        sim.Tap(pours + i);
    }
    sim.Frames(60);
}

inline void StartFourPours(Vialora::Sim::SimDriver& sim) { StartPours(sim, 14, 4); }

}  // namespace bench_board
