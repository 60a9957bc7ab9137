// What the draw logic tells, as it happens, of each draw: every ball as it lands, every draw once
// its last ball has landed, and every draw the system's generator refused. The program writes it
// down where it outlives the window; the draw logic only says it, and knows no clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelora {

enum class BallColour { Blue, Yellow };

class DrawRecord {
public:
    virtual ~DrawRecord() = default;

    // The ball at `place` (1 to 12) of draw `draw` has landed on its tile, `number`.
    virtual void ballLanded(std::int32_t draw, std::int32_t place, std::int32_t number,
                            BallColour colour) = 0;
    // The draw's last ball has landed: its blue and yellow numbers, each in ascending order, as
    // its row in the recap shows them.
    virtual void drawCompleted(std::int32_t draw, const std::vector<std::int32_t>& blue,
                               const std::vector<std::int32_t>& yellow) = 0;
    // The draw could not be made; `reason` is the failure's message.
    virtual void drawRefused(std::int32_t draw, const std::string& reason) = 0;
};

}  // namespace pelora
