/*
 * Builds the show window's fixed node tree once in the constructor, docks it, and gives the board
 * and the recap panel each a picture. Lookups by number check their range and throw ShowError
 * outside it. The remaining methods tie the pictures to the animations: repaintEnded ends both
 * pictures' pass after each repaint and says whether preparing is worth it, picturesCovering tells
 * the view which pixels need no white fill, and preparePictures paints ahead only while no
 * animation runs.
 */
#include "show_scene.h"

#include <string>

#include "assets/assets.h"
#include "motion/error.h"

namespace pelora {
namespace {

// Numbers are one-based: 1 gives index 0 and count gives count - 1, while 0 or count + 1 throws
// with the number in the message.
std::size_t checkedIndex(int number, int count, const char* what) {
    if (number < 1 || number > count) {
        throw ShowError(std::string(what) + " inexistant : " + std::to_string(number));
    }
    return static_cast<std::size_t>(number - 1);
}

// Depth first, a node arranges its docked children before any child arranges its own, so each
// child works inside a box already set; items that are not Nodes are passed through to their
// children.
void arrangeTree(QGraphicsItem& item) {
    if (auto* node = dynamic_cast<Node*>(&item)) {
        node->arrangeDockedChildren();
    }
    for (QGraphicsItem* child : item.childItems()) {
        arrangeTree(*child);
    }
}

}  // namespace

ShowScene::ShowScene() {
    const Pictures pictures{
        loadPicture(Picture::Banner),
        {loadPicture(Picture::BannerDouble), loadPicture(Picture::BannerQuadruple)},
        loadPicture(Picture::BlueBall),
        loadPicture(Picture::YellowBall),
        {loadPicture(Picture::BlueBallDouble)},
        {loadPicture(Picture::YellowBallDouble)},
        loadReadyBalls(Picture::BlueBall),
        loadReadyBalls(Picture::YellowBall)};
    scene_.setSceneRect(0.0, 0.0, clientWidth, clientHeight);
    // Nodes move every frame; a spatial index would be rebuilt for every move of a few items.
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex);

    // The animations stay loading through the whole build and the docking, and are switched back
    // only once every node is in place.
    setAnimationsLoading(true);
    buildHeader(pictures);
    buildFooter(pictures);
    buildBoard();
    buildBallSprite(pictures);
    buildPalette();
    buildRecapPanel();
    dockWindowChildren();
    setAnimationsLoading(false);
    boardPicture_ = std::make_unique<PanelPicture>(*rectangle2_);
    rectangle2_->showFromPicture(*boardPicture_);
    panelPicture_ = std::make_unique<PanelPicture>(*rectangle10_);
    rectangle10_->showFromPicture(*panelPicture_);
}

ShowScene::~ShowScene() = default;

RectangleNode& ShowScene::tile(int number) {
    return *tiles_[checkedIndex(number, tileCount, "Case")];
}

LabelNode& ShowScene::tileLabel(int number) {
    return *tileLabels_[checkedIndex(number, tileCount, "Case")];
}

TFloatAnimation& ShowScene::spin(int number) {
    checkedIndex(number, tileCount, "Case");
    // The tile number is checked here, before it becomes an animation number, which FloatAnimation
    // then checks again.
    return FloatAnimation(spinAnimationNumber(number));
}

TFloatAnimation& ShowScene::FloatAnimation(int number) {
    return animations_[checkedIndex(number, animationCount, "FloatAnimation")];
}

// The header docks to the top of the client area and the footer to its bottom; then every node
// places its own docked children.
void ShowScene::dockWindowChildren() {
    std::array<DockedChild, 2> bars = {{{rectangle3_->docking(), {}, rectangle3_->box()},
                                        {rectangle4_->docking(), {}, rectangle4_->box()}}};
    dock(clientWidth, clientHeight, bars);
    rectangle3_->setBox(bars[0].box);
    rectangle4_->setBox(bars[1].box);
    // Only parentless items start a walk, and arrangeTree reaches everything beneath them.
    for (QGraphicsItem* item : scene_.items(Qt::AscendingOrder)) {
        if (item->parentItem() == nullptr) {
            arrangeTree(*item);
        }
    }
}

// The board is painted from the start, and the scene is shown on the device as it shows it.
bool ShowScene::repaintEnded() {
    boardPicture_->passEnded();
    panelPicture_->passEnded();
    const std::optional<SceneOnDevice>& shown = boardPicture_->lastShown();
    return !animating() && shown &&
           (boardPicture_->wantsPreparing(*shown) || panelPicture_->wantsPreparing(*shown));
}

QRegion ShowScene::picturesCovering(const QTransform& sceneToDevice) const {
    return boardPicture_->coveredOnDevice(sceneToDevice) |
           panelPicture_->coveredOnDevice(sceneToDevice);
}

void ShowScene::preparePictures() {
    const std::optional<SceneOnDevice> shown = boardPicture_->lastShown();
    if (animating() || !shown) {
        return;
    }
    boardPicture_->prepare(*shown);
    // The readiness callback is asked only when the panel's picture lacks something; left unset,
    // the panel counts as ready.
    if (panelPicture_->wantsPreparing(*shown) && (!panelReady_ || panelReady_())) {
        panelPicture_->prepare(*shown);
    }
}

bool ShowScene::animating() const {
    for (const TFloatAnimation& animation : animations_) {
        if (animation.Running()) {
            return true;
        }
    }
    return false;
}

void ShowScene::setAnimationsLoading(bool loading) {
    for (TFloatAnimation& animation : animations_) {
        animation.setLoading(loading);
    }
}

}  // namespace pelora
