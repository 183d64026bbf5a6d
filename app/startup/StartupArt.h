#pragma once
#include "app/window/ArtWarmUp.h"

#include <QSize>

#include <vector>

namespace pinxel {

// The artwork of a start, in the order it is drawn: the window icon, the splash screen's
// title and settings icon, then the main window's background and buttons (largest first) at
// the sizes they get in a main window of `client` size. Rendering these on a worker from the
// moment the application object exists lets the splash and the first frame find them ready.
std::vector<ArtWarmUp::Job> StartupArtJobs(QSize client, qreal devicePixelRatio);

}  // namespace pinxel
