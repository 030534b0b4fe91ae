// Pixel images handed to renderers.
#pragma once

#include "PvGraphicsExport.h"

/// Pixel formats, named by what a pixel takes.
enum _eKRImageFormat : int {
    kKRImageBitonal = 0,  ///< one bit
    kKRImage8Bit = 1,     ///< one byte
    kKRImage32Bit = 2,    ///< four bytes, the 32-bit output of raster records
    kKRImage24Bit = 3,    ///< three bytes
    kKRImage16Bit = 4,    ///< two bytes
    kKRImage32BitAlt = 5, ///< four bytes
    kKRImage8BitAlt = 6,  ///< one byte
    kKRImageNone = 7,     ///< not supported
    kKRImageBlock = 8     ///< an opaque block of bytes without row tables
};

/// A packing code; the image only stores it.
enum _eKRPacking : int { kKRPackingDefault = 0x2010003 };

/// A bitonal format; the image only stores it.
enum _eKRBitonalFormat : int { kKRBitonalDefault = 0 };

/// Sets out to the bytes a pixel of the format takes; false (out untouched) for formats 7 and
/// above 8.
PVGRAPHICS_EXPORT bool pvutBytesPerPixel(float &out, _eKRImageFormat format);

/// The implementation of an image; its users read the fields directly. Rows are row bytes
/// apart, top row first when the image is built. An image whose size is negative or does not
/// fit 32 bits, or whose format is not supported, has no data: data and both row tables are null
/// and width, height and row bytes are 0.
class PVGRAPHICS_EXPORT PvGrImageImp
{
public:
    PvGrImageImp(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
                 bool borrow);
    PvGrImageImp(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
                 bool borrow, bool flipCopy);
    PvGrImageImp(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
                 int colorCount, bool borrow);
    PvGrImageImp(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
                 int colorCount, _eKRPacking packing, bool borrow);
    PvGrImageImp(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
                 _eKRBitonalFormat bitonal, bool borrow);
    virtual ~PvGrImageImp();
    PvGrImageImp(const PvGrImageImp &) = delete;
    PvGrImageImp &operator=(const PvGrImageImp &) = delete;

    /// Always null: an image has no device context here.
    virtual void *DeviceContext() const;

    /// Bytes per pixel times 8, rounded to the nearest integer.
    int bitsPerPixel() const;
    /// Sets bytes per pixel from the format; false, unchanged, for formats 7 and above 8.
    bool buildBytePerPix(_eKRImageFormat format);
    /// Row bytes from width and bytes per pixel, rounded up to the alignment (rowAlign of 0 or
    /// less becomes 8). False, row bytes 0, when the result does not fit 32 bits.
    bool calcRowBytes(int &rowAlign);
    /// The buffer of size bytes (-1: height times row bytes): the caller's data when borrowed,
    /// else a new one, into which given data is copied when copy is set. False, no buffer, for a
    /// negative or too large size or when memory runs out.
    bool initPixBuffer(const void *data, bool borrow, int size, bool copy);
    /// Both row tables (none for format 8 or without data).
    bool buildRowInfo();
    /// Row bytes, buffer and row tables in turn.
    bool buildImageDesc(const void *data, bool borrow, int &rowAlign);
    /// Reverses the memory order of the rows; rows[i] keeps addressing picture row i.
    void flipImage();

    unsigned char *m_pData = nullptr;
    unsigned char **m_pRows = nullptr;
    unsigned char **m_pReversedRows = nullptr;
    bool m_bBorrowed = false;
    unsigned int m_colorCount = 0;
    int m_width = 0;
    int m_height = 0;
    int m_rowBytes = 0;
    _eKRImageFormat m_format = kKRImage32Bit;
    _eKRPacking m_packing = static_cast<_eKRPacking>(0);
    _eKRBitonalFormat m_bitonal = kKRBitonalDefault;
    float m_bytesPerPixel = 0.0f;

private:
    void build(const void *data, bool borrow, int rowAlign, bool flipCopy);
    void dropData();
    bool m_block = false; ///< format 8 of the plain forms: an opaque block of bytes
};

/// A handle on one PvGrImageImp, created by every constructor and deleted with the handle.
class PVGRAPHICS_EXPORT PvGrImage
{
public:
    PvGrImage(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
              bool borrow);
    PvGrImage(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
              bool borrow, bool flipCopy);
    PvGrImage(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
              int colorCount, bool borrow);
    PvGrImage(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
              int colorCount, _eKRPacking packing, bool borrow);
    PvGrImage(int width, int height, _eKRImageFormat format, int rowAlign, const void *data,
              _eKRBitonalFormat bitonal, bool borrow);
    ~PvGrImage();
    PvGrImage(const PvGrImage &) = delete;
    PvGrImage &operator=(const PvGrImage &) = delete;

    PvGrImageImp *imp() const { return m_pImp; }

    void flipImage();

private:
    PvGrImageImp *m_pImp;
};
