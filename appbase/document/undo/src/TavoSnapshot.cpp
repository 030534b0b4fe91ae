// The view snapshot: sizes, assignment, its bitmap and its record.

#include "TavoSnapshot.h"

#include "PvKernel32.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "IPvFile.h"

namespace {

// 4 + 4 + 4 + 1 + 1 + 4 bytes. The 8-byte length in front of each record counts these and the
// data, but not itself.
constexpr std::int64_t kHeaderBytes = 18; // width, height, id, format, depth, reserved
// 256 colours of 4 bytes, stored ahead of the pixels of an 8-bit picture.
constexpr std::int64_t kPaletteBytes = 1024;

// Writes value lowest byte first whatever the machine's byte order: 0x01020304 goes out as 04 03
// 02 01. The shifts work on the unsigned type, so a negative value keeps its bit pattern.
template <typename T> bool writeValue(IPvFile *file, T value)
{
    if (!file)
        return false;
    unsigned char bytes[sizeof(T)];
    using U = typename std::make_unsigned<T>::type;
    U bitsOf = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(bitsOf >> (8 * i));
    return file->write(bytes, sizeof(T)) == sizeof(T);
}

// The inverse of writeValue. On a short read value keeps what it held, which lets deserialize and
// readSize start from a default.
template <typename T> bool readValue(IPvFile *file, T &value)
{
    if (!file)
        return false;
    unsigned char bytes[sizeof(T)];
    if (file->read(bytes, sizeof(T)) != sizeof(T))
        return false;
    using U = typename std::make_unsigned<T>::type;
    U bitsOf = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bitsOf = static_cast<U>(bitsOf | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
    value = static_cast<T>(bitsOf);
    return true;
}

} // namespace

TavoSnapshot::TavoSnapshot() = default;

TavoSnapshot::TavoSnapshot(HBITMAP) {}

TavoSnapshot::TavoSnapshot(CBitmap *) {}

TavoSnapshot::TavoSnapshot(CDC *) {}

// Copies the pixels into an array of its own, sized to the picture rather than to the other's
// capacity. Without pixels only the numbers are taken over.
TavoSnapshot::TavoSnapshot(const TavoSnapshot &other)
    : m_width(other.m_width),
      m_height(other.m_height),
      m_id(other.m_id),
      m_colorFormat(other.m_colorFormat),
      m_colorDepth(other.m_colorDepth),
      m_reserved(other.m_reserved)
{
    if (!other.m_data)
        return;
    const std::int64_t size = other.dataSize();
    m_data = new unsigned char[static_cast<std::size_t>(size)];
    m_capacity = size;
    std::memcpy(m_data, other.m_data, static_cast<std::size_t>(size));
}

TavoSnapshot &TavoSnapshot::operator=(const TavoSnapshot &other)
{
    if (this == &other || *this == other)
        return *this;
    const std::int64_t size = other.m_data ? other.dataSize() : 0;
    if (!other.m_data) {
        // Nothing to copy: the target keeps its array but holds no picture.
        delete[] m_data;
        m_data = nullptr;
        m_capacity = 0;
    } else if (!m_data || m_capacity < size) {
        // An array that is large enough is reused, so the capacity can exceed the picture: with
        // 6000 bytes held and 5000 copied it stays 6000. The picture's extent therefore comes from
        // dataSize, not from m_capacity.
        delete[] m_data;
        m_data = new unsigned char[static_cast<std::size_t>(size)];
        m_capacity = size;
    }
    m_width = other.m_width;
    m_height = other.m_height;
    m_id = other.m_id;
    m_colorFormat = other.m_colorFormat;
    m_colorDepth = other.m_colorDepth;
    m_reserved = other.m_reserved;
    if (other.m_data)
        std::memcpy(m_data, other.m_data, static_cast<std::size_t>(size));
    return *this;
}

TavoSnapshot::~TavoSnapshot()
{
    delete[] m_data;
}

bool TavoSnapshot::operator==(const TavoSnapshot &other) const
{
    return m_width == other.m_width && m_height == other.m_height && m_id == other.m_id
           && m_colorFormat == other.m_colorFormat && m_colorDepth == other.m_colorDepth;
}

// Returns to a state without pixels, in which createHBmp and serialize refuse to work. The id
// becomes 0xFFFFFFFF, the value the snapshot manager starts with as its most recent id.
void TavoSnapshot::setInvalid()
{
    delete[] m_data;
    m_data = nullptr;
    m_capacity = 0;
    m_width = 0;
    m_height = 0;
    m_id = 0xFFFFFFFFu;
    m_colorFormat = 4;
    m_colorDepth = 3;
    m_reserved = 0;
}

// Bytes of pixel data for a picture, or -1 for a depth out of range or a negative side. Depth
// counts bytes per pixel: 100 x 50 at depth 3 gives 15000, and at 8 bits 5000 + 1024 = 6024. Rows
// have no padding.
std::int64_t TavoSnapshot::binDataSize(int width, int height, int depth)
{
    if (depth < k8Bit || depth > k32Bit || width < 0 || height < 0)
        return -1;
    // Widened before multiplying, since two int sides can give a product beyond the int range.
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    // Sizes read from files must not wrap: the largest one still leaves room for the record's
    // header in the signed length field.
    if (pixels > (std::numeric_limits<std::int64_t>::max() - kPaletteBytes - kHeaderBytes) / 4)
        return -1;
    if (depth == k8Bit)
        return pixels + kPaletteBytes;
    return pixels * depth;
}

// Takes the requested size in width and height and replaces it with the scaled size of this
// picture. With keepAspect the smaller factor serves both sides, so the result fits the request: a
// 200 x 100 picture asked for 100 x 100 has factors 0.5 and 1 and becomes 100 x 50. Without it
// each side uses its own factor.
void TavoSnapshot::keepAspect(int &width, int &height, bool keepAspect) const
{
    // A side of 0 scales to 0 whatever is asked, and its factor never wins the minimum; results
    // beyond the int range are clamped rather than converted out of range.
    const auto factor = [](int requested, int own) {
        return own != 0 ? static_cast<float>(requested) / static_cast<float>(own)
                        : std::numeric_limits<float>::infinity();
    };
    const auto scaled = [](int own, float by) {
        if (own == 0)
            return 0;
        const float value = static_cast<float>(own) * by;
        if (value != value)
            return 0;
        // The largest int has no exact float and would round up to this value, so the test is
        // against 2147483648 with "at least". Converting a float outside the int range is
        // undefined.
        if (value >= 2147483648.0f)
            return std::numeric_limits<int>::max();
        if (value <= -2147483648.0f)
            return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    };
    float sx = factor(width, m_width);
    float sy = factor(height, m_height);
    if (keepAspect) {
        const float smaller = sx < sy ? sx : sy;
        sx = smaller;
        sy = smaller;
    }
    width = scaled(m_width, sx);
    height = scaled(m_height, sy);
}

// Builds a new bitmap from the stored pixels, which the caller frees with DeleteObject; null when
// there are no pixels. The snapshot itself stays unchanged.
HBITMAP TavoSnapshot::createHBmp() const
{
    if (!m_data)
        return nullptr;
    const int bitsPerPixel = m_colorDepth * 8;
    const int rows = std::abs(m_height);
    // tagBITMAPINFO declares room for one colour only, so the header is laid over a byte block
    // with space for all 256 when the depth is 8 bits. The vector zeroes the block, which leaves
    // the header fields not set below at 0, as BI_RGB allows.
    std::vector<unsigned char> block(
            sizeof(tagBITMAPINFOHEADER)
            + (m_colorDepth == k8Bit ? kPaletteBytes : sizeof(tagRGBQUAD)));
    auto *info = reinterpret_cast<tagBITMAPINFO *>(block.data());
    info->bmiHeader.biSize = sizeof(tagBITMAPINFOHEADER);
    info->bmiHeader.biWidth = m_width;
    info->bmiHeader.biHeight = rows;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info->bmiHeader.biCompression = BI_RGB;
    const unsigned char *pixels = m_data;
    if (m_colorDepth == k8Bit) {
        for (int i = 0; i < 256; ++i) {
            const auto grey = static_cast<BYTE>(i);
            info->bmiColors[i] = {grey, grey, grey, 0};
        }
        pixels += kPaletteBytes; // the stored palette gives way to the grey ramp
    }
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
        return bitmap;
    // The snapshot's rows are unpadded and bottom-up; the bitmap's lines are 4-byte aligned and
    // its bits start at the top line.
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * m_colorDepth;
    // Rounds up to a multiple of 4: five pixels of 3 bytes make a row of 15 and a line of 16.
    const std::size_t lineBytes = (rowBytes + 3) & ~static_cast<std::size_t>(3);
    auto *lines = static_cast<unsigned char *>(bits);
    for (int row = 0; row < rows; ++row)
        std::memcpy(lines + static_cast<std::size_t>(rows - 1 - row) * lineBytes,
                    pixels + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    return bitmap;
}

HBITMAP TavoSnapshot::createHBmp(int, int, bool) const
{
    return createHBmp();
}

bool TavoSnapshot::snapshot(CDC *, int, int, int, int)
{
    return false;
}

bool TavoSnapshot::bitbltTo(CDC *, int, int) const
{
    return false;
}

CBitmap *TavoSnapshot::createCBmp() const
{
    return nullptr;
}

// Writes one record at the file's present position: length, header fields, then data. A 100 x 50
// picture at depth 3 has the length 15018 and takes 15026 bytes. A failure part way leaves the
// bytes already written in the file, and the caller has to deal with them.
bool TavoSnapshot::serialize(IPvFile *file) const
{
    if (!file || !m_data)
        return false;
    const std::int64_t size = dataSize();
    if (!out(file, size + kHeaderBytes) || !out(file, m_width) || !out(file, m_height)
        || !out(file, m_id) || !out(file, static_cast<std::uint8_t>(m_colorFormat))
        || !out(file, static_cast<std::uint8_t>(m_colorDepth)) || !out(file, m_reserved))
        return false;
    // The file writes at most 4 GiB at a time.
    const unsigned char *bytes = m_data;
    // 5 GiB goes out as 4294967295 bytes and then 1073741825.
    for (std::int64_t left = size; left > 0;) {
        const auto chunk =
                static_cast<std::uint32_t>(left > std::numeric_limits<std::uint32_t>::max()
                                                   ? std::numeric_limits<std::uint32_t>::max()
                                                   : left);
        if (file->write(bytes, chunk) != chunk)
            return false;
        bytes += chunk;
        left -= chunk;
    }
    return true;
}

// Reads one record written by serialize from the file's present position. Everything is gathered
// in locals and taken over only at the end, so a false answer leaves this snapshot as it was,
// although the file's position may have moved.
bool TavoSnapshot::deserialize(IPvFile *file)
{
    if (!file)
        return false;
    std::int64_t length = 0;
    if (!in(file, length))
        return false;
    // The length comes from the file: a value below the header or beyond the file's end would
    // give a negative size or an unbounded allocation.
    const std::int64_t position = file->tell();
    const std::int64_t end = file->size();
    if (length < kHeaderBytes || position < 0 || end < position || length > end - position)
        return false;
    const std::int64_t size = length - kHeaderBytes;

    std::int32_t width = m_width;
    std::int32_t height = m_height;
    std::uint32_t id = m_id;
    std::uint8_t format = 0;
    std::uint8_t depth = 0;
    std::int32_t reserved = m_reserved;
    if (!in(file, width) || !in(file, height) || !in(file, id) || !in(file, format)
        || !in(file, depth) || !in(file, reserved))
        return false;
    // The record holds only the low byte of format and depth; the higher bits stay those of this
    // snapshot. Any such bits in the depth put it out of range for binDataSize, and the record is
    // refused.
    const std::int32_t colorFormat = (m_colorFormat & ~0xFF) | format;
    const std::int32_t colorDepth = (m_colorDepth & ~0xFF) | depth;
    // Every later use of the data goes by the picture's size: a record whose length disagrees
    // with it would be read past its end.
    if (binDataSize(width, height, colorDepth) != size)
        return false;

    // The size is bounded by the file but can still be large, so a failed allocation answers false
    // instead of throwing.
    unsigned char *data = new (std::nothrow) unsigned char[static_cast<std::size_t>(size)];
    if (!data)
        return false;
    unsigned char *bytes = data;
    for (std::int64_t left = size; left > 0;) {
        const auto chunk =
                static_cast<std::uint32_t>(left > std::numeric_limits<std::uint32_t>::max()
                                                   ? std::numeric_limits<std::uint32_t>::max()
                                                   : left);
        if (file->read(bytes, chunk) != chunk) {
            delete[] data;
            return false;
        }
        bytes += chunk;
        left -= chunk;
    }
    // Nothing can fail from here on, so the old pixels can go and the numbers change together with
    // the data.
    delete[] m_data;
    m_data = data;
    m_capacity = size;
    m_width = width;
    m_height = height;
    m_id = id;
    m_colorFormat = colorFormat;
    m_colorDepth = colorDepth;
    m_reserved = reserved;
    return true;
}

// Reads just the length field and moves the file 8 bytes on. The value is returned unchecked, and
// deserialize has to start at the length field again. The next record begins at this one's start
// plus length plus 8.
std::int64_t TavoSnapshot::readSize(IPvFile *file)
{
    std::int64_t length = 0;
    return in(file, length) ? length : 0;
}

// The argument's type picks the overload and so the field's width in the file. serialize casts
// format and depth to one byte for this reason; changing a member's type would change the record's
// layout.
bool TavoSnapshot::out(IPvFile *file, std::int64_t value)
{
    return writeValue(file, value);
}

bool TavoSnapshot::out(IPvFile *file, std::int32_t value)
{
    return writeValue(file, value);
}

bool TavoSnapshot::out(IPvFile *file, std::uint32_t value)
{
    return writeValue(file, value);
}

bool TavoSnapshot::out(IPvFile *file, std::int16_t value)
{
    return writeValue(file, value);
}

bool TavoSnapshot::out(IPvFile *file, std::uint8_t value)
{
    return writeValue(file, value);
}

// The overloads mirror those of out: a field must be read into the same type it was written from,
// or every field after it shifts.
bool TavoSnapshot::in(IPvFile *file, std::int64_t &value)
{
    return readValue(file, value);
}

bool TavoSnapshot::in(IPvFile *file, std::int32_t &value)
{
    return readValue(file, value);
}

bool TavoSnapshot::in(IPvFile *file, std::uint32_t &value)
{
    return readValue(file, value);
}

bool TavoSnapshot::in(IPvFile *file, std::int16_t &value)
{
    return readValue(file, value);
}

bool TavoSnapshot::in(IPvFile *file, std::uint8_t &value)
{
    return readValue(file, value);
}
