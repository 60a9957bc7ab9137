#include "show_view.h"

#include <QPalette>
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
    // The white under the scene is the viewport's own fill, which the repaint manager lays on
    // every repainted pixel before the view paints: the view has no background brush of its own,
    // which would fill the same pixels white a second time (at a TV's scale that second fill of
    // every repaint cost as much as a tile).
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, argbColor(colour::white));
    viewport()->setPalette(palette);
    setFixedSize(clientWidth, clientHeight);
}

void ShowView::fitTo(QSize size, QSizeF scale) {
    setFixedSize(size);
    setTransform(QTransform::fromScale(scale.width(), scale.height()));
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
