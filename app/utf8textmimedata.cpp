/*
 * Serves one UTF-8 byte array for both plain-text MIME types and an empty QVariant for any other.
 * The requested QMetaType is ignored, so callers always get the bytes as a QByteArray.
 */
#include "app/utf8textmimedata.h"

#include <QVariant>

namespace rowsmith {

namespace {
const QStringList textFormats{QStringLiteral("text/plain;charset=utf-8"),
                              QStringLiteral("text/plain")};
} // namespace

Utf8TextMimeData::Utf8TextMimeData(QByteArray text) : text_(std::move(text)) {}

QStringList Utf8TextMimeData::formats() const {
    return textFormats;
}

bool Utf8TextMimeData::hasFormat(const QString& mimeType) const {
    return textFormats.contains(mimeType);
}

QVariant Utf8TextMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    (void)type;
    return hasFormat(mimeType) ? QVariant(text_) : QVariant();
}

} // namespace rowsmith
