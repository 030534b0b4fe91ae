// The painter wrapper held active on a device for a whole job.
// The application object comes from the environment of PvQtPainterWrapperTest.cpp.

#include "PvQtPrinterPainter.h"

#include "PvTestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

TEST(PvQtPrinterPainter, PassesNestInsideOnePainterSession)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    {
        PvQtPrinterPainter printer(&image);
        QPainter *painter = printer.wrappedPainter();
        EXPECT_TRUE(painter->isActive()); // begun by the constructor

        painter->setPen(QPen(Qt::green, 5));
        ASSERT_TRUE(printer.beginDraw());
        EXPECT_EQ(printer.getPen().color(), QColor(Qt::black)); // the pass's default pen
        EXPECT_EQ(printer.getPen().width(), 0);
        printer.setBrush(0x0000FFu);
        printer.fillPath([] {
            QPainterPath path;
            path.addRect(0, 0, 10, 10);
            return path;
        }());
        EXPECT_TRUE(printer.endDraw());
        EXPECT_TRUE(painter->isActive());       // a pass does not end the job
        EXPECT_EQ(printer.getPen().width(), 5); // the state from before the pass is back

        ASSERT_TRUE(printer.beginDraw());
        EXPECT_TRUE(printer.endDraw());
    }
    EXPECT_EQ(image.pixel(5, 5), 0xFFFF0000u);
    EXPECT_FALSE(image.paintingActive()); // ended with the printer painter

    PvQtPrinterPainter none(nullptr);
    EXPECT_FALSE(none.wrappedPainter()->isActive());
    EXPECT_FALSE(none.beginDraw());
    EXPECT_FALSE(none.endDraw());
}

TEST(PvQtPrinterPainter, PrintsAJobToAPrinter)
{
    const PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QString::fromStdString(dir.path("job.pdf"));
    {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        PvQtPrinterPainter painter(&printer);
        ASSERT_TRUE(painter.wrappedPainter()->isActive());
        ASSERT_TRUE(painter.beginDraw());
        painter.setPen(0, 0, 0x0000FF);
        const tagPOINT line[] = {{10, 10}, {200, 200}};
        painter.drawPolyline(line, 2);
        EXPECT_TRUE(painter.endDraw());
    }
    // The job is finished only when the printer painter goes.
    const QFileInfo info(file);
    EXPECT_TRUE(info.exists());
    EXPECT_GT(info.size(), 0);
}
