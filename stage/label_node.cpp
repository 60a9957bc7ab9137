#include "label_node.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>
#include <algorithm>
#include <cmath>
#include <vector>

#include "stage/argb.h"
#include "stage/fonts.h"

namespace pelora {
namespace {

constexpr int defaultPixelSize = 12;

}  // namespace

LabelNode::LabelNode(std::string name, QGraphicsItem* parent)
    : Node(std::move(name), parent), font_(showFont(defaultPixelSize)) {
    setAcceptHoverEvents(false);
    setAcceptedMouseButtons(Qt::NoButton);
}

// A label whose text changes once a second (the countdown) repaints the glyphs that changed, not
// its whole box: at a TV's scale the box's repaint, the text drawn again from outlines, was most
// of what the show did at rest.
void LabelNode::setText(std::string_view utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    std::unique_ptr<Layout> before = std::move(layout_);
    if (before) {
        layout_ = layOut(before->lines.font());
        layout_->device = before->device;
        layout_->logicalDpiY = before->logicalDpiY;
        layout_->devicePixelRatio = before->devicePixelRatio;
        if (const std::optional<QRectF> changed = changedGlyphs(*before, *layout_)) {
            lookChanged(*changed);
            return;
        }
    }
    lookChanged();
}

void LabelNode::setTextColor(std::uint32_t argb) {
    textColor_ = argb;
    lookChanged();
}

void LabelNode::setFontPixelSize(int pixelSize) {
    font_.setPixelSize(pixelSize);
    layout_.reset();
    lookChanged();
}

void LabelNode::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    layout_.reset();
    lookChanged();
}

// Lines are laid out as QPainter::drawText lays them out for a box with word wrapping: as wide as
// the box, each starting on a whole pixel below the one before, leading between them.
const LabelNode::Layout& LabelNode::layoutFor(const QPaintDevice* device) {
    const int dpi = device != nullptr ? device->logicalDpiY() : 0;
    const qreal ratio = device != nullptr ? device->devicePixelRatioF() : 0.0;
    if (layout_ && layout_->device == device && layout_->logicalDpiY == dpi &&
        layout_->devicePixelRatio == ratio) {
        return *layout_;
    }
    const QFont font = device != nullptr ? QFont(font_, device) : font_;
    layout_ = layOut(font);
    layout_->device = device;
    layout_->logicalDpiY = dpi;
    layout_->devicePixelRatio = ratio;
    return *layout_;
}

std::unique_ptr<LabelNode::Layout> LabelNode::layOut(const QFont& font) const {
    const QSizeF box = boxRect().size();
    auto layout = std::make_unique<Layout>();
    // Lines are laid out from the left; paint centres each one in the box.
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    QTextLayout& lines = layout->lines;
    lines.setText(text_);
    lines.setFont(font);
    lines.setTextOption(option);
    lines.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    lines.beginLayout();
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        line.setLineWidth(std::max<qreal>(0.0, box.width()));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0.0, height));
        // The line's own height, not rounded up as QTextLine::height() rounds it.
        height += line.ascent() + line.descent();
        layout->widest = std::max(layout->widest, line.naturalTextWidth());
        if (height >= box.height()) {
            break;
        }
    }
    lines.endLayout();
    layout->height = height;
    return layout;
}

qreal LabelNode::lineLeft(const QTextLine& line) const {
    return alignment_ == TextAlignment::Centre
               ? (boxRect().width() - line.horizontalAdvance()) / 2.0
               : 0.0;
}

namespace {

// A glyph as the label draws it: which, from which font, where, in the box's coordinates.
struct PlacedGlyph {
    quint32 index = 0;
    QPointF position;
    QRawFont font;
    bool operator==(const PlacedGlyph& other) const {
        return index == other.index && position == other.position && font == other.font;
    }
};

std::vector<PlacedGlyph> placedGlyphs(const QTextLayout& lines, QPointF origin) {
    std::vector<PlacedGlyph> placed;
    for (const QGlyphRun& run : lines.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            placed.push_back({indexes[i], origin + positions[i], run.rawFont()});
        }
    }
    return placed;
}

}  // namespace

std::optional<QRectF> LabelNode::changedGlyphs(const Layout& before, const Layout& after) const {
    if (before.lines.lineCount() != 1 || after.lines.lineCount() != 1 ||
        before.height != after.height || before.widest > boxRect().width() ||
        after.widest > boxRect().width()) {
        return std::nullopt;
    }
    const qreal top = (boxRect().height() - after.height) / 2.0;
    const std::vector<PlacedGlyph> old =
        placedGlyphs(before.lines, QPointF(lineLeft(before.lines.lineAt(0)), top));
    const std::vector<PlacedGlyph> now =
        placedGlyphs(after.lines, QPointF(lineLeft(after.lines.lineAt(0)), top));
    std::size_t first = 0;
    while (first < old.size() && first < now.size() && old[first] == now[first]) {
        ++first;
    }
    std::size_t last = 0;  // glyphs alike at the end
    while (last < old.size() - first && last < now.size() - first &&
           old[old.size() - 1 - last] == now[now.size() - 1 - last]) {
        ++last;
    }
    QRectF ink;
    const auto addInk = [&ink](const std::vector<PlacedGlyph>& glyphs, std::size_t from,
                               std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            ink |= glyphs[i].font.boundingRect(glyphs[i].index).translated(glyphs[i].position);
        }
    };
    addInk(old, first, old.size() - last);
    addInk(now, first, now.size() - last);
    // A logical pixel to spare on each side for the glyphs' smoothed edges, as rasterised on the
    // device; the whole height of the box.
    return QRectF(ink.left() - 1.0, 0.0, ink.width() + 2.0, boxRect().height()) & boxRect();
}

void LabelNode::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                      QWidget* /*widget*/) {
    if (paintedFromPicture(*painter, option) || text_.isEmpty()) {
        return;
    }
    const Layout& layout = layoutFor(painter->device());
    const QRectF box = boxRect();
    const qreal top = box.y() + (box.height() - layout.height) / 2.0;
    painter->setFont(font_);
    painter->setPen(argbColor(textColor_));
    // What does not fit is cut at the box.
    const qreal left =
        alignment_ == TextAlignment::Centre ? (box.width() - layout.widest) / 2.0 : 0.0;
    const bool clip = !box.contains(QRectF(box.x() + left, top, layout.widest, layout.height));
    if (clip) {
        painter->save();
        painter->setClipRect(box, Qt::IntersectClip);
    }
    for (int i = 0; i < layout.lines.lineCount(); ++i) {
        const QTextLine line = layout.lines.lineAt(i);
        const qreal x = alignment_ == TextAlignment::Centre
                            ? (box.width() - line.horizontalAdvance()) / 2.0
                            : 0.0;
        line.draw(painter, QPointF(box.x() + x, top));
    }
    if (clip) {
        painter->restore();
    }
}

}  // namespace pelora
