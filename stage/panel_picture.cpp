#include "panel_picture.h"

#include <QGraphicsItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>
#include <vector>

#include "assets/facts/show_facts.h"
#include "stage/argb.h"
#include "stage/node.h"
#include "stage/scene_render.h"

namespace pelora {
namespace {

// Two placements closer than this on the device are the same: the panel's origin computed back
// from another of its positions differs by rounding only.
constexpr qreal sameOnDevice = 1e-6;

bool near(qreal a, qreal b) {
    return std::abs(a - b) < sameOnDevice;
}

// Paints an item and its descendants as the view paints them, in stacking order, each through
// its own transform, where `region` (device pixels) needs them. The panel itself is painted
// hidden or not: its picture may be painted ahead of its showing.
void paintSubtree(QPainter& painter, QGraphicsItem& item, const QTransform& itemToDevice,
                  const QTransform& deviceToWorld, const QRegion& region, bool panel = true) {
    if (!panel && !item.isVisible()) {
        return;
    }
    if (!item.flags().testFlag(QGraphicsItem::ItemHasNoContents)) {
        const QRectF bounds = item.boundingRect();
        // A logical pixel to spare around the region: an item that clips its painting to the
        // exposed rectangle in whole logical pixels (the table, through its proxy) then still
        // paints every device pixel of a region that starts or ends inside one of them. The
        // painter's clip keeps the painting to the region.
        QStyleOptionGraphicsItem option;
        option.exposedRect = itemToDevice.inverted()
                                 .mapRect(QRectF(region.boundingRect()))
                                 .adjusted(-1.0, -1.0, 1.0, 1.0) &
                             bounds;
        if (!option.exposedRect.isEmpty()) {
            option.rect = bounds.toAlignedRect();
            option.state = QStyle::State_None;
            painter.save();
            painter.setWorldTransform(itemToDevice * deviceToWorld);
            item.paint(&painter, &option, nullptr);
            painter.restore();
        }
    }
    for (QGraphicsItem* child : item.childItems()) {
        paintSubtree(painter, *child, child->itemTransform(&item) * itemToDevice, deviceToWorld,
                     region, false);
    }
}

}  // namespace

PanelPicture::PanelPicture(Node& panel) : panel_(panel) {}

void PanelPicture::setHome(QPointF home) {
    home_ = home;
    placement_.reset();
    painted_ = QRegion();
    if (showing_) {
        panel_.update();
    }
}

bool PanelPicture::atHome() const {
    return home_ && panel_.positionX() == static_cast<float>(home_->x()) &&
           panel_.positionY() == static_cast<float>(home_->y());
}

void PanelPicture::moved() {
    if (showing_) {
        arrived_ = false;
        return;
    }
    if (home_ && !atHome() && contentsInside()) {
        showing_ = true;
        arrived_ = false;
    }
}

void PanelPicture::contentChanged() {
    if (paintingPicture_) {
        return;
    }
    painted_ = QRegion();
    if (showing_) {
        panel_.update();
    }
}

void PanelPicture::passEnded() {
    if (showing_ && arrived_ && atHome()) {
        showing_ = false;
    }
    arrived_ = false;
}

// A descendant that reaches beyond the panel's box (a tile of the bottom row as it spins) is not
// shown from the picture: the view repaints it where the panel's own paint does not reach.
bool PanelPicture::contentsInside() const {
    return panel_.boundingRect().contains(panel_.childrenBoundingRect());
}

QTransform PanelPicture::Placement::toPicture() const {
    return {scaleX, 0.0, 0.0, scaleY, homeOrigin.x() - rect.x(), homeOrigin.y() - rect.y()};
}

std::optional<PanelPicture::Placement> PanelPicture::placementFor(const DeviceView& view) const {
    if (!home_ || view.device.type() > QTransform::TxScale) {
        return std::nullopt;
    }
    Placement placement;
    placement.scaleX = view.device.m11();
    placement.scaleY = view.device.m22();
    placement.homeOrigin =
        QPointF(view.device.dx() + (home_->x() - view.position.x()) * placement.scaleX,
                view.device.dy() + (home_->y() - view.position.y()) * placement.scaleY);
    const QRectF bounds = panel_.boundingRect() | panel_.childrenBoundingRect();
    placement.rect = QTransform(placement.scaleX, 0.0, 0.0, placement.scaleY,
                                placement.homeOrigin.x(), placement.homeOrigin.y())
                         .mapRect(bounds)
                         .toAlignedRect();
    return placement;
}

bool PanelPicture::samePlacement(const Placement& placement) const {
    return placement_ && near(placement_->scaleX, placement.scaleX) &&
           near(placement_->scaleY, placement.scaleY) &&
           near(placement_->homeOrigin.x(), placement.homeOrigin.x()) &&
           near(placement_->homeOrigin.y(), placement.homeOrigin.y()) &&
           placement_->rect == placement.rect;
}

void PanelPicture::usePlacement(const Placement& placement, qreal pixelRatio) {
    if (samePlacement(placement) && pixelRatio == pictureRatio_) {
        return;
    }
    placement_ = placement;
    pictureRatio_ = pixelRatio;
    painted_ = QRegion();
    if (picture_.size() != placement.rect.size()) {
        // Opaque, as it is painted over white: copied onto the window's opaque pixels line by line
        // as they stand, where a picture with an alpha channel is blended pixel by pixel (at a
        // TV's scale, twice the cost of a slide's frame).
        picture_ = QImage(placement.rect.size(), QImage::Format_RGB32);
    }
}

// The panel painted into the picture as the view would paint it in its place: on the window's
// white, through the same calls, so that each pixel comes out as it does on the screen.
void PanelPicture::paintIntoPicture(const QRegion& region) {
    ++paintsIntoPicture_;
    // Painted with the device pixel ratio of the screen it is shown on, as the widgets in it
    // place their own children by it; in device pixels all the same.
    picture_.setDevicePixelRatio(pictureRatio_);
    {
        QPainter painter(&picture_);
        const QTransform deviceToWorld =
            QTransform::fromScale(1.0 / pictureRatio_, 1.0 / pictureRatio_);
        painter.setRenderHints(sceneRenderHints);
        painter.setWorldTransform(deviceToWorld);
        painter.setClipRegion(region);
        for (const QRect& rect : region) {
            painter.fillRect(rect, argbColor(colour::white));
        }
        paintingPicture_ = true;
        paintSubtree(painter, panel_, placement_->toPicture(), deviceToWorld, region);
        paintingPicture_ = false;
    }
    picture_.setDevicePixelRatio(1.0);
}

// A panel that holds a widget (the recap panel, its table through a proxy) has its picture painted
// whole at once: the widget paints in whole logical pixels, and painted in strips at a fractional
// scale, the pixels along its edges came out a few levels off where strips met.
QRegion PanelPicture::withWholeWidgets(const QRegion& missing) const {
    if (missing.isEmpty()) {
        return missing;
    }
    const QList<QGraphicsItem*> children = panel_.childItems();
    std::vector<QGraphicsItem*> below(children.begin(), children.end());
    while (!below.empty()) {
        QGraphicsItem* item = below.back();
        below.pop_back();
        if (item->type() == QGraphicsProxyWidget::Type) {
            return QRegion(QRect(QPoint(0, 0), placement_->rect.size())) - painted_;
        }
        const QList<QGraphicsItem*> grandChildren = item->childItems();
        below.insert(below.end(), grandChildren.begin(), grandChildren.end());
    }
    return missing;
}

// Items beneath the panel in the stacking order (the footer's ball reaching up into the board's
// last pixels) show through where the panel leaves them uncovered; the picture, painted over
// white alone, cannot hold them. There the panel is painted as itself.
QRegion PanelPicture::lowerItemsRegion(const QTransform& device, const QRect& onDevice) const {
    QGraphicsScene* scene = panel_.scene();
    if (scene == nullptr) {
        return {};
    }
    const QTransform sceneToDevice = panel_.sceneTransform().inverted() * device;
    const QRectF inScene = sceneToDevice.inverted().mapRect(QRectF(onDevice));
    QRegion lower;
    for (QGraphicsItem* item :
         scene->items(inScene, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
        if (item == &panel_) {
            break;
        }
        if (!item->isVisible() || item->flags().testFlag(QGraphicsItem::ItemHasNoContents)) {
            continue;
        }
        lower += sceneToDevice.mapRect(item->sceneBoundingRect()).toAlignedRect() & onDevice;
    }
    return lower;
}

void PanelPicture::paintPanelAsItself(QPainter& painter, const QTransform& device,
                                      const QTransform& deviceToWorld, const QRegion& region) {
    painter.save();
    painter.setWorldTransform(deviceToWorld);
    painter.setClipRegion(region, Qt::IntersectClip);
    paintingPicture_ = true;
    paintSubtree(painter, panel_, device, deviceToWorld, region);
    paintingPicture_ = false;
    painter.restore();
}

// Away from its place the picture stands on the whole device pixel nearest to the panel.
QRect PanelPicture::pictureOnDevice(const Placement& placement, const QTransform& device) const {
    const QPoint offset(static_cast<int>(std::lround(device.dx() - placement.homeOrigin.x())),
                        static_cast<int>(std::lround(device.dy() - placement.homeOrigin.y())));
    return placement.rect.translated(offset);
}

QRegion PanelPicture::coveredOnDevice(const QTransform& sceneToDevice) const {
    if (!showing_ || paintingPicture_ || !panel_.isVisible() || panel_.effectiveOpacity() < 1.0) {
        return {};
    }
    const QTransform device = panel_.sceneTransform() * sceneToDevice;
    const std::optional<Placement> placement =
        placementFor(DeviceView{device, QPointF(panel_.positionX(), panel_.positionY())});
    if (!placement) {
        return {};
    }
    const QRect covered = (pictureOnDevice(*placement, device) &
                           device.mapRect(panel_.boundingRect()).toAlignedRect())
                              .adjusted(1, 1, -1, -1);
    if (covered.isEmpty()) {
        return {};
    }
    return QRegion(covered) - lowerItemsRegion(device, covered);
}

bool PanelPicture::paint(QPainter& painter, const QStyleOptionGraphicsItem* option) {
    if (paintingPicture_) {
        return false;
    }
    const QTransform device = painter.deviceTransform();
    const DeviceView seen{device, QPointF(panel_.positionX(), panel_.positionY())};
    lastShown_ = SceneOnDevice{panel_.sceneTransform().inverted() * device,
                               painter.device()->devicePixelRatio()};
    if (!showing_) {
        // Painted as itself in its place: whatever the picture held there may be out of date.
        if (atHome()) {
            painted_ = QRegion();
        }
        return false;
    }
    const std::optional<Placement> placement = placementFor(seen);
    if (!placement || !painter.worldTransform().isInvertible()) {
        showing_ = false;
        return false;
    }
    usePlacement(*placement, lastShown_->pixelRatio);
    const QRect pictureOnDevice = this->pictureOnDevice(*placement, device);
    const QRectF exposed = option != nullptr ? option->exposedRect : panel_.boundingRect();
    QRect onDevice = device.mapRect(exposed).toAlignedRect() & pictureOnDevice;
    if (painter.hasClipping()) {
        onDevice &= device.mapRect(painter.clipBoundingRect()).toAlignedRect();
    }
    if (onDevice.isEmpty()) {
        return true;
    }
    const QPoint toPicture = -pictureOnDevice.topLeft();
    const QRegion missing = withWholeWidgets(QRegion(onDevice.translated(toPicture)) - painted_);
    if (!missing.isEmpty()) {
        paintIntoPicture(missing);
        painted_ += missing;
    }

    // Painted in device pixels: the world transform undoes what the painter adds beyond it.
    const QTransform deviceToWorld = (painter.worldTransform().inverted() * device).inverted();
    const QRegion lower = lowerItemsRegion(device, onDevice);
    painter.save();
    painter.setWorldTransform(deviceToWorld);
    if (!lower.isEmpty()) {
        painter.setClipRegion(QRegion(onDevice) - lower, Qt::IntersectClip);
    }
    painter.drawImage(onDevice.topLeft(), picture_, onDevice.translated(toPicture));
    painter.restore();
    if (!lower.isEmpty()) {
        paintPanelAsItself(painter, device, deviceToWorld, lower);
    }
    arrived_ = atHome();
    return true;
}

// The panel in its place as the scene's last repaint would show it there.
std::optional<PanelPicture::Placement> PanelPicture::homePlacement(
    const QTransform& sceneToDevice) const {
    if (!home_ || panel_.parentItem() != nullptr) {
        return std::nullopt;
    }
    return placementFor(
        DeviceView{QTransform::fromTranslate(home_->x(), home_->y()) * sceneToDevice, *home_});
}

bool PanelPicture::wantsPreparing(const SceneOnDevice& shown) const {
    if (showing_ && atHome()) {
        return false;
    }
    const std::optional<Placement> placement = homePlacement(shown.sceneToDevice);
    return placement && (!samePlacement(*placement) || pictureRatio_ != shown.pixelRatio ||
                         painted_ != QRegion(QRect(QPoint(0, 0), placement->rect.size())));
}

void PanelPicture::prepare(const SceneOnDevice& shown) {
    if (!wantsPreparing(shown)) {
        return;
    }
    usePlacement(*homePlacement(shown.sceneToDevice), shown.pixelRatio);
    const QRegion missing = QRegion(QRect(QPoint(0, 0), placement_->rect.size())) - painted_;
    paintIntoPicture(missing);
    painted_ += missing;
}

}  // namespace pelora
