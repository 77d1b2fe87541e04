#pragma once

// Where a window opens on its screen.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace rowsmith {

// The top-left corner for a window of size on a screen whose available area is available:
// centred where the window fits, and otherwise moved right or down to the available area's left
// or top edge, so that the corner, and the controls near it, are on the screen.
QPoint windowTopLeft(QSize size, const QRect& available);

} // namespace rowsmith
