// The memory and front images of a drawing view.

#include "PvGrQtDoubleBufferImage.h"

#include "PvQtPainterWrapper.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <climits>
#include <cstdlib>

namespace {

// The renderer's raster code addresses pixel (x, y) at byte (y × width + x) × 4, and the image
// format is 32-bit, so the buffer is 4 bytes a pixel whatever depth the caller names.
constexpr int kBytesPerPixel = 4;
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

void detach(PvQtPainterWrapper *painter)
{
    // A painter still active on an image about to go would end on freed pixels later.
    if (painter->wrappedPainter()->isActive())
        painter->wrappedPainter()->end();
    painter->setWrappedDevice(nullptr);
}

} // namespace

PvGrQtDoubleBufferImage::PvGrQtDoubleBufferImage(QWidget *destination)
    : m_pMemBits(nullptr),
      m_pMemPainter(new PvQtPainterWrapper),
      m_pMemImage(nullptr),
      m_pFrontPainter(new PvQtPainterWrapper),
      m_pFrontImage(nullptr),
      m_pBackupBits(nullptr),
      m_pDestination(destination),
      m_pPalette(new QPalette),
      m_imagesCreated(false)
{}

PvGrQtDoubleBufferImage::~PvGrQtDoubleBufferImage()
{
    destroyImages();
    delete m_pMemPainter;
    delete m_pFrontPainter;
    delete m_pPalette;
}

int PvGrQtDoubleBufferImage::width() const
{
    return m_pDestination ? m_pDestination->width() : 0;
}

int PvGrQtDoubleBufferImage::height() const
{
    return m_pDestination ? m_pDestination->height() : 0;
}

int PvGrQtDoubleBufferImage::depth() const
{
    return m_pDestination ? m_pDestination->depth() : 0;
}

void PvGrQtDoubleBufferImage::setDestinationWidget(QWidget *destination)
{
    m_pDestination = destination;
}

QWidget *PvGrQtDoubleBufferImage::destinationWidget() const
{
    return m_pDestination;
}

bool PvGrQtDoubleBufferImage::createImages(int width, int height, int bytesPerPixel)
{
    (void)bytesPerPixel;
    // The images' own size decides: the widget may already have been resized past them.
    if (m_imagesCreated && m_pMemImage->width() == width && m_pMemImage->height() == height)
        return true;
    destroyImages();
    // A QImage holds at most INT_MAX bytes; asking beyond that would only allocate in vain.
    if (width <= 0 || height <= 0 || width > INT_MAX / kBytesPerPixel
        || height > INT_MAX / (width * kBytesPerPixel))
        return false;

    const int bytesPerLine = width * kBytesPerPixel;
    auto *bits = static_cast<unsigned char *>(
            std::calloc(static_cast<size_t>(height), static_cast<size_t>(bytesPerLine)));
    if (!bits)
        return false;
    auto *memImage = new QImage(bits, width, height, bytesPerLine, kFormat);
    auto *frontImage = new QImage(width, height, kFormat);
    // QImage comes out null when its pixels would not fit its own limits or memory.
    if (memImage->isNull() || frontImage->isNull()) {
        delete frontImage;
        delete memImage;
        std::free(bits);
        return false;
    }
    frontImage->fill(0);

    m_pMemBits = bits;
    m_pMemImage = memImage;
    m_pMemPainter->setWrappedDevice(memImage);
    m_pFrontImage = frontImage;
    m_pFrontPainter->setWrappedDevice(frontImage);
    m_imagesCreated = true;
    return true;
}

void PvGrQtDoubleBufferImage::destroyImages()
{
    if (!m_imagesCreated)
        return;
    detach(m_pMemPainter);
    detach(m_pFrontPainter);
    delete m_pMemImage;
    m_pMemImage = nullptr;
    std::free(m_pMemBits);
    m_pMemBits = nullptr;
    delete m_pFrontImage;
    m_pFrontImage = nullptr;
    m_imagesCreated = false;
}

void PvGrQtDoubleBufferImage::repairFrontBuffer()
{
    if (!m_imagesCreated)
        return;
    QPainter painter(m_pFrontImage);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, *m_pMemImage);
}

unsigned char *PvGrQtDoubleBufferImage::memBits() const
{
    return m_pMemBits;
}

PvQtPainterWrapper *PvGrQtDoubleBufferImage::memPainter() const
{
    return m_pMemPainter;
}

QImage *PvGrQtDoubleBufferImage::memImage() const
{
    return m_pMemImage;
}

QImage *PvGrQtDoubleBufferImage::frontImage() const
{
    return m_pFrontImage;
}

PvQtPainterWrapper *PvGrQtDoubleBufferImage::frontPainter() const
{
    return m_pFrontPainter;
}

unsigned char *PvGrQtDoubleBufferImage::backupBits() const
{
    return m_pBackupBits;
}

QPalette *PvGrQtDoubleBufferImage::getHPalette() const
{
    return m_pPalette;
}

bool PvGrQtDoubleBufferImage::beginDraw()
{
    return true;
}

bool PvGrQtDoubleBufferImage::endDraw()
{
    return true;
}
