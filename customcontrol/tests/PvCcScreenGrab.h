// Grabbing the custom controls from the screen for the screenshot tests. With PV_SCREENSHOT_DIR set
// the pictures are kept there; run the program under an X server (xvfb-run with
// QT_QPA_PLATFORM=xcb) for the pictures of the docs.
#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

/// What the screen shows of the windows, in global coordinates, the windows listed in stacking
/// order. A screen without pixels of its own (the offscreen platform) gets the windows painted in
/// their places. A window with a translucent background is shown over the windows listed before
/// it, as a compositing window manager shows it; an X server without one would show it on black.
inline QImage pvGrabScreen(const QList<QWidget *> &windows)
{
    QRect area;
    for (QWidget *window : windows)
        area = area.united(window->frameGeometry());
    QScreen *screen = QGuiApplication::primaryScreen();
    QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    const bool painted = shot.isNull();
    if (painted) {
        shot = QImage(area.size(), QImage::Format_ARGB32);
        shot.fill(Qt::black);
    }
    QPainter painter(&shot);
    for (int i = 0; i < windows.size(); ++i) {
        QWidget *window = windows.at(i);
        const bool translucent = window->testAttribute(Qt::WA_TranslucentBackground);
        if (!painted && !translucent)
            continue;
        const QRect place = window->geometry().translated(-area.topLeft());
        if (translucent) {
            painter.setClipRect(place);
            painter.fillRect(place, Qt::black);
            for (int below = 0; below < i; ++below) {
                QWidget *under = windows.at(below);
                painter.drawPixmap(under->geometry().topLeft() - area.topLeft(), under->grab());
            }
        }
        painter.drawPixmap(place.topLeft(), window->grab());
        painter.setClipping(false);
    }
    painter.end();
    return shot;
}

/// The number of distinct colours: a grab of painted widgets has many, a blank one a few.
inline int pvColourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

/// Saves the picture under name in PV_SCREENSHOT_DIR, when that is set.
inline void pvKeepScreenshot(const QImage &image, const char *name)
{
    const QString dir = qEnvironmentVariable("PV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(image.save(QDir(dir).filePath(QString::fromLatin1(name))));
    }
}
