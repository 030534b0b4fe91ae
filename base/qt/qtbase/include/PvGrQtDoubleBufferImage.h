// The memory and front images of a drawing view.
#pragma once

#include "PvQtBaseExport.h"

class PvQtPainterWrapper;
class QImage;
class QPalette;
class QWidget;

/// The renderer draws a frame into the memory image (through the memory painter or straight
/// into the memory bits, 4 bytes a pixel, rows of 4 × width bytes), repairFrontBuffer copies it
/// onto the front image, and the view paints the front image. Both images are premultiplied
/// ARGB32; the memory bits keep their address for the images' lifetime.
class PVQTBASE_EXPORT PvGrQtDoubleBufferImage
{
public:
    /// The widget is not owned.
    explicit PvGrQtDoubleBufferImage(QWidget *destination);
    ~PvGrQtDoubleBufferImage();

    PvGrQtDoubleBufferImage(const PvGrQtDoubleBufferImage &) = delete;
    PvGrQtDoubleBufferImage &operator=(const PvGrQtDoubleBufferImage &) = delete;

    /// The destination widget's size and colour depth (0 without a widget), not the images'.
    int width() const;
    int height() const;
    int depth() const;
    void setDestinationWidget(QWidget *destination);
    QWidget *destinationWidget() const;

    /// Makes zero-filled images of width × height and binds the painters to them; existing
    /// images of that size are kept. The images are 4 bytes a pixel whatever `bytesPerPixel`
    /// says. False, with no images left, when the size is not positive or memory runs out.
    bool createImages(int width, int height, int bytesPerPixel);
    /// Detaches the painters and frees both images; harmless without images.
    void destroyImages();
    /// Copies the memory image over the front image (source-over).
    void repairFrontBuffer();

    unsigned char *memBits() const;
    PvQtPainterWrapper *memPainter() const;
    QImage *memImage() const;
    QImage *frontImage() const;
    PvQtPainterWrapper *frontPainter() const;
    /// Always null: there is no backup buffer on this platform.
    unsigned char *backupBits() const;
    QPalette *getHPalette() const;
    /// Always true; the painters run their own passes.
    bool beginDraw();
    bool endDraw();

private:
    unsigned char *m_pMemBits;
    PvQtPainterWrapper *m_pMemPainter;
    QImage *m_pMemImage;
    PvQtPainterWrapper *m_pFrontPainter;
    QImage *m_pFrontImage;
    unsigned char *m_pBackupBits;
    QWidget *m_pDestination;
    QPalette *m_pPalette;
    bool m_imagesCreated;
};
