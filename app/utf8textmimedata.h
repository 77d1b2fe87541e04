#pragma once

// The clipboard content of an export: its UTF-8 bytes, held once.

#include <QByteArray>
#include <QMimeData>

namespace rowsmith {

// Offers the bytes as "text/plain;charset=utf-8" and as "text/plain", which the X11 clipboard also
// serves as UTF8_STRING. Every request gets the same bytes, shared, not a UTF-16 copy.
class Utf8TextMimeData final : public QMimeData {
public:
    explicit Utf8TextMimeData(QByteArray text);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray text_;
};

} // namespace rowsmith
