// Whether the banner on a screenshot is drawn from a source large enough for the device's pixels:
// it is compared with the committed picture scaled smoothly to the size it covers.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>

namespace pelora::e2e {

// The committed banner picture scaled smoothly to the size it covers on the device, over the
// header bar's red: what a sharp banner looks like when `file` is its source.
QImage bannerFrom(const char* file, QSize devicePixels);

// The banner as the show draws a source large enough for it at a place that falls between device
// pixels (a fractional scale): `file` scaled smoothly to `devicePixels`, then drawn into its
// device rectangle `onDevice`, over the header bar's red. The picture covers the whole pixels that
// rectangle touches, from its top-left one.
QImage bannerDrawnAt(const char* file, QSize devicePixels, const QRectF& onDevice);

// How far a banner on screen (or a stand-in for one) is from the ideal one.
struct BannerLook {
    double meanDifference;  // per channel, at the best of the positions one pixel around
    double edgeShare;       // its edge energy over the ideal's
};

// The banner drawn from a large enough source differs from the ideal by rounding only; enlarged
// from a smaller one it is off by several levels on average and its edges are much flatter.
inline constexpr double mostMeanDifference = 1.0;
inline constexpr double leastEdgeShare = 0.9;

BannerLook compareBanner(const QImage& client, QPoint expectedAt, const QImage& ideal);

}  // namespace pelora::e2e
