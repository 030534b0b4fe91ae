#pragma once

// An object's plain field reads from a DWG filer, without a call per value where the filer allows.

#include "KtDbDwgFiler.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDbAuxDwgFiler.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"

#include <cstdint>
#include <cstring>

/// Reads the values of one object's fields as the filer's own reads would: for the loader's
/// stream filers (PvDwgStreamFiler::readsDirectly) straight from their data stream, inline, with
/// the same values, position and exceptions; for any other filer through its operations. Like
/// the stream filers' reads, the direct ones set no filer status. References still go through
/// the filer. Made on the stack for one object's read; the filer outlives it.
class PvDwgFieldReader
{
public:
    explicit PvDwgFieldReader(KtDbDwgFiler *filer)
        : m_filer(filer), m_stream(PvDwgStreamFiler::directReadStream(filer))
    {}

    KtDbDwgFiler *filer() const { return m_filer; }

    /// Each read answers what the filer's read answers: eOk for the direct reads.

    /// B.
    Tavo::ErrorStatus readBool(bool &value)
    {
        if (!m_stream)
            return m_filer->readBool(&value);
        m_stream->readBool(value);
        return Tavo::eOk;
    }

    bool readBool()
    {
        bool value = false;
        (void)readBool(value);
        return value;
    }

    /// Two bits, the first the high one, as a number 0..3.
    int readBoolPair()
    {
        const bool high = readBool();
        const bool low = readBool();
        return (high ? 2 : 0) | (low ? 1 : 0);
    }

    /// RC.
    Tavo::ErrorStatus readInt8(char &value)
    {
        if (!m_stream)
            return m_filer->readInt8(&value);
        std::uint8_t read = 0;
        m_stream->readUInt8(read);
        value = static_cast<char>(read);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus readUInt8(unsigned char &value)
    {
        if (!m_stream)
            return m_filer->readUInt8(&value);
        std::uint8_t read = 0;
        m_stream->readUInt8(read);
        value = read;
        return Tavo::eOk;
    }

    /// BS.
    Tavo::ErrorStatus readInt16(short &value)
    {
        if (!m_stream)
            return m_filer->readInt16(&value);
        std::int16_t read = 0;
        m_stream->readInt16(read);
        value = read;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus readUInt16(unsigned short &value)
    {
        if (!m_stream)
            return m_filer->readUInt16(&value);
        std::int16_t read = 0;
        m_stream->readInt16(read);
        value = static_cast<unsigned short>(read);
        return Tavo::eOk;
    }

    /// BL.
    Tavo::ErrorStatus readInt32(int &value)
    {
        if (!m_stream)
            return m_filer->readInt32(&value);
        std::int32_t read = 0;
        m_stream->readInt32(read);
        value = read;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus readUInt32(unsigned int &value)
    {
        if (!m_stream)
            return m_filer->readUInt32(&value);
        std::int32_t read = 0;
        m_stream->readInt32(read);
        value = static_cast<unsigned int>(read);
        return Tavo::eOk;
    }

    /// BD.
    Tavo::ErrorStatus readDouble(double &value)
    {
        if (!m_stream)
            return m_filer->readDouble(&value);
        double read = 0.0;
        if (m_stream->readHeldDoubles(&read, 1) == 0)
            m_stream->readDouble(read);
        value = read;
        return Tavo::eOk;
    }

    /// 3BD, each coordinate beyond +-1e100 read as +-1e100.
    Tavo::ErrorStatus readPoint3d(KtGePoint3d &value)
    {
        if (!m_stream)
            return m_filer->readPoint3d(&value);
        readDoubles3(value.x, value.y, value.z);
        value.x = clamped(value.x);
        value.y = clamped(value.y);
        value.z = clamped(value.z);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus readVector3d(KtGeVector3d &value)
    {
        if (!m_stream)
            return m_filer->readVector3d(&value);
        readDoubles3(value.x, value.y, value.z);
        value.x = clamped(value.x);
        value.y = clamped(value.y);
        value.z = clamped(value.z);
        return Tavo::eOk;
    }

    /// 2RD, as readPoint3d clamps.
    Tavo::ErrorStatus readPoint2d(KtGePoint2d &value)
    {
        if (!m_stream)
            return m_filer->readPoint2d(&value);
        m_stream->readRawDouble(value.x);
        m_stream->readRawDouble(value.y);
        value.x = clamped(value.x);
        value.y = clamped(value.y);
        return Tavo::eOk;
    }

    /// PvDbDwgFilerHelper::readRawDouble.
    Tavo::ErrorStatus readRawDouble(double &value)
    {
        if (!m_stream || !m_stream->readHeldRawDouble(value))
            return PvDbDwgFilerHelper::readRawDouble(m_filer, value);
        return Tavo::eOk;
    }

    /// PvDbDwgFilerHelper::readDoubleWithDefault.
    Tavo::ErrorStatus readDoubleWithDefault(double &value, double defaultValue)
    {
        if (m_stream) {
            unsigned prefix = 0;
            std::uint64_t bits = 0;
            std::memcpy(&bits, &defaultValue, sizeof bits);
            if (m_stream->readHeldDefaultForm(prefix, bits)) {
                value = PvDbDwgFilerHelper::defaultFormValue(prefix, bits, defaultValue);
                return Tavo::eOk;
            }
        }
        return PvDbDwgFilerHelper::readDoubleWithDefault(m_filer, value, defaultValue);
    }

    /// PvDbDwgFilerHelper::readR13Extrusion, its status not answered.
    void readR13Extrusion(KtGeVector3d &extrusion)
    {
        if (!m_stream) {
            (void)PvDbDwgFilerHelper::readR13Extrusion(m_filer, extrusion);
            return;
        }
        (void)readVector3d(extrusion);
        // A vector along z is filed as exactly (0, 0, 1) or (0, 0, -1).
        if (extrusion.x == 0.0 && extrusion.y == 0.0)
            extrusion.z = extrusion.z > 0.0 ? 1.0 : -1.0;
    }

    /// PvDbDwgFilerHelper::readExtrusion for a filer of version version, its status not
    /// answered.
    void readExtrusion(KtGeVector3d &extrusion, int version)
    {
        if (!m_stream) {
            (void)PvDbDwgFilerHelper::readExtrusion(m_filer, extrusion);
            return;
        }
        if (version > kLastPreR2000Version && readBool())
            extrusion = KtGeVector3d(0.0, 0.0, 1.0);
        else
            readR13Extrusion(extrusion);
    }

    /// PvDbDwgFilerHelper::readThickness for a filer of version version, its status not
    /// answered.
    void readThickness(double &thickness, int version)
    {
        if (!m_stream) {
            (void)PvDbDwgFilerHelper::readThickness(m_filer, thickness);
            return;
        }
        thickness = 0.0;
        if (version <= kLastPreR2000Version || !readBool())
            (void)readDouble(thickness);
    }

    /// A run of short fields read from one look at the stream's next bits: each run read takes
    /// its field from the look while the look holds the field's whole form, and otherwise ends
    /// the run and reads the field as its single read does, as every run read after it does
    /// too. The values, position and exceptions are those of the single reads. endRun must
    /// come before any other read; a filer read through its operations has no look.
    void beginRun()
    {
        m_lookTaken = 0;
        m_lookLeft = m_stream ? m_stream->peekHeldBits(m_look) : 0;
    }

    /// Puts the position past the fields the run took.
    void endRun()
    {
        if (m_lookTaken != 0)
            m_stream->skipHeldBits(m_lookTaken);
        m_lookTaken = 0;
        m_lookLeft = 0;
    }

    /// readBool in a run.
    [[gnu::always_inline]] bool runBool()
    {
        if (m_lookLeft != 0) {
            const bool bit = (m_look >> 63) != 0;
            takeLook(1);
            return bit;
        }
        return boolAfterRun(m_filer, m_stream, dropLook());
    }

    /// readBoolPair in a run.
    [[gnu::always_inline]] int runBoolPair()
    {
        if (m_lookLeft >= 2) {
            const auto pair = static_cast<int>(m_look >> 62);
            takeLook(2);
            return pair;
        }
        return boolPairAfterRun(m_filer, m_stream, dropLook());
    }

    /// readInt16 in a run.
    [[gnu::always_inline]] void runInt16(short &value)
    {
        if (m_lookLeft >= 2) {
            const auto prefix = static_cast<unsigned>(m_look >> 62);
            const unsigned length = prefix == 0 ? 18 : prefix == 1 ? 10 : 2;
            if (length <= m_lookLeft) {
                // RS bytes low first.
                value = prefix == 0   ? static_cast<short>(((m_look >> 54) & 0xFF)
                                                         | ((m_look >> 38) & 0xFF00))
                        : prefix == 1 ? static_cast<short>((m_look >> 54) & 0xFF)
                        : prefix == 2 ? short{0}
                                      : short{256};
                takeLook(length);
                return;
            }
        }
        int16AfterRun(m_filer, m_stream, dropLook(), value);
    }

    /// readInt8 and readUInt8 in a run.
    [[gnu::always_inline]] void runUInt8(unsigned char &value)
    {
        if (m_lookLeft >= 8) {
            value = static_cast<unsigned char>(m_look >> 56);
            takeLook(8);
            return;
        }
        uint8AfterRun(m_filer, m_stream, dropLook(), value);
    }

    [[gnu::always_inline]] void runInt8(char &value)
    {
        if (m_lookLeft >= 8) {
            value = static_cast<char>(m_look >> 56);
            takeLook(8);
            return;
        }
        int8AfterRun(m_filer, m_stream, dropLook(), value);
    }

    /// readDouble in a run: its two-bit forms from the look, a raw one after the run.
    [[gnu::always_inline]] void runDouble(double &value)
    {
        if (m_lookLeft >= 2) {
            const auto prefix = static_cast<unsigned>(m_look >> 62);
            if (prefix != 0) {
                value = prefix == 1 ? 1.0 : 0.0;
                takeLook(2);
                return;
            }
        }
        doubleAfterRun(m_filer, m_stream, dropLook(), value);
    }

    /// The filer's readHardPointerId, through its reference form where it has one.
    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId &id)
    {
        if (!m_stream)
            return m_filer->readHardPointerId(&id);
        return static_cast<PvDbAuxDwgFiler *>(m_filer)->readHardPointerId(id);
    }

    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId &id)
    {
        if (!m_stream)
            return m_filer->readHardOwnershipId(&id);
        return static_cast<PvDbAuxDwgFiler *>(m_filer)->readHardOwnershipId(id);
    }

    /// A BL read as 0 from its two-bit zero code in place: true with it read as readInt32 reads
    /// it; false, with nothing read, for any other code or filer, or where the held bytes or the
    /// bit length cannot serve it.
    bool readZeroInt32() { return m_stream != nullptr && m_stream->readHeldZeroBitShort(); }

    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId &id)
    {
        if (!m_stream)
            return m_filer->readSoftPointerId(&id);
        return static_cast<PvDbAuxDwgFiler *>(m_filer)->readSoftPointerId(id);
    }

private:
    static constexpr int kLastPreR2000Version = 21;

    // The stream's rule for coordinates: beyond +-1e100 they read as +-1e100.
    static double clamped(double v)
    {
        constexpr double kLimit = 1e100;
        return v > kLimit ? kLimit : v < -kLimit ? -kLimit : v;
    }

    void takeLook(unsigned bits)
    {
        m_look <<= bits;
        m_lookLeft -= bits;
        m_lookTaken += bits;
    }

    // The reader of filer and stream as they are, without looking the filer's class up again.
    PvDwgFieldReader(KtDbDwgFiler *filer, PvDwgStream *stream) : m_filer(filer), m_stream(stream) {}

    // The look's state for a read it cannot serve: the bits it took, the run ended.
    unsigned dropLook()
    {
        const unsigned taken = m_lookTaken;
        m_lookTaken = 0;
        m_lookLeft = 0;
        return taken;
    }

    // A run read the look cannot serve: the position put past what the run took, then the
    // single read. Out of line, with the reader's parts as values so that the reader itself
    // stays in registers.
    [[gnu::noinline]] static bool boolAfterRun(KtDbDwgFiler *filer, PvDwgStream *stream,
                                               unsigned taken)
    {
        if (taken != 0)
            stream->skipHeldBits(taken);
        return PvDwgFieldReader(filer, stream).readBool();
    }

    [[gnu::noinline]] static int boolPairAfterRun(KtDbDwgFiler *filer, PvDwgStream *stream,
                                                  unsigned taken)
    {
        if (taken != 0)
            stream->skipHeldBits(taken);
        return PvDwgFieldReader(filer, stream).readBoolPair();
    }

    [[gnu::noinline]] static void int16AfterRun(KtDbDwgFiler *filer, PvDwgStream *stream,
                                                unsigned taken, short &value)
    {
        if (taken != 0)
            stream->skipHeldBits(taken);
        (void)PvDwgFieldReader(filer, stream).readInt16(value);
    }

    [[gnu::noinline]] static void uint8AfterRun(KtDbDwgFiler *filer, PvDwgStream *stream,
                                                unsigned taken, unsigned char &value)
    {
        if (taken != 0)
            stream->skipHeldBits(taken);
        (void)PvDwgFieldReader(filer, stream).readUInt8(value);
    }

    [[gnu::noinline]] static void int8AfterRun(KtDbDwgFiler *filer, PvDwgStream *stream,
                                               unsigned taken, char &value)
    {
        if (taken != 0)
            stream->skipHeldBits(taken);
        (void)PvDwgFieldReader(filer, stream).readInt8(value);
    }

    [[gnu::noinline]] static void doubleAfterRun(KtDbDwgFiler *filer, PvDwgStream *stream,
                                                 unsigned taken, double &value)
    {
        if (taken != 0)
            stream->skipHeldBits(taken);
        (void)PvDwgFieldReader(filer, stream).readDouble(value);
    }

    // Three BDs from the stream, each coordinate set as its own read would set it.
    void readDoubles3(double &x, double &y, double &z)
    {
        double xyz[3];
        const unsigned held = m_stream->readHeldDoubles(xyz, 3);
        if (held == 3) {
            x = xyz[0];
            y = xyz[1];
            z = xyz[2];
            return;
        }
        if (held > 0)
            x = xyz[0];
        else
            m_stream->readDouble(x);
        if (held > 1)
            y = xyz[1];
        else
            m_stream->readDouble(y);
        m_stream->readDouble(z);
    }

    KtDbDwgFiler *m_filer;
    PvDwgStream *m_stream;
    // The run's look: its bits not taken yet at the top, how many of them the record holds, and
    // how many the run took.
    std::uint64_t m_look = 0;
    unsigned m_lookLeft = 0;
    unsigned m_lookTaken = 0;
};
