/*
 * Paints the client area into a white image at a scale factor: renderScene has the scene draw
 * itself directly, while renderView goes through the view's viewport as a window repaint does.
 */
#include "scene_render.h"

#include <cmath>

#include "stage/show_scene.h"
#include "stage/show_view.h"

namespace pelora {

namespace {

QImage whiteClientImage(qreal scale) {
    // The sizes are rounded, so at scale 1.5 the width of 1095 gives 1642.5 and the image is 1643
    // pixels wide.
    const QSize pixels(static_cast<int>(std::lround(clientWidth * scale)),
                       static_cast<int>(std::lround(clientHeight * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

}  // namespace

QImage renderScene(ShowScene& scene, qreal scale) {
    const QRectF client(0.0, 0.0, clientWidth, clientHeight);
    QImage image = whiteClientImage(scale);
    QPainter painter(&image);
    painter.setRenderHints(sceneRenderHints);
    scene.graphicsScene().render(&painter, client, client);
    return image;
}

QImage renderView(ShowView& view, qreal scale) {
    QImage image = whiteClientImage(scale);
    QPainter painter(&image);
    view.viewport()->render(&painter);
    return image;
}

}  // namespace pelora
