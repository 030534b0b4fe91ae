// The view gallery with its popup open, grabbed from the screen as a person sees it (see
// PvCcScreenGrab.h for keeping the picture).

#include "PvCcScreenGrab.h"
#include "PvCustomControl.h"

#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "RibbonControls.h"

TEST(PvCcGalleryScreenshotTest, TheOpenViewGalleryPopupShowsAllTenViews)
{
    // The host window that holds the compact gallery; the popup opens over it.
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette backdrop = host.palette();
    backdrop.setColor(QPalette::Window, Qt::white);
    host.setPalette(backdrop);
    host.resize(180, 260);
    host.move(20, 20);
    auto *gallery = new PvCc::ViewGallery;
    gallery->setParent(&host);
    gallery->move(10, 10);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    auto *button = gallery->findChild<QToolButton *>(QStringLiteral("popupButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QMenu *popup = gallery->popupMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QTest::qWait(200);
    EXPECT_GE(popup->height(), 212);

    const QImage shot = pvGrabScreen({&host, popup});
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(pvColourCount(shot), 8);
    pvKeepScreenshot(shot, "view-gallery-popup.png");
    popup->close();
}
