// The byte-aligned filer over an owned stream buffer, used to record entity graphics.
#include "PvProxyFlatFiler.h"

#include "KtDbHandle.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvException.h"
#include "PvStreamBuf.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Records and replays values as untagged little-endian bytes in a PvStreamBuf that the filer owns.
// The typed methods get the buffer through buf(), which throws if none is set, so setStreamBuf has
// to come first; proxyPut and proxyGet then copy the bytes, and doubles are cleaned on reading.
// What this form does not carry, such as object ids and binary chunks, is refused by throwing
// eNotApplicable and not by a returned status. Values must be read in the order and widths they
// were written, since a mismatch shifts what follows.
constexpr int kProxyLongestText = 0x7FFF;

[[noreturn]] void proxyNotApplicable()
{
    throw PvErrorStatus(Tavo::eNotApplicable);
}

// An exponent field of 0 marks zero and subnormal values, 0x7FF marks infinities and NaN; those
// turn into 0.0. A stored 2.5 has the field 0x400 and is kept.
double proxyCleared(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    const auto exponent = (bits >> 52) & 0x7FF;
    return exponent == 0 || exponent == 0x7FF ? 0.0 : value;
}

template <class T> void proxyPut(PvStreamBuf &buf, T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T)); // the machine is little-endian, as the form is
    buf.writeBytes(bytes, sizeof(T));
}

template <class T> T proxyGet(PvStreamBuf &buf)
{
    // The type named at the call decides how many bytes are consumed: with std::int16_t the
    // position moves on by 2, with double by 8.
    T value{};
    buf.readBytes(&value, sizeof(T));
    return value;
}

// A point, vector or scale of two or three cleared doubles, read in order and handed to set().
template <class T> void proxyGetXY(PvStreamBuf &buf, T *value)
{
    // Named locals fix the order; as arguments of set() the two reads could run either way round
    // and swap x and y. Both come before the null test, so a null target still skips 16 bytes.
    const double x = proxyCleared(proxyGet<double>(buf));
    const double y = proxyCleared(proxyGet<double>(buf));
    if (value)
        value->set(x, y);
}

template <class T> void proxyGetXYZ(PvStreamBuf &buf, T *value)
{
    const double x = proxyCleared(proxyGet<double>(buf));
    const double y = proxyCleared(proxyGet<double>(buf));
    const double z = proxyCleared(proxyGet<double>(buf));
    if (value)
        value->set(x, y, z);
}

} // namespace

PvProxyFlatFiler::~PvProxyFlatFiler()
{
    // The buffer belongs to the filer from setStreamBuf on, so callers must not delete it
    // themselves.
    delete m_pStreamBuf;
}

void PvProxyFlatFiler::setStreamBuf(PvStreamBuf *buffer)
{
    // Passing the buffer already held must do nothing; otherwise it would be deleted and then
    // kept.
    if (buffer == m_pStreamBuf)
        return;
    // The old buffer and what was recorded in it go away here. Passing null leaves the filer
    // without one, and buf() throws from then on.
    delete m_pStreamBuf;
    m_pStreamBuf = buffer;
}

PvStreamBuf &PvProxyFlatFiler::buf() const
{
    if (!m_pStreamBuf)
        throw PvErrorStatus(Tavo::eNullPtr);
    return *m_pStreamBuf;
}

Tavo::ErrorStatus PvProxyFlatFiler::filerStatus() const
{
    // Asking for a status throws, where PvFlatFiler returns eNotApplicable, so code that works
    // with both has to expect either.
    proxyNotApplicable();
}

int PvProxyFlatFiler::filerType() const
{
    return KtDb::kCopyFiler;
}

void PvProxyFlatFiler::setFilerStatus(Tavo::ErrorStatus)
{
    proxyNotApplicable();
}

void PvProxyFlatFiler::resetFilerStatus()
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readHardOwnershipId(KtDbHardOwnershipId *)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::writeHardOwnershipId(const KtDbHardOwnershipId &)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readSoftOwnershipId(KtDbSoftOwnershipId *)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readHardPointerId(KtDbHardPointerId *)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::writeHardPointerId(const KtDbHardPointerId &)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readSoftPointerId(KtDbSoftPointerId *)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readInt8(char *value)
{
    // The byte is taken before the null test, so a null target skips the value and later reads
    // stay aligned with the data. The integer, bool, double and handle reads below do the same.
    const auto byte = static_cast<char>(buf().readByte());
    if (value)
        *value = byte;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeInt8(char value)
{
    buf().writeByte(static_cast<unsigned char>(value));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readString(wchar_t **)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::writeString(const wchar_t *)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readString(KtString &text)
{
    PvStreamBuf &b = buf();
    // The form is a 16-bit unit count and then the units, with no terminator: a text of two units
    // takes 2 + 4 bytes.
    const auto count = proxyGet<std::int16_t>(b);
    // The count comes from the recorded bytes: a negative one, or one the data cannot hold,
    // is damage, and reading on would misplace every later value.
    if (count < 0)
        proxyNotApplicable();
    // Taking 0 when the position is not below the length keeps the unsigned subtraction from
    // wrapping to a huge value that would let any count pass.
    const std::uint64_t left = b.length() > b.tell() ? b.length() - b.tell() : 0;
    if (static_cast<std::uint64_t>(count) * 2 > left)
        proxyNotApplicable();
    std::vector<std::uint16_t> units(static_cast<std::size_t>(count));
    if (count > 0)
        b.readBytes(units.data(), static_cast<std::uint32_t>(count) * 2);
    // Widening unit by unit avoids depending on the size of wchar_t, which is not 16 bits on every
    // platform.
    std::wstring wide(units.begin(), units.end());
    text.assign(wide.c_str());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeString(const KtString &text)
{
    const wchar_t *wide = text.kwszPtr();
    // A null text pointer is recorded as count 0 with no units.
    int count = wide ? text.length() : 0;
    // 0x7FFF is the largest count a signed 16-bit field holds; a longer text is cut to it, since
    // 0x8000 would read back as negative and be refused by readString.
    if (count > kProxyLongestText)
        count = kProxyLongestText;
    std::vector<std::uint16_t> units(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        units[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(wide[i]);
    PvStreamBuf &b = buf();
    proxyPut(b, static_cast<std::int16_t>(count));
    if (count > 0)
        b.writeBytes(units.data(), static_cast<std::uint32_t>(count) * 2);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readBChunk(hqs_binary *)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::writeBChunk(const hqs_binary &)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readKtDbHandle(KtDbHandle *handle)
{
    unsigned char bytes[8];
    buf().readBytes(bytes, 8);
    if (handle)
        handle->copyFromOldType(bytes);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeKtDbHandle(const KtDbHandle &handle)
{
    unsigned char bytes[8];
    handle.copyToOldType(bytes);
    buf().writeBytes(bytes, 8);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readInt64(long long *value)
{
    const auto read = proxyGet<std::int64_t>(buf());
    if (value)
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeInt64(long long value)
{
    proxyPut(buf(), static_cast<std::int64_t>(value));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readInt32(int *value)
{
    const auto read = proxyGet<std::int32_t>(buf());
    if (value)
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeInt32(int value)
{
    proxyPut(buf(), static_cast<std::int32_t>(value));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readInt16(short *value)
{
    const auto read = proxyGet<std::int16_t>(buf());
    if (value)
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeInt16(short value)
{
    proxyPut(buf(), static_cast<std::int16_t>(value));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readUInt64(unsigned long long *)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::writeUInt64(unsigned long long)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readUInt32(unsigned int *)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::writeUInt32(unsigned int)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readUInt16(unsigned short *)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::writeUInt16(unsigned short)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readUInt8(unsigned char *value)
{
    const unsigned char byte = buf().readByte();
    if (value)
        *value = byte;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeUInt8(unsigned char value)
{
    buf().writeByte(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readBoolean(bool *)
{
    // Boolean and Bool differ here: this pair is refused, while readBool and writeBool store one
    // byte. PvFlatFiler treats both names alike.
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::writeBoolean(bool)
{
    proxyNotApplicable();
}

Tavo::ErrorStatus PvProxyFlatFiler::readBool(bool *value)
{
    const unsigned char byte = buf().readByte();
    if (value)
        *value = byte != 0;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeBool(bool value)
{
    buf().writeByte(value ? 1 : 0);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readDouble(double *value)
{
    const double read = proxyCleared(proxyGet<double>(buf()));
    if (value)
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeDouble(double value)
{
    // The value is stored as given; a NaN or infinity comes back as 0.0 because readDouble cleans
    // on the way in.
    proxyPut(buf(), value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readPoint2d(KtGePoint2d *value)
{
    proxyGetXY(buf(), value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writePoint2d(const KtGePoint2d &value)
{
    // The order has to match proxyGetXY, which hands its first double to set() as x.
    proxyPut(buf(), value.x);
    proxyPut(buf(), value.y);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readPoint3d(KtGePoint3d *value)
{
    proxyGetXYZ(buf(), value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writePoint3d(const KtGePoint3d &value)
{
    proxyPut(buf(), value.x);
    proxyPut(buf(), value.y);
    proxyPut(buf(), value.z);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readVector2d(KtGeVector2d *value)
{
    proxyGetXY(buf(), value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeVector2d(const KtGeVector2d &value)
{
    proxyPut(buf(), value.x);
    proxyPut(buf(), value.y);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readVector3d(KtGeVector3d *value)
{
    proxyGetXYZ(buf(), value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeVector3d(const KtGeVector3d &value)
{
    proxyPut(buf(), value.x);
    proxyPut(buf(), value.y);
    proxyPut(buf(), value.z);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readScale3d(KtGeScale3d *value)
{
    proxyGetXYZ(buf(), value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeScale3d(const KtGeScale3d &value)
{
    // The factors go out as sx, sy, sz, the order in which proxyGetXYZ passes them to set().
    proxyPut(buf(), value.sx);
    proxyPut(buf(), value.sy);
    proxyPut(buf(), value.sz);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::readBytes(void *bytes, unsigned int count)
{
    // Unlike in the typed reads, a null target does not advance the position. With nothing to copy
    // buf() is not reached, so a missing buffer does not throw either.
    if (bytes && count)
        buf().readBytes(bytes, count);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::writeBytes(const void *bytes, unsigned int count)
{
    if (bytes && count)
        buf().writeBytes(bytes, count);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvProxyFlatFiler::seek(int offset, int method)
{
    // The graphics writer steps back over what it wrote with method 1 and a negative offset;
    // the buffer only moves forward with that method, so the step back is asked for as such.
    if (method == PvIO::eSeekForward && offset < 0) {
        // Widening before the negation keeps the lowest int from overflowing. Offset -8 with
        // method 1 moves back 8.
        buf().seek(static_cast<std::uint64_t>(-static_cast<long long>(offset)),
                   PvIO::eSeekBackward);
        return Tavo::eOk;
    }
    // The method number is used as a PvIO::SeekType unchanged, so the values callers pass have to
    // equal those of that enum.
    buf().seek(static_cast<std::uint64_t>(static_cast<long long>(offset)),
               static_cast<PvIO::SeekType>(method));
    return Tavo::eOk;
}

long long PvProxyFlatFiler::tell() const
{
    return static_cast<long long>(buf().tell());
}

KtDbFilerController *PvProxyFlatFiler::controller() const
{
    // A caller that asks for a controller gets an exception, not null.
    proxyNotApplicable();
}
