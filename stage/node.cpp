/*
 * Implements the node's box: position and size are kept as floats and mirrored into the
 * QGraphicsItem's position, its transform origin and its docked children. Every change that alters
 * what a node shows is passed to the PanelPicture involved. On a sliding panel that is its own
 * picture, and a move goes to moved() instead. For any node inside the panel, it is the picture of
 * the panel above it, set by showFromPicture(). Animations reach position and rotation through the
 * name lookups at the end.
 */
#include "node.h"

#include <QPainterPath>
#include <cmath>
#include <utility>
#include <vector>

#include "stage/panel_picture.h"

namespace pelora {
namespace {

// Anti-aliased edges may touch the pixel next to the box; repaints must cover it.
constexpr qreal paintMargin = 1.0;

}  // namespace

Node::Node(std::string name, QGraphicsItem* parent)
    : QGraphicsItem(parent),
      name_(std::move(name)),
      position_(*this),
      rotation_(*this, &Node::rotationAngle, &Node::setRotationAngle) {
    // The default 50×50 box puts the origin at (25, 25).
    setTransformOriginPoint(box_.width * 0.5F, box_.height * 0.5F);
}

void Node::setPositionX(float x) {
    setPosition(x, box_.y);
}

void Node::setPositionY(float y) {
    setPosition(box_.x, y);
}

// A sliding panel's move is not a change of what it shows; a node's move inside it is.
void Node::setPosition(float x, float y) {
    box_.x = x;
    box_.y = y;
    setPos(box_.x, box_.y);
    if (picture_ != nullptr) {
        picture_->moved();
    } else {
        tellPicture();
    }
}

void Node::setWidth(float width) {
    setSize(width, box_.height);
}

void Node::setHeight(float height) {
    setSize(box_.width, height);
}

void Node::setSize(float width, float height) {
    // An unchanged size returns early, so it does not re-dock children or drop cached state such
    // as a label's layout.
    if (width == box_.width && height == box_.height) {
        return;
    }
    // Must come before the box changes, because boundingRect() is derived from it.
    prepareGeometryChange();
    box_.width = width;
    box_.height = height;
    // Keeps rotation about the centre: a 100×40 box gets origin (50, 20).
    setTransformOriginPoint(box_.width * 0.5F, box_.height * 0.5F);
    // Children are docked before sizeChanged(), so an override sees them already placed.
    arrangeDockedChildren();
    sizeChanged();
    tellPicture();
}

void Node::setBox(const Box& box) {
    setPosition(box.x, box.y);
    setSize(box.width, box.height);
}

// Whole turns are dropped before Qt builds the transform, so that a tile that spun 720 degrees
// stands exactly as it did before, to the last pixel.
void Node::setRotationAngle(float degrees) {
    rotationAngle_ = degrees;
    // rotationAngle_ keeps the full value, so an animation reads back 720 while Qt gets fmod's 0.
    // 370 gives 10, and -30 stays -30 because fmod keeps the sign.
    setRotation(std::fmod(static_cast<double>(degrees), 360.0));
    tellPicture();
}

void Node::setDocking(Docking docking, Margins margins) {
    docking_ = docking;
    margins_ = margins;
}

void Node::arrangeDockedChildren() {
    std::vector<Node*> nodes;
    // Kept parallel to nodes: dock() rewrites docked[i].box, which is then applied to nodes[i]. A
    // child's setBox may in turn re-dock its own children.
    std::vector<DockedChild> docked;
    for (QGraphicsItem* item : childItems()) {
        auto* node = dynamic_cast<Node*>(item);
        if (node != nullptr && node->docking_ != Docking::None) {
            nodes.push_back(node);
            docked.push_back({node->docking_, node->margins_, node->box_});
        }
    }
    dock(box_.width, box_.height, docked);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->setBox(docked[i].box);
    }
}

void Node::showFromPicture(PanelPicture& picture) {
    picture_ = &picture;
    const QList<QGraphicsItem*> children = childItems();
    std::vector<QGraphicsItem*> below(children.begin(), children.end());
    // Depth-first walk over every descendant, including non-Node items. Only Nodes are marked, and
    // the panel's own shownBy_ is left as it was.
    while (!below.empty()) {
        QGraphicsItem* item = below.back();
        below.pop_back();
        if (auto* node = dynamic_cast<Node*>(item); node != nullptr) {
            node->shownBy_ = &picture;
        }
        for (QGraphicsItem* child : item->childItems()) {
            below.push_back(child);
        }
    }
}

bool Node::paintedFromPicture(QPainter& painter, const QStyleOptionGraphicsItem* option) {
    // A descendant of a panel whose picture hides descendants counts as painted. The picture
    // already holds it.
    if (shownBy_ != nullptr && shownBy_->hidesDescendants()) {
        return true;
    }
    return picture_ != nullptr && picture_->paint(painter, option);
}

void Node::lookChanged() {
    update();
    tellPicture();
}

void Node::lookChanged(const QRectF& changed) {
    update(changed);
    tellPicture();
}

// A node may have both pointers set, and each picture is told.
void Node::tellPicture() {
    if (picture_ != nullptr) {
        picture_->contentChanged();
    }
    if (shownBy_ != nullptr) {
        shownBy_->contentChanged();
    }
}

QVariant Node::itemChange(GraphicsItemChange change, const QVariant& value) {
    // Showing, hiding, adding or removing a child all change what a picture of this node holds.
    if (change == ItemVisibleHasChanged || change == ItemChildAddedChange ||
        change == ItemChildRemovedChange) {
        tellPicture();
    }
    return QGraphicsItem::itemChange(change, value);
}

QRectF Node::boundingRect() const {
    // The 1-pixel margin turns a 50×50 box into (-1, -1, 52, 52). shape() keeps the exact box for
    // hit tests.
    return boxRect().adjusted(-paintMargin, -paintMargin, paintMargin, paintMargin);
}

QPainterPath Node::shape() const {
    QPainterPath path;
    path.addRect(boxRect());
    return path;
}

void Node::paint(QPainter* /*painter*/, const QStyleOptionGraphicsItem* /*option*/,
                 QWidget* /*widget*/) {}

PropertyObject* Node::objectProperty(std::string_view name) {
    // Names match regardless of case. Any other name yields nullptr.
    return sameNameIgnoringCase(name, "Position") ? &position_ : nullptr;
}

FloatProperty* Node::floatProperty(std::string_view name) {
    return sameNameIgnoringCase(name, "RotationAngle") ? &rotation_ : nullptr;
}

Node::PositionObject::PositionObject(Node& node)
    : x_(node, &Node::positionX, &Node::setPositionX),
      y_(node, &Node::positionY, &Node::setPositionY) {}

FloatProperty* Node::PositionObject::floatProperty(std::string_view name) {
    if (sameNameIgnoringCase(name, "X")) {
        return &x_;
    }
    return sameNameIgnoringCase(name, "Y") ? &y_ : nullptr;
}

}  // namespace pelora
