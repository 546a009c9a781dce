// Icons drawn for the screen. Qt's SVG renderer draws `currentColor` black, so an icon is drawn
// from a copy of its document that names its colour in a `color` attribute; the picture is made
// at the device pixel ratio and kept, so one icon in one colour and size is drawn once.
#pragma once

#include <cstdint>
#include <string_view>

#include <QPixmap>

#include "vilo-ui/workspaces.h"

namespace vilo::ui {

// The device pixel ratio of the primary screen.
qreal screen_pixel_ratio();

// The asset "icons/<name>.svg" as a `size` x `size` picture (logical pixels) in `rgb`; a null
// pixmap when the program has no such icon.
QPixmap icon(std::string_view name, int size, std::uint32_t rgb,
             qreal pixel_ratio = screen_pixel_ratio());

// The workspace's icon in its accent colour.
QPixmap workspace_icon(const WorkspaceDef& workspace, int size,
                       qreal pixel_ratio = screen_pixel_ratio());

}  // namespace vilo::ui
