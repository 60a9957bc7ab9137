// The view that shows the scene in the window's client area: exactly 1095 x 684 logical pixels,
// no frame, no scroll bars, anti-aliased, on the window's white fill. A window that fills a screen
// smaller than that shows the scene scaled down to a smaller client area.
#pragma once

#include <QGraphicsView>

namespace pelora {

class ShowScene;

class ShowView : public QGraphicsView {
public:
    explicit ShowView(ShowScene& scene, QWidget* parent = nullptr);

    // Shows the scene scaled by `scale` on each axis in a view of `size` logical pixels.
    void fitTo(QSize size, QSizeF scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    ShowScene& scene_;
    bool preparing_ = false;
};

}  // namespace pelora
