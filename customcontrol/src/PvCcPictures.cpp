#include "PvCcPictures.h"

#include <QColor>
#include <QImage>

namespace PvCc {

QPixmap maskedPixmap(const QString &path)
{
    const QImage image(path);
    if (image.isNull())
        return QPixmap();
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    // The mask keeps every pixel but the magenta ones, and serves as the alpha channel.
    masked.setAlphaChannel(image.createMaskFromColor(QColor(255, 0, 255).rgb(), Qt::MaskOutColor));
    return QPixmap::fromImage(masked);
}

} // namespace PvCc
