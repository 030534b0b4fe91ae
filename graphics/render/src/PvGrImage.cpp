// Pixel images: row layout, owned or borrowed buffers, row tables and flipping.

#include "PvGrImage.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

bool pvutBytesPerPixel(float &out, _eKRImageFormat format)
{
    switch (format) {
    case kKRImageBitonal:
        out = 0.125f;
        return true;
    case kKRImage8Bit:
    case kKRImage8BitAlt:
    case kKRImageBlock:
        out = 1.0f;
        return true;
    case kKRImage16Bit:
        out = 2.0f;
        return true;
    case kKRImage24Bit:
        out = 3.0f;
        return true;
    case kKRImage32Bit:
    case kKRImage32BitAlt:
        out = 4.0f;
        return true;
    default:
        return false;
    }
}

PvGrImageImp::PvGrImageImp(int width, int height, _eKRImageFormat format, int rowAlign,
                           const void *data, bool borrow)
    : PvGrImageImp(width, height, format, rowAlign, data, borrow, false)
{}

PvGrImageImp::PvGrImageImp(int width, int height, _eKRImageFormat format, int rowAlign,
                           const void *data, bool borrow, bool flipCopy)
    : m_colorCount(256),
      m_width(width),
      m_height(height),
      m_format(format),
      m_packing(kKRPackingDefault)
{
    if (!buildBytePerPix(format)) {
        dropData();
        return;
    }
    m_block = format == kKRImageBlock;
    build(data, borrow, rowAlign, flipCopy);
}

PvGrImageImp::PvGrImageImp(int width, int height, _eKRImageFormat format, int rowAlign,
                           const void *data, int colorCount, bool borrow)
    : PvGrImageImp(width, height, format, rowAlign, data, colorCount, static_cast<_eKRPacking>(0),
                   borrow)
{}

PvGrImageImp::PvGrImageImp(int width, int height, _eKRImageFormat format, int rowAlign,
                           const void *data, int colorCount, _eKRPacking packing, bool borrow)
    : m_colorCount(static_cast<unsigned int>(colorCount)),
      m_width(width),
      m_height(height),
      m_format(format),
      m_packing(packing),
      m_bytesPerPixel(1.0f)
{
    build(data, borrow, rowAlign, false);
}

PvGrImageImp::PvGrImageImp(int width, int height, _eKRImageFormat format, int rowAlign,
                           const void *data, _eKRBitonalFormat bitonal, bool borrow)
    : m_colorCount(0),
      m_width(width),
      m_height(height),
      m_format(format),
      m_packing(static_cast<_eKRPacking>(0)),
      m_bitonal(bitonal),
      m_bytesPerPixel(0.125f)
{
    build(data, borrow, rowAlign, false);
}

PvGrImageImp::~PvGrImageImp()
{
    if (!m_bBorrowed)
        delete[] m_pData;
    delete[] m_pRows;
    delete[] m_pReversedRows;
}

void *PvGrImageImp::DeviceContext() const
{
    return nullptr;
}

int PvGrImageImp::bitsPerPixel() const
{
    return static_cast<int>(std::floor(m_bytesPerPixel * 8.0 + 0.5));
}

bool PvGrImageImp::buildBytePerPix(_eKRImageFormat format)
{
    return pvutBytesPerPixel(m_bytesPerPixel, format);
}

bool PvGrImageImp::calcRowBytes(int &rowAlign)
{
    if (rowAlign < 1)
        rowAlign = 8;
    m_rowBytes = 0;
    const int bits = bitsPerPixel();
    if (m_width < 0 || bits <= 0)
        return false;
    // 64-bit arithmetic: a wide image must not wrap into a short row.
    const std::int64_t n = (static_cast<std::int64_t>(m_width) * bits + 7) / 8;
    const std::int64_t align = rowAlign;
    const std::int64_t rowBytes = (n + align - 1) / align * align;
    if (rowBytes > INT_MAX)
        return false;
    m_rowBytes = static_cast<int>(rowBytes);
    return true;
}

bool PvGrImageImp::initPixBuffer(const void *data, bool borrow, int size, bool copy)
{
    std::int64_t bytes = size;
    if (size == -1)
        bytes = static_cast<std::int64_t>(m_height) * m_rowBytes;
    if (bytes < 0 || bytes > INT_MAX || m_height < 0)
        return false;
    if (data && borrow) {
        m_pData = static_cast<unsigned char *>(const_cast<void *>(data));
        m_bBorrowed = true;
        return true;
    }
    m_bBorrowed = false;
    m_pData = new (std::nothrow) unsigned char[static_cast<size_t>(bytes)];
    if (!m_pData)
        return false;
    if (data && copy && bytes > 0)
        std::memcpy(m_pData, data, static_cast<size_t>(bytes));
    return true;
}

bool PvGrImageImp::buildRowInfo()
{
    delete[] m_pRows;
    delete[] m_pReversedRows;
    m_pRows = nullptr;
    m_pReversedRows = nullptr;
    if (m_block || !m_pData || m_height <= 0)
        return true;
    m_pRows = new (std::nothrow) unsigned char *[static_cast<size_t>(m_height)];
    m_pReversedRows = new (std::nothrow) unsigned char *[static_cast<size_t>(m_height)];
    if (!m_pRows || !m_pReversedRows)
        return false;
    for (int i = 0; i < m_height; ++i) {
        m_pRows[i] = m_pData + static_cast<std::int64_t>(i) * m_rowBytes;
        m_pReversedRows[i] = m_pData + static_cast<std::int64_t>(m_height - 1 - i) * m_rowBytes;
    }
    return true;
}

bool PvGrImageImp::buildImageDesc(const void *data, bool borrow, int &rowAlign)
{
    if (!calcRowBytes(rowAlign))
        return false;
    if (!initPixBuffer(data, borrow, m_block ? rowAlign : -1, true))
        return false;
    return buildRowInfo();
}

void PvGrImageImp::build(const void *data, bool borrow, int rowAlign, bool flipCopy)
{
    if (m_width < 0 || m_height < 0) {
        dropData();
        return;
    }
    const bool reverse = flipCopy && data && !borrow && !m_block;
    bool ok;
    if (reverse) {
        ok = calcRowBytes(rowAlign) && initPixBuffer(data, false, -1, false);
        if (ok) {
            const unsigned char *src = static_cast<const unsigned char *>(data);
            for (int i = 0; i < m_height; ++i)
                std::memcpy(m_pData + static_cast<std::int64_t>(m_height - 1 - i) * m_rowBytes,
                            src + static_cast<std::int64_t>(i) * m_rowBytes,
                            static_cast<size_t>(m_rowBytes));
            ok = buildRowInfo();
        }
    } else {
        ok = buildImageDesc(data, borrow, rowAlign);
    }
    if (!ok)
        dropData();
}

void PvGrImageImp::dropData()
{
    if (!m_bBorrowed)
        delete[] m_pData;
    delete[] m_pRows;
    delete[] m_pReversedRows;
    m_pData = nullptr;
    m_pRows = nullptr;
    m_pReversedRows = nullptr;
    m_bBorrowed = false;
    m_width = 0;
    m_height = 0;
    m_rowBytes = 0;
}

void PvGrImageImp::flipImage()
{
    if (m_block || !m_pRows || !m_pReversedRows || m_height <= 1) {
        if (m_pRows && m_pReversedRows && m_height == 1) {
            unsigned char **t = m_pRows;
            m_pRows = m_pReversedRows;
            m_pReversedRows = t;
        }
        return;
    }
    unsigned char **t = m_pRows;
    m_pRows = m_pReversedRows;
    m_pReversedRows = t;
    unsigned char *tmp = new (std::nothrow) unsigned char[static_cast<size_t>(m_rowBytes)];
    if (!tmp)
        return;
    for (int i = 0; i < m_height / 2; ++i) {
        unsigned char *a = m_pReversedRows[i];
        unsigned char *b = m_pReversedRows[m_height - 1 - i];
        std::memcpy(tmp, a, static_cast<size_t>(m_rowBytes));
        std::memcpy(a, b, static_cast<size_t>(m_rowBytes));
        std::memcpy(b, tmp, static_cast<size_t>(m_rowBytes));
    }
    delete[] tmp;
}

PvGrImage::PvGrImage(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
                     bool borrow)
    : m_pImp(new PvGrImageImp(width, height, format, rowAlign, data, borrow))
{}

PvGrImage::PvGrImage(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
                     bool borrow, bool flipCopy)
    : m_pImp(new PvGrImageImp(width, height, format, rowAlign, data, borrow, flipCopy))
{}

PvGrImage::PvGrImage(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
                     int colorCount, bool borrow)
    : m_pImp(new PvGrImageImp(width, height, format, rowAlign, data, colorCount, borrow))
{}

PvGrImage::PvGrImage(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
                     int colorCount, _eKRPacking packing, bool borrow)
    : m_pImp(new PvGrImageImp(width, height, format, rowAlign, data, colorCount, packing, borrow))
{}

PvGrImage::PvGrImage(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
                     _eKRBitonalFormat bitonal, bool borrow)
    : m_pImp(new PvGrImageImp(width, height, format, rowAlign, data, bitonal, borrow))
{}

PvGrImage::~PvGrImage()
{
    delete m_pImp;
    m_pImp = nullptr;
}

void PvGrImage::flipImage()
{
    m_pImp->flipImage();
}
