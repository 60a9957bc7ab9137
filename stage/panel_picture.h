// A panel that slides (the board, the recap panel) shown from a picture of itself while it is away
// from its place: its whole subtree painted once at the device's scale over the window's white,
// then copied where the panel is, in whole device pixels, instead of every tile, text and table
// cell being painted again in every frame of a slide. At a TV's scale a slide's frame painted
// from the pieces cost more than the 10 ms between frames.
//
// The picture is painted with the fraction of a device pixel at which the panel stands in its
// place, so that there it is the panel painted whole, pixel for pixel: the frame that brings the
// panel home is copied from it, and the panel is painted as itself again from the next repaint
// on. Away from its place the panel is drawn at the whole device pixel nearest to where it is.
//
// The picture is painted where a repaint needs it and it is not painted yet: a panel sliding in
// from the edge has it painted a strip at a time. A panel about to leave its place needs all of
// it at once: prepare() paints it ahead, once the window is still.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <optional>

class QGraphicsItem;
class QPainter;
class QStyleOptionGraphicsItem;

namespace pelora {

class Node;

// How the scene is shown on the device: its transform to device pixels, and the device's pixel
// ratio, by which the widgets in a panel place their own children.
struct SceneOnDevice {
    QTransform sceneToDevice;
    qreal pixelRatio = 1.0;
};

class PanelPicture {
public:
    explicit PanelPicture(Node& panel);
    PanelPicture(const PanelPicture&) = delete;
    PanelPicture& operator=(const PanelPicture&) = delete;

    // The panel's place, given by the layout pass. Until it is known the panel is always painted
    // as itself.
    void setHome(QPointF home);
    bool atHome() const;

    // Whether the panel's descendants leave their painting to the picture now.
    bool hidesDescendants() const { return showing_ && !paintingPicture_; }
    bool showing() const { return showing_; }

    // The panel moved: away from its place it is shown from the picture.
    void moved();
    // Something the panel shows changed: the picture is painted again where it is needed next.
    void contentChanged();
    // The panel's own paint; true when the picture showed it and nothing more is to be painted.
    bool paint(QPainter& painter, const QStyleOptionGraphicsItem* option);
    // The device pixels the panel's next paint will cover with the picture's opaque pixels, as
    // the scene is shown on the device (`sceneToDevice`): the view need not fill them white
    // first. A pixel to spare at each edge, where the panel's place on the device and its
    // picture's whole pixels may part.
    QRegion coveredOnDevice(const QTransform& sceneToDevice) const;
    // The window's repaint ended: a panel that came home on the picture is painted as itself from
    // now on (the screen already holds the same pixels).
    void passEnded();
    // Whether prepare() would paint anything: the picture of the panel in its place, as the scene
    // is shown on the device (`sceneToDevice`), is not whole. A panel shown from its picture in
    // its place is about to be painted as itself, and wants none.
    bool wantsPreparing(const SceneOnDevice& shown) const;
    // Paints what that picture lacks, hidden panel or not.
    void prepare(const SceneOnDevice& shown);
    // How the scene was on the device at the panel's last paint, if it was ever painted.
    const std::optional<SceneOnDevice>& lastShown() const { return lastShown_; }

    // How many times some of the panel was painted into the picture: benchmarks and tests read it.
    int paintsIntoPicture() const { return paintsIntoPicture_; }

private:
    // Where the picture lies on the device with the panel in its place, and how the panel's own
    // coordinates map into it.
    struct Placement {
        qreal scaleX = 0.0;
        qreal scaleY = 0.0;
        QPointF homeOrigin;  // the panel's origin on the device, in its place
        QRect rect;          // the picture's pixels on the device, in its place
        QTransform toPicture() const;
    };

    // The panel on the device: its transform, and where it stood for it.
    struct DeviceView {
        QTransform device;
        QPointF position;
    };

    std::optional<Placement> placementFor(const DeviceView& view) const;
    std::optional<Placement> homePlacement(const QTransform& sceneToDevice) const;
    bool samePlacement(const Placement& placement) const;
    QRect pictureOnDevice(const Placement& placement, const QTransform& device) const;
    void usePlacement(const Placement& placement, qreal pixelRatio);
    bool contentsInside() const;
    QRegion withWholeWidgets(const QRegion& missing) const;
    void paintIntoPicture(const QRegion& region);
    QRegion lowerItemsRegion(const QTransform& device, const QRect& onDevice) const;
    void paintPanelAsItself(QPainter& painter, const QTransform& device,
                            const QTransform& deviceToWorld, const QRegion& region);

    Node& panel_;
    std::optional<QPointF> home_;
    std::optional<SceneOnDevice> lastShown_;
    qreal pictureRatio_ = 1.0;  // the pixel ratio the picture is painted with
    std::optional<Placement> placement_;
    QRectF bounds_;  // the panel and its descendants, in the panel's coordinates
    QImage picture_;
    QRegion painted_;  // the picture's pixels painted and still true
    bool showing_ = false;
    bool arrived_ = false;
    bool paintingPicture_ = false;
    int paintsIntoPicture_ = 0;
};

}  // namespace pelora
