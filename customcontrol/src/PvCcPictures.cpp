#include "PvCcPictures.h"

#include <QColor>
#include <QImage>
#include <QPixmapCache>

namespace PvCc {

QPixmap maskedPixmap(const QString &path)
{
    // The bundle's pictures never change, and a layer list shows the same few state bitmaps in
    // every row: each is read and masked once, then shared from the application's pixmap cache.
    const QString key = QStringLiteral("PvCc/masked/") + path;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const QImage image(path);
    if (image.isNull())
        return QPixmap();
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    // The mask keeps every pixel but the magenta ones, and serves as the alpha channel.
    masked.setAlphaChannel(image.createMaskFromColor(QColor(255, 0, 255).rgb(), Qt::MaskOutColor));
    pixmap = QPixmap::fromImage(masked);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace PvCc
