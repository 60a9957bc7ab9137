// The record of the show's draws, one line per event, for whoever has to say afterwards what came
// out and when: the start, each ball as it lands, each complete draw, each refused draw, and the
// close. A line is the time (ISO 8601, local, with its offset, to the second), a fixed French word
// for the event, and key=value fields, so that a person reads it at a glance and grep or awk take
// it apart:
//
//   2026-12-12T15:40:02+01:00 début version=1.0
//   2026-12-12T15:40:06+01:00 boule tirage=37 place=1 numéro=14 couleur=bleu
//   2026-12-12T15:41:20+01:00 résultat tirage=37 bleus=3,8,14,15,20,22,27 jaunes=1,5,9,11,26
//   2026-12-12T15:46:30+01:00 refus tirage=38 raison="Tirage impossible : …"
//   2026-12-12T18:00:00+01:00 fin tirages=41
#pragma once

#include <QDateTime>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "draw/draw_record.h"

namespace pelora {

// Where the lines go, each whole; it must never hold the show up.
class LineOutput {
public:
    virtual ~LineOutput() = default;
    virtual void writeLine(const std::string& line) = 0;
};

// The time as a line starts with it: 2026-12-12T15:40:02+01:00, the offset the time's own (a
// change to or from summer time shows in it).
std::string recordTime(const QDateTime& time);

class DrawLog final : public DrawRecord {
public:
    using Clock = std::function<QDateTime()>;

    // The local time of the system's clock, read at each event.
    explicit DrawLog(LineOutput& output);
    DrawLog(LineOutput& output, Clock clock);

    void started(const std::string& version);
    void closed();

    void ballLanded(std::int32_t draw, std::int32_t place, std::int32_t number,
                    BallColour colour) override;
    void drawCompleted(std::int32_t draw, const std::vector<std::int32_t>& blue,
                       const std::vector<std::int32_t>& yellow) override;
    void drawRefused(std::int32_t draw, const std::string& reason) override;

private:
    void write(const std::string& event);

    LineOutput& output_;
    Clock clock_;
    std::int32_t completed_ = 0;
};

}  // namespace pelora
