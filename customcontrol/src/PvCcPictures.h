// The library's own bitmaps, read from its resource bundle with pure magenta made transparent.
#pragma once

#include <QPixmap>
#include <QString>

namespace PvCc {

/// The picture at a ":/" path with every magenta (255, 0, 255) pixel made fully transparent;
/// a null pixmap when the path does not load.
QPixmap maskedPixmap(const QString &path);

} // namespace PvCc
