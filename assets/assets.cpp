/*
 * Maps each Picture to its packed bytes compiled into the program and turns them into images
 * through packedPicture. Ready-sized ball images are picked out of a small table by picture and
 * side. The font is registered through Qt's resource system and font database. Its family name is
 * kept in a function-local static that bundledFontFamily returns.
 */
#include "assets/assets.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstddef>

#include "assets/embedded_pictures.h"
#include "assets/packed_picture.h"

// Q_INIT_RESOURCE declares a function at namespace scope, so it must be called from outside
// the project's namespace.
static void initResources() {
    Q_INIT_RESOURCE(pelora_fonts);
}

namespace pelora {
namespace {

QString registerBundledFont() {
    // The resources must be reachable before the font's resource path can be opened.
    initResources();
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(bundledFontFile));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A failed registration gives an id with no families, so the name stays empty.
    return families.isEmpty() ? QString() : families.first();
}

QImage packed(const unsigned char* begin, const unsigned char* end) {
    // The length is the distance from the first byte to the one past the last.
    return packedPicture(begin, static_cast<std::size_t>(end - begin));
}

QString& registeredFamily() {
    static QString family;
    return family;
}

}  // namespace

void initAssets() {
    // An empty family means the font was never registered or failed to register, so a failed
    // registration is tried again on the next call.
    if (registeredFamily().isEmpty()) {
        registeredFamily() = registerBundledFont();
    }
}

QImage loadPicture(Picture picture) {
    switch (picture) {
        case Picture::Banner:
            return packed(pelora_banner_picture, pelora_banner_picture_end);
        case Picture::BannerDouble:
            return packed(pelora_banner_2x_picture, pelora_banner_2x_picture_end);
        case Picture::BannerQuadruple:
            return packed(pelora_banner_4x_picture, pelora_banner_4x_picture_end);
        case Picture::BlueBall:
            return packed(pelora_ball_blue_picture, pelora_ball_blue_picture_end);
        case Picture::BlueBallDouble:
            return packed(pelora_ball_blue_2x_picture, pelora_ball_blue_2x_picture_end);
        case Picture::YellowBall:
            return packed(pelora_ball_yellow_picture, pelora_ball_yellow_picture_end);
        case Picture::YellowBallDouble:
            return packed(pelora_ball_yellow_2x_picture, pelora_ball_yellow_2x_picture_end);
        case Picture::Icon:
            return packed(pelora_icon_picture, pelora_icon_picture_end);
    }
    // Reached only for a value outside the enumeration; the result is a null image.
    return {};
}

namespace {

struct ReadyBall {
    Picture ball;
    int side;
    const unsigned char* begin;
    const unsigned char* end;
};

// The balls packed ready-sized by the build (PELORA_READY_PICTURES).
const ReadyBall readyBalls[] = {
    {Picture::BlueBall, 50, pelora_ball_blue_50_picture, pelora_ball_blue_50_picture_end},
    {Picture::BlueBall, 100, pelora_ball_blue_100_picture, pelora_ball_blue_100_picture_end},
    {Picture::YellowBall, 50, pelora_ball_yellow_50_picture, pelora_ball_yellow_50_picture_end},
    {Picture::YellowBall, 100, pelora_ball_yellow_100_picture, pelora_ball_yellow_100_picture_end},
};

}  // namespace

QImage loadReadyBall(Picture ball, int side) {
    for (const ReadyBall& ready : readyBalls) {
        // Both the picture and the side must match exactly: BlueBall at 75, or BlueBallDouble at
        // 100, gives a null image.
        if (ready.ball == ball && ready.side == side) {
            return packed(ready.begin, ready.end);
        }
    }
    return {};
}

std::vector<QImage> loadReadyBalls(Picture ball) {
    std::vector<QImage> versions;
    for (const ReadyBall& ready : readyBalls) {
        // Versions come in table order, side 50 before side 100.
        if (ready.ball == ball) {
            versions.push_back(packed(ready.begin, ready.end));
        }
    }
    return versions;
}

QString bundledFontFamily() {
    return registeredFamily();
}

}  // namespace pelora
