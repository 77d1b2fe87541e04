#pragma once

// The PNG images held in the executable (resources/icons), decoded with libpng.

#include <span>

class QIcon;
class QImage;
class QString;

namespace rowsmith {

// The image with its transparency, or a null image when the bytes are not a readable PNG.
QImage decodePng(std::span<const unsigned char> bytes);

// One of the embedded images by file name, such as "about.png"; null when there is none.
QImage embeddedImage(const QString& name);

// An icon of the embedded images "name.png" and, for screens of twice the pixel density,
// "name@2x.png" at twice the size, such as "about".
QIcon embeddedIcon(const QString& name);

} // namespace rowsmith
