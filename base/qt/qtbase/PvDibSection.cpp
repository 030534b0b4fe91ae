// Device-independent bitmaps as QImages, and DeleteObject for them.

#include "PvDibSection.h"

#include "PvKernel32.h"

#include <QImage>

#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace {

// The bitmaps made and not yet freed: DeleteObject frees only these, so a foreign handle is
// never taken for an image.
std::mutex &liveMutex()
{
    // Created on first use, so it is ready even for calls made during static initialisation
    // elsewhere, and C++11 makes that creation thread-safe.
    static std::mutex mutex;
    return mutex;
}

std::unordered_set<QImage *> &liveImages()
{
    static std::unordered_set<QImage *> images;
    return images;
}

QImage::Format imageFormat(WORD bitCount)
{
    switch (bitCount) {
    case 8:
        return QImage::Format_Indexed8;
    case 16:
        return QImage::Format_RGB16;
    case 24:
        return QImage::Format_RGB888;
    case 32:
        return QImage::Format_RGB32;
    // Other depths, such as 1 or 4, become an invalid format, which CreateDIBSection refuses.
    default:
        return QImage::Format_Invalid;
    }
}

} // namespace

HBITMAP CreateDIBSection(HDC, const tagBITMAPINFO *info, UINT, void **bits, HANDLE, DWORD)
{
    // Cleared before any check, so each failure return leaves the caller with a null pixel
    // pointer.
    if (bits)
        *bits = nullptr;
    if (!info)
        return nullptr;
    const tagBITMAPINFOHEADER &header = info->bmiHeader;
    const QImage::Format format = imageFormat(header.biBitCount);
    if (header.biSize < sizeof(tagBITMAPINFOHEADER) || header.biPlanes != 1
        || header.biCompression != BI_RGB || format == QImage::Format_Invalid)
        return nullptr;
    const long long width = header.biWidth;
    // Widened before taking the absolute value, because negating a height of -2147483648 would
    // overflow a 32-bit int.
    const long long height = std::llabs(static_cast<long long>(header.biHeight));
    if (width <= 0 || height <= 0)
        return nullptr;

    auto *image = new QImage(static_cast<int>(width), static_cast<int>(height), format);
    if (image->isNull()) { // too large to allocate
        delete image;
        return nullptr;
    }
    // QImage leaves new pixels uninitialised.
    image->fill(0);
    if (format == QImage::Format_Indexed8) {
        // A count of 0 or above 256 means a full table: 0 and 300 both give 256, while 16 stays
        // 16. The caller's bmiColors must hold that many entries.
        const DWORD count =
                header.biClrUsed == 0 || header.biClrUsed > 256 ? 256 : header.biClrUsed;
        QVector<QRgb> table(static_cast<int>(count));
        for (DWORD i = 0; i < count; ++i) {
            const tagRGBQUAD &entry = info->bmiColors[i];
            table[static_cast<int>(i)] = qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
        }
        image->setColorTable(table);
    }
    {
        std::lock_guard<std::mutex> lock(liveMutex());
        liveImages().insert(image);
    }
    // The pixels belong to the image, so this pointer is valid only until DeleteObject frees it.
    if (bits)
        *bits = image->bits();
    return image;
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto *image = static_cast<QImage *>(object);
    {
        std::lock_guard<std::mutex> lock(liveMutex());
        // The handle is only looked up, not dereferenced, until it is known to be live. Erasing
        // under the lock lets just one of two simultaneous calls go on to delete.
        if (!image || liveImages().erase(image) == 0)
            return FALSE;
    }
    delete image;
    return TRUE;
}

QImage *pvDibSectionImage(HBITMAP bitmap)
{
    auto *image = static_cast<QImage *>(bitmap);
    // The lock covers the lookup only; the caller must keep the bitmap from being deleted while
    // using the returned image.
    std::lock_guard<std::mutex> lock(liveMutex());
    return image && liveImages().count(image) != 0 ? image : nullptr;
}
