#pragma once
// What a test of a candidate pose against the standing bottles found, kept from plan to plan. A pour
// waiting on others plans again whenever the board's poses change, and tries the same candidates
// each time; while the bottles near a candidate stand where they stood, the answer is the one it
// found before. Kept by the pour, the candidate's poses and the poses of the bottles near it, bit for
// bit, so that an answer is only ever reused for exactly the same question, and only by the pour
// that asked it while it waits (a pour's first plan works everything out). A table of fixed size:
// nothing is allocated, and an answer another question needs the room of is found again when asked.
#include <array>
#include <cstdint>
#include <optional>

#include "core/pour_plan.h"

namespace Vialora {

class StandingMemo {
public:
    static constexpr int kMostNear = 8;
    // The candidate: its glass, the phases tested, its approach, start and end poses.
    struct Question {
        const void* pour = nullptr;  // its source
        const GlassShape* glass = nullptr;
        int phases = 0;
        GlassPose approach, start, end;
        float mouth = 0.0f;                        // where its stream ends, the receiver's mouth
        glm::vec2 spout{0.0f};                     // the spout the stream falls from, in the source's own frame
        int near = 0;                              // bottles near it
        std::array<GlassPose, kMostNear> bottles;  // where each stands (or is bound), in board order
    };
    std::optional<bool> Find(const Question& q) const;
    void Keep(const Question& q, bool clear);

private:
    struct Entry {
        bool used = false;
        Question question;
        bool clear = false;
    };
    static size_t Slot(const Question& q);
    // About 440 KB: room for what the waiting pours of a board ask, without many pushing each other out.
    std::array<Entry, 2048> entries_{};
};

}  // namespace Vialora
