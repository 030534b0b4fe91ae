#pragma once

// Scan lines of a picture: what a display asks an image for, and the pixels it gets back.

#include "KtDbObjectId.h"
#include "KtGeMatrix2d.h"
#include "KtGePoint2d.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// A colour of a request: red, green and blue bytes, or a palette index for palette pictures.
/// Its 32-bit value, the four bytes read with red lowest, is -1 when the caller gives no colour.
struct KtGiScanLineColor
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    /// 0 in every colour; 0xFF only in "no colour".
    std::uint8_t reserved = 0;
    std::uint16_t paletteIndex = 0;

    /// red | green << 8 | blue << 16 | reserved << 24, as a signed value.
    std::int32_t value() const
    {
        return static_cast<std::int32_t>(std::uint32_t(red) | std::uint32_t(green) << 8
                                         | std::uint32_t(blue) << 16
                                         | std::uint32_t(reserved) << 24);
    }

    /// Sets the four bytes from v, red lowest, and the palette index from its low 16 bits, so
    /// that setValue(-1) gives "no colour" in either form.
    void setValue(std::int32_t v)
    {
        const auto bits = static_cast<std::uint32_t>(v);
        red = std::uint8_t(bits);
        green = std::uint8_t(bits >> 8);
        blue = std::uint8_t(bits >> 16);
        reserved = std::uint8_t(bits >> 24);
        paletteIndex = std::uint16_t(bits);
    }
};

/// A display's request for the pixels of a device rectangle of an image.
class PVDATABASE_EXPORT KtGiRequestScanLines
{
public:
    /// The pixel rectangle, inclusive.
    std::uint32_t m_pixelMinX = 0;
    std::uint32_t m_pixelMinY = 0;
    std::uint32_t m_pixelMaxX = 0;
    std::uint32_t m_pixelMaxY = 0;
    /// Lower-left and upper-right corners of the requested area.
    KtGePoint2d m_lowerLeft;
    KtGePoint2d m_upperRight;
    /// The requesting entity.
    KtDbObjectId m_entityId;
    /// 0 bitonal, 1 palette, 3 to 8 the direct-colour organisations.
    std::int32_t m_imageOrg = 3;
    /// 0 to 7.
    std::int32_t m_imageOrient = 0;
    std::int16_t m_bitsPerPixel = 32;
    /// Background of 1-bit pictures, and the buffer fill when asked.
    KtGiScanLineColor m_firstColor;
    /// The usual buffer fill and the colour shown transparent.
    KtGiScanLineColor m_transparentColor;
    /// Foreground of 1-bit pictures.
    KtGiScanLineColor m_secondColor;
    /// Red, green and blue bytes per entry.
    const std::uint8_t *m_palette = nullptr;
    /// 0: the colours are palette indices; 1: they are colours.
    std::int32_t m_paletteType = 1;
    /// Positive while drawing on screen, 0 or below otherwise.
    std::int16_t m_scanLineMode = 1;
    /// 1 delivers full resolution.
    double m_reductionFactor = 1.0;
    KtGeMatrix2d m_pixelToDc;
    /// The caller's buffer: none (null or zero stride) lets the reply have its own.
    std::uint8_t *m_buffer = nullptr;
    std::uint32_t m_bufferStride = 0;
    std::uint32_t m_bufferHeight = 0;
    /// Device clip polygons: x, y pairs, the number of polygons and their point counts.
    const std::int32_t *m_polygonPoints = nullptr;
    std::uint32_t m_polygonCount = 0;
    const std::uint32_t *m_polygonCounts = nullptr;
    /// Device points of the picture's lower-left, lower-right and upper-left corners.
    std::int32_t m_lowerLeftDc[2] = {0, 0};
    std::int32_t m_lowerRightDc[2] = {0, 0};
    std::int32_t m_upperLeftDc[2] = {0, 0};
};

/// The pixels sent back. The buffer belongs to the reply unless the caller's buffer was used.
class PVDATABASE_EXPORT KtGiSentScanLines
{
public:
    std::uint8_t *m_pPixelBuffer = nullptr;
    std::uint32_t m_rowSize = 0;
    KtDbObjectId m_imageId;
    std::int16_t m_isCancelled = 0;
    std::int16_t m_hasFailed = 0;
    std::uint32_t m_totalSize = 0;
    /// 1 until answered; 0 on success, 2 for a depth the organisation has not.
    std::int32_t m_status = 1;
};
