/*
 * Centres a window in a screen's available area, keeping its top-left corner on screen.
 */
#include "core/windowplacement.h"

#include <algorithm>

namespace rowsmith {

QPoint windowTopLeft(QSize size, const QRect& available) {
    QRect frame(QPoint(), size);
    frame.moveCenter(available.center());
    return {std::max(frame.left(), available.left()), std::max(frame.top(), available.top())};
}

} // namespace rowsmith
