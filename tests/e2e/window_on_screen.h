// The show's window as a screenshot of a Wayland desktop shows it (grim): a desktop that lists
// its windows (sway) says where to look; one that does not (labwc) leaves the test to find the
// client area by the show's own colours and the frame by the desktop's, round it.
#pragma once

#include <QImage>
#include <QRect>
#include <optional>

namespace pelora::e2e {

// The client area on a screenshot of the whole output: from the top-left corner of the header's
// red (the first run of its red as wide as its corner's block) to the footer's bottom-right
// corner (below the header's last red column, the footer's last row). Nothing when the show is
// not painted there yet.
std::optional<QRect> findClient(const QImage& screen);

// The frame round the client area: the rows and columns next to it, out to where the desktop's
// background starts (the colour of most of the screenshot's corners), that the frame covers along
// most of the client's side. A pointer drawn on the background reaches neither that far nor
// along that much.
QRect findFrame(const QImage& screen, const QRect& client);

// The show's header and footer reach the edges of its client area and nothing of them lies
// beyond: `around` is the client area and a pixel's ring round it, as the screen shows them.
void expectShowReachesItsEdges(const QImage& around);

}  // namespace pelora::e2e
