/*
 * Builds the headless show's elements and runs its start. The constructor ties each tile's spin
 * and the four slide animations to the recording stage, then binds the cycle handlers to the fake
 * button. start() runs FormCreate and then a layout pass that places the board and the panel.
 * Animations are reached by number through FloatAnimation, which throws std::out_of_range outside
 * 1 to animationCount.
 */
#include "headless_show.h"

#include <stdexcept>
#include <string>

#include "assets/facts/slide_ends.h"

namespace pelora::testing {

HeadlessShow::HeadlessShow() : cycle(stage, cycleMotionOf(*this, entredeux, repos5mn)) {
    for (std::int32_t k = 1; k <= tileCount; ++k) {
        TFloatAnimation& turn = spin(k);
        // Tile k's spin drives stage.tiles[k - 1], so tile 1 uses slot 0.
        turn.setParent(&stage.tiles[static_cast<std::size_t>(k - 1)]);
        turn.setPropertyName("RotationAngle");
        turn.Duration = spinSeconds;
        turn.StopValue = spinDegrees;
    }
    const auto slide = [](TFloatAnimation& animation, FakeNode& node) {
        animation.setParent(&node);
        animation.setPropertyName("Position.X");
        animation.Duration = slideSeconds;
    };
    // Slides 31 and 33 move the board and 32 and 34 the panel, the same pairing the scene tests
    // expect.
    slide(FloatAnimation(31), stage.board);
    slide(FloatAnimation(33), stage.board);
    slide(FloatAnimation(32), stage.panel);
    slide(FloatAnimation(34), stage.panel);
    bindCycleHandlers(cycle, Rectangle9);
}

// Nothing may fire into a half-destroyed show: handlers go first, then the timers and the
// animations unlist themselves as members are destroyed.
HeadlessShow::~HeadlessShow() {
    for (TFloatAnimation& animation : animations_) {
        animation.OnFinish = {};
    }
}

void HeadlessShow::start() {
    cycle.FormCreate();
    // layoutPass reads cycle.state.p1 and p2, and here runs after FormCreate.
    layoutPass();
}

LandingOrder HeadlessShow::drawnOrder() const {
    LandingOrder order{};
    for (std::int32_t i = 1; i <= tileCount; ++i) {
        // Tirage is read from index 1 to 28, while the returned order starts at 0.
        order[static_cast<std::size_t>(i - 1)] = cycle.state.Tirage[i];
    }
    return order;
}

void HeadlessShow::layoutPass() {
    const BoardPlace place = aimRestSlides(
        outerWidth, outerHeight, boardBox.width, boardBox.height,
        {FloatAnimation(31), FloatAnimation(32), FloatAnimation(33), FloatAnimation(34)},
        cycle.state.p1, cycle.state.p2);
    // The board and the panel are given one and the same place.
    stage.board.setX(place.x);
    stage.board.setY(place.y);
    stage.panel.setX(place.x);
    stage.panel.setY(place.y);
}

TFloatAnimation& HeadlessShow::FloatAnimation(std::int32_t n) {
    // Any number outside 1 to animationCount throws before the array is touched, naming the
    // rejected number.
    if (n < 1 || n > animationCount) {
        throw std::out_of_range("FloatAnimation" + std::to_string(n));
    }
    return animations_[static_cast<std::size_t>(n - 1)];
}

TFloatAnimation& HeadlessShow::spin(std::int32_t tile) {
    return FloatAnimation(spinAnimationNumber(tile));
}

}  // namespace pelora::testing
