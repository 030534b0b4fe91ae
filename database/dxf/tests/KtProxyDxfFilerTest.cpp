// The coded group form a placeholder keeps of DXF data: the values of every kind written and
// read back, look-ahead and push-back, damaged data, the write-back of a placeholder read from
// DXF, and the hand-over of the groups to a class that became available.
#include "KtProxyDxfFiler.h"

#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbDxfOutStream.h"
#include "KtDbHandle.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbProxyInfo.h"
#include "KtDbStub.h"
#include "KtDbUndeadObject.h"
#include "KtDbXrecord.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbProxyDxfFuzzDriver.h"
#include "PvDwgStream.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// A class that becomes available after its objects were kept as placeholders: a number and a
// text under its own subclass marker; a number of 13 does not parse.
class PvProxyDxfThing : public KtDbObject
{
    // Supplies the desc, cast and rxInit that the tests call on this class; the matching
    // definition macro stands below.
    KTRX_DECLARE_CLASS(PvProxyDxfThing)
public:
    // The base class reads its part first, then the class's own marker must follow. Groups with
    // other codes are skipped, so more data under the marker does no harm.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override
    {
        Tavo::ErrorStatus es = KtDbObject::dxfInFields(filer);
        if (es != Tavo::eOk)
            return es;
        // A matching marker is consumed by this check, so the loop below starts at the first group
        // behind it.
        if (!filer->atSubclassData(L"PvProxyDxfThing"))
            return Tavo::eBadDxfSequence;
        resbuf rb{};
        // Two things can end the loop, a status other than eOk or the code -9999, and both are
        // tested because a filer may report its end either way.
        while ((es = filer->readResBuf(&rb)) == Tavo::eOk && rb.restype != -9999) {
            if (rb.restype == 70)
                value = rb.resval.rint;
            else if (rb.restype == 1 && rb.resval.rstring)
                label = rb.resval.rstring;
        }
        // Refused only after the groups were read, so the failure comes late, with the object
        // already filled.
        if (value == 13)
            return Tavo::eInvalidInput;
        // Running out of groups is the normal end here and becomes eOk; other errors go to the
        // caller.
        return es == Tavo::eEndOfFile ? Tavo::eOk : es;
    }

    int value = 0;
    std::wstring label;
};

namespace {

// The factory named in the class definition: it lets the runtime make an object knowing just the
// class, as is needed when a placeholder is turned back.
KtRxObject *makePvProxyDxfThing()
{
    return new PvProxyDxfThing;
}

} // namespace

KTRX_DEFINE_CLASS(PvProxyDxfThing, KtDbObject, L"PvProxyDxfThing", L"AcDbObject", 25, 0, 0,
                  makePvProxyDxfThing, L"PV_PROXY_DXF_THING", L"PvProxyDxfTests|a test application")

namespace {

// Starts the runtime once per process, however many tests ask for it. The predefined classes come
// first because the test class derives from one of them, and the hierarchy is built last, when
// every class is registered.
void startProxyDxfRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        PvProxyDxfThing::rxInit();
        ktrxBuildClassHierarchy();
        registered = true;
    }
}

// One group as the tests compare it.
struct ProxyGroup
{
    short code = 0;
    // A real uses just the first number, a point all three. Fields a kind does not use keep their
    // zero, which lets one comparison serve every kind.
    double numbers[3] = {0.0, 0.0, 0.0};
    long long integer = 0;
    std::wstring text;
    std::vector<unsigned char> bytes;
    KtDbObjectId id;

    // Numbers are compared exactly, without tolerance: a value that was stored and read back must
    // be the same double.
    bool operator==(const ProxyGroup &o) const
    {
        return code == o.code && integer == o.integer && text == o.text && bytes == o.bytes
               && id == o.id && numbers[0] == o.numbers[0] && numbers[1] == o.numbers[1]
               && numbers[2] == o.numbers[2];
    }
};

// Copies the value out of the buffer, so the result stays valid when the filer goes on to the next
// group.
ProxyGroup groupOf(const resbuf &rb)
{
    ProxyGroup g;
    g.code = rb.restype;
    // The buffer does not say which member of its union is in use; the group code alone decides
    // that.
    switch (ktdbGroupCodeToType(rb.restype)) {
    case KtDb::kDataReal:
        g.numbers[0] = rb.resval.rreal;
        break;
    case KtDb::kData3Real:
        std::copy(rb.resval.rpoint, rb.resval.rpoint + 3, g.numbers);
        break;
    case KtDb::kDataInt32:
        g.integer = rb.resval.rlong;
        break;
    // Both small integer kinds travel in the same 16-bit member.
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        g.integer = rb.resval.rint;
        break;
    case KtDb::kDataInt64:
        g.integer = rb.resval.rint64;
        break;
    case KtDb::kDataText:
        // A null text counts as an empty one, so a group written with no characters compares equal
        // however the filer hands it out.
        g.text = rb.resval.rstring ? rb.resval.rstring : L"";
        break;
    case KtDb::kDataBinaryChunk:
        if (rb.resval.rbinary.buf)
            g.bytes.assign(rb.resval.rbinary.buf, rb.resval.rbinary.buf + rb.resval.rbinary.clen);
        break;
    case KtDb::kDataHardOwnershipId:
    case KtDb::kDataSoftOwnershipId:
    case KtDb::kDataHardPointerId:
    case KtDb::kDataSoftPointerId:
        (void)ktdbGetObjectId(g.id, rb.resval.rlname);
        break;
    // A code without a value, such as -3, is kept as the code alone.
    default:
        break;
    }
    return g;
}

// A resbuf holding the group (the caller releases its content).
resbuf resbufOf(const ProxyGroup &g)
{
    // The reverse of groupOf. Starting from zeros matters for codes that set no value below.
    resbuf rb{};
    rb.restype = g.code;
    switch (ktdbGroupCodeToType(g.code)) {
    case KtDb::kDataReal:
        rb.resval.rreal = g.numbers[0];
        break;
    case KtDb::kData3Real:
        std::copy(g.numbers, g.numbers + 3, rb.resval.rpoint);
        break;
    case KtDb::kDataInt32:
        // The test's number is a long long for all widths and is narrowed here to the width of the
        // group.
        rb.resval.rlong = static_cast<std::int32_t>(g.integer);
        break;
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        rb.resval.rint = static_cast<short>(g.integer);
        break;
    case KtDb::kDataInt64:
        rb.resval.rint64 = g.integer;
        break;
    case KtDb::kDataText:
        // Texts and chunks are allocated for the buffer, which is why its content has to be
        // released after use.
        ktutBuildRbString(&rb, g.text.c_str());
        break;
    case KtDb::kDataBinaryChunk:
        ktutBuildRbBin(&rb, static_cast<int>(g.bytes.size()),
                       reinterpret_cast<const char *>(g.bytes.data()));
        break;
    // The four id kinds end up here together with codes that have no value. A null id leaves the
    // name field zeroed, which gives an id group with no id in it.
    default:
        if (!g.id.isNull())
            (void)ktdbGetHqsName(rb.resval.rlname, g.id);
        break;
    }
    return rb;
}

// The format must be set in the record before this is called, since it decides whether texts go in
// the data or apart from it.
void store(KtDbProxyInfo &info, const std::vector<ProxyGroup> &groups)
{
    KtProxy2OrigDxfFiler writer;
    writer.openW(nullptr, &info);
    for (const ProxyGroup &g : groups) {
        resbuf rb = resbufOf(g);
        // The writer has taken over the value when the call returns, so the content can be
        // released in the same round.
        EXPECT_EQ(writer.copyItem(rb), Tavo::eOk);
        (void)ktutRelRbItemContent(rb);
    }
    // Closing ends the data with the code 0, even when no group was written.
    writer.close();
}

// Every group up to the end (halting off), and the status that ended the reading.
std::vector<ProxyGroup> readAll(KtProxyDxfFiler &reader, Tavo::ErrorStatus *end = nullptr)
{
    // With halting on, a subclass marker or extended data would end the reading early; here they
    // have to come out as groups.
    reader.haltAtClassBoundries(false);
    std::vector<ProxyGroup> out;
    // The limit turns a reader that never ends into a failed comparison instead of a hanging test.
    for (int guard = 0; guard < 1000; ++guard) {
        resbuf rb{};
        const Tavo::ErrorStatus es = reader.readResBuf(&rb);
        // The end is either a status or the code -9999; the status is passed on as it is, so a
        // caller can tell a clean end from damage.
        if (es != Tavo::eOk || rb.restype == -9999) {
            if (end)
                *end = es;
            break;
        }
        out.push_back(groupOf(rb));
    }
    // Halting is switched on again whatever it was before, so a caller that wants it off has to
    // say so anew.
    reader.haltAtClassBoundries(true);
    return out;
}

ProxyGroup real(short code, double v)
{
    ProxyGroup g;
    g.code = code;
    g.numbers[0] = v;
    return g;
}

// The number must be given as it will read back: an 8-bit 200 stays 200 and does not become -56.
ProxyGroup integer(short code, long long v)
{
    ProxyGroup g;
    g.code = code;
    g.integer = v;
    return g;
}

// The text must not be null, as it is assigned to a string; an empty one is a valid group.
ProxyGroup text(short code, const wchar_t *v)
{
    ProxyGroup g;
    g.code = code;
    g.text = v;
    return g;
}

ProxyGroup point(short code, double x, double y, double z)
{
    ProxyGroup g;
    g.code = code;
    g.numbers[0] = x;
    g.numbers[1] = y;
    g.numbers[2] = z;
    return g;
}

ProxyGroup chunk(short code, std::vector<unsigned char> bytes)
{
    ProxyGroup g;
    g.code = code;
    g.bytes = std::move(bytes);
    return g;
}

// An empty id may be passed; the damaged-data test uses that to write an id group that names no
// object.
ProxyGroup reference(short code, KtDbObjectId id)
{
    ProxyGroup g;
    g.code = code;
    g.id = id;
    return g;
}

// Records what a placeholder writes back.
class ProxyWriteLog : public PvDbDxfFilerStub
{
public:
    // Takes a plain number so that a test can name a format such as 25 or 27 directly.
    explicit ProxyWriteLog(int version) : m_version(version) {}

    // The placeholder can ask its target which version it writes; this answers with the number
    // given to the constructor.
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = static_cast<KtDb::KtDbDwgVersion>(m_version);
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const KtString &value) override
    {
        groups.push_back(text(code, value.kwszPtr()));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        groups.push_back(integer(code, value));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        groups.push_back(integer(code, value));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt8(short code, char value) override
    {
        // Going through unsigned char keeps the logged number from 0 to 255, whether char is
        // signed or not.
        groups.push_back(integer(code, static_cast<unsigned char>(value)));
        return Tavo::eOk;
    }

    // The precision argument is ignored, so the log holds the double exactly as it was passed in.
    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        groups.push_back(real(code, value));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value, int) override
    {
        groups.push_back(point(code, value.x, value.y, value.z));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &value) override
    {
        // The bytes are copied, since the pointer is good just for the call; an empty chunk gives
        // an empty vector.
        groups.push_back(
                chunk(code, std::vector<unsigned char>(value.buf, value.buf + value.clen)));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        groups.push_back(reference(code, id));
        return Tavo::eOk;
    }

    std::vector<ProxyGroup> groups;

private:
    int m_version;
};

// Objects after a header of the given version, read through the real input filer.
struct ProxyDxfRecords
{
    // The stream reads from these bytes and the filer from the stream, so the order of declaration
    // counts: the filer is destroyed first and the bytes last.
    std::string bytes;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    ProxyDxfRecords(KtDbDatabase *db, const std::string &file)
    {
        // The argument is often a temporary; the stream gets a pointer, so it must point into the
        // member and not into the argument.
        bytes = file;
        stream.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        // The header is read before the filer exists, so the filer starts with the file's version
        // already known.
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        resbuf rb{};
        bool objects = false;
        // Skips ahead to the first object of the OBJECTS section. The group 0 with its type name
        // is consumed, so the filer stands where dxfIn expects it, at the object's first own
        // group.
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 2 && std::wcscmp(rb.resval.rstring, L"OBJECTS") == 0)
                objects = true;
            else if (objects && rb.restype == 0)
                break;
        }
    }
};

// A file that cannot be opened gives an empty text, which the caller has to check.
std::string proxyFixture(const char *name)
{
    std::ifstream in(std::filesystem::path(PV_TEST_SOURCE_DIR) / "tests" / "testdata" / name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixture's groups written as binary DXF.
std::string binaryTwinOfFixture()
{
    auto *buffer = new PvFlatMemBuf;
    KtDbDxfFileOutStream out(buffer, -1);
    // Serves the groups whose value is a text, handles included; numbers, points and chunks need
    // the typed calls.
    const auto label = [&out](int code, const char *text) { out.dxfWrSimpleLab(code, text); };
    label(0, "SECTION");
    label(2, "HEADER");
    label(9, "$ACADVER");
    label(1, "AC1021");
    label(0, "ENDSEC");
    label(0, "SECTION");
    label(2, "OBJECTS");
    label(0, "PV_UNKNOWN_THING");
    label(5, "42");
    label(100, "AcDbPvUnknownThing");
    label(1, "a thing");
    // The value goes in by pointer and the pointer's type gives its width: 16 bits here, 32 for
    // the count and 8 for the small number further down.
    const std::int16_t flags = -5;
    out.dxfWrIVal(70, &flags);
    const std::int32_t count = 123456;
    out.dxfWrIVal(90, &count);
    out.dxfWrCode(40);
    out.dxfWrDouble(0.125);
    const double xyz[3] = {1.5, 2.5, 3.5};
    out.dxfWr3Dpt(10, xyz);
    const char small = 2;
    out.dxfWrIVal(280, &small);
    label(340, "43");
    // The first byte is zero, so the chunk survives only if its length is used and not a closing
    // zero.
    const char chunk[] = {0x00, static_cast<char>(0xFF), 0x7F};
    out.dxfWrChunk(310, 3, chunk);
    label(3, "");
    // The target of the hard pointer 43 above; it also ends the groups of the first object.
    label(0, "DICTIONARY");
    label(5, "43");
    label(0, "ENDSEC");
    label(0, "EOF");
    // The buffer is complete only after the flush, so its length may not be read earlier.
    out.flushBuffer();
    EXPECT_EQ(out.writeError(), Tavo::eOk);
    // The length 22 is given because the mark ends in a zero byte, which would be lost if the
    // literal were taken as a plain C string: 18 letters and blanks, then four control bytes.
    return std::string("AutoCAD Binary DXF\r\n\x1a\0", 22)
           + std::string(reinterpret_cast<const char *>(buffer->buffer()),
                         static_cast<std::size_t>(buffer->length()));
}

class KtProxyDxfFilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startProxyDxfRuntime();
        // A new database for every test, without the default drawing, so the objects a test adds
        // are its own.
        db = std::make_unique<KtDbDatabase>(false, true);
    }

    // The database takes over the object. It is closed so that a test can open it again by its id.
    KtDbObjectId addClosed(KtDbObject *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    static void setFormat(KtDbProxyInfo &info, int version)
    {
        info.setDrawingFormat(static_cast<KtDb::KtDbDwgVersion>(version),
                              static_cast<KtDb::MaintenanceReleaseVersion>(0));
    }

    std::unique_ptr<KtDbDatabase> db;
};

TEST_F(KtProxyDxfFilerTest, EveryValueKindReadsBackInBothTextPlaces)
{
    const KtDbObjectId a = addClosed(new KtDbObject);
    const KtDbObjectId b = addClosed(new KtDbObject);
    // The values sit at the edges: 200 does not fit a signed byte, 1 << 40 does not fit 32 bits,
    // -1e-300 would not survive as a float, and there is an empty text and an empty chunk.
    const std::vector<ProxyGroup> groups = {
            text(100, L"AcDbThing"),
            real(40, 2.5),
            real(41, -1e-300),
            integer(90, -123456789),
            integer(70, -7),
            integer(280, 200),
            integer(160, 1LL << 40),
            point(10, 1.0, -2.0, 3.25),
            text(1, L"three"),
            text(3, L""),
            chunk(310, {0x00, 0xFF, 0x7F}),
            chunk(311, {}),
            reference(330, a),
            reference(340, b),
            reference(350, a),
            reference(360, b),
            text(1000, L"tail"),
    };
    // In the order of the groups 330, 340, 350 and 360 above; the kind of reference is derived
    // from the group code.
    const int expectedKinds[] = {KtDb::kSoftPointerRef, KtDb::kHardPointerRef,
                                 KtDb::kSoftOwnershipRef, KtDb::kHardOwnershipRef};
    for (int version : {25, 27}) {
        SCOPED_TRACE(version);
        KtDbProxyInfo info;
        setFormat(info, version);
        store(info, groups);
        // From format 26 on the texts are kept apart from the data.
        EXPECT_EQ(info.stringData().empty(), version < 26);
        // Must stop the test when it fails, because the loop below indexes four entries.
        ASSERT_EQ(info.references().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(info.references()[i].type, expectedKinds[i]);

        KtProxy2OrigDxfFiler reader;
        reader.openR(db.get(), &info);
        Tavo::ErrorStatus end = Tavo::eNotApplicable;
        EXPECT_EQ(readAll(reader, &end), groups);
        EXPECT_EQ(end, Tavo::eEndOfFile);
        // Past the end the "no group" code comes again and again, never as a group read.
        resbuf rb{};
        EXPECT_EQ(reader.readResBuf(&rb), Tavo::eEndOfFile);
        EXPECT_EQ(rb.restype, -9999);
        EXPECT_TRUE(reader.atEndOfObject());
        // Reaching the end is not an error of the filer, so its status stays eOk although the read
        // returned end of file.
        EXPECT_EQ(reader.filerStatus(), Tavo::eOk);
        KtDb::KtDbDwgVersion v = KtDb::kDwgCurrent;
        KtDb::MaintenanceReleaseVersion r = KtDb::kMaintenanceReleaseCurrent;
        EXPECT_EQ(reader.dwgVersion(v, r), Tavo::eOk);
        // The reader reports the format stored in the record, not that of the database it was
        // opened with.
        EXPECT_EQ(v, version);
        reader.close();
    }
}

// Reads the stored bits without the filer, so a change of the layout shows even when writer and
// reader change together.
TEST_F(KtProxyDxfFilerTest, StoredLayoutOfASmallRecord)
{
    const KtDbObjectId owner = addClosed(new KtDbObject);
    KtDbProxyInfo info;
    // A format below 26, so the text stands in the data itself: the code 1, the count 3, then the
    // three bytes.
    setFormat(info, 25);
    store(info, {text(1, L"abc"), real(40, 2.5), reference(330, owner)});

    PvFlatMemBuf buf;
    buf.writeBytes(info.data().bytes.data(), static_cast<std::uint32_t>(info.data().bytes.size()));
    buf.rewind();
    PvDwgStream in(&buf);
    (void)in.setBitLength(info.data().bitCount);
    std::int16_t code = 0, count = 0;
    in.readInt16(code);
    in.readInt16(count);
    char bytes[3] = {};
    in.readBytes(bytes, 3);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    double value = 0.0;
    in.readInt16(code);
    in.readDouble(value);
    EXPECT_EQ(code, 40);
    EXPECT_EQ(value, 2.5);
    // The code 330 is followed directly by the next code: the id itself is not in the data but in
    // the reference list.
    in.readInt16(code);
    EXPECT_EQ(code, 330);
    in.readInt16(code);
    // The closing code; behind it less than one byte may be left, which is just the filling up to
    // a full byte.
    EXPECT_EQ(code, 0);
    EXPECT_LT(in.bitsLeft(), 8u);
    ASSERT_EQ(info.references().size(), 1u);
    EXPECT_EQ(info.references()[0].id, owner);
    EXPECT_EQ(info.references()[0].type, KtDb::kSoftPointerRef);
}

TEST_F(KtProxyDxfFilerTest, CodeWithoutValueAndTypedReads)
{
    // A code of no value kind (-3) is followed directly by the next group.
    KtDbProxyInfo info;
    setFormat(info, 25);
    {
        // The stream is laid down by hand, so the exact sequence of codes is certain: -3, then 70
        // with its value 5, then the closing 0.
        PvFlatMemBuf buf;
        PvDwgStream out(&buf);
        (void)out.setBitLength(0);
        out.writeInt16(-3);
        out.writeInt16(70);
        out.writeInt16(5);
        out.writeInt16(0);
        const std::uint64_t bits = out.tell();
        // The length in bits is rounded up to bytes, so 41 bits would take (41 + 7) / 8 = 6 bytes;
        // the exact number of bits is kept beside them.
        info.data().bytes.assign(buf.buffer(), buf.buffer() + (bits + 7) / 8);
        info.data().bitCount = bits;
    }
    KtProxy2OrigDxfFiler reader;
    reader.openR(db.get(), &info);
    EXPECT_EQ(readAll(reader), (std::vector<ProxyGroup>{integer(-3, 0), integer(70, 5)}));

    // Opening again starts at the first group, even after a reading that went to the end.
    reader.openR(db.get(), &info);
    EXPECT_EQ(reader.nextItem(), -3);
    EXPECT_EQ(reader.nextItem(), 70);
    short value = 0;
    // A typed read takes the value of the group that nextItem gave last, and the next nextItem
    // moves on from there.
    EXPECT_EQ(reader.readInt16(value), Tavo::eOk);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(reader.nextItem(), -9999);
}

TEST_F(KtProxyDxfFilerTest, HandleGroupsReadBackAsHandles)
{
    // Handles are stored as their text, in the data or in the string data by the format.
    for (int format : {25, 27}) {
        SCOPED_TRACE(format);
        KtDbProxyInfo info;
        setFormat(info, format);
        // The writer is used group by group here, unlike in store, since handles have a write call
        // of their own.
        KtProxy2OrigDxfFiler writer;
        writer.openW(db.get(), &info);
        ASSERT_EQ(writer.writeKtDbHandle(5, KtDbHandle(L"1A2B")), Tavo::eOk);
        ASSERT_EQ(writer.writeInt16(70, 3), Tavo::eOk);
        writer.close();
        EXPECT_EQ(info.stringData().empty(), format < 26);

        KtProxy2OrigDxfFiler reader;
        reader.openR(db.get(), &info);
        KtDbHandle handle;
        // Before a group is given out there is no value to read: nothing moves.
        EXPECT_EQ(reader.readHandle(handle), Tavo::eOk);
        // The early read reports eOk but leaves the handle null, and the first group must still be
        // there for the next call.
        EXPECT_TRUE(handle.isNull());
        EXPECT_EQ(reader.nextItem(), 5);
        EXPECT_EQ(reader.readHandle(handle), Tavo::eOk);
        EXPECT_EQ(handle, KtDbHandle(L"1A2B"));
        EXPECT_EQ(reader.nextItem(), 70);
        short value = 0;
        EXPECT_EQ(reader.readInt16(value), Tavo::eOk);
        EXPECT_EQ(value, 3);
        EXPECT_EQ(reader.nextItem(), -9999);
    }
}

TEST_F(KtProxyDxfFilerTest, ReadingWhileGroupsComeEndsAtTheEnd)
{
    // Field readers loop while a group is read: every kind of end must stop them, with the
    // status of the filer left sound.
    KtDbProxyInfo empty;
    // This record never saw a writer and has no bytes at all, while the next one was opened and
    // closed and holds just the closing code.
    setFormat(empty, 25);
    KtDbProxyInfo closingOnly;
    setFormat(closingOnly, 25);
    store(closingOnly, {});
    KtDbProxyInfo oneGroup;
    setFormat(oneGroup, 27);
    store(oneGroup, {integer(70, 3)});

    // The groups member is how many reads must succeed before the loop ends; halt chooses whether
    // class boundaries also stop the reader.
    struct Case
    {
        const char *name;
        KtDbProxyInfo *info;
        bool halt;
        std::size_t groups;
    };

    const Case cases[] = {
            {"no data at all", &empty, true, 0},
            {"only the closing code", &closingOnly, false, 0},
            {"one group, halting", &oneGroup, true, 1},
            {"one group", &oneGroup, false, 1},
            {"no record", nullptr, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtProxy2OrigDxfFiler reader;
        reader.openR(db.get(), c.info);
        reader.haltAtClassBoundries(c.halt);
        std::size_t read = 0;
        int rounds = 0;
        resbuf rb{};
        // The reader is asked first, so rounds counts only reads that gave a group; a reader that
        // never ends is stopped at 100.
        while (reader.readResBuf(&rb) == Tavo::eOk && ++rounds < 100)
            ++read;
        EXPECT_LT(rounds, 100);
        EXPECT_EQ(read, c.groups);
        // Whatever ended the loop, the buffer must carry -9999, since some field readers look at
        // the code and not at the status.
        EXPECT_EQ(rb.restype, -9999);
        EXPECT_EQ(reader.filerStatus(), Tavo::eOk);
    }
}

TEST_F(KtProxyDxfFilerTest, LookAheadAndPushBack)
{
    const KtDbObjectId a = addClosed(new KtDbObject);
    KtDbProxyInfo info;
    setFormat(info, 27);
    store(info, {text(100, L"AcDbThing"), text(1, L"name"), reference(340, a), integer(70, 9),
                 text(1001, L"APP"), integer(1070, 4)});
    KtProxy2OrigDxfFiler reader;
    reader.openR(db.get(), &info);

    // A marker that does not match stays the next group, with its text.
    EXPECT_FALSE(reader.atSubclassData(L"AcDbOther"));
    // The marker itself counts as a boundary, so it can be read as a group only while halting is
    // off.
    reader.haltAtClassBoundries(false);
    resbuf rb{};
    ASSERT_EQ(reader.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(groupOf(rb), text(100, L"AcDbThing"));
    reader.haltAtClassBoundries(true);

    // A text group and an id group pushed back read again the same.
    for (const ProxyGroup &expected : {text(1, L"name"), reference(340, a)}) {
        ASSERT_EQ(reader.readResBuf(&rb), Tavo::eOk);
        EXPECT_EQ(groupOf(rb), expected);
        // In format 27 the text comes from the string data and the id from the reference list. A
        // push-back that failed to restore either place would give another value on the second
        // read.
        EXPECT_EQ(reader.pushBackItem(), Tavo::eOk);
        ASSERT_EQ(reader.readResBuf(&rb), Tavo::eOk);
        EXPECT_EQ(groupOf(rb), expected);
    }
    ASSERT_EQ(reader.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(groupOf(rb), integer(70, 9));

    // Halting stops before the extended data, which then reads with its application name.
    EXPECT_EQ(reader.readResBuf(&rb), Tavo::eEndOfFile);
    // The halted reader reports end of file while groups remain: atEOF is true, but atEndOfObject
    // is not, and that is how a caller tells the two apart.
    EXPECT_TRUE(reader.atExtendedData());
    EXPECT_TRUE(reader.atEOF());
    EXPECT_FALSE(reader.atEndOfObject());
    // Nothing was lost by halting; with it off the same group 1001 is read next.
    reader.haltAtClassBoundries(false);
    ASSERT_EQ(reader.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(groupOf(rb), text(1001, L"APP"));

    // A matching marker is consumed.
    reader.openR(db.get(), &info);
    EXPECT_TRUE(reader.atSubclassData(L"AcDbThing"));
    ASSERT_EQ(reader.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(groupOf(rb), text(1, L"name"));
    // A null buffer is refused with a status of its own.
    EXPECT_EQ(reader.readResBuf(nullptr), Tavo::eNullPtr);
}

TEST_F(KtProxyDxfFilerTest, CopyItemsTo)
{
    KtDbProxyInfo empty;
    setFormat(empty, 27);
    store(empty, {});
    KtProxy2OrigDxfFiler reader;
    reader.openR(db.get(), &empty);
    ProxyWriteLog none(27);
    // A record with just the closing code copies nothing and is still a success.
    EXPECT_EQ(reader.copyItemsTo(&none), Tavo::eOk);
    EXPECT_TRUE(none.groups.empty());

    // Holds a subclass marker and an extended data group on purpose: the copy must pass both
    // boundaries, although halting is not switched off here.
    const std::vector<ProxyGroup> groups = {text(100, L"AcDbThing"), integer(280, 7),
                                            point(10, 1, 2, 3), text(1001, L"APP")};
    KtDbProxyInfo info;
    setFormat(info, 27);
    store(info, groups);
    reader.openR(db.get(), &info);
    ProxyWriteLog out(27);
    EXPECT_EQ(reader.copyItemsTo(&out), Tavo::eOk);
    EXPECT_EQ(out.groups, groups);
}

TEST_F(KtProxyDxfFilerTest, DamagedDataEndsReadingWithAStatus)
{
    KtDbProxyInfo sound;
    setFormat(sound, 25);
    // The base for the cases: three groups in the order number, text, chunk, so the count of
    // groups read tells how far the reader came.
    store(sound, {integer(70, 1), text(1, L"abcdefgh"), chunk(310, {1, 2, 3, 4, 5, 6})});

    // The damage is done to a copy of the sound record; groupsBefore is how many groups must still
    // be read before the end.
    struct Case
    {
        const char *name;
        std::function<void(KtDbProxyInfo &)> damage;
        std::size_t groupsBefore;
    };

    // Bit shorts from 1 to 255 take 10 bits, so 70, 1, 1 and the count 8 fill 40 bits and the
    // first cut falls right before the letters. The second takes 24 of the 48 bits of the chunk.
    const Case cases[] = {
            {"cut inside a text", [](KtDbProxyInfo &i) { i.data().bitCount = 40; }, 1},
            {"cut inside a chunk", [](KtDbProxyInfo &i) { i.data().bitCount -= 24; }, 2},
            {"a text count beyond the data",
             [](KtDbProxyInfo &i) {
                 // The count of the text (after BS 70, BS 1, BS 1): a raw 16-bit bit short.
                 KtDbProxyInfo lying;
                 lying.setDrawingFormat(static_cast<KtDb::KtDbDwgVersion>(25),
                                        static_cast<KtDb::MaintenanceReleaseVersion>(0));
                 PvFlatMemBuf buf;
                 PvDwgStream out(&buf);
                 (void)out.setBitLength(0);
                 out.writeInt16(1);
                 // As a signed number this is 40000 - 65536 = -25536, the same sixteen bits; just
                 // three bytes follow, so no reading of the count fits the data.
                 out.writeInt16(static_cast<std::int16_t>(40000));
                 out.writeBytes("abc", 3);
                 const std::uint64_t bits = out.tell();
                 i.data().bytes.assign(buf.buffer(), buf.buffer() + (bits + 7) / 8);
                 i.data().bitCount = bits;
             },
             0},
            {"an id group without id",
             [](KtDbProxyInfo &i) {
                 store(i, {reference(330, {})});
                 // The code 330 stays in the data, but the list entry it needs is gone.
                 i.references().clear();
             },
             0},
            {"a data length beyond its bytes",
             [](KtDbProxyInfo &i) { i.data().bitCount = 1u << 20; }, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbProxyInfo info = sound;
        c.damage(info);
        KtProxy2OrigDxfFiler reader;
        reader.openR(db.get(), &info);
        Tavo::ErrorStatus end = Tavo::eOk;
        const std::vector<ProxyGroup> read = readAll(reader, &end);
        EXPECT_EQ(read.size(), c.groupsBefore);
        // The one case that does not end in an error: 1 << 20 bits would be 131072 bytes, far more
        // than the record has.
        if (std::string(c.name) == "a data length beyond its bytes") {
            // The length is cut to the bytes there are: the sound groups read.
            EXPECT_EQ(end, Tavo::eEndOfFile);
            continue;
        }
        EXPECT_EQ(end, Tavo::eInvalidInput);
        // Unlike a clean end, damage also stays in the filer's own status.
        EXPECT_EQ(reader.filerStatus(), Tavo::eInvalidInput);
        // It stays ended.
        reader.resetFilerStatus();
        resbuf rb{};
        // Clearing the status does not make the data readable again: the reader remembers that it
        // ended on damage and repeats the error.
        EXPECT_EQ(reader.readResBuf(&rb), Tavo::eInvalidInput);
        EXPECT_EQ(rb.restype, -9999);
        EXPECT_TRUE(reader.atEndOfObject());
        EXPECT_FALSE(reader.atSubclassData(L"X"));
        ProxyWriteLog out(25);
        // An ended reader has no group to hand over, so the copy returns eOk where readResBuf
        // returns the error.
        EXPECT_EQ(reader.copyItemsTo(&out), Tavo::eOk);
    }
}

TEST_F(KtProxyDxfFilerTest, PlaceholderOfAnUnknownClassWritesBackItsGroups)
{
    const std::string text = proxyFixture("proxy_unknown_class.dxf");
    ASSERT_FALSE(text.empty());
    // Both runs share the expectations below, so the text fixture and its binary twin have to hold
    // the same groups.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ProxyDxfRecords in(db.get(), binary ? binaryTwinOfFixture() : text);
        KtDbUndeadObject proxy;
        ASSERT_EQ(proxy.dxfIn(in.filer.get()), Tavo::eOk);
        const KtDbProxyInfo &info = proxy.proxyInfo();
        EXPECT_TRUE(info.isDataDxf());
        // Comes from $ACADVER in the file's header and is the format 27 of the other tests.
        EXPECT_EQ(info.drawingFormat(), KtDb::kDwgAC1021);
        // Texts of format 27 are kept apart; the one id is the hard pointer.
        EXPECT_FALSE(info.stringData().empty());
        ASSERT_EQ(info.references().size(), 1u);
        EXPECT_EQ(info.references()[0].type, KtDb::kHardPointerRef);

        ProxyWriteLog out(KtDb::kDwgAC1021);
        // Written for the same version as was read, so the groups must come back unchanged and in
        // their order.
        EXPECT_EQ(info.dxfOut(&out, &proxy), Tavo::eOk);
        std::vector<short> codes;
        for (const ProxyGroup &g : out.groups)
            codes.push_back(g.code);
        // Starts at the subclass marker: the type name and the handle 5 are not part of the kept
        // groups. Stops the test on failure because the checks below go by index.
        ASSERT_EQ(codes, (std::vector<short>{100, 1, 70, 90, 40, 10, 280, 340, 310, 3}));
        EXPECT_EQ(out.groups[0].text, L"AcDbPvUnknownThing");
        EXPECT_EQ(out.groups[1].text, L"a thing");
        EXPECT_EQ(out.groups[2].integer, -5);
        EXPECT_EQ(out.groups[3].integer, 123456);
        EXPECT_EQ(out.groups[4].numbers[0], 0.125);
        EXPECT_EQ(out.groups[5], point(10, 1.5, 2.5, 3.5));
        EXPECT_EQ(out.groups[6].integer, 2);
        EXPECT_EQ(out.groups[8].bytes, (std::vector<unsigned char>{0x00, 0xFF, 0x7F}));
        EXPECT_EQ(out.groups[9].text, L"");
    }
}

TEST_F(KtProxyDxfFilerTest, ClassThatBecomesKnownTakesTheGroups)
{
    KtDbClassDictionaryEx *dict = KtDbImpDatabase::of(db.get())->classDictionary();
    ASSERT_NE(dict, nullptr);
    // The placeholder needs this record to know which class it stands for; without it there would
    // be nothing to turn into.
    KtDbProxyClass *record = dict->addClass(PvProxyDxfThing::desc());
    ASSERT_NE(record, nullptr);

    struct Case
    {
        const char *name;
        int value;
        Tavo::ErrorStatus status;
    };

    // 42 is an ordinary value, 13 the one that dxfInFields of the test class refuses.
    for (const Case &c :
         {Case{"parses", 42, Tavo::eOk}, Case{"does not parse", 13, Tavo::eObjectToBeDeleted}}) {
        SCOPED_TRACE(c.name);
        auto *proxy = new KtDbUndeadObject;
        KtDbProxyInfo &info = proxy->proxyInfo();
        info.setOriginalClass(record);
        // Marks the stored data as DXF groups, so turning the object back reads them through the
        // DXF fields of the class.
        info.setDataIsDxf(true);
        setFormat(info, 27);
        store(info, {text(100, L"PvProxyDxfThing"), integer(70, c.value), text(1, L"label")});
        const KtDbObjectId id = addClosed(proxy);

        KtDbObject *opened = nullptr;
        // Open for write, since the object at this id is about to be replaced or erased.
        ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
        KtDbProxyInfo &live = KtDbUndeadObject::cast(opened)->proxyInfo();
        EXPECT_EQ(live.turnToOriginalObject(opened, nullptr), c.status);
        if (c.status != Tavo::eOk) {
            // The placeholder keeps its identity and is erased.
            KtDbStub *stub = id;
            // After a failed parse the opened pointer is still the object at the id, so it is
            // closed and not deleted: the database keeps it.
            EXPECT_EQ(opened->objectId(), id);
            EXPECT_TRUE(stub->isSet(KtDbStub::kErased));
            (void)opened->close();
            continue;
        }
        // The new object stands at the id, open as the placeholder was.
        KtDbStub *stub = id;
        // The id stays the same and only the object behind it changes, so it is fetched from the
        // stub and not through the old pointer.
        auto *thing = PvProxyDxfThing::cast(stub->object());
        ASSERT_NE(thing, nullptr);
        EXPECT_EQ(thing->value, 42);
        EXPECT_EQ(thing->label, L"label");
        EXPECT_EQ(thing->close(), Tavo::eOk);
        // The placeholder no longer stands at the id, so the database will not free it and the
        // test has to.
        delete opened;
    }
}

TEST_F(KtProxyDxfFilerTest, XrecordKeptAsGroupsComesBackWithItsTextsAndKeepsNone)
{
    // The groups of an R14 XRECORD whose first reading failed: its texts come back through the
    // filer, which keeps what it hands out (the sanitizer build sees any text left behind).
    KtDbClassDictionaryEx *dict = KtDbImpDatabase::of(db.get())->classDictionary();
    ASSERT_NE(dict, nullptr);
    // XRECORD is a class the dictionary already knows by its DXF name, so no record has to be
    // added.
    KtDbProxyClass *record = dict->getProxyClassAtDxfName(L"XRECORD");
    ASSERT_NE(record, nullptr);
    auto *proxy = new KtDbUndeadObject;
    KtDbProxyInfo &info = proxy->proxyInfo();
    info.setOriginalClass(record);
    info.setDataIsDxf(true);
    // An older format than 26, so the texts lie in the data among the other groups.
    setFormat(info, KtDb::kDwgAC1014);
    store(info, {text(100, L"AcDbXrecord"), text(1, L"first"), integer(70, 5), text(3, L"second"),
                 text(1000, L"third")});
    const KtDbObjectId id = addClosed(proxy);

    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(KtDbUndeadObject::cast(opened)->proxyInfo().turnToOriginalObject(opened, nullptr),
              Tavo::eOk);
    KtDbStub *stub = id;
    auto *xrecord = KtDbXrecord::cast(stub->object());
    ASSERT_NE(xrecord, nullptr);
    resbuf *chain = nullptr;
    ASSERT_EQ(xrecord->rbChain(&chain, db.get()), Tavo::eOk);
    std::vector<ProxyGroup> items;
    // The values are copied before the chain is released, so the comparison does not touch freed
    // texts.
    for (resbuf *rb = chain; rb; rb = rb->rbnext)
        items.push_back(groupOf(*rb));
    (void)ktutRelRb(chain);
    // The marker 100 is used up by the reading and is no item. The 1000 is one, so the xrecord
    // must not take it for the start of extended data.
    EXPECT_EQ(items, (std::vector<ProxyGroup>{text(1, L"first"), integer(70, 5), text(3, L"second"),
                                              text(1000, L"third")}));
    EXPECT_EQ(xrecord->close(), Tavo::eOk);
    // As in the test before, the replaced placeholder belongs to the caller after the change.
    delete opened;
}

TEST(KtProxyDxfFilerFuzz, SeedsAndHostileShapesReplay)
{
    const std::filesystem::path dir =
            std::filesystem::path(PV_TEST_SOURCE_DIR) / "../../fuzz/corpus/proxy-dxf";
    int seeds = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        // The driver's result is always expected to be 0; what the replay really looks for is a
        // crash or a sanitizer report while it runs.
        EXPECT_EQ(pvFuzzProxyDxf(bytes.data(), bytes.size()), 0);
        ++seeds;
    }
    // Without this an empty directory would let the test pass with nothing replayed.
    EXPECT_GE(seeds, 1);
    // Counts of all ones, a lone code, ids without list entries.
    for (const std::string &bytes : {std::string("\x01\x00\x80\xff\xff\xff\xff\xff\xff", 9),
                                     std::string("\x00\x00\x00\x40", 4),
                                     std::string("\x01\x07\x10\x52\x90\x00\x00\x00\x00\x00", 10)})
        EXPECT_EQ(
                pvFuzzProxyDxf(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()),
                0);
}

} // namespace
