// The compact DWG value forms built from the plain filer operations.
#include "PvDbDwgFilerHelper.h"

#include "KtDbDwgFiler.h"
#include "KtGeCircArc2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Packs doubles, points, thickness, extrusions and 2D curves into the short bit and byte forms of
// DWG data, and unpacks them again. A value with a default is compared with that default by its
// 64-bit image, and only the bytes that differ go out behind a two-bit prefix. Reads and writes
// first ask for the filer's bit stream and work on it directly; where there is none, the filer's
// own operations give the same layout. Each read must take its parts in the order its write put
// them. Many methods return eOk whatever happened, so a caller learns of a failure from
// filerStatus().
constexpr int kDdLastPreR2000Version = 21;
// A thickness of at most this size, of either sign, counts as zero. From R2000 on 5e-11 therefore
// comes back as exactly 0.0, while 2e-10 is written in full.
constexpr double kDdThicknessZero = 1e-10;

// Copies the bytes, since reading a double through an integer pointer would break the language's
// aliasing rules. 1.0 gives 0x3FF0000000000000.
std::uint64_t ddBitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    return bits;
}

// The inverse of ddBitsOf: every bit pattern passes through unchanged, including NaN and infinity,
// which ddCleared then filters out.
double ddDoubleOf(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, 8);
    return value;
}

// Zero, subnormal, infinite and NaN values all read as 0.0.
double ddCleared(double value)
{
    // Bits 52 to 62 hold the exponent: 0 marks zeros and subnormals, 0x7FF infinities and NaN.
    // Since -0.0 has exponent 0 too, it comes back as +0.0.
    const auto exponent = (ddBitsOf(value) >> 52) & 0x7FF;
    return exponent == 0 || exponent == 0x7FF ? 0.0 : value;
}

// Tells whether the thickness and extrusion flags exist in the filer's format. By the numbers of
// the version text table, AC1014 is 21 and gives false, AC1500 is 22 and gives true. The status is
// dropped, so a filer that leaves version untouched counts as current.
bool ddFromR2000(KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version > kDdLastPreR2000Version;
}

// The reads of the value forms go either through the filer's operations or, for the loader's
// stream filers, straight to their bit stream with the same outcome: a bit of a short stream reads
// as the stream gives it and a byte run the stream cannot serve leaves zeros.
struct DdFilerReads
{
    KtDbDwgFiler *filer;

    bool bit() const
    {
        // Starts as false, so a read that stores nothing counts as a clear bit.
        bool value = false;
        (void)filer->readBool(&value);
        return value;
    }

    bool bytes(unsigned char *into, unsigned int count) const
    {
        // Any status but eOk makes ddReadBytesInto leave its target as it was, so bytes taken over
        // from a default stay in place.
        return filer->readBytes(into, count) == Tavo::eOk;
    }

    // A double with a default goes bit by bit and byte run by byte run here.
    bool defaultForm(unsigned &, std::uint64_t &) const { return false; }
};

struct DdStreamReads
{
    PvDwgStream *stream;

    bool bit() const
    {
        bool value = false;
        stream->readBool(value);
        return value;
    }

    // Reports success in every case, so ddReadBytesInto merges whatever the buffer then holds;
    // this is why that buffer is zeroed before the read.
    bool bytes(unsigned char *into, unsigned int count) const
    {
        stream->readBytes(into, count);
        return true;
    }

    // The whole form from held bytes in one step where they serve it, as the bit and byte reads
    // would take it.
    bool defaultForm(unsigned &prefix, std::uint64_t &bits) const
    {
        return stream->readHeldDefaultForm(prefix, bits);
    }
};

// body(reads) with the direct reads where the filer allows them.
template <class Body> auto ddWithReads(KtDbDwgFiler *filer, Body body)
{
    // The body is compiled once for each kind of reads, so it must be generic, and both versions
    // must return the same type for the auto return type to be deduced.
    if (PvDwgStream *stream = PvDwgStreamFiler::directReadStream(filer))
        return body(DdStreamReads{stream});
    return body(DdFilerReads{filer});
}

bool ddReadBit(KtDbDwgFiler *filer)
{
    return DdFilerReads{filer}.bit();
}

// Bytes [first, first + count) of the little-endian representation.
void ddWriteBytesOf(KtDbDwgFiler *filer, std::uint64_t bits, int first, int count)
{
    // The range first + count must not go beyond 8. Shifting the number instead of copying memory
    // keeps the order the same on any host: for 0x11223344, first 2 and count 2 write 0x22, then
    // 0x11.
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    (void)filer->writeBytes(bytes + first, static_cast<unsigned int>(count));
}

// Replaces only bytes First to First + Count - 1 of bits and keeps the others, which lets a caller
// start from a default's image and patch it. A failed read changes nothing.
template <int First, int Count, class Reads>
void ddReadBytesInto(const Reads &reads, std::uint64_t &bits)
{
    static_assert(First >= 0 && Count > 0 && First + Count <= 8, "bytes of a 64-bit value");
    unsigned char bytes[8] = {};
    if (!reads.bytes(bytes, static_cast<unsigned int>(Count)))
        return;
    std::uint64_t read = 0;
    // Goes from the last byte down so that the first byte read ends up lowest: 0x22, 0x11 become
    // 0x1122.
    for (int i = Count - 1; i >= 0; --i)
        read = (read << 8) | bytes[i];
    // Count 8 is handled apart because shifting a 64-bit number by 64 is undefined. For First 4
    // and Count 2 the mask is 0x0000FFFF00000000.
    constexpr std::uint64_t kMask =
            (Count == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * Count)) - 1) << (8 * First);
    bits = (bits & ~kMask) | (read << (8 * First));
}

// A vector along z is filed as exactly (0, 0, 1) or (0, 0, -1).
KtGeVector3d ddAxisRule(KtGeVector3d v)
{
    // Only the sign of z matters here: (0, 0, 0.5) becomes (0, 0, 1). The zero vector gives (0, 0,
    // -1), since 0.0 is not greater than 0.0. A vector with an x or y part passes unchanged and is
    // not normalised.
    if (v.x == 0.0 && v.y == 0.0)
        v.z = v.z > 0.0 ? 1.0 : -1.0;
    return v;
}

} // namespace

// Asks the runtime class tree by name, so a null filer, an unregistered stream filer class or a
// filer without a class gives false.
bool PvDbDwgFilerHelper::IsDwgStreamFiler(KtDbDwgFiler *filer)
{
    if (!filer)
        return false;
    const KtRxClass *streamFiler = ktrxFindClass(L"PvDwgStreamFiler");
    return streamFiler && filer->isA() && filer->isA()->isDerivedFrom(streamFiler);
}

namespace {

// The bytes of a value with a default, in the order they go, and their count; the two prefix
// bits in prefix.
unsigned ddDefaultForm(double value, double defaultValue, std::uint8_t &prefix,
                       unsigned char (&bytes)[8])
{
    // Numeric equality on purpose: -0.0 against 0.0 needs no bytes.
    if (value == defaultValue) {
        prefix = 0;
        return 0;
    }
    const std::uint64_t v = ddBitsOf(value);
    const std::uint64_t d = ddBitsOf(defaultValue);
    unsigned char all[8];
    for (int i = 0; i < 8; ++i)
        all[i] = static_cast<unsigned char>(v >> (8 * i));
    // The top 16 bits hold the sign, the exponent and the first four fraction bits. Against
    // default 1.0, the value 1.5 (0x3FF8...) differs from 0x3FF0... here and needs all eight
    // bytes.
    if ((v >> 48) != (d >> 48)) {
        prefix = 3;
        std::memcpy(bytes, all, 8);
        return 8;
    }
    // Against default 1.0, 1 + 2^-30 is 0x3FF0000000400000 and differs only in the low four bytes,
    // giving prefix 1. 1 + 2^-10 is 0x3FF0040000000000 and differs in bytes 4 and 5, giving prefix
    // 2.
    if (((v >> 32) & 0xFFFF) == ((d >> 32) & 0xFFFF)) {
        prefix = 1;
        std::memcpy(bytes, all, 4);
        return 4;
    }
    // Bytes 4 and 5 go before bytes 0 to 3; the reader merges them in this same order.
    prefix = 2;
    std::memcpy(bytes, all + 4, 2);
    std::memcpy(bytes + 2, all, 4);
    return 6;
}

} // namespace

// Tries the cheapest route first: one or two stores into the stream, then the form built by
// ddDefaultForm, then single bits and a byte run, and for other filers the filer's operations. All
// of them must lay down identical bits, so a change to one form has to be made in each route and
// in ddReadDoubleWithDefault.
Tavo::ErrorStatus PvDbDwgFilerHelper::writeDoubleWithDefault(KtDbDwgFiler *filer, double value,
                                                             double defaultValue)
{
    // A stream filer's bit and byte writes are its stream's own: the bits go there directly,
    // the bytes of each form as one run.
    if (PvDwgStream *stream = PvDwgStreamFiler::directReadStream(filer)) {
        // Mostly the prefix and the form's bytes go as one number, the bytes in their order
        // (the little-endian image's low four, and before them bytes 4 and 5 for prefix 2),
        // at the end of the data in one store; the eight-byte form in two.
        if (value == defaultValue) {
            // After a refused store the whole form is written again further down, so this relies
            // on appendBits having put nothing into the stream when it returns false.
            if (stream->appendBits(0, 2))
                return Tavo::eOk;
        } else {
            const std::uint64_t v = ddBitsOf(value);
            const std::uint64_t d = ddBitsOf(defaultValue);
            // The number's top bits go first, so the bytes are swapped to let byte 0 lead:
            // 0x11223344 becomes 0x44332211.
            const std::uint64_t low = __builtin_bswap32(static_cast<std::uint32_t>(v));
            if ((v >> 48) != (d >> 48)) {
                // Prefix and value make 66 bits, too many for one 64-bit number. Once the prefix
                // is in, a refused value must go out through writeBytes right here, because the
                // general route below would write the prefix a second time.
                if (stream->appendBits(3, 2)) {
                    if (!stream->appendBits(__builtin_bswap64(v), 64, true)) {
                        unsigned char bytes[8];
                        for (int i = 0; i < 8; ++i)
                            bytes[i] = static_cast<unsigned char>(v >> (8 * i));
                        stream->writeBytes(bytes, 8);
                    }
                    return Tavo::eOk;
                }
            } else if (((v >> 32) & 0xFFFF) == ((d >> 32) & 0xFFFF)) {
                // The prefix 01 sits just above the 32 value bits, so 2 + 32 = 34 bits go out with
                // the prefix in front.
                if (stream->appendBits((std::uint64_t{1} << 32) | low, 34, true))
                    return Tavo::eOk;
            } else {
                const std::uint64_t middle = __builtin_bswap16(static_cast<std::uint16_t>(v >> 32));
                // Here 2 prefix bits, 16 middle bits and 32 low bits make 50, with the prefix at
                // bit 48.
                if (stream->appendBits((std::uint64_t{2} << 48) | (middle << 32) | low, 50, true))
                    return Tavo::eOk;
            }
        }
        std::uint8_t prefix = 0;
        unsigned char bytes[8];
        const unsigned count = ddDefaultForm(value, defaultValue, prefix, bytes);
        // The prefix and up to six bytes as one number, at the end of the data in one store:
        // the bits after the bytes are cleared as their run clears them.
        if (count <= 6) {
            std::uint64_t bits = prefix & 3u;
            // Each step moves the prefix up by one byte, so with four bytes it ends at bit 32, in
            // front of them all.
            for (unsigned i = 0; i < count; ++i)
                bits = (bits << 8) | bytes[i];
            if (stream->appendBits(bits, 2 + 8 * count, count != 0))
                return Tavo::eOk;
        } else if (stream->appendBits(prefix & 3u, 2)) {
            stream->writeBytes(bytes, count);
            return Tavo::eOk;
        }
        // The last resort writes the high prefix bit first, the order in which the reader takes
        // the two bits.
        stream->writeBool((prefix & 2) != 0);
        stream->writeBool((prefix & 1) != 0);
        if (count != 0)
            stream->writeBytes(bytes, count);
        return Tavo::eOk;
    }
    // Numeric equality on purpose: -0.0 against 0.0 needs no bytes.
    if (value == defaultValue) {
        (void)filer->writeBool(false);
        (void)filer->writeBool(false);
        return Tavo::eOk;
    }
    const std::uint64_t v = ddBitsOf(value);
    const std::uint64_t d = ddBitsOf(defaultValue);
    if ((v >> 48) != (d >> 48)) {
        (void)filer->writeBool(true);
        (void)filer->writeBool(true);
        ddWriteBytesOf(filer, v, 0, 8);
        return Tavo::eOk;
    }
    if (((v >> 32) & 0xFFFF) == ((d >> 32) & 0xFFFF)) {
        (void)filer->writeBool(false);
        (void)filer->writeBool(true);
        // The low four bytes go as two runs of two, matching the two-byte reads in
        // ddReadDoubleWithDefault; each run is a separate call on the filer.
        ddWriteBytesOf(filer, v, 0, 2);
        ddWriteBytesOf(filer, v, 2, 2);
        return Tavo::eOk;
    }
    (void)filer->writeBool(true);
    (void)filer->writeBool(false);
    ddWriteBytesOf(filer, v, 4, 2);
    ddWriteBytesOf(filer, v, 0, 2);
    ddWriteBytesOf(filer, v, 2, 2);
    return Tavo::eOk;
}

namespace {

template <class Reads> double ddReadDoubleWithDefault(const Reads &reads, double defaultValue)
{
    // Starts from the default's image, so the bytes a short form leaves out are already there.
    // With default 1.0, prefix 2 and the bytes 00 04 00 00 00 00, bytes 4 and 5 become 0x0400
    // while 0x3FF0 stays on top, which gives 1 + 2^-10.
    std::uint64_t bits = ddBitsOf(defaultValue);
    unsigned prefix = 0;
    // On false the prefix is read from the stream's present position, so a refused attempt must
    // not have consumed anything.
    if (!reads.defaultForm(prefix, bits)) {
        const bool high = reads.bit();
        const bool low = reads.bit();
        prefix = (high ? 2u : 0u) | (low ? 1u : 0u);
        if (prefix == 3) {
            ddReadBytesInto<0, 8>(reads, bits);
        } else if (prefix != 0) {
            if (high)
                ddReadBytesInto<4, 2>(reads, bits);
            ddReadBytesInto<0, 2>(reads, bits);
            ddReadBytesInto<2, 2>(reads, bits);
        }
    }
    return PvDbDwgFilerHelper::defaultFormValue(prefix, bits, defaultValue);
}

// Starts from zero, so a failed read gives 0.0, as do stored infinities, NaN and subnormals.
template <class Reads> double ddReadRawDouble(const Reads &reads)
{
    std::uint64_t bits = 0;
    ddReadBytesInto<0, 8>(reads, bits);
    return ddCleared(ddDoubleOf(bits));
}

} // namespace

// Returns eOk even when the filer failed; value is set in any case, and filerStatus() tells
// whether it can be used.
Tavo::ErrorStatus PvDbDwgFilerHelper::readDoubleWithDefault(KtDbDwgFiler *filer, double &value,
                                                            double defaultValue)
{
    value = ddWithReads(filer, [defaultValue](const auto &reads) {
        return ddReadDoubleWithDefault(reads, defaultValue);
    });
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::writePointWithDefault(KtDbDwgFiler *filer,
                                                            const KtGePoint3d &point,
                                                            const KtGePoint3d &defaultPoint)
{
    // Each coordinate has its own prefix and its own default. The single results are always eOk,
    // hence the filer's status at the end.
    for (unsigned int i = 0; i < 3; ++i)
        (void)writeDoubleWithDefault(filer, point[i], defaultPoint[i]);
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::readPointWithDefault(KtDbDwgFiler *filer, KtGePoint3d &point,
                                                           KtGePoint3d &defaultPoint)
{
    ddWithReads(filer, [&point, &defaultPoint](const auto &reads) {
        // The default is passed by value before the coordinate is assigned, so point and
        // defaultPoint may be the same object.
        for (unsigned int i = 0; i < 3; ++i)
            point[i] = ddReadDoubleWithDefault(reads, defaultPoint[i]);
        return 0;
    });
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::writePoint3PairWDef(KtDbDwgFiler *filer,
                                                          const KtGePoint3d &first,
                                                          const KtGePoint3d &second)
{
    // One flag drops both z values, so a single nonzero z forces all three coordinates out. For
    // (1, 2, 0) and (1, 5, 0) this takes 1 flag bit, 64 + 2 bits for x, as the second x equals the
    // first, and 64 + 66 for y: 197 bits.
    const bool flat = first.z == 0.0 && second.z == 0.0;
    (void)filer->writeBool(flat);
    for (unsigned int i = 0; i < (flat ? 2u : 3u); ++i) {
        (void)writeRawDouble(filer, first[i]);
        (void)writeDoubleWithDefault(filer, second[i], first[i]);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::readPoint3PairWDef(KtDbDwgFiler *filer, KtGePoint3d &first,
                                                         KtGePoint3d &second)
{
    const bool flat = ddWithReads(filer, [&first, &second](const auto &reads) {
        const bool flatPair = reads.bit();
        for (unsigned int i = 0; i < (flatPair ? 2u : 3u); ++i) {
            first[i] = ddReadRawDouble(reads);
            // The first point's coordinate serves as the default here, so it has to be read before
            // this one.
            second[i] = ddReadDoubleWithDefault(reads, first[i]);
        }
        return flatPair;
    });
    // A flat pair holds no z in the file; without this the callers' old z values would remain.
    if (flat) {
        first.z = 0.0;
        second.z = 0.0;
    }
    return Tavo::eOk;
}

// Writes the image as it stands, while readRawDouble turns infinities, NaN and subnormals into
// 0.0, so those do not survive a round trip.
Tavo::ErrorStatus PvDbDwgFilerHelper::writeRawDouble(KtDbDwgFiler *filer, double value)
{
    if (PvDwgStream *stream = PvDwgStreamFiler::directReadStream(filer)) {
        const std::uint64_t bits = ddBitsOf(value);
        // The little-endian image, first byte at the top, at the end of the data in one store,
        // as the byte run below puts it.
        if (stream->appendBits(__builtin_bswap64(bits), 64, true))
            return Tavo::eOk;
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
        stream->writeBytes(bytes, 8);
        return Tavo::eOk;
    }
    ddWriteBytesOf(filer, ddBitsOf(value), 0, 8);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::readRawDouble(KtDbDwgFiler *filer, double &value)
{
    value = ddWithReads(filer, [](const auto &reads) { return ddReadRawDouble(reads); });
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::writeRawUInt16(KtDbDwgFiler *filer, unsigned short value)
{
    ddWriteBytesOf(filer, value, 0, 2);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::writeRawUInt32(KtDbDwgFiler *filer, unsigned int value)
{
    // Low half first: 0x11223344 goes out as 44 33, then 22 11.
    ddWriteBytesOf(filer, value, 0, 2);
    ddWriteBytesOf(filer, value, 2, 2);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::writeRawUInt64(KtDbDwgFiler *filer, unsigned long long value)
{
    // Four runs of two bytes, lowest first, which readRawUInt64 takes back one by one.
    for (int i = 0; i < 4; ++i)
        ddWriteBytesOf(filer, value, 2 * i, 2);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::readRawUInt16(KtDbDwgFiler *filer, unsigned short &value)
{
    // Bits not delivered stay zero, so a failed read gives 0 and still returns eOk.
    std::uint64_t bits = 0;
    ddReadBytesInto<0, 2>(DdFilerReads{filer}, bits);
    value = static_cast<unsigned short>(bits);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::readRawUInt32(KtDbDwgFiler *filer, unsigned int &value)
{
    std::uint64_t bits = 0;
    ddWithReads(filer, [&bits](const auto &reads) {
        // Both halves are patched into one number; if one run fails, its half stays zero and the
        // other is still read.
        ddReadBytesInto<0, 2>(reads, bits);
        ddReadBytesInto<2, 2>(reads, bits);
        return 0;
    });
    value = static_cast<unsigned int>(bits);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::readRawUInt64(KtDbDwgFiler *filer, unsigned long long &value)
{
    std::uint64_t bits = 0;
    const DdFilerReads reads{filer};
    ddReadBytesInto<0, 2>(reads, bits);
    ddReadBytesInto<2, 2>(reads, bits);
    ddReadBytesInto<4, 2>(reads, bits);
    ddReadBytesInto<6, 2>(reads, bits);
    value = bits;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::writeThickness(KtDbDwgFiler *filer, double thickness)
{
    if (!ddFromR2000(filer)) {
        (void)filer->writeDouble(thickness);
        return filer->filerStatus();
    }
    // The absolute value is taken so that tiny negative values count as zero too. NaN fails the
    // comparison and is written in full.
    const bool zero = std::fabs(thickness) <= kDdThicknessZero;
    (void)filer->writeBool(zero);
    if (!zero)
        (void)filer->writeDouble(thickness);
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::readThickness(KtDbDwgFiler *filer, double &thickness)
{
    thickness = 0.0;
    // The order of the tests matters: before R2000 there is no flag, and reading one would take
    // the first bit of the double. With a set flag the 0.0 from above stands.
    if (!ddFromR2000(filer) || !ddReadBit(filer))
        (void)filer->readDouble(&thickness);
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::writeExtrusion(KtDbDwgFiler *filer,
                                                     const KtGeVector3d &extrusion)
{
    if (!ddFromR2000(filer))
        return writeR13Extrusion(filer, extrusion);
    // Compares exactly, without tolerance. (0, 0, 5) gets a clear flag and then goes through the
    // axis rule, so it is stored as a full (0, 0, 1).
    const bool isZAxis = extrusion.x == 0.0 && extrusion.y == 0.0 && extrusion.z == 1.0;
    (void)filer->writeBool(isZAxis);
    if (isZAxis)
        return filer->filerStatus();
    return writeR13Extrusion(filer, extrusion);
}

Tavo::ErrorStatus PvDbDwgFilerHelper::writeThicknessAndExtrusion(KtDbDwgFiler *filer,
                                                                 double thickness,
                                                                 const KtGeVector3d &extrusion,
                                                                 bool extrusionFirst)
{
    // Mostly no thickness and the z axis: from R2000 their two set bits, in either order, go
    // straight into a stream filer's stream in one store.
    if (PvDwgStream *stream = PvDwgStreamFiler::directReadStream(filer)) {
        const bool zero = std::fabs(thickness) <= kDdThicknessZero;
        const bool isZAxis = extrusion.x == 0.0 && extrusion.y == 0.0 && extrusion.z == 1.0;
        // Before R2000 neither flag exists, so both values must then go out in full by the way
        // below.
        if (zero && isZAxis && ddFromR2000(filer)) {
            stream->writeFlagRun(3, 2);
            return filer->filerStatus();
        }
    }
    // The order is not recorded in the data, so the reading side must know it and use the same
    // one.
    if (extrusionFirst) {
        (void)writeExtrusion(filer, extrusion);
        (void)writeThickness(filer, thickness);
    } else {
        (void)writeThickness(filer, thickness);
        (void)writeExtrusion(filer, extrusion);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::readExtrusion(KtDbDwgFiler *filer, KtGeVector3d &extrusion)
{
    // The flag is read only from R2000 on; if it is set, no vector follows in the data.
    if (ddFromR2000(filer) && ddReadBit(filer)) {
        extrusion = KtGeVector3d(0.0, 0.0, 1.0);
        return filer->filerStatus();
    }
    return readR13Extrusion(filer, extrusion);
}

Tavo::ErrorStatus PvDbDwgFilerHelper::writeR13Extrusion(KtDbDwgFiler *filer,
                                                        const KtGeVector3d &extrusion)
{
    (void)filer->writeVector3d(ddAxisRule(extrusion));
    return filer->filerStatus();
}

// Gives the vector as writeR13Extrusion would store it, without touching a filer.
KtGeVector3d PvDbDwgFilerHelper::r13Extrusion(const KtGeVector3d &extrusion)
{
    return ddAxisRule(extrusion);
}

Tavo::ErrorStatus PvDbDwgFilerHelper::readR13Extrusion(KtDbDwgFiler *filer, KtGeVector3d &extrusion)
{
    (void)filer->readVector3d(&extrusion);
    // Applied after reading as well, so an axis vector filed with another length, such as (0, 0,
    // 0.5), still comes back as a unit vector.
    extrusion = ddAxisRule(extrusion);
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::outFields(KtDbDwgFiler *filer, const KtGeLineSeg2d &line)
{
    (void)filer->writePoint2d(line.startPoint());
    (void)filer->writePoint2d(line.endPoint());
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::inFields(KtDbDwgFiler *filer, KtGeLineSeg2d &line)
{
    KtGePoint2d start;
    KtGePoint2d end;
    (void)filer->readPoint2d(&start);
    (void)filer->readPoint2d(&end);
    line.set(start, end);
    return filer->filerStatus();
}

// The arc's angles count from its reference vector, which outFields does not write. They are
// turned here to count from the x axis, which inFields gives back as the reference.
void PvDbDwgFilerHelper::arcAnglesFromXAxis(const KtGeCircArc2d &arc, double &start, double &end)
{
    constexpr double kTwoPi = 6.283185307179586;
    start = arc.startAng();
    end = arc.endAng();
    const KtGeVector2d ref = arc.refVec();
    const double turn = std::atan2(ref.y, ref.x);
    if (turn == 0.0)
        return;
    // A clockwise arc runs its angles the other way round.
    const double shift = arc.isClockWise() ? -turn : turn;
    // Takes off whole turns so that start lands in 0 to 2 pi; end moves by the same amount, which
    // keeps the sweep but may leave end above 2 pi. A clockwise arc from 0 to pi with its
    // reference along y has shift -pi/2 and whole -2 pi, so it becomes 3 pi/2 to 5 pi/2.
    const double whole = std::floor((start + shift) / kTwoPi) * kTwoPi;
    start += shift - whole;
    end += shift - whole;
}

Tavo::ErrorStatus PvDbDwgFilerHelper::outFields(KtDbDwgFiler *filer, const KtGeCircArc2d &arc)
{
    double start = 0.0;
    double end = 0.0;
    arcAnglesFromXAxis(arc, start, end);
    (void)filer->writePoint2d(arc.center());
    (void)filer->writeDouble(arc.radius());
    (void)filer->writeDouble(start);
    (void)filer->writeDouble(end);
    (void)filer->writeBool(!arc.isClockWise());
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::inFields(KtDbDwgFiler *filer, KtGeCircArc2d &arc)
{
    KtGePoint2d center;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    bool counterClockwise = true;
    (void)filer->readPoint2d(&center);
    (void)filer->readDouble(&radius);
    (void)filer->readDouble(&start);
    (void)filer->readDouble(&end);
    (void)filer->readBool(&counterClockwise);
    // The file holds a counter-clockwise flag while set takes a clockwise one, hence the negation,
    // which undoes the one in outFields.
    arc.set(center, radius, start, end, KtGeVector2d::kXAxis, !counterClockwise);
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::outFields(KtDbDwgFiler *filer, const KtGeEllipArc2d &arc)
{
    // The major axis is filed multiplied by this radius, so its length carries the radius and only
    // the ratio of the radii follows. A zero radius files ratio 0.0 instead of dividing by zero.
    const double majorRadius = arc.majorRadius();
    (void)filer->writePoint2d(arc.center());
    (void)filer->writeVector2d(arc.majorAxis() * majorRadius);
    (void)filer->writeDouble(majorRadius != 0.0 ? arc.minorRadius() / majorRadius : 0.0);
    (void)filer->writeDouble(arc.startAng());
    (void)filer->writeDouble(arc.endAng());
    (void)filer->writeBool(!arc.isClockWise());
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::inFields(KtDbDwgFiler *filer, KtGeEllipArc2d &arc)
{
    KtGePoint2d center;
    KtGeVector2d major;
    double ratio = 0.0;
    double start = 0.0;
    double end = 0.0;
    bool counterClockwise = false;
    (void)filer->readPoint2d(&center);
    (void)filer->readVector2d(&major);
    (void)filer->readDouble(&ratio);
    (void)filer->readDouble(&start);
    (void)filer->readDouble(&end);
    (void)filer->readBool(&counterClockwise);
    // Recovers the radius from the filed vector. A major vector (2, 0) with ratio 0.5 and the flag
    // set gives radii 2 and 1 and a minor axis along +y; set receives the direction only through
    // the side on which the minor axis lies.
    const double majorRadius = major.length();
    // z x major turns the major axis a quarter counter-clockwise; major x z clockwise.
    const KtGeVector2d minor =
            counterClockwise ? KtGeVector2d(-major.y, major.x) : KtGeVector2d(major.y, -major.x);
    arc.set(center, major.normal(), minor.normal(), majorRadius, ratio * majorRadius, start, end);
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::outFields(KtDbDwgFiler *filer, const KtGeNurbCurve2d &)
{
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::inFields(KtDbDwgFiler *filer, KtGeNurbCurve2d &)
{
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::outFields(KtDbDwgFiler *filer,
                                                const KtGePolyline2dWithBulge &)
{
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::inFields(KtDbDwgFiler *filer, KtGePolyline2dWithBulge &)
{
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::writeResBuf(KtDbDwgFiler *filer, resbuf *)
{
    return filer->filerStatus();
}

Tavo::ErrorStatus PvDbDwgFilerHelper::readResBuf(KtDbDwgFiler *filer, resbuf *&)
{
    return filer->filerStatus();
}
