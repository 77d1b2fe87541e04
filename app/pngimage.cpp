/*
 * Decodes PNG bytes with libpng's simplified API straight into an RGBA QImage. It reads the
 * embedded images from the ":/icons/" resource folder and builds icons from a normal and a "@2x"
 * image. Each failure gives a null image instead of an error.
 */
#include "app/pngimage.h"

#include <png.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace rowsmith {

QImage decodePng(std::span<const unsigned char> bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return {};
    // Set after begin_read, this asks libpng to convert any PNG colour type to 8-bit RGBA, which
    // matches Format_RGBA8888.
    png.format = PNG_FORMAT_RGBA;
    QImage image(static_cast<int>(png.width), static_cast<int>(png.height),
                 QImage::Format_RGBA8888);
    // One byte per component, so a row stride in components is one in bytes.
    if (image.isNull() ||
        !png_image_finish_read(&png, nullptr, image.bits(), image.bytesPerLine(), nullptr)) {
        // Only the failure path frees the libpng state here; a successful finish_read releases it
        // itself.
        png_image_free(&png);
        return {};
    }
    return image;
}

QImage embeddedImage(const QString& name) {
    QFile file(QStringLiteral(":/icons/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return decodePng({reinterpret_cast<const unsigned char*>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size())});
}

QIcon embeddedIcon(const QString& name) {
    QIcon icon;
    // A missing image adds a null pixmap, so an icon whose "@2x" file is absent still carries its
    // normal size.
    for (const QString& file : {name + QStringLiteral(".png"), name + QStringLiteral("@2x.png")})
        icon.addPixmap(QPixmap::fromImage(embeddedImage(file)));
    return icon;
}

} // namespace rowsmith
