// The show's window as a screenshot of a Wayland desktop shows it (grim).
#pragma once

#include <QImage>

namespace pelora::e2e {

// The show's header and footer reach the edges of its client area and nothing of them lies
// beyond: `around` is the client area and a pixel's ring round it, as the screen shows them.
void expectShowReachesItsEdges(const QImage& around);

}  // namespace pelora::e2e
