/*
 * Checks that a field reader gives the same values, bit positions and exceptions whether it takes
 * its fields straight from a stream filer's stream or calls a filer's virtual operations. A record
 * is written behind zero to seven lead bits, then one read function goes over it through both
 * kinds of filer and the two results are compared. The forwarding filer wraps a stream filer so
 * that the reader finds no direct stream in it. Each write function and its read function must
 * keep the same field order, since nothing in the record marks where a field starts. Lists of
 * expected numbers pin the complete record, so that an error common to both paths shows too.
 */
#include "PvDwgFieldReader.h"

#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A filer of its own class that hands every typed read to a stream filer, so that a reader on it
// goes through the filer operations; it reports the version it is given.
class FieldForwardingFiler : public PvDbAuxDwgFiler
{
public:
    FieldForwardingFiler(PvDwgStreamFiler &inner, KtDb::KtDbDwgVersion version)
        : m_inner(inner), m_version(version)
    {}

    // Fixed at eOk, and the two status setters below do nothing, so a failure in the inner filer
    // reaches the reader only as the status a read returns or as an exception.
    Tavo::ErrorStatus filerStatus() const override { return Tavo::eOk; }

    int filerType() const override { return KtDb::kFileFiler; }

    void setFilerStatus(Tavo::ErrorStatus) override {}

    void resetFilerStatus() override {}

    // The inner filer does the reading, so the position is its own; this class keeps none.
    long long tell() const override { return m_inner.tell(); }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    using PvDbAuxDwgFiler::readBool;
    using PvDbAuxDwgFiler::readDouble;
    using PvDbAuxDwgFiler::readHardPointerId;
    using PvDbAuxDwgFiler::readInt16;
    using PvDbAuxDwgFiler::readInt32;
    using PvDbAuxDwgFiler::readInt8;
    using PvDbAuxDwgFiler::readPoint2d;
    using PvDbAuxDwgFiler::readPoint3d;
    using PvDbAuxDwgFiler::readUInt16;
    using PvDbAuxDwgFiler::readUInt32;
    using PvDbAuxDwgFiler::readUInt8;
    using PvDbAuxDwgFiler::readVector3d;

    // An override hides the base's other overloads of its name; the using declarations above keep
    // those callable on this class.
    Tavo::ErrorStatus readBool(bool &value) override { return m_inner.readBool(value); }

    Tavo::ErrorStatus readInt8(char &value) override { return m_inner.readInt8(value); }

    Tavo::ErrorStatus readUInt8(unsigned char &value) override { return m_inner.readUInt8(value); }

    Tavo::ErrorStatus readInt16(short &value) override { return m_inner.readInt16(value); }

    Tavo::ErrorStatus readUInt16(unsigned short &value) override
    {
        return m_inner.readUInt16(value);
    }

    Tavo::ErrorStatus readInt32(int &value) override { return m_inner.readInt32(value); }

    Tavo::ErrorStatus readUInt32(unsigned int &value) override { return m_inner.readUInt32(value); }

    Tavo::ErrorStatus readDouble(double &value) override { return m_inner.readDouble(value); }

    Tavo::ErrorStatus readPoint2d(KtGePoint2d &value) override
    {
        return m_inner.readPoint2d(value);
    }

    Tavo::ErrorStatus readPoint3d(KtGePoint3d &value) override
    {
        return m_inner.readPoint3d(value);
    }

    Tavo::ErrorStatus readVector3d(KtGeVector3d &value) override
    {
        return m_inner.readVector3d(value);
    }

    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId &id) override
    {
        return m_inner.readHardPointerId(id);
    }

    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override
    {
        return m_inner.readBytes(bytes, count);
    }

private:
    // Held by reference and not owned: the inner filer must outlive this one, so the tests declare
    // it first.
    PvDwgStreamFiler &m_inner;
    // Answered by dwgVersion without asking the inner filer.
    KtDb::KtDbDwgVersion m_version;
};

// Every value a reader gave, as doubles, with the bit position after each read, and how many
// reads were made before one threw.
struct FieldReads
{
    std::vector<double> values;
    // Holds one entry per value for the field record, but only one per ended run and one for the
    // last single read in the run record.
    std::vector<long long> positions;
    // Stays -1 when the whole record was read. Otherwise it is the index of the first value that
    // was not noted.
    int thrownAfter = -1;
};

// One record of every read the reader makes, in the order writeFieldRecord writes it, after lead
// bits.
FieldReads readFieldRecord(KtDbDwgFiler *filer, const PvDwgStreamFiler &stream, int version,
                           int lead)
{
    // Stands outside the try block, so the values noted before a throw are still returned. The
    // stream argument is the filer whose position moves: the reader's own filer on the direct
    // path, the wrapped one on the forwarding path.
    FieldReads r;
    PvDwgFieldReader in(filer);
    const auto note = [&](double v) {
        r.values.push_back(v);
        r.positions.push_back(stream.tellBit());
    };
    try {
        // The lead bits are read inside the try block too: with no bytes at all the first read
        // throws and thrownAfter is 0, whatever the lead.
        for (int i = 0; i < lead; ++i)
            (void)in.readBool();
        note(in.readBool());
        // The first bit of the pair is the high one: the record holds true then false, which gives
        // 2.
        note(in.readBoolPair());
        // Outputs start at 9, here and below, because no expected value is 9: a read that leaves
        // its output untouched shows up in the comparison with the expected list.
        char c = 9;
        (void)in.readInt8(c);
        note(c);
        unsigned char uc = 9;
        (void)in.readUInt8(uc);
        note(uc);
        for (int i = 0; i < 4; ++i) {
            short s = 9;
            (void)in.readInt16(s);
            note(s);
        }
        unsigned short us = 9;
        (void)in.readUInt16(us);
        note(us);
        for (int i = 0; i < 4; ++i) {
            int v = 9;
            (void)in.readInt32(v);
            note(v);
        }
        unsigned int u = 9;
        (void)in.readUInt32(u);
        note(u);
        for (int i = 0; i < 3; ++i) {
            double d = 9;
            (void)in.readDouble(d);
            note(d);
        }
        KtGePoint3d p(9, 9, 9);
        (void)in.readPoint3d(p);
        // One read yields three values, so the same bit position is noted three times. A throw
        // inside the point leaves thrownAfter at 17, the number of values noted before it.
        note(p.x);
        note(p.y);
        note(p.z);
        KtGeVector3d v(9, 9, 9);
        (void)in.readVector3d(v);
        note(v.z);
        KtGePoint2d q(9, 9);
        (void)in.readPoint2d(q);
        note(q.x);
        note(q.y);
        double raw = 9;
        (void)in.readRawDouble(raw);
        note(raw);
        // These must match the defaults writeFieldRecord passes, in order, because a value equal
        // to its default is read back from the default. The four cases differ in how much of the
        // double changes: 1.0 equals its default, 1.5 differs in a high byte, 1.0000000001 differs
        // from 1.0 only in the low four bytes, and -3.25 has little in common with 7.0.
        const double defaults[] = {1.0, 1.0, 1.0, 7.0};
        for (double d : defaults) {
            double w = 9;
            (void)in.readDoubleWithDefault(w, d);
            note(w);
        }
        KtGeVector3d e(9, 9, 9);
        in.readR13Extrusion(e);
        note(e.z);
        // The first pass meets the single set bits and gives x 0, z 1 and thickness 0. The second
        // meets a clear bit before each long form and gives 0.5, -2 and 0.25.
        for (int i = 0; i < 2; ++i) {
            KtGeVector3d x(9, 9, 9);
            in.readExtrusion(x, version);
            note(x.x);
            note(x.z);
            double t = 9;
            in.readThickness(t, version);
            note(t);
        }
        KtDbHardPointerId id;
        (void)in.readHardPointerId(id);
        note(id.isNull() ? 1 : 0);
    } catch (const PvException &) {
        // Only PvException is taken as the end of the data; an exception of another type leaves
        // the function and fails the test.
        r.thrownAfter = static_cast<int>(r.values.size());
    }
    return r;
}

// Run reads over the short and long forms of each field, a run ended and begun again between
// them as around a reference, then a single read after the run.
FieldReads readRunRecord(KtDbDwgFiler *filer, const PvDwgStreamFiler &stream, int lead)
{
    // A run puts the stream's position past its fields when it ends: positions are noted then.
    FieldReads r;
    PvDwgFieldReader in(filer);
    const auto note = [&](double v) { r.values.push_back(v); };
    const auto noteEnd = [&] {
        // The run has to end before tellBit is asked. If a field inside a run throws, this is not
        // reached and the run adds no position.
        in.endRun();
        r.positions.push_back(stream.tellBit());
    };
    try {
        for (int i = 0; i < lead; ++i)
            (void)in.readBool();
        // The lead bits were taken by single reads, so the run starts at bit offset lead of the
        // first byte.
        in.beginRun();
        note(in.runBool());
        note(in.runBoolPair());
        for (int i = 0; i < 4; ++i) {
            short s = 9;
            in.runInt16(s);
            note(s);
        }
        unsigned char uc = 9;
        in.runUInt8(uc);
        note(uc);
        char c = 9;
        in.runInt8(c);
        note(c);
        noteEnd();
        in.beginRun();
        // The order matters: 1.0 and 0.0 have short codes and are read within the run, 2.5 needs
        // the raw double, and the last 1.0 is read after it.
        for (int i = 0; i < 4; ++i) {
            double d = 9;
            in.runDouble(d);
            note(d);
        }
        // Past a raw double the run reads as single reads.
        note(in.runBoolPair());
        note(in.runBool());
        noteEnd();
        // A single read straight after a run shows that endRun left the stream at the right bit: a
        // wrong position would garble the 300 stored here.
        short s = 9;
        (void)in.readInt16(s);
        note(s);
        r.positions.push_back(stream.tellBit());
    } catch (const PvException &) {
        r.thrownAfter = static_cast<int>(r.values.size());
    }
    return r;
}

// Written by single filer operations only: the record holds no trace of runs, which exist on the
// reading side alone.
void writeRunRecord(PvDwgStreamFiler &w)
{
    (void)w.writeBool(true);
    (void)w.writeBool(true);
    (void)w.writeBool(false);
    // The values cover the forms of the short code: 0 and 256 need no data after the code, 200
    // fits in one byte and -1000 takes the full sixteen bits.
    for (short s : {short(0), short(256), short(200), short(-1000)})
        (void)w.writeInt16(s);
    (void)w.writeUInt8(200);
    (void)w.writeInt8(static_cast<char>(-5));
    for (double d : {1.0, 0.0, 2.5, 1.0})
        (void)w.writeDouble(d);
    (void)w.writeBool(false);
    (void)w.writeBool(true);
    (void)w.writeBool(true);
    (void)w.writeInt16(300);
}

// The three leading bools are one readBool and then one readBoolPair on the reading side. A field
// added here needs its read in readFieldRecord and its value in the expected list, at the same
// place.
void writeFieldRecord(PvDwgStreamFiler &w)
{
    (void)w.writeBool(true);
    (void)w.writeBool(true);
    (void)w.writeBool(false);
    (void)w.writeInt8(static_cast<char>(-5));
    (void)w.writeUInt8(200);
    for (short s : {short(-2), short(0), short(256), short(1000)})
        (void)w.writeInt16(s);
    (void)w.writeUInt16(65000);
    for (int v : {0, 255, 1 << 20, -1})
        (void)w.writeInt32(v);
    (void)w.writeUInt32(7);
    for (double d : {0.0, 1.0, 3.5})
        (void)w.writeDouble(d);
    (void)w.writePoint3d(KtGePoint3d(1, -2, 1e120));
    (void)w.writeVector3d(KtGeVector3d(0, 0, 1));
    (void)w.writePoint2d(KtGePoint2d(4.5, -6));
    (void)PvDbDwgFilerHelper::writeRawDouble(&w, 42.0);
    (void)PvDbDwgFilerHelper::writeDoubleWithDefault(&w, 1.0, 1.0);
    (void)PvDbDwgFilerHelper::writeDoubleWithDefault(&w, 1.5, 1.0);
    (void)PvDbDwgFilerHelper::writeDoubleWithDefault(&w, 1.0000000001, 1.0);
    (void)PvDbDwgFilerHelper::writeDoubleWithDefault(&w, -3.25, 7.0);
    (void)w.writeVector3d(KtGeVector3d(0, 0, 5));
    // An extrusion along z and a thickness of 0 as single bits, then the long forms.
    (void)w.writeBool(true);
    (void)w.writeBool(true);
    (void)w.writeBool(false);
    (void)w.writeVector3d(KtGeVector3d(0.5, 0, -2));
    (void)w.writeBool(false);
    (void)w.writeDouble(0.25);
    (void)w.writeHardPointerId(KtDbHardPointerId());
}

// The bytes of a record that write puts after lead bits of alternating values, the first of
// them firstSet.
std::vector<char> recordAfterLeadBits(int lead, bool firstSet, void (*write)(PvDwgStreamFiler &))
{
    PvFlatMemBuf whole;
    {
        PvDwgStreamFiler writer;
        writer.openW(&whole);
        // With a lead of 3, firstSet false gives 0, 1, 0 and firstSet true gives 1, 0, 1.
        for (int i = 0; i < lead; ++i)
            (void)writer.writeBool((i % 2 == 0) == firstSet);
        write(writer);
        writer.close();
    }
    std::vector<char> bytes(whole.length());
    whole.seek(0, PvIO::eSeekBegin);
    whole.readBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

} // namespace

TEST(PvDwgFieldReader, ReadsDirectlyAsThroughTheFilerOperations)
{
    // The loader's stream filer is read straight from its stream, a filer of another class
    // through its operations: at every bit offset, for both version forms and from a record cut
    // short anywhere (a read past the bytes throws), both give the same values, positions and
    // throws.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    // Both tests start the runtime if needed and then make this call, so each can run alone or in
    // either order.
    ktdbRxInitDwgClasses();
    for (int lead = 0; lead < 8; ++lead) {
        const std::vector<char> bytes = recordAfterLeadBits(lead, false, writeFieldRecord);
        const auto length = static_cast<std::uint32_t>(bytes.size());
        for (const int version : {21, 31}) {
            // Testing before the decrement lets the body see every cut from length down to 0 with
            // an unsigned counter.
            for (std::uint32_t cut = length + 1; cut-- > 0;) {
                SCOPED_TRACE(testing::Message() << lead << " lead bits, version " << version << ", "
                                                << cut << " of " << length << " bytes");
                PvFlatMemBuf buf;
                // A cut of 0 leaves the buffer empty, which is a case under test.
                if (cut > 0)
                    buf.writeBytes(bytes.data(), cut);
                PvDwgStreamFiler direct;
                direct.openR(&buf);
                direct.stream()->holdBytes();
                PvDwgStreamFiler inner;
                inner.openR(&buf);
                FieldForwardingFiler indirect(inner, static_cast<KtDb::KtDbDwgVersion>(version));
                // These two checks keep the comparison meaningful: if both filers gave a direct
                // stream, or neither did, both passes would take the same path.
                ASSERT_NE(PvDwgStreamFiler::directReadStream(&direct), nullptr);
                ASSERT_EQ(PvDwgStreamFiler::directReadStream(&indirect), nullptr);
                const FieldReads a = readFieldRecord(&direct, direct, version, lead);
                const FieldReads b = readFieldRecord(&indirect, inner, version, lead);
                // Fatal on purpose, since the loop below indexes both results by the size of the
                // first.
                ASSERT_EQ(a.values.size(), b.values.size());
                for (std::size_t i = 0; i < a.values.size(); ++i) {
                    SCOPED_TRACE(i);
                    // Compares the bits of the doubles, so 0.0 and -0.0 count as different and a
                    // NaN equals itself.
                    EXPECT_EQ(std::memcmp(&a.values[i], &b.values[i], sizeof(double)), 0);
                    EXPECT_EQ(a.positions[i], b.positions[i]);
                }
                EXPECT_EQ(a.thrownAfter, b.thrownAfter);
                // The expected list holds for the complete record read as version 31; in the other
                // cases the two passes are checked only against each other.
                if (cut != length || version != 31)
                    continue;
                // Two values differ from what was written: the point's z goes in as 1e120 and
                // comes back as 1e100, and the R13 extrusion (0, 0, 5) comes back with z 1.
                const std::vector<double> expected = {
                        1,     2,     -5,      200, -2, 0,   256, 1000, 65000,
                        0,     255,   1 << 20, -1,  7,  0,   1,   3.5,  1,
                        -2,    1e100, 1,       4.5, -6, 42,  1.0, 1.5,  1.0000000001,
                        -3.25, 1,     0,       1,   0,  0.5, -2,  0.25, 1};
                EXPECT_EQ(a.thrownAfter, -1);
                EXPECT_EQ(a.values, expected);
            }
        }
    }
}

TEST(PvDwgFieldReader, RunReadsAsTheSingleReads)
{
    // A run takes its fields from one look at the stream: at every bit offset, from a record cut
    // short anywhere (a read past the bytes throws) and from one whose bit length ends inside
    // its bytes, it gives the values, positions and throws of the filer operations.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitDwgClasses();
    for (int lead = 0; lead < 8; ++lead) {
        const std::vector<char> bytes = recordAfterLeadBits(lead, true, writeRunRecord);
        const auto length = static_cast<std::uint32_t>(bytes.size());
        // The two limits are separate: cut is how many bytes the buffer holds, bits is where the
        // stream is told to end, possibly inside a byte.
        const auto compare = [&](std::uint32_t cut, std::uint64_t bits) -> FieldReads {
            PvFlatMemBuf buf;
            if (cut > 0)
                buf.writeBytes(bytes.data(), cut);
            PvDwgStreamFiler direct;
            direct.openR(&buf);
            (void)direct.stream()->setBitLength(bits);
            direct.stream()->holdBytes();
            PvDwgStreamFiler inner;
            inner.openR(&buf);
            (void)inner.stream()->setBitLength(bits);
            FieldForwardingFiler indirect(inner, static_cast<KtDb::KtDbDwgVersion>(31));
            const FieldReads a = readRunRecord(&direct, direct, lead);
            const FieldReads b = readRunRecord(&indirect, inner, lead);
            // A fatal assertion cannot be used in a lambda that returns a value, so the loop below
            // is bounded by both sizes instead.
            EXPECT_EQ(a.values.size(), b.values.size());
            for (std::size_t i = 0; i < a.values.size() && i < b.values.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(std::memcmp(&a.values[i], &b.values[i], sizeof(double)), 0);
            }
            EXPECT_EQ(a.positions, b.positions);
            EXPECT_EQ(a.thrownAfter, b.thrownAfter);
            return a;
        };
        for (std::uint32_t cut = length + 1; cut-- > 0;) {
            SCOPED_TRACE(testing::Message()
                         << lead << " lead bits, " << cut << " of " << length << " bytes");
            const FieldReads a = compare(cut, std::uint64_t{cut} * 8);
            if (cut == length) {
                // The pair after the doubles is false then true, which gives 1, unlike the 2 of
                // the pair at the start.
                const std::vector<double> expected = {1, 2, 0,   256, 200, -1000, 200, -5,
                                                      1, 0, 2.5, 1,   1,   1,     300};
                EXPECT_EQ(a.thrownAfter, -1);
                EXPECT_EQ(a.values, expected);
            }
        }
        // All bytes are present here and only the bit length shrinks, from one bit short of the
        // full record to 0. A length of 13, for example, ends five bits into the second byte. The
        // full length was covered by the loop above.
        for (std::uint64_t bits = std::uint64_t{length} * 8; bits-- > 0;) {
            SCOPED_TRACE(testing::Message() << lead << " lead bits, a bit length of " << bits);
            (void)compare(length, bits);
        }
    }
}
