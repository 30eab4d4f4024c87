// Icons made from the images of an icon (.ico) or cursor file, for the window's title bar and
// for the notification area alike. Internal to the layer.
#pragma once

#include <windows.h>

#include "services/icon_file.h"
#include "ui/base/handles.h"

namespace tamrivo {

// An icon of the image, at width x height, or at the image's own size where they are 0 (a
// size other than the image's stretches it). Null when Windows cannot make one of it.
UniqueIcon IconFromImage(const IconImage& image, int width = 0, int height = 0);

}  // namespace tamrivo
