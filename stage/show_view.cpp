#include "show_view.h"

#include <QPainter>
#include <QPointer>

#include "assets/facts/show_facts.h"
#include "motion/error.h"
#include "motion/platform.h"
#include "stage/argb.h"
#include "stage/scene_render.h"
#include "stage/show_scene.h"

namespace pelora {

ShowView::ShowView(ShowScene& scene, QWidget* parent)
    : QGraphicsView(&scene.graphicsScene(), parent), scene_(scene) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(sceneRenderHints);
    setSceneRect(0.0, 0.0, clientWidth, clientHeight);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The white under the scene is filled by the view itself (drawBackground), not by the
    // viewport's palette before each repaint: a sliding panel copies its opaque picture over half
    // the window in every frame of its slide, and at a TV's scale filling those pixels white
    // first cost as much again as the copy. Every pixel of the viewport is painted by the view.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(clientWidth, clientHeight);
}

void ShowView::fitTo(QSize size, QSizeF scale) {
    setFixedSize(size);
    setTransform(QTransform::fromScale(scale.width(), scale.height()));
}

// White wherever the repaint reaches (the painter's clip), but where a sliding panel's picture will
// cover it. Filled in device pixels, as the repaint's own region is.
void ShowView::drawBackground(QPainter* painter, const QRectF& /*exposed*/) {
    const QTransform sceneToDevice = painter->deviceTransform();
    const QTransform viewportToDevice = painter->worldTransform().inverted() * sceneToDevice;
    const QRegion white =
        QRegion(viewportToDevice.mapRect(QRectF(viewport()->rect())).toAlignedRect()) -
        scene_.picturesCovering(sceneToDevice);
    painter->save();
    painter->setWorldTransform(viewportToDevice.inverted());
    for (const QRect& part : white) {
        painter->fillRect(part, argbColor(colour::white));
    }
    painter->restore();
}

// The pictures of the sliding panels are painted ahead once the scene is still, after the repaint
// that showed it so: the work then delays no frame.
void ShowView::paintEvent(QPaintEvent* event) {
    QGraphicsView::paintEvent(event);
    if (!scene_.repaintEnded() || preparing_) {
        return;
    }
    preparing_ = true;
    QPointer<ShowView> view(this);
    const auto prepare = [view] {
        if (ShowView* shown = view.data(); shown != nullptr) {
            shown->preparing_ = false;
            shown->scene_.preparePictures();
        }
    };
    try {
        currentPlatform().post(prepare);
    } catch (const ShowError&) {
        // No event loop of the show's own to come back to (a view on its own): painted now.
        prepare();
    }
}

}  // namespace pelora
