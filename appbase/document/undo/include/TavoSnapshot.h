// One picture of a drawing view, its pixel-data sizes, its bitmap and its stored record.
#pragma once

#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <cstdint>

class CBitmap;
class CDC;
class IPvFile;

/// A picture of a drawing view: width, height, colour format and depth, the store's id and the
/// raw pixel bytes, owned. Colour depth 1 is 8 bits per pixel after a palette of 1024 bytes,
/// 2 is 16, 3 is 24 and 4 is 32 bits per pixel; rows are unpadded and run bottom-up. The
/// record form is little-endian: the length L (8 bytes, the bytes that follow), width, height,
/// id (4 bytes each), the low bytes of format and depth, the reserved field (4 bytes) and L - 18
/// bytes of pixel data.
class PVAPPBASE_EXPORT TavoSnapshot
{
public:
    /// Colour depth codes.
    enum clrDepth { k8Bit = 1, k16Bit = 2, k24Bit = 3, k32Bit = 4 };

    /// Empty: 0 × 0, id -1, format 4, depth 3, no data.
    TavoSnapshot();
    /// Capture from platform bitmaps and device contexts is not available here: empty.
    explicit TavoSnapshot(HBITMAP bitmap);
    explicit TavoSnapshot(CBitmap *bitmap);
    explicit TavoSnapshot(CDC *dc);
    /// An independent copy of all fields and the pixel bytes.
    TavoSnapshot(const TavoSnapshot &other);
    /// Nothing changes when this already equals other; otherwise takes other's fields and pixel
    /// bytes, keeping its own data array when that is large enough.
    TavoSnapshot &operator=(const TavoSnapshot &other);
    ~TavoSnapshot();

    /// Width, height, id, format and depth equal; data and the reserved field are not compared.
    bool operator==(const TavoSnapshot &other) const;

    bool operator!=(const TavoSnapshot &other) const { return !(*this == other); }

    int width() const { return m_width; }

    int height() const { return m_height; }

    std::uint32_t id() const { return m_id; }

    int colorFormat() const { return m_colorFormat; }

    int colorDepth() const { return m_colorDepth; }

    void setId(std::uint32_t id) { m_id = id; }

    /// True when the snapshot holds pixel data.
    bool isValid() const { return m_data != nullptr; }

    /// Back to the empty state; the data is released.
    void setInvalid();

    /// The pixel-data size of a picture, or -1 for a depth other than 1 to 4 or a size that does
    /// not fit.
    static std::int64_t binDataSize(int width, int height, int depth);
    /// Scales a requested size to this snapshot's proportions: each side is this snapshot's side
    /// times requested ÷ own, with the smaller factor for both when keepAspect is set, truncated.
    /// A side of 0 gives 0.
    void keepAspect(int &width, int &height, bool keepAspect) const;

    /// A device-independent bitmap of the picture at its own size (8-bit pictures with a grey
    /// ramp), or null when the snapshot holds nothing or the bitmap cannot be made. The caller
    /// frees it with DeleteObject.
    HBITMAP createHBmp() const;
    /// The same bitmap as createHBmp(); the requested size does not change it.
    HBITMAP createHBmp(int width, int height, bool keepAspect) const;

    /// Drawing into platform bitmaps and device contexts is not available here: false or null.
    bool snapshot(CDC *dc, int x, int y, int width, int height);
    bool bitbltTo(CDC *dc, int x, int y) const;
    CBitmap *createCBmp() const;

    /// Writes the record at the file's position; false when there is no data or a write falls
    /// short.
    bool serialize(IPvFile *file) const;
    /// Reads a record at the file's position; true when it was read whole. False, the snapshot
    /// unchanged, for a null file, a length that cannot be read, is below 18 or reaches beyond
    /// the file's end, a header that is cut short or whose picture size is not the length's, and
    /// pixel data cut short. The file's position is then somewhere inside the record.
    bool deserialize(IPvFile *file);
    /// The record length L read at the file's position; 0 when 8 bytes cannot be read.
    static std::int64_t readSize(IPvFile *file);

    /// One little-endian value written or read through the file; true when all of its bytes were
    /// transferred. `in` leaves the value unchanged on a short read.
    static bool out(IPvFile *file, std::int64_t value);
    static bool out(IPvFile *file, std::int32_t value);
    static bool out(IPvFile *file, std::uint32_t value);
    static bool out(IPvFile *file, std::int16_t value);
    static bool out(IPvFile *file, std::uint8_t value);
    static bool in(IPvFile *file, std::int64_t &value);
    static bool in(IPvFile *file, std::int32_t &value);
    static bool in(IPvFile *file, std::uint32_t &value);
    static bool in(IPvFile *file, std::int16_t &value);
    static bool in(IPvFile *file, std::uint8_t &value);

private:
    std::int64_t dataSize() const { return binDataSize(m_width, m_height, m_colorDepth); }

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::uint32_t m_id = 0xFFFFFFFFu;
    std::int32_t m_colorFormat = 4;
    std::int32_t m_colorDepth = 3;
    std::int32_t m_reserved = 0;
    unsigned char *m_data = nullptr;
    // Bytes of m_data, so that assignment knows whether the array can be reused.
    std::int64_t m_capacity = 0;
};
