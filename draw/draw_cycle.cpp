/*
 * Runs the draw cycle as handlers that share `state` and `drawRefused_`. FormCreate prepares the
 * first draw and launches its first ball. Each landing calls advance, which arms the pause timer
 * whose fifth tick launches the next ball, or ends the draw and starts the rest countdown. At
 * boardOutAt that countdown slides the board out and the recap panel in. At zero, or on the ">>"
 * click, the panel slides out, the next draw is prepared and the board slides back to launch its
 * first ball. A refused draw sets the show waiting before its failure is rethrown.
 */
#include "draw_cycle.h"

#include <cstdio>
#include <string>
#include <vector>

#include "motion/checked_arithmetic.h"
#include "motion/error.h"
#include "motion/float_animation.h"
#include "motion/timer.h"
#include "publisher.h"

namespace pelora {
namespace {
constexpr std::int32_t recapRowHeight = 50;
constexpr float firstFlightSeconds = 2.0F;

// A name's position is the value added with it in FormCreate, which TirBoule casts for the
// vertical leg; elasticItem and inItem are the positions of "Elastic" and "In".
constexpr const char* curveKindNames[] = {"Linear",  "Quadratic",  "Cubic",       "Quartic",
                                          "Quintic", "Sinusoidal", "Exponential", "Circular",
                                          "Elastic", "Back",       "Bounce"};
constexpr const char* curveVariantNames[] = {"In", "Out", "InOut"};
constexpr std::int32_t elasticItem = 8;
constexpr std::int32_t inItem = 0;

// "mm'ss", two digits each.
std::string countdownText(std::int32_t seconds) {
    char text[16];
    // "%.2d" pads to two digits, so 290 seconds gives "04'50"; 16 bytes hold the widest int pair.
    std::snprintf(text, sizeof text, "%.2d'%.2d", seconds / 60, seconds % 60);
    return text;
}

std::string retryText(std::int32_t seconds) {
    return "Tirage impossible, nouvel essai dans " + countdownText(seconds);
}

void setUpFlightLeg(TFloatAnimation& leg, PropertyObject& sprite, const char* property) {
    leg.setParent(&sprite);
    leg.setPropertyName(property);
    leg.Duration = firstFlightSeconds;
    leg.Interpolation = TInterpolationType::Linear;
    leg.AnimationType = TAnimationType::In;
    // Each flight starts from wherever the sprite is, so only StopValue needs setting per ball.
    leg.StartFromCurrent = true;
}

// The numbers of a sorted work list, for the record.
std::vector<std::int32_t> numbersOf(const NumberList& list) {
    std::vector<std::int32_t> numbers;
    numbers.reserve(list.items().size());
    for (const std::string& text : list.items()) {
        // The list holds text; numberValue turns each entry back into the number the record needs.
        numbers.push_back(numberValue(text));
    }
    return numbers;
}

}  // namespace

DrawCycle::DrawCycle(DrawStage& stage, CycleMotion motion) : stage_(stage), motion_(motion) {}

void DrawCycle::FormCreate() {
    stage_.setWindowBackground(colour::white);
    stage_.setNextDrawButtonFill(stage_.blueSwatch());
    state.cinqmn = restSeconds;
    stage_.setRecapRowHeight(recapRowHeight);
    stage_.setRecapPanelVisible(false);
    state.coup = 1;
    // The failure is kept, not thrown, so the ball, selectors and flight legs are still set up
    // before the show waits and the failure is rethrown.
    const std::exception_ptr refused = tryTirageAlea();
    stage_.setBallX(homeX);
    std::int32_t ordinal = 0;
    for (const char* name : curveKindNames) {
        ComboBox1.addItem(name, ordinal++);
    }
    ComboBox1.setItemIndex(elasticItem);
    ordinal = 0;
    for (const char* name : curveVariantNames) {
        ComboBox2.addItem(name, ordinal++);
    }
    ComboBox2.setItemIndex(inItem);
    // The home position, taken after homeX is set; land puts the ball back here after every
    // flight.
    state.saveX = stage_.ballPosition().x;
    state.saveY = stage_.ballPosition().y;
    setUpFlightLeg(motion_.FloatAnimation1, stage_.ballSprite(), "Position.X");
    setUpFlightLeg(motion_.FloatAnimation2, stage_.ballSprite(), "Position.Y");
    if (refused) {
        waitForRefusedDraw(true);
        std::rethrow_exception(refused);
    }
    TirBoule(state.Tirage[state.coup]);
}

std::exception_ptr DrawCycle::tryTirageAlea() {
    try {
        TirageAlea();
    } catch (const ShowError& error) {
        if (record_ != nullptr) {
            // A refused draw is recorded under the number after the last draw made, as the
            // countdown footer names the next draw.
            record_->drawRefused(checkedAdd(state.numtir, 1), error.what());
        }
        return std::current_exception();
    }
    // Cleared only by a successful draw, so the retry footer stays until a try succeeds.
    drawRefused_ = false;
    return nullptr;
}

// No draw is invented and none is shown again: the show stays at rest, the recap panel showing
// the draws really made, the footer saying that the draw could not be made and counting down to
// the next try. The try comes when a rest would have ended, keeping the show's rhythm, or at once
// when the operator clicks ">>".
void DrawCycle::waitForRefusedDraw(bool boardInPlace) {
    drawRefused_ = true;
    stage_.setNextDrawButtonVisible(false);
    stage_.setIndicatorVisible(false);
    stage_.setHeaderWordVisible(false);
    stage_.setHeadingText(std::string(publisherAddress));
    if (boardInPlace) {
        // The empty board of the start, as a draw's preparation leaves it (the refused one never
        // got that far): the rest's own timeline slides it out and the panel in.
        resetBoard();
        // Starting from restSeconds lets repos5mnTimer reach boardOutAt and slide the board out as
        // after a real draw.
        state.cinqmn = restSeconds;
    } else {
        // The board and the panel are both out: the panel, with ">>", comes straight back.
        state.cinqmn = boardOutAt;
        motion_.FloatAnimation32.setEnabled(true);
    }
    stage_.setFooterText(retryText(state.cinqmn));
    motion_.repos5mn.setEnabled(true);
}

void DrawCycle::entredeuxTimer() {
    state.cinqsec = checkedAdd(state.cinqsec, 1);
    // cinqsec is reset to 0 in advance, so the ball leaves on the fifth tick after each landing.
    if (state.cinqsec != pauseTicks) {
        return;
    }
    // The first yellow ball switches the ball's picture before it flies.
    if (state.coup == blueBalls + 1) {
        stage_.setBallPicture(BallPicture::Yellow);
    }
    motion_.entredeux.setEnabled(false);
    TirBoule(state.Tirage[state.coup]);
}

void DrawCycle::advance() {
    state.cinqsec = 0;
    state.coup = checkedAdd(state.coup, 1);
    // coup past ballsPerDraw means the last ball has landed.
    if (state.coup == ballsPerDraw + 1) {
        endDraw();
    } else {
        motion_.entredeux.setEnabled(true);
    }
}

void DrawCycle::endDraw() {
    if (record_ != nullptr) {
        record_->drawCompleted(state.numtir, numbersOf(ListBox2), numbersOf(ListBox3));
    }
    state.cinqmn = restSeconds;
    motion_.repos5mn.setEnabled(true);
    stage_.setIndicatorVisible(false);
    stage_.setHeaderWordVisible(false);
    stage_.setFooterText("Tirage N°" + std::to_string(state.numtir) + " terminé");
    stage_.setHeadingText(std::string(publisherAddress));
}

void DrawCycle::repos5mnTimer() {
    state.cinqmn = checkedAdd(state.cinqmn, -1);
    // From 300 the board slides out on the tenth tick, at 290.
    if (state.cinqmn == boardOutAt) {
        motion_.FloatAnimation31.setEnabled(true);
    }
    if (state.cinqmn == 0) {
        stopRestAndSlidePanelOut();
        return;
    }
    if (drawRefused_) {
        stage_.setFooterText(retryText(state.cinqmn));
        return;
    }
    // From 299 down to 291 the footer keeps "terminé"; the countdown appears from 290.
    if (state.cinqmn >= 1 && state.cinqmn <= boardOutAt) {
        stage_.setFooterText("Prochain tirage N°" + std::to_string(checkedAdd(state.numtir, 1)) +
                             " dans " + countdownText(state.cinqmn));
    }
}

void DrawCycle::Rectangle9Click() {
    stopRestAndSlidePanelOut();
}

void DrawCycle::stopRestAndSlidePanelOut() {
    stage_.setNextDrawButtonVisible(false);
    stage_.setFooterText("");
    motion_.repos5mn.setEnabled(false);
    // The panel-out slide's finish prepares the next draw, whether the countdown ended or ">>" was
    // clicked.
    motion_.FloatAnimation34.setEnabled(true);
}

void DrawCycle::FloatAnimation31Finish() {
    stage_.setRecapPanelVisible(true);
    motion_.FloatAnimation31.setEnabled(false);
    motion_.FloatAnimation32.setEnabled(true);
}

void DrawCycle::FloatAnimation32Finish() {
    motion_.FloatAnimation32.setEnabled(false);
    stage_.setNextDrawButtonVisible(true);
}

void DrawCycle::FloatAnimation34Finish() {
    motion_.repos5mn.setEnabled(false);
    state.cinqmn = restSeconds;
    state.coup = 1;
    // coup is reset to 1 before the try, so a successful draw starts at its first ball.
    const std::exception_ptr refused = tryTirageAlea();
    motion_.FloatAnimation34.setEnabled(false);
    if (refused) {
        waitForRefusedDraw(false);
        std::rethrow_exception(refused);
    }
    // The board slides back in; its finish shows the indicator and launches the first ball.
    motion_.FloatAnimation33.setEnabled(true);
}

void DrawCycle::FloatAnimation33Finish() {
    motion_.FloatAnimation33.setEnabled(false);
    stage_.setIndicatorVisible(true);
    stage_.setHeaderWordVisible(true);
    TirBoule(state.Tirage[state.coup]);
}

}  // namespace pelora
