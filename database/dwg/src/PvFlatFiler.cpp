// The byte-aligned filer over a DWG bit stream.
#include "PvFlatFiler.h"

#include "KtDbHandle.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvDwgStream.h"

#include <cstdint>
#include <cstring>

// Moves fixed-size values between callers and a DWG bit stream as raw bytes, without tags or
// lengths, so values have to be read back in the order and widths they were written. The typed
// methods funnel into getBytes and putBytes, and reads of doubles pass through getDoubles on the
// way to drop unusable values. The state they share is m_pStream with its position. A typed read
// that the stream cannot serve leaves the caller's value as it was and still reports eOk. Ids,
// binary chunks and strings are turned away with a status code.
KTRX_DEFINE_CLASS(PvFlatFiler, PvDbAuxDwgFiler, L"PvFlatFiler", L"PvDbAuxDwgFiler", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace {

// Zero, subnormal, infinite and NaN values have a biased exponent of 0 or 0x7FF and come back as
// plain 0.0, which also turns -0.0 into 0.0. An ordinary value such as 1.0, with exponent 0x3FF,
// passes unchanged.
double flatCleared(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    const auto exponent = (bits >> 52) & 0x7FF;
    return exponent == 0 || exponent == 0x7FF ? 0.0 : value;
}

PvIO::SeekType flatSeekOrigin(long long offset, int method)
{
    if (method == 0)
        return PvIO::eSeekBegin;
    if (method == 2)
        return PvIO::eSeekEnd;
    // Any other method is relative, and the sign of the offset picks the direction: -4 gives
    // eSeekBackward here and 4 in flatMagnitude. A zero offset also yields eSeekBackward, with a
    // distance of 0.
    return offset > 0 ? PvIO::eSeekForward : PvIO::eSeekBackward;
}

std::uint64_t flatMagnitude(long long offset)
{
    // Subtracting in unsigned arithmetic keeps the most negative offset valid, where negating the
    // signed value would overflow.
    return offset < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(offset)
                      : static_cast<std::uint64_t>(offset);
}

} // namespace

PvFlatFiler::~PvFlatFiler() = default;

// On false nothing was read and the position has not moved, so a caller can keep its old value.
// The PvR12DwgFiler version moves to the end of the data instead.
bool PvFlatFiler::getBytes(void *bytes, unsigned int count)
{
    // The 8ull factor makes the product 64-bit; a count of 0x20000000 would wrap to 0 in 32 bits
    // and pass the test.
    if (!m_pStream || m_pStream->bitsLeft() < 8ull * count)
        return false;
    m_pStream->readBytes(bytes, count);
    return true;
}

void PvFlatFiler::putBytes(const void *bytes, unsigned int count)
{
    if (m_pStream && count)
        m_pStream->writeBytes(bytes, count);
}

Tavo::ErrorStatus PvFlatFiler::getDoubles(double *values, int count)
{
    // The doubles are fetched one by one, so a short stream fills the leading entries and leaves
    // the rest. With 20 bytes left and a count of 3, the first two are replaced and the third
    // stays.
    for (int i = 0; i < count; ++i) {
        double read = 0;
        if (getBytes(&read, 8))
            values[i] = flatCleared(read);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::filerStatus() const
{
    // A fixed answer: setFilerStatus discards what it is given, so this result says nothing about
    // earlier reads.
    return Tavo::eNotApplicable;
}

int PvFlatFiler::filerType() const
{
    return KtDb::kFileFiler;
}

void PvFlatFiler::setFilerStatus(Tavo::ErrorStatus) {}

void PvFlatFiler::resetFilerStatus() {}

Tavo::ErrorStatus PvFlatFiler::readHardOwnershipId(KtDbHardOwnershipId *)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::writeHardOwnershipId(const KtDbHardOwnershipId &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::readSoftOwnershipId(KtDbSoftOwnershipId *)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::readHardPointerId(KtDbHardPointerId *)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::writeHardPointerId(const KtDbHardPointerId &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::readSoftPointerId(KtDbSoftPointerId *)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::readInt8(char *value)
{
    char read = 0;
    // A null target skips the read altogether, so the stream does not advance; readInt16,
    // readInt32, readInt64 and readBool work the same way.
    if (value && getBytes(&read, 1))
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeInt8(char value)
{
    putBytes(&value, 1);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readString(wchar_t **)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvFlatFiler::writeString(const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvFlatFiler::readString(KtString &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvFlatFiler::writeString(const KtString &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvFlatFiler::readBChunk(hqs_binary *)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::writeBChunk(const hqs_binary &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::readInt64(long long *value)
{
    std::int64_t read = 0;
    if (value && getBytes(&read, 8))
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeInt64(long long value)
{
    const auto v = static_cast<std::int64_t>(value);
    putBytes(&v, 8);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readInt32(int *value)
{
    std::int32_t read = 0;
    if (value && getBytes(&read, 4))
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeInt32(int value)
{
    const auto v = static_cast<std::int32_t>(value);
    putBytes(&v, 4);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readInt16(short *value)
{
    std::int16_t read = 0;
    if (value && getBytes(&read, 2))
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeInt16(short value)
{
    const auto v = static_cast<std::int16_t>(value);
    putBytes(&v, 2);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readUInt64(unsigned long long *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeUInt64(unsigned long long)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::readUInt32(unsigned int *)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::writeUInt32(unsigned int)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::readUInt16(unsigned short *)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::writeUInt16(unsigned short)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus PvFlatFiler::readUInt8(unsigned char *value)
{
    // Access through char is allowed for any object type, and a null pointer passes on to
    // readInt8, which tests it.
    return readInt8(reinterpret_cast<char *>(value));
}

Tavo::ErrorStatus PvFlatFiler::writeUInt8(unsigned char value)
{
    return writeInt8(static_cast<char>(value));
}

Tavo::ErrorStatus PvFlatFiler::readBoolean(bool *value)
{
    return readBool(value);
}

Tavo::ErrorStatus PvFlatFiler::writeBoolean(bool value)
{
    return writeBool(value);
}

Tavo::ErrorStatus PvFlatFiler::readBool(bool *value)
{
    // The byte is read as unsigned char and not straight into a bool, since a stored 2 is no valid
    // bool; any nonzero byte counts as true.
    unsigned char read = 0;
    if (value && getBytes(&read, 1))
        *value = read != 0;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeBool(bool value)
{
    const unsigned char byte = value ? 1 : 0;
    putBytes(&byte, 1);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readDouble(double *value)
{
    return value ? getDoubles(value, 1) : Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeDouble(double value)
{
    // The value goes out uncleaned; a NaN is stored as NaN and turns into 0.0 on reading.
    putBytes(&value, 8);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readPoint2d(KtGePoint2d *value)
{
    if (!value)
        return Tavo::eOk;
    // Loading the present coordinates first lets those that the stream cannot supply keep their
    // values: with 8 bytes left, x is replaced and y stays. The other point, vector and scale
    // reads rely on the same step.
    double xy[2] = {value->x, value->y};
    (void)getDoubles(xy, 2);
    value->set(xy[0], xy[1]);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writePoint2d(const KtGePoint2d &value)
{
    const double xy[2] = {value.x, value.y};
    putBytes(xy, 16);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readPoint3d(KtGePoint3d *value)
{
    if (!value)
        return Tavo::eOk;
    double xyz[3] = {value->x, value->y, value->z};
    (void)getDoubles(xyz, 3);
    value->set(xyz[0], xyz[1], xyz[2]);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writePoint3d(const KtGePoint3d &value)
{
    const double xyz[3] = {value.x, value.y, value.z};
    putBytes(xyz, 24);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readVector2d(KtGeVector2d *value)
{
    if (!value)
        return Tavo::eOk;
    double xy[2] = {value->x, value->y};
    (void)getDoubles(xy, 2);
    value->set(xy[0], xy[1]);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeVector2d(const KtGeVector2d &value)
{
    const double xy[2] = {value.x, value.y};
    putBytes(xy, 16);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readVector3d(KtGeVector3d *value)
{
    if (!value)
        return Tavo::eOk;
    double xyz[3] = {value->x, value->y, value->z};
    (void)getDoubles(xyz, 3);
    value->set(xyz[0], xyz[1], xyz[2]);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeVector3d(const KtGeVector3d &value)
{
    const double xyz[3] = {value.x, value.y, value.z};
    putBytes(xyz, 24);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readScale3d(KtGeScale3d *value)
{
    if (!value)
        return Tavo::eOk;
    double xyz[3] = {value->sx, value->sy, value->sz};
    (void)getDoubles(xyz, 3);
    value->set(xyz[0], xyz[1], xyz[2]);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeScale3d(const KtGeScale3d &value)
{
    const double xyz[3] = {value.sx, value.sy, value.sz};
    putBytes(xyz, 24);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readBytes(void *bytes, unsigned int count)
{
    // A raw block is all or nothing: if fewer than count bytes remain, the buffer is left
    // untouched and eOk is still returned.
    if (bytes && count)
        (void)getBytes(bytes, count);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeBytes(const void *bytes, unsigned int count)
{
    // putBytes tests the stream and the count but not the pointer, so null is stopped here.
    if (bytes)
        putBytes(bytes, count);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::seek(int offset, int method)
{
    if (m_pStream)
        m_pStream->seekByte(flatMagnitude(offset), flatSeekOrigin(offset, method));
    return Tavo::eOk;
}

long long PvFlatFiler::tell() const
{
    // The stream counts bits; a partly used byte is rounded up, so bit 8 gives 1 and bit 9 gives
    // 2.
    return m_pStream ? static_cast<long long>((m_pStream->tell() + 7) / 8) : 0;
}

Tavo::ErrorStatus PvFlatFiler::seekBit(long long offset, int method)
{
    if (m_pStream)
        m_pStream->seek(flatMagnitude(offset), flatSeekOrigin(offset, method));
    return Tavo::eOk;
}

long long PvFlatFiler::tellBit() const
{
    // The unrounded bit position, which seekBit with method 0 can return to exactly, even inside a
    // byte.
    return m_pStream ? static_cast<long long>(m_pStream->tell()) : 0;
}

Tavo::ErrorStatus PvFlatFiler::readAnyBits(void *bits, unsigned int count)
{
    // One to seven bits fit the single byte that is moved. Other counts, whole bytes included, are
    // ignored and still report eOk.
    if (m_pStream && bits && count >= 1 && count <= 7) {
        std::uint8_t value = 0;
        m_pStream->readBits(value, static_cast<int>(count));
        *static_cast<unsigned char *>(bits) = value;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writeAnyBits(const void *bits, unsigned int count)
{
    if (m_pStream && bits && count >= 1 && count <= 7)
        m_pStream->writeBits(*static_cast<const unsigned char *>(bits), static_cast<int>(count));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::readPvDbHandle(KtDbHandle &handle)
{
    unsigned char bytes[8];
    // copyFromOldType takes the eight-byte form that copyToOldType produces in writePvDbHandle; a
    // short stream leaves the handle unchanged.
    if (getBytes(bytes, 8))
        handle.copyFromOldType(bytes);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvFlatFiler::writePvDbHandle(const KtDbHandle &handle)
{
    unsigned char bytes[8];
    handle.copyToOldType(bytes);
    putBytes(bytes, 8);
    return Tavo::eOk;
}
