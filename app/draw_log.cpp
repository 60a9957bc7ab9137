/*
 * Turns the draw cycle's events into one-line records: each DrawRecord call builds an event word
 * with key=value fields, and write puts the clock's time in front and hands the whole line to the
 * LineOutput. DrawLog counts completed draws so that the closing line can give their number. The
 * application calls started before the window is made and closed after the loop ends.
 */
#include "app/draw_log.h"

#include <cstdlib>

#include "app/error_display.h"

namespace pelora {
namespace {

// Comma-separated with no blanks, so that the field stays one word: {3,8,14} gives 3,8,14, and an
// empty list gives an empty field.
std::string listed(const std::vector<std::int32_t>& numbers) {
    std::string text;
    for (const std::int32_t number : numbers) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(number);
    }
    return text;
}

// The reason between double quotes, on the line: a quote inside it is escaped and a line break
// becomes a blank, so that the line stays one line and its fields stay apart.
std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (c == '\n' || c == '\r') {
            result += ' ';
        } else {
            result += c;
        }
    }
    return result + '"';
}

}  // namespace

std::string recordTime(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    // The offset is in seconds and its sign is taken apart so that the division works on the
    // absolute value: 3600 gives 60 minutes, +01:00; -12600 gives 210 minutes, -03:30.
    const int minutes = std::abs(offset) / 60;
    const QString zone = QStringLiteral("%1%2:%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return (time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + zone).toStdString();
}

DrawLog::DrawLog(LineOutput& output)
    : DrawLog(output, [] { return QDateTime::currentDateTime(); }) {}

DrawLog::DrawLog(LineOutput& output, Clock clock) : output_(output), clock_(std::move(clock)) {}

void DrawLog::started(const std::string& version) {
    write("début version=" + version);
}

void DrawLog::closed() {
    write("fin tirages=" + std::to_string(completed_));
}

void DrawLog::ballLanded(std::int32_t draw, std::int32_t place, std::int32_t number,
                         BallColour colour) {
    write("boule tirage=" + std::to_string(draw) + " place=" + std::to_string(place) + " numéro=" +
          std::to_string(number) + " couleur=" + (colour == BallColour::Blue ? "bleu" : "jaune"));
}

void DrawLog::drawCompleted(std::int32_t draw, const std::vector<std::int32_t>& blue,
                            const std::vector<std::int32_t>& yellow) {
    // Counted before the line is written, so the closing line's count includes every draw whose
    // result line was sent.
    ++completed_;
    write("résultat tirage=" + std::to_string(draw) + " bleus=" + listed(blue) +
          " jaunes=" + listed(yellow));
}

// The reason as the error box words it.
void DrawLog::drawRefused(std::int32_t draw, const std::string& reason) {
    write("refus tirage=" + std::to_string(draw) +
          " raison=" + quoted(withFinalStop(QString::fromStdString(reason)).toStdString()));
}

void DrawLog::write(const std::string& event) {
    output_.writeLine(recordTime(clock_()) + ' ' + event);
}

}  // namespace pelora
