// Proxy records in DWG and DXF, the placeholders that carry them, the round trip through R14,
// and the conversion of placeholders back into objects of their class.
#include "KtDbProxyInfo.h"

#include "KtDbAuditInfo.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbKrxProxyArray.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyEntityData.h"
#include "KtDbProxyEntityWrapper.h"
#include "KtDbProxyObjectWrapper.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtDbXData.h"
#include "KtDwgFileHandle.h"
#include "KtGeMatrix3d.h"
#include "KtProxyDxfFiler.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDbControllerOnlyFile.h"
#include "PvDbDwgClasses.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbXDataTestSupport.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvFlatMemBuf.h"
#include "PvHeap.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

// An object of an application class: a number, a text and one hard pointer. A number of 13
// does not parse, which stands for data its class no longer understands.
class PvProxyTestThing : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvProxyTestThing)
public:
    // Counts the composing after a load that the class's implementation receives.
    class Imp : public KtDbImpObject
    {
    public:
        using KtDbImpObject::KtDbImpObject;

        // Lets a test see that an object brought back from a placeholder during a load is itself
        // composed, and how often.
        Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                         KtDb::KtDbDwgVersion version) override
        {
            ++composed;
            return KtDbImpObject::composeForLoad(object, fileType, version);
        }
    };

    // The null pointer keeps the base from binding a plain implementation, so that the counting
    // one can be bound here.
    PvProxyTestThing() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
    {
        KtDbSystemInternals::setImpObject(this, new Imp(this));
    }

    // Static because the object to be counted is made by the class factory in the middle of a
    // conversion, before any test holds a pointer to it.
    static int composed;

    // The fields come in the order in which dwgOutFields writes them, and the first failure ends
    // the reading. The filer allocates the text and this method frees it; a null text gives an
    // empty label. The refusal of 13 comes last, after all fields were consumed, so it stands for
    // bad content and not for a record that is too short.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override
    {
        Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
        if (es == Tavo::eOk)
            es = filer->readInt32(&value);
        wchar_t *text = nullptr;
        if (es == Tavo::eOk)
            es = filer->readString(&text);
        label = text ? text : L"";
        delete[] text;
        if (es == Tavo::eOk)
            es = filer->readHardPointerId(&target);
        if (es == Tavo::eOk && value == 13)
            es = Tavo::eInvalidInput;
        return es;
    }

    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override
    {
        Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
        if (es == Tavo::eOk)
            es = filer->writeInt32(value);
        if (es == Tavo::eOk)
            es = filer->writeString(label.c_str());
        if (es == Tavo::eOk)
            es = filer->writeHardPointerId(target);
        return es;
    }

    int value = 0;
    std::wstring label;
    KtDbHardPointerId target;
};

namespace {

KtRxObject *makePvProxyTestThing()
{
    return new PvProxyTestThing;
}

} // namespace

int PvProxyTestThing::composed = 0;

// Names the factory by which the runtime makes an object from a class name alone, which is how a
// placeholder is turned back. The version 25 is the number of kDwgAC1018.
KTRX_DEFINE_CLASS(PvProxyTestThing, KtDbObject, L"PvProxyTestThing", L"AcDbObject", 25, 0, 0,
                  makePvProxyTestThing, L"PV_PROXY_TEST_THING", L"PvProxyTests|a test application")

// A class whose factory makes something other than a database object; counts those alive.
class PvProxyTestNotAnObject : public KtRxObject
{
    KTRX_DECLARE_CLASS(PvProxyTestNotAnObject)
public:
    PvProxyTestNotAnObject() { ++alive; }

    ~PvProxyTestNotAnObject() override { --alive; }

    // Has to be 0 after a refused conversion: whatever the factory made must have been destroyed
    // again.
    static int alive;
};

int PvProxyTestNotAnObject::alive = 0;

namespace {

KtRxObject *makePvProxyTestNotAnObject()
{
    return new PvProxyTestNotAnObject;
}

} // namespace

KTRX_DEFINE_CLASS(PvProxyTestNotAnObject, KtRxObject, L"PvProxyTestNotAnObject", L"VuRuVuvuvu", 25,
                  0, 0, makePvProxyTestNotAnObject, L"PV_PROXY_TEST_NOT_AN_OBJECT",
                  L"PvProxyTests|a test application")

// An entity of an application class with one number of its own, in DWG after the entity
// fields and in DXF under its own subclass marker.
class PvProxyTestShape : public KtDbEntity
{
    KTRX_DECLARE_CLASS(PvProxyTestShape)
public:
    // Binds a plain entity implementation, which is where the converted shape later keeps its
    // proxy graphics.
    PvProxyTestShape() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
    {
        KtDbSystemInternals::setImpObject(this, new KtDbEntityImp(this));
    }

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override
    {
        const Tavo::ErrorStatus es = KtDbEntity::dwgInFields(filer);
        return es == Tavo::eOk ? filer->readInt32(&value) : es;
    }

    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override
    {
        const Tavo::ErrorStatus es = KtDbEntity::dwgOutFields(filer);
        return es == Tavo::eOk ? filer->writeInt32(value) : es;
    }

    // Without the shape's subclass marker the value keeps its default and the status of the entity
    // part is returned. Behind the marker every group up to the end of the record is consumed, and
    // if 70 occurs more than once the last one counts.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override
    {
        const Tavo::ErrorStatus es = KtDbEntity::dxfInFields(filer);
        if (es != Tavo::eOk || !filer->atSubclassData(L"PvShapeData"))
            return es;
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk)
            if (rb.restype == 70)
                value = rb.resval.rint;
        return Tavo::eOk;
    }

    int value = 0;
};

namespace {

KtRxObject *makePvProxyTestShape()
{
    return new PvProxyTestShape;
}

} // namespace

KTRX_DEFINE_CLASS(PvProxyTestShape, KtDbEntity, L"PvProxyTestShape", L"AcDbEntity", 25, 0, 0,
                  makePvProxyTestShape, L"PV_PROXY_TEST_SHAPE", L"PvProxyTests|a test application")

namespace {

// Registers the classes once per process, whichever test comes first. The predefined classes go
// before the test classes derived from them, and the hierarchy is built when all are known.
void startProxyRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        ktdbRxInitDwgClasses();
        PvProxyTestThing::rxInit();
        PvProxyTestNotAnObject::rxInit();
        PvProxyTestShape::rxInit();
        ktrxBuildClassHierarchy();
        registered = true;
    }
}

// One object record in a split stream over memory: the data, then the handle stream.
struct SplitRecord
{
    PvFlatMemBuf data;
    // Needed while writing only: the reader is opened on the data buffer alone, so the close of
    // the writer has to bring the handles in behind the data.
    PvFlatMemBuf handles;
    KtDbFilerController controller;
    KtDbDatabase *db;
    int version;
    int release;

    // The controller gets the same database, version and release as the filers set up later, so
    // both tell the code under test the same thing.
    SplitRecord(KtDbDatabase *database, int v, int m) : db(database), version(v), release(m)
    {
        controller.setDatabase(db);
        controller.setDwgVersion(v);
        controller.setMaintenanceRelease(m);
    }

    void setUp(PvDwgFSplitStreamFiler &filer)
    {
        (void)filer.setDwgVer(static_cast<KtDb::KtDbDwgVersion>(version),
                              static_cast<KtDb::MaintenanceReleaseVersion>(release));
        (void)filer.setDatabase(db);
        (void)filer.setController(&controller);
    }

    Tavo::ErrorStatus write(const std::function<Tavo::ErrorStatus(KtDbDwgFiler *)> &body)
    {
        PvDwgFSplitStreamFiler filer;
        setUp(filer);
        filer.openW(&data, &handles, &controller);
        // Leaves room at the front for the word that says where the data ends. It can be filled in
        // only when the body has been written, so the record is complete after close and not
        // before.
        filer.reserveDataSizePos();
        // Sends object ids to the handle stream instead of mixing them into the data bits.
        filer.separateIds(true);
        const Tavo::ErrorStatus es = body(&filer);
        filer.close();
        return es;
    }

    // The class number is announced before the body runs, because the proxy record decides by it
    // whether a proxy header stands in front of the data. It is withdrawn afterwards.
    Tavo::ErrorStatus read(unsigned short classNumber,
                           const std::function<Tavo::ErrorStatus(KtDbDwgFiler *)> &body)
    {
        data.rewind();
        PvDwgFSplitStreamFiler filer;
        setUp(filer);
        filer.openR(&data, &controller);
        // Reads the word with the data's end first, so that the body starts at the first field.
        filer.readInitData();
        pvDbAnnounceObjectClass(&filer, classNumber);
        const Tavo::ErrorStatus es = body(&filer);
        pvDbAnnounceObjectClass(&filer, kKtDbNoClassId);
        return es;
    }

    std::vector<unsigned char> bytes()
    {
        return std::vector<unsigned char>(data.buffer(), data.buffer() + data.length());
    }
};

// A DXF filer that keeps every group written, chunks by their length.
class ProxyGroupLog : public PvDbDxfFilerStub
{
public:
    explicit ProxyGroupLog(int version, KtDbDatabase *db = nullptr) : m_version(version), m_db(db)
    {}

    // Either the number or the text is in use, depending on the group. For a binary chunk the
    // number is its length in bytes; doubles, handles and object ids leave 0, since the tests look
    // at their codes and not their values.
    struct Group
    {
        short code;
        long long number;
        std::wstring text;
    };

    // Null unless a test gives a database, so the output must cope without one.
    KtDbDatabase *database() const override { return m_db; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = static_cast<KtDb::KtDbDwgVersion>(m_version);
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        groups.push_back({code, 0, text ? text : L""});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return writeString(code, text.kwszPtr());
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override { return put(code, value); }

    Tavo::ErrorStatus writeInt16(short code, short value) override { return put(code, value); }

    Tavo::ErrorStatus writeInt64(short code, long long value) override { return put(code, value); }

    Tavo::ErrorStatus writeDouble(short code, double, int) override { return put(code, 0); }

    Tavo::ErrorStatus writeKtDbHandle(short code, const KtDbHandle &) override
    {
        return put(code, 0);
    }

    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) override
    {
        return put(code, chunk.clen);
    }

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override
    {
        return put(code, 0);
    }

    // The codes alone, in the order written, which lets a test compare the layout of a whole
    // record at once.
    std::vector<short> codes() const
    {
        std::vector<short> out;
        for (const Group &g : groups)
            out.push_back(g.code);
        return out;
    }

    std::vector<Group> groups;

private:
    Tavo::ErrorStatus put(short code, long long value)
    {
        groups.push_back({code, value, L""});
        return Tavo::eOk;
    }

    int m_version;
    KtDbDatabase *m_db;
};

// Objects after a header of the given version, read through the real input filer.
struct DxfRecords
{
    // The stream is given a pointer into this string. It is declared first and so destroyed last,
    // after the filer and the stream.
    std::string bytes;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    // Builds a small DXF text, lets the stream take the version from its header, and advances the
    // filer to the first record of the objects section. A following dxfIn therefore starts behind
    // the record's type name.
    DxfRecords(KtDbDatabase *db, const char *version, const std::string &objects)
    {
        bytes = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + version
                + "\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n" + objects + "0\nENDSEC\n0\nEOF\n";
        stream.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        resbuf rb{};
        // The header and section ends also use group 0, so a 0 counts as the start of a record
        // only after the name OBJECTS was seen.
        bool objectsSection = false;
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 2 && std::wcscmp(rb.resval.rstring, L"OBJECTS") == 0)
                objectsSection = true;
            else if (objectsSection && rb.restype == 0)
                break;
        }
    }
};

// The bytes as hex digits for a 310 group: three times "A5" gives "A5A5A5", which is 24 bits.
std::string hexBytes(int count, const char *pair)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += pair;
    return out;
}

// Takes the test class out of the runtime classes, as unloading its module does, and puts it
// back when it goes.
class UnregisteredThing
{
public:
    explicit UnregisteredThing(KtRxClass *cls = PvProxyTestThing::desc()) : m_cls(cls)
    {
        m_pClasses = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary"));
        if (m_pClasses)
            (void)m_pClasses->remove(m_cls->name());
    }

    ~UnregisteredThing() { reregister(); }

    // Does nothing if the class is already back, so a test may call this early and the destructor
    // can still run.
    void reregister()
    {
        if (m_pClasses && !m_pClasses->has(m_cls->name()))
            (void)m_pClasses->atPut(m_cls->name(), m_cls);
    }

private:
    KtRxClass *m_cls;
    KtRxDictionary *m_pClasses = nullptr;
};

class KtDbProxyInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startProxyRuntime();
        // The database has no default contents, so a test adds the objects it refers to itself.
        db = std::make_unique<KtDbDatabase>(false, true);
        dict = KtDbImpDatabase::of(db.get())->classDictionary();
        ASSERT_NE(dict, nullptr);
        record = dict->addClass(PvProxyTestThing::desc());
        ASSERT_NE(record, nullptr);
        // With these flags at 0 a placeholder refuses to be transformed, as TransformRules shows.
        record->m_proxyFlags = 0x2;
        number = dict->getClassIdByProxyClass(record);
    }

    // From here on the database owns the object. Tests go on using their raw pointer, which stays
    // valid until the object is replaced or the database goes.
    KtDbObjectId addClosed(KtDbObject *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // A placeholder of the test class holding bits of data and the given references.
    template <class T> T *placeholder(int bits, const std::vector<KtDbProxyInfo::Reference> &refs)
    {
        auto *proxy = new T;
        KtDbProxyInfo &info = proxy->proxyInfo();
        info.setOriginalClassNumber(number);
        info.setOriginalClass(record);
        info.setDrawingFormat(KtDb::kDwgAC1018, static_cast<KtDb::MaintenanceReleaseVersion>(0));
        info.data().bitCount = static_cast<std::uint64_t>(bits);
        // Rounds up to whole bytes: 20 bits take three. The last four bits of the third byte lie
        // behind the count and are not part of the data.
        info.data().bytes.assign(static_cast<size_t>((bits + 7) / 8), 0xA5);
        info.references() = refs;
        return proxy;
    }

    // Adds thing to the database (owned by owner unless that is null), writes it in the given
    // version and reads the record back into a new placeholder, id, while its class is away. The
    // placeholder is left open.
    void readWhileAway(PvProxyTestThing *thing, int version, KtDbObjectId owner,
                       KtDbUndeadObject *&undead, KtDbObjectId &id)
    {
        KtDbObjectId thingId;
        ASSERT_EQ(db->addKtDbObject(thingId, thing), Tavo::eOk);
        if (!owner.isNull())
            thing->setOwnerId(owner);
        PvDbConversionStream stream(db.get(), version, 0);
        ASSERT_EQ(stream.write(thing), Tavo::eOk);
        // The written object stays in the database under an id of its own. The placeholder is a
        // second object, so bringing it back does not touch the first.
        ASSERT_EQ(thing->close(), Tavo::eOk);
        undead = new KtDbUndeadObject;
        ASSERT_EQ(db->addKtDbObject(id, undead), Tavo::eOk);
        // The class goes back into the runtime when this function returns, but the drawing's
        // dictionary stays unlinked from it until resurrectClasses is called, as bringBack does.
        UnregisteredThing gone;
        ASSERT_NE(dict->removeFromRxCls2PrxCls(PvProxyTestThing::desc()), nullptr);
        ASSERT_EQ(stream.read(undead, number), Tavo::eOk);
    }

    // The closed placeholder id brought back as the test class, its class being registered again.
    void bringBack(KtDbObjectId id, PvProxyTestThing *&back)
    {
        // Links the dictionary's records to the registered classes again. Without it the
        // placeholder would find no class to turn into.
        ASSERT_GT(dict->resurrectClasses(), 0);
        EXPECT_EQ(ktdbResurrectMeNow(id), Tavo::eOk);
        KtDbStub *stub = id;
        // The conversion replaces the object behind the id, so a pointer to the placeholder from
        // before must not be used any more; the new object is fetched from the stub.
        back = PvProxyTestThing::cast(stub->object());
        ASSERT_NE(back, nullptr);
    }

    // The data and the texts of read are those of written, bit for bit.
    static void expectSameBits(const KtDbProxyInfo &read, const KtDbProxyInfo &written)
    {
        EXPECT_EQ(read.data().bitCount, written.data().bitCount);
        EXPECT_EQ(read.data().bytes, written.data().bytes);
        EXPECT_EQ(read.stringData().bitCount, written.stringData().bitCount);
        EXPECT_EQ(read.stringData().bytes, written.stringData().bytes);
    }

    std::unique_ptr<KtDbDatabase> db;
    // This pointer and the next come out of the database and are used only while it lives.
    KtDbClassDictionaryEx *dict = nullptr;
    KtDbProxyClass *record = nullptr;
    unsigned short number = 0;
};

} // namespace

// Data kept in the version of the target file is written bare under its original class number. For
// another version, or for the early R2000 release, a proxy header goes in front that records where
// the data came from. Reading must bring back the same fields either way.
TEST_F(KtDbProxyInfoTest, DwgHeaderByTargetVersion)
{
    const KtDbObjectId other = addClosed(new KtDbObject);
    std::unique_ptr<KtDbUndeadObject> proxy(
            placeholder<KtDbUndeadObject>(20, {{other, KtDb::kHardOwnershipRef}}));

    struct Case
    {
        const char *name;
        int version;
        bool header;
    };

    const Case cases[] = {
            {"own version: data and references only", 25, false},
            {"R2010: a proxy header with the class name", 29, true},
            {"R2000 maintenance 3: a header without class name", 23, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The release is part of the decision: version 23 is written as maintenance release 3.
        SplitRecord record(db.get(), c.version, c.version == 23 ? 3 : 0);
        ASSERT_EQ(record.write([&](KtDbDwgFiler *f) {
            return proxy->proxyInfo().dwgOut(f, proxy.get());
        }),
                  Tavo::eOk);
        KtDbUndeadObject back;
        KtDbProxyInfo &info = back.proxyInfo();

        // Under 499 the header is read; under its own number the file's version is taken.
        const unsigned short fileNumber = c.header ? 499 : number;
        ASSERT_EQ(record.read(fileNumber, [&](KtDbDwgFiler *f) { return info.dwgIn(f, &back); }),
                  Tavo::eOk);
        EXPECT_EQ(info.originalClassNumber(), number);
        EXPECT_EQ(info.drawingFormat(), KtDb::kDwgAC1018);
        EXPECT_FALSE(info.isDataDxf());
        EXPECT_EQ(info.data().bitCount, 20u);
        // Of 24 stored bits only 20 travel, so the third byte returns as 0xA0, its unused low half
        // cleared.
        EXPECT_EQ(info.data().bytes, (std::vector<unsigned char>{0xA5, 0xA5, 0xA0}));
        ASSERT_EQ(info.references().size(), 1u);
        EXPECT_EQ(info.references()[0].id, other);
        EXPECT_EQ(info.references()[0].type, KtDb::kHardOwnershipRef);
    }

    // Unchanged data is the record: the RL, the data bits, and the reference after them.
    SplitRecord same(db.get(), 25, 0);
    ASSERT_EQ(
            same.write([&](KtDbDwgFiler *f) { return proxy->proxyInfo().dwgOut(f, proxy.get()); }),
            Tavo::eOk);
    const std::vector<unsigned char> bytes = same.bytes();
    // Four bytes for the leading word and three more for the 20 bits, the last of them shared with
    // what follows.
    ASSERT_GE(bytes.size(), 7u);
    // The low byte of the leading word is 52, which counts the word's own 32 bits as well.
    EXPECT_EQ(bytes[0], 32 + 20); // the data ends after the RL and the 20 bits
    EXPECT_EQ(bytes[4], 0xA5);
}

TEST_F(KtDbProxyInfoTest, R14SaveWritesTheWrapperClassNumber)
{
    // The save numbers the wrapper classes first (decomposeForSave).
    ASSERT_NE(dict->addClass(KtDbProxyEntityWrapper::desc()), nullptr);
    ASSERT_NE(dict->addClass(KtDbProxyObjectWrapper::desc()), nullptr);
    KtDbUndeadEntity entity;
    KtDbUndeadObject object;
    // The same steps run for the entity and the object placeholder; the numbers expected below are
    // what differs.
    for (KtDbObject *owner :
         {static_cast<KtDbObject *>(&entity), static_cast<KtDbObject *>(&object)}) {
        KtDbProxyInfo &info = KtDbUndeadEntity::cast(owner)
                                      ? KtDbUndeadEntity::cast(owner)->proxyInfo()
                                      : KtDbUndeadObject::cast(owner)->proxyInfo();
        info.setOriginalClassNumber(number);
        info.setDrawingFormat(KtDb::kDwgAC1018, static_cast<KtDb::MaintenanceReleaseVersion>(0));
        SplitRecord r14(db.get(), 21, 0);
        ASSERT_EQ(r14.write([&](KtDbDwgFiler *f) { return info.dwgOut(f, owner); }), Tavo::eOk);
        // The record is read by hand and not through dwgIn, since dwgIn would interpret the two
        // leading numbers that are to be seen here.
        r14.data.rewind();
        PvDwgFSplitStreamFiler reader;
        r14.setUp(reader);
        reader.openR(&r14.data, &r14.controller);
        reader.readInitData();
        unsigned int proxyNumber = 0, classNumber = 0;
        EXPECT_EQ(reader.readUInt32(&proxyNumber), Tavo::eOk);
        EXPECT_EQ(reader.readUInt32(&classNumber), Tavo::eOk);
        const bool isEntity = owner == &entity;
        EXPECT_EQ(proxyNumber, isEntity ? 498u : 499u);
        const KtRxClass *wrapper =
                isEntity ? KtDbProxyEntityWrapper::desc() : KtDbProxyObjectWrapper::desc();
        // The second number names the wrapper class and not the original one, so both wrappers
        // must have their numbers in the dictionary before the write.
        EXPECT_EQ(classNumber, dict->getClassIdByRxClass(wrapper));
    }
}

TEST_F(KtDbProxyInfoTest, DxfRecordOfData)
{
    const KtDbObjectId a = addClosed(new KtDbObject);
    const KtDbObjectId b = addClosed(new KtDbObject);
    std::unique_ptr<KtDbUndeadObject> proxy(
            placeholder<KtDbUndeadObject>(2000, {{a, KtDb::kSoftPointerRef},
                                                 {b, KtDb::kHardPointerRef},
                                                 {a, KtDb::kSoftOwnershipRef},
                                                 {b, KtDb::kHardOwnershipRef}}));
    ProxyGroupLog out(25, db.get());
    ASSERT_EQ(proxy->proxyInfo().dxfOut(&out, proxy.get()), Tavo::eOk);
    // The four references become 330, 340, 350 and 360 by their type: soft pointer, hard pointer,
    // soft owner, hard owner. The 94 with the number 0 closes them.
    EXPECT_EQ(out.codes(),
              (std::vector<short>{100, 90, 91, 95, 70, 93, 310, 310, 330, 340, 350, 360, 94}));
    EXPECT_EQ(out.groups[0].text, L"AcDbProxyObject");
    EXPECT_EQ(out.groups[1].number, 499);
    EXPECT_EQ(out.groups[2].number, number);
    EXPECT_EQ(out.groups[5].number, 2000);
    EXPECT_EQ(out.groups[6].number, 127); // 1016 bits
    EXPECT_EQ(out.groups[7].number, 123); // the other 984 bits rounded up
    EXPECT_EQ(out.groups.back().number, 0);

    // Without references no 94; an R2000 entity is a zombie with an empty metafile.
    std::unique_ptr<KtDbUndeadEntity> entity(placeholder<KtDbUndeadEntity>(8, {}));
    // This log has no database. The older form names the class in group 1, where the record above
    // gave its number in 91.
    ProxyGroupLog old(20);
    ASSERT_EQ(entity->proxyInfo().dxfOut(&old, entity.get()), Tavo::eOk);
    EXPECT_EQ(old.codes(), (std::vector<short>{100, 90, 1, 92, 310, 93, 310}));
    EXPECT_EQ(old.groups[0].text, L"AcDbZombieEntity");
    EXPECT_EQ(old.groups[2].text, L"PvProxyTestThing");
    // The eight bytes of the metafile that stands in for graphics the placeholder does not have.
    EXPECT_EQ(old.groups[3].number, 8);

    // R12 DXF has no proxy entities.
    ProxyGroupLog r12(16);
    // The refusal must come before anything is written, because a group already sent could not be
    // taken back.
    EXPECT_EQ(entity->dxfOutFields(&r12), Tavo::eNotImplementedYet);
    EXPECT_TRUE(r12.groups.empty());
}

// The bit count in 93 comes from the file and is believed only as far as the 310 chunks bear it
// out. Three bytes hold 24 bits, so 20 is accepted while 2000 is refused and leaves no data
// behind.
TEST_F(KtDbProxyInfoTest, DxfRecordReadsBackAndBoundsItsCounts)
{
    const std::string head = "0\nACAD_PROXY_OBJECT\n5\n40\n100\nAcDbProxyObject\n90\n499\n91\n"
                             + std::to_string(number) + "\n95\n25\n70\n0\n";

    struct Case
    {
        const char *name;
        std::string groups;
        Tavo::ErrorStatus status;
        std::uint64_t bits;
    };

    const Case cases[] = {
            {"count within the chunks", "93\n20\n310\n" + hexBytes(3, "A5") + "\n", Tavo::eOk, 20},
            {"count beyond the chunks", "93\n2000\n310\n" + hexBytes(3, "A5") + "\n",
             Tavo::eInvalidDxfCode, 0},
            {"no chunks at all", "93\n8\n", Tavo::eInvalidDxfCode, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DxfRecords in(db.get(), "AC1018", head + c.groups);
        KtDbUndeadObject proxy;
        EXPECT_EQ(proxy.dxfIn(in.filer.get()), c.status);
        EXPECT_EQ(proxy.proxyInfo().data().bitCount, c.bits);
        // The class number stands before the data, so it is known even after the data was refused.
        EXPECT_EQ(proxy.proxyInfo().originalClassNumber(), number);
    }

    DxfRecords unknown(
            db.get(), "AC1018",
            "0\nACAD_PROXY_OBJECT\n5\n41\n100\nAcDbProxyObject\n90\n499\n1\nNoSuchClass\n");
    KtDbUndeadObject proxy;
    // This record names its class in group 1, and a name the dictionary does not know ends the
    // read.
    EXPECT_EQ(proxy.dxfIn(unknown.filer.get()), Tavo::eNoClassId);

    // An R14 record names no drawing format: its data are of the file's version, so a 2013
    // save writes them as a proxy and not under their class as if they were 2013 fields.
    DxfRecords older(db.get(), "AC1014",
                     "0\nACAD_PROXY_OBJECT\n5\n42\n100\nAcDbProxyObject\n90\n499\n91\n"
                             + std::to_string(number) + "\n93\n20\n310\n" + hexBytes(3, "A5")
                             + "\n");
    KtDbUndeadObject r14;
    EXPECT_EQ(r14.dxfIn(older.filer.get()), Tavo::eOk);
    // Without a group 95 the format is taken from the header, here AC1014.
    EXPECT_EQ(r14.proxyInfo().drawingFormat(), KtDb::kDwgAC1014);
    EXPECT_EQ(r14.proxyInfo().data().bitCount, 20u);

    // Data of 2000 with maintenance release 15 have no string part: a 2004 file keeps them
    // whole.
    DxfRecords released(db.get(), "AC1018",
                        "0\nACAD_PROXY_OBJECT\n5\n44\n100\nAcDbProxyObject\n90\n499\n91\n"
                                + std::to_string(number) + "\n95\n983063\n70\n0\n93\n20\n310\n"
                                + hexBytes(3, "A5") + "\n");
    // Group 95 holds both parts of the format: 983063 is 15 * 65536 + 23, so the release 15 is in
    // the high word and the version number 23, which is kDwgAC1015, in the low one.
    KtDbUndeadObject r2000;
    EXPECT_EQ(r2000.dxfIn(released.filer.get()), Tavo::eOk);
    EXPECT_EQ(r2000.proxyInfo().drawingFormat(), KtDb::kDwgAC1015);
    EXPECT_EQ(r2000.proxyInfo().data().bitCount, 20u);
    EXPECT_TRUE(r2000.proxyInfo().stringData().empty());
}

TEST_F(KtDbProxyInfoTest, UnknownClassDataIsKeptAsItsItems)
{
    // The dictionary record behind it gives the read a group 0 to stop at.
    DxfRecords in(db.get(), "AC1018",
                  "0\nPV_PROXY_TEST_THING\n5\n42\n100\nPvThingData\n70\n3\n1\nhello\n"
                  "0\nDICTIONARY\n5\n43\n");
    KtDbUndeadObject proxy;
    // The record carries the type name of its own class and no proxy header, so the placeholder
    // has to be told its class beforehand.
    proxy.proxyInfo().setOriginalClass(record);
    EXPECT_EQ(proxy.dxfIn(in.filer.get()), Tavo::eOk);
    const KtDbProxyInfo &info = proxy.proxyInfo();
    EXPECT_TRUE(info.isDataDxf());
    // Kept in the coded form: the data ends with its group code 0, the texts inline below 26.
    EXPECT_FALSE(info.data().empty());
    EXPECT_TRUE(info.stringData().empty());

    // Written back unchanged to a file of the same kind and version.
    ProxyGroupLog out(25);
    EXPECT_EQ(info.dxfOut(&out, &proxy), Tavo::eOk);
    // Only the class's own groups were kept: the handle in group 5 does not return, and since kind
    // and version match there is no proxy header.
    ASSERT_EQ(out.codes(), (std::vector<short>{100, 70, 1}));
    EXPECT_EQ(out.groups[2].text, L"hello");
}

TEST_F(KtDbProxyInfoTest, DxfGroupsKeptThroughADwgSave)
{
    // Groups of format 27 keep their texts apart; a record without string stream takes them
    // in the data, where the reading of data without string data finds them.
    for (const int version : {25, 29}) {
        SCOPED_TRACE(version);
        DxfRecords in(db.get(), "AC1021",
                      "0\nPV_PROXY_TEST_THING\n5\n42\n100\nPvThingData\n70\n3\n1\nhello\n"
                      "0\nDICTIONARY\n5\n43\n");
        std::unique_ptr<KtDbUndeadObject> proxy(new KtDbUndeadObject);
        // This is the fixture's class record. The SplitRecord declared further down in the loop
        // has the same name and hides it from there on.
        proxy->proxyInfo().setOriginalClass(record);
        ASSERT_EQ(proxy->dxfIn(in.filer.get()), Tavo::eOk);
        // Data of this version starts with its texts apart, so both passes have something to put
        // into the data and to find again.
        ASSERT_FALSE(proxy->proxyInfo().stringData().empty());

        SplitRecord record(db.get(), version, 0);
        ASSERT_EQ(record.write([&](KtDbDwgFiler *f) {
            return proxy->proxyInfo().dwgOut(f, proxy.get());
        }),
                  Tavo::eOk);
        KtDbUndeadObject back;
        KtDbProxyInfo &info = back.proxyInfo();
        // Both target versions differ from the 27 of the data, so the record was written with a
        // proxy header and is read under 499.
        ASSERT_EQ(record.read(499, [&](KtDbDwgFiler *f) { return info.dwgIn(f, &back); }),
                  Tavo::eOk);
        EXPECT_TRUE(info.isDataDxf());

        ProxyGroupLog out(27);
        ASSERT_EQ(info.dxfOut(&out, &back), Tavo::eOk);
        // Written in a format other than the data's: the proxy record, then the groups.
        const std::vector<short> codes = out.codes();
        ASSERT_GE(codes.size(), 3u);
        // The proxy header in front may vary in length with the file version, so only the tail
        // with the kept groups is compared.
        EXPECT_EQ(std::vector<short>(codes.end() - 3, codes.end()),
                  (std::vector<short>{100, 70, 1}));
        EXPECT_EQ(out.groups.back().text, L"hello");
    }
}

TEST_F(KtDbProxyInfoTest, PlaceholderAnswers)
{
    const KtDbObjectId owned = addClosed(new KtDbObject);
    auto *entity = placeholder<KtDbUndeadEntity>(8, {{owned, KtDb::kHardOwnershipRef}});
    auto *object = placeholder<KtDbUndeadObject>(8, {{owned, KtDb::kHardOwnershipRef}});
    const KtDbObjectId entityId = addClosed(entity);
    const KtDbObjectId objectId = addClosed(object);
    (void)entityId;
    (void)objectId;

    KtArray<KtDbObjectId> ids;
    KtArray<int> types;
    EXPECT_EQ(entity->getReferences(ids, types), Tavo::eOk);
    EXPECT_EQ(object->getReferences(ids, types), Tavo::eOk);
    // The second call added to the arrays of the first instead of clearing them.
    ASSERT_EQ(types.length(), 2);
    // The entity and the object report the same hard ownership differently: the entity gives 3,
    // the object the DXF group code 360.
    EXPECT_EQ(types[0], 3);
    EXPECT_EQ(types[1], 360);
    EXPECT_EQ(ids[1], owned);

    EXPECT_STREQ(object->originalClassName(), L"PvProxyTestThing");
    EXPECT_STREQ(object->originalDxfName(), L"PV_PROXY_TEST_THING");
    EXPECT_EQ(object->mergeStyle(), 0);

    // Its own version keeps the original number; a newer target names the placeholder's.
    EXPECT_EQ(object->classId4DwgOut(KtDb::kDwgAC1018), number);
    EXPECT_EQ(object->classId4DwgOut(KtDb::kDwgAC1027), 499);
    EXPECT_EQ(entity->classId4DwgOut(KtDb::kDwgAC1027), 498);
    EXPECT_EQ(entity->classId4DwgOut(KtDb::kDwgAC1014), 498);

    wchar_t *dxfName = nullptr, *className = nullptr, *appName = nullptr;
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, objectId, KtDb::kForRead), Tavo::eOk);
    // The record of the class number for the data's own format.
    EXPECT_EQ(ktdbGetProxyInfo(opened, dxfName, className, appName), Tavo::eOk);
    EXPECT_STREQ(className, L"PvProxyTestThing");
    EXPECT_STREQ(appName, L"PvProxyTests|a test application");
    // The three texts are allocated for the caller, who releases them with free and not with
    // delete.
    std::free(dxfName);
    std::free(className);
    std::free(appName);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

namespace {

// Keeps everything a listing shows.
class ProxyListingHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    // The text comes with its length and is copied by that, without relying on a terminator.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

} // namespace

TEST_F(KtDbProxyInfoTest, ListingOfAnEntityPlaceholderStartsWithTheCommonEntityLines)
{
    const KtDbObjectId id = addClosed(placeholder<KtDbUndeadEntity>(8, {}));
    ProxyListingHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDbObject *opened = nullptr;
    // An if and not an ASSERT: returning early would leave the services pointing at the local host
    // after it is gone.
    if (ktdbOpenKtDbObject(opened, id, KtDb::kForRead) == Tavo::eOk) {
        KtDbUndeadEntity::cast(opened)->list();
        EXPECT_EQ(opened->close(), Tavo::eOk);
    }
    (void)ktdbSetHostApplicationServices(nullptr);
    const std::size_t heading = host.shown.find(L" ACAD_PROXY_ENTITY ");
    const std::size_t own = host.shown.find(L"PV_PROXY_TEST_THING");
    ASSERT_NE(heading, std::wstring::npos) << std::string(host.shown.begin(), host.shown.end());
    // Both texts must be found before their places are compared, because npos is the largest value
    // and would satisfy or fail the comparison for the wrong reason.
    ASSERT_NE(own, std::wstring::npos);
    EXPECT_LT(heading, own);
}

// The load composes every object through its implementation; a placeholder of either kind, and
// one of a class derived from it, hands the compose to its kept record.
template <class Placeholder> struct PvCountedPlaceholder : Placeholder
{
    // Counts before passing on, so the test can tell that the virtual call reached the
    // placeholder. A result of eOk alone would not show that.
    Tavo::ErrorStatus composeForLoad(KtDbObject *owner, int fileType,
                                     KtDb::KtDbDwgVersion version) override
    {
        ++composed;
        return Placeholder::composeForLoad(owner, fileType, version);
    }

    int composed = 0;
};

TEST_F(KtDbProxyInfoTest, EitherPlaceholderComposesThroughItsImplementation)
{
    auto *entity = placeholder<PvCountedPlaceholder<KtDbUndeadEntity>>(8, {});
    auto *object = placeholder<PvCountedPlaceholder<KtDbUndeadObject>>(8, {});
    for (KtDbObject *each : {static_cast<KtDbObject *>(entity), static_cast<KtDbObject *>(object)})
        addClosed(each);
    // The call goes to the implementation, as in a load, and has to arrive once at the placeholder
    // belonging to it.
    for (KtDbObject *each : {static_cast<KtDbObject *>(entity), static_cast<KtDbObject *>(object)})
        EXPECT_EQ(
                KtDbSystemInternals::getImpObject(each)->composeForLoad(each, 0, KtDb::kDwgAC1015),
                Tavo::eOk);
    EXPECT_EQ(entity->composed, 1);
    EXPECT_EQ(object->composed, 1);
}

TEST_F(KtDbProxyInfoTest, TransformRules)
{
    auto *entity = placeholder<KtDbUndeadEntity>(8, {});
    const KtDbObjectId id = addClosed(entity);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    KtGeMatrix3d squash;
    // Doubles x and leaves y and z alone, which is not a uniform scale.
    squash.entry[0][0] = 2.0;
    EXPECT_EQ(entity->transformBy(squash), Tavo::eCannotScaleNonUniformly);
    record->m_proxyFlags = 0;
    // Even the identity is refused once the flags forbid transforming. Neither refusal may leave a
    // remembered matrix, so there is still no extension dictionary.
    EXPECT_EQ(entity->transformBy(KtGeMatrix3d()), Tavo::eNotAllowedForThisProxy);
    EXPECT_TRUE(entity->extensionDictionary().isNull());
    record->m_proxyFlags = 0x2;

    // The graphics are rewritten in the form of the version the drawing was read from.
    static int saveType;
    // Static so that the lambda can write it without a capture, and therefore reset here for a
    // repeated run.
    saveType = -1;
    PvDbProxyGraphicsHooks hooks;
    hooks.transformGraphics = [](KtDbEntity *, std::vector<unsigned char> &, const KtGeMatrix3d &,
                                 int type) { saveType = type; };
    const PvDbProxyGraphicsHooks former = PvDbProxyGraphicsHooks::install(&hooks);
    entity->setGraphicsData({8, 0, 0, 0, 0, 0, 0, 0});
    KtDbImpDatabase::of(db.get())->setOriginalFileVersion(KtDb::kDwgAC1014, 0);
    EXPECT_EQ(db->originalFileVersion(), KtDb::kDwgAC1014);

    KtGeMatrix3d move;
    move.entry[0][3] = 5.0;
    EXPECT_EQ(entity->transformBy(move), Tavo::eOk);
    // The type passed to the hook follows the original file version: 3 for AC1014 and, after the
    // change below, 7 for AC1024.
    EXPECT_EQ(saveType, 3);
    KtDbImpDatabase::of(db.get())->setOriginalFileVersion(KtDb::kDwgAC1024, 0);
    EXPECT_EQ(entity->transformBy(move), Tavo::eOk);
    EXPECT_EQ(saveType, 7);
    (void)PvDbProxyGraphicsHooks::install(&former);
    const KtDbObjectId dictId = entity->extensionDictionary();
    EXPECT_EQ(opened->close(), Tavo::eOk);
    KtDbObject *dictObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(dictObject, dictId, KtDb::kForRead), Tavo::eOk);
    auto *extension = KtDbDictionary::cast(dictObject);
    ASSERT_NE(extension, nullptr);
    // Both moves are kept in the same entry; the second does not add another.
    EXPECT_EQ(extension->numEntries(), 1);
    KtDbObject *entry = nullptr;
    ASSERT_EQ(extension->getAt(L"ACAD_PROXY_DATA", entry, KtDb::kForRead), Tavo::eOk);
    auto *data = KtDbProxyEntityData::cast(entry);
    ASSERT_NE(data, nullptr);
    // The remembered matrix is the product of the accepted moves: 5 and 5 along x make 10. The
    // refused ones left no trace in it.
    EXPECT_DOUBLE_EQ(data->getMatrix().entry[0][3], 10.0);
    EXPECT_EQ(entry->close(), Tavo::eOk);
    EXPECT_EQ(dictObject->close(), Tavo::eOk);
}

TEST_F(KtDbProxyInfoTest, PlaceholderComesBackAsItsClassWithItsIdentity)
{
    const KtDbObjectId owner = addClosed(new KtDbObject);
    const KtDbObjectId target = addClosed(new KtDbObject);
    auto *thing = new PvProxyTestThing;
    thing->value = 42;
    thing->target = target;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, thing), Tavo::eOk);
    thing->setOwnerId(owner);
    ASSERT_EQ(thing->close(), Tavo::eOk);
    const KtDbHandle handle = id.handle();
    // A spatial index's link on the stub stays there, and the index is not asked to drop the
    // entry: the object only changes its form.
    int indexNode = 0;
    // The link is built in memory from _pvMalloc and then handed to the stub, so the test does not
    // release it.
    auto *link = new (_pvMalloc(sizeof(KtDbSpaceStub))) KtDbSpaceStub;
    // The address only has to be recognisable; the test does not use what it points to as an index
    // node.
    link->m_pNode = &indexNode;
    static_cast<KtDbStub *>(id)->setSpaceStub(link);
    // Static for the lambda without captures; it must still be 0 after both conversions.
    static int s_removals = 0;
    KtDbStub::setSpaceStubRemover([](KtDbStub *) { ++s_removals; });

    // With its class gone, the object becomes a placeholder.
    UnregisteredThing gone;
    // Taking the class out of the runtime is one half; the drawing's dictionary also holds a link
    // to it, which has to go too.
    ASSERT_NE(dict->removeFromRxCls2PrxCls(PvProxyTestThing::desc()), nullptr);
    ASSERT_EQ(pvDbDoomObject(id, nullptr), Tavo::eOk);
    KtDbStub *stub = id;
    auto *undead = KtDbUndeadObject::cast(stub->object());
    ASSERT_NE(undead, nullptr);
    // With a link present the stub points to the link and the link to the object. A conversion
    // must therefore change the object inside the link and leave the stub's pointer alone.
    EXPECT_EQ(stub->pointer(), link);
    EXPECT_EQ(link->m_pObject, undead);
    EXPECT_EQ(undead->objectId(), id);
    EXPECT_EQ(undead->ownerId(), owner);
    EXPECT_EQ(undead->proxyInfo().originalClassNumber(), number);
    // The hard pointer was taken out of the data while the record was read and is kept as a
    // reference of its own, so the id survives without the class.
    ASSERT_EQ(undead->proxyInfo().references().size(), 1u);
    EXPECT_EQ(undead->proxyInfo().references()[0].id, target);

    // Back again, it comes back as its class.
    gone.reregister();
    ASSERT_GT(dict->resurrectClasses(), 0);
    // This status does not prove a conversion, since a placeholder may also stay in place with
    // eOk. The cast below is what shows it.
    EXPECT_EQ(ktdbResurrectMeNow(id), Tavo::eOk);
    auto *back = PvProxyTestThing::cast(stub->object());
    // Withdrawn before the next ASSERT, which could return and leave the remover set for later
    // tests.
    KtDbStub::setSpaceStubRemover(nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(stub->pointer(), link);
    EXPECT_EQ(link->m_pObject, back);
    EXPECT_EQ(s_removals, 0);
    EXPECT_EQ(back->value, 42);
    EXPECT_EQ(back->target, target);
    EXPECT_EQ(back->ownerId(), owner);
    KtDbHandle after;
    back->getKtDbHandle(after);
    // The handle, like the id and the owner, belongs to the identity and not to the form, so it
    // comes through both conversions unchanged.
    EXPECT_EQ(after, handle);
}

TEST_F(KtDbProxyInfoTest, TextsOf2010DataTravelApartAndComeBack)
{
    const KtDbObjectId owner = addClosed(new KtDbObject);
    auto *thing = new PvProxyTestThing;
    thing->value = 7;
    // The last character lies outside the basic plane and takes two 16-bit units, so the label
    // counts 7: four letters, a space and two units.
    thing->label = L"caf\u00E9 \U0001F600";

    // Read as a placeholder while the class is away: the texts stay apart from the data.
    KtDbUndeadObject *undead = nullptr;
    KtDbObjectId id;
    ASSERT_NO_FATAL_FAILURE(readWhileAway(thing, KtDb::kDwgAC1024, owner, undead, id));
    const KtDbProxyInfo &info = undead->proxyInfo();
    EXPECT_EQ(info.drawingFormat(), KtDb::kDwgAC1024);
    // A BS count of 7 units, then the units.
    EXPECT_EQ(info.stringData().bitCount, 10u + 7u * 16u);
    EXPECT_EQ(undead->ownerId(), owner);

    // A 2004 file has no string stream: the texts join the data and split off again.
    SplitRecord record(db.get(), KtDb::kDwgAC1018, 0);
    ASSERT_EQ(record.write([&](KtDbDwgFiler *filer) { return info.dwgOut(filer, undead); }),
              Tavo::eOk);
    KtDbProxyInfo reread;
    // The file's version is not that of the data, so a proxy header was written and the record is
    // read under the placeholder's number.
    ASSERT_EQ(record.read(KtDbProxyInfo::kProxyObjectClass,
                          [&](KtDbDwgFiler *filer) { return reread.dwgIn(filer, undead); }),
              Tavo::eOk);
    // The header carried the format of the data through the older file; taking the file's version
    // instead would make the class read its fields wrongly.
    EXPECT_EQ(reread.drawingFormat(), KtDb::kDwgAC1024);
    expectSameBits(reread, info);
    // Closed because the resurrection in bringBack works on a closed placeholder.
    ASSERT_EQ(undead->close(), Tavo::eOk);

    // Replayed in its own format, the class reads its texts back.
    PvProxyTestThing *back = nullptr;
    ASSERT_NO_FATAL_FAILURE(bringBack(id, back));
    EXPECT_EQ(back->value, 7);
    EXPECT_EQ(back->label, L"caf\u00E9 \U0001F600");
    EXPECT_EQ(back->ownerId(), owner);
}

TEST_F(KtDbProxyInfoTest, TextsOf2007FileRecordsTravelInTheirStringStream)
{
    const KtDbObjectId owner = addClosed(new KtDbObject);
    auto *thing = new PvProxyTestThing;
    thing->value = 11;
    thing->label = L"Stra\u00DFe";
    KtDbUndeadObject *undead = nullptr;
    KtDbObjectId id;
    ASSERT_NO_FATAL_FAILURE(readWhileAway(thing, KtDb::kDwgAC1021, owner, undead, id));
    const KtDbProxyInfo &info = undead->proxyInfo();
    EXPECT_EQ(info.drawingFormat(), KtDb::kDwgAC1021);
    // Six units and the 10-bit count: 106 bits.
    EXPECT_EQ(info.stringData().bitCount, 10u + 6u * 16u);

    // Through a record of a 2007 file: the texts go to the record's string stream and come
    // back from it, apart from the data.
    PvFlatMemBuf data, handles, strings;
    KtDbFilerController controller;
    controller.setDatabase(db.get());
    controller.setDwgVersion(KtDb::kDwgAC1021);
    auto setUp = [&](PvDwgR21FSplitStreamFiler &filer) {
        (void)filer.setDwgVer(KtDb::kDwgAC1021, static_cast<KtDb::MaintenanceReleaseVersion>(0));
        (void)filer.setDatabase(db.get());
        (void)filer.setController(&controller);
    };
    {
        PvDwgR21FSplitStreamFiler writer;
        setUp(writer);
        // This filer takes a third buffer for the texts. As with the handles, the reader below is
        // opened on the data alone, so closing the writer has to gather all three.
        writer.openW(&data, &handles, &strings, &controller);
        writer.reserveDataSizePos();
        ASSERT_EQ(info.dwgOut(&writer, undead), Tavo::eOk);
        writer.close();
    }
    data.rewind();
    PvDwgR21FSplitStreamFiler reader;
    setUp(reader);
    reader.openR(&data, &controller);
    reader.readInitData();
    ASSERT_EQ(reader.filerStatus(), Tavo::eOk);
    KtDbProxyInfo reread;
    // The file has the version of the data, so there is no proxy header and the record is read
    // under its original class number.
    pvDbAnnounceObjectClass(&reader, number);
    EXPECT_EQ(reread.dwgIn(&reader, undead), Tavo::eOk);
    pvDbAnnounceObjectClass(&reader, kKtDbNoClassId);
    expectSameBits(reread, info);
    ASSERT_EQ(undead->close(), Tavo::eOk);

    PvProxyTestThing *back = nullptr;
    ASSERT_NO_FATAL_FAILURE(bringBack(id, back));
    EXPECT_EQ(back->value, 11);
    EXPECT_EQ(back->label, L"Stra\u00DFe");
}

TEST_F(KtDbProxyInfoTest, TextsJoinedByAnR14FileSplitOffWhenTheLoadComposes)
{
    auto *thing = new PvProxyTestThing;
    thing->value = 3;
    thing->label = L"joined";
    KtDbUndeadObject *undead = nullptr;
    KtDbObjectId id;
    // A null owner is passed because ownership plays no part here.
    ASSERT_NO_FATAL_FAILURE(readWhileAway(thing, KtDb::kDwgAC1024, KtDbObjectId(), undead, id));
    KtDbProxyInfo &info = undead->proxyInfo();
    // A copy and not a reference: the record itself is changed below and then compared with this.
    const KtDbProxyInfo apart = info;
    ASSERT_FALSE(apart.stringData().empty());

    // As an R14 file holds it: the texts at the end of the data. The loader composes every
    // object it read through its implementation; the placeholder's record takes part.
    KtDbProxyInfo::appendStrData(info.data(), info.stringData());
    // Emptied after the join, or the texts would be held twice.
    info.stringData() = KtDbProxyBits();
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(undead);
    ASSERT_NE(imp, nullptr);
    // The version passed is that of the file, R14, while the record still says its data are of
    // AC1024. That difference is what tells the compose to look for texts at the end of the data.
    EXPECT_EQ(imp->composeForLoad(undead, 0, KtDb::kDwgAC1014), Tavo::eOk);
    expectSameBits(info, apart);
    ASSERT_EQ(undead->close(), Tavo::eOk);

    PvProxyTestThing *back = nullptr;
    ASSERT_NO_FATAL_FAILURE(bringBack(id, back));
    EXPECT_EQ(back->label, L"joined");
}

TEST_F(KtDbProxyInfoTest, AnEntityPlaceholderComposesThroughItsImplementationAsTheLoaderCallsIt)
{
    auto *thing = new PvProxyTestThing;
    thing->label = L"entity";
    KtDbUndeadObject *undead = nullptr;
    KtDbObjectId id;
    ASSERT_NO_FATAL_FAILURE(readWhileAway(thing, KtDb::kDwgAC1024, KtDbObjectId(), undead, id));
    // Copied by value so that it stays usable after the placeholder is closed.
    const KtDbProxyInfo apart = undead->proxyInfo();
    ASSERT_FALSE(apart.stringData().empty());
    ASSERT_EQ(undead->close(), Tavo::eOk);

    // The same record as an entity placeholder of an R14 file: its implementation, the plain
    // entity one, hands the load's compose on to the placeholder, whose texts split off.
    auto *entity = new KtDbUndeadEntity;
    KtDbObjectId entityId;
    ASSERT_EQ(db->addKtDbObject(entityId, entity), Tavo::eOk);
    KtDbProxyInfo &info = entity->proxyInfo();
    // Takes over class, format, data and references in one step; the entity now holds what the
    // object placeholder had read.
    info = apart;
    KtDbProxyInfo::appendStrData(info.data(), info.stringData());
    info.stringData() = KtDbProxyBits();
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(entity);
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->composeForLoad(entity, 0, KtDb::kDwgAC1014), Tavo::eOk);
    // Read through the entity again, because the compose has to have changed the record the
    // placeholder itself holds.
    expectSameBits(entity->proxyInfo(), apart);
    EXPECT_EQ(entity->close(), Tavo::eOk);
}

TEST_F(KtDbProxyInfoTest, DataOf2004KeepsItsTextsInlineAndComesBack)
{
    const KtDbObjectId target = addClosed(new KtDbObject);
    auto *thing = new PvProxyTestThing;
    thing->value = 5;
    thing->label = L"plain";
    thing->target = target;
    KtDbUndeadObject *undead = nullptr;
    KtDbObjectId id;
    ASSERT_NO_FATAL_FAILURE(readWhileAway(thing, KtDb::kDwgAC1018, KtDbObjectId(), undead, id));
    // Before 2007 a text is written between the other fields, so there is nothing to keep apart.
    // The hard pointer is still lifted out as a reference.
    EXPECT_TRUE(undead->proxyInfo().stringData().empty());
    ASSERT_EQ(undead->proxyInfo().references().size(), 1u);
    EXPECT_EQ(undead->proxyInfo().references()[0].id, target);
    ASSERT_EQ(undead->close(), Tavo::eOk);

    PvProxyTestThing *back = nullptr;
    ASSERT_NO_FATAL_FAILURE(bringBack(id, back));
    EXPECT_EQ(back->value, 5);
    EXPECT_EQ(back->label, L"plain");
    EXPECT_EQ(back->target, target);
}

// The string part goes behind the data bits, followed by its length and a final bit that says
// whether there is one. Splitting starts from that last bit and works backwards, so the total bit
// count has to be exact.
TEST(KtDbProxyInfo, StringPartSplitsOffAndJoinsBack)
{
    struct Case
    {
        const char *name;
        std::uint64_t stringBits;
        std::uint64_t trailerBits; // length words and the final bit
    };

    // A length up to 0x7FFF fits the 15 bits of one word, giving 16 + 1 trailer bits. From 0x8000
    // on a second word is needed, giving 32 + 1. Without texts the final 0 bit is the whole
    // trailer.
    const Case cases[] = {
            {"no texts: one 0 bit", 0, 1},
            {"one length word", 0x7FFF, 17},
            {"two length words", 0x8000, 33},
            {"odd length", 37, 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbProxyBits data;
        // Eleven bits, so the strings do not start on a byte boundary and both directions have to
        // shift.
        data.bytes = {0xB5, 0x40};
        data.bitCount = 11;
        KtDbProxyBits strings;
        strings.bytes.assign(static_cast<size_t>((c.stringBits + 7) / 8), 0x5A);
        strings.bitCount = c.stringBits;
        // Clears the bits behind the count, as the split result has them: for 37 bits five are
        // used in the last byte, and 0xFF00 >> 5 leaves 0xF8 there.
        if (c.stringBits % 8 != 0)
            strings.bytes.back() &= static_cast<unsigned char>(0xFF00u >> (c.stringBits % 8));
        KtDbProxyBits joined = data;
        KtDbProxyInfo::appendStrData(joined, strings);
        // For the odd length this is 11 + 37 + 17 = 65 bits.
        EXPECT_EQ(joined.bitCount, data.bitCount + c.stringBits + c.trailerBits);

        KtDbProxyBits split;
        ASSERT_TRUE(KtDbProxyInfo::extractStrData(joined, split));
        EXPECT_EQ(joined.bitCount, data.bitCount);
        EXPECT_EQ(joined.bytes, data.bytes);
        EXPECT_EQ(split.bitCount, strings.bitCount);
        EXPECT_EQ(split.bytes, strings.bytes);
    }

    // Two words: the high part first, then 0x8000 with the low 15 bits.
    KtDbProxyBits empty;
    KtDbProxyBits strings;
    strings.bytes.assign(0x1000, 0);
    strings.bitCount = 0x8000;
    KtDbProxyInfo::appendStrData(empty, strings);
    // Here the strings fill whole bytes, so the trailer can be read off. 0x8000 >> 15 is 1, stored
    // low byte first as 01 00; the low 15 bits are 0, and with the 0x8000 mark they become 00 80;
    // the final 1 bit fills the top of the last byte.
    const std::vector<unsigned char> trailer(empty.bytes.end() - 5, empty.bytes.end());
    EXPECT_EQ(trailer, (std::vector<unsigned char>{0x01, 0x00, 0x00, 0x80, 0x80}));

    // A length reaching before the data's start is refused and changes nothing.
    KtDbProxyBits damaged;
    damaged.bytes = {0x40, 0x00, 0x80}; // RS 0x0040, then the 1 bit
    damaged.bitCount = 17;
    const KtDbProxyBits before = damaged;
    KtDbProxyBits none;
    // The length word asks for 64 bits of text while the whole record has 17, so the start would
    // lie before the data.
    EXPECT_FALSE(KtDbProxyInfo::extractStrData(damaged, none));
    EXPECT_EQ(damaged.bytes, before.bytes);
    EXPECT_EQ(damaged.bitCount, before.bitCount);
    EXPECT_TRUE(none.empty());
}

namespace {

// An audit record that keeps the lines it is given.
class ProxyAuditInfo : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // The first argument is left out because the tests compare the value, the finding and the
    // action taken.
    void printError(const wchar_t *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back({value, validation, defaultValue});
    }

    std::vector<std::vector<std::wstring>> lines;
};

} // namespace

TEST_F(KtDbProxyInfoTest, DataThatNoLongerParsesErasesThePlaceholder)
{
    auto *thing = new PvProxyTestThing;
    // The number the class refuses to read back, though it writes it without complaint.
    thing->value = 13;
    const KtDbObjectId id = addClosed(thing);
    {
        UnregisteredThing gone;
        ASSERT_NE(dict->removeFromRxCls2PrxCls(PvProxyTestThing::desc()), nullptr);
        ASSERT_EQ(pvDbDoomObject(id, nullptr), Tavo::eOk);
    }
    ASSERT_GT(dict->resurrectClasses(), 0);

    // The resurrection leaves it in place; the conversion of a read erases it.
    EXPECT_EQ(ktdbResurrectMeNow(id), Tavo::eOk);
    KtDbStub *stub = id;
    auto *undead = KtDbUndeadObject::cast(stub->object());
    ASSERT_NE(undead, nullptr);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    // The reading filer's audit record hears of it.
    ProxyAuditInfo audit;
    // With this set the audit counts the removal as a repair as well as an error, hence one of
    // each below.
    audit.setFixErrors(true);
    KtDbFilerController controller;
    controller.setAuditInfo(&audit);
    // Unlike a successful conversion, which moves the id to the new object, this leaves the
    // placeholder its id and marks it erased. The status tells the caller that the object has no
    // future in the drawing.
    EXPECT_EQ(undead->proxyInfo().turnToOriginalObject(undead, &controller),
              Tavo::eObjectToBeDeleted);
    EXPECT_EQ(undead->objectId(), id);
    EXPECT_TRUE(stub->isSet(KtDbStub::kErased));
    const std::wstring what =
            L"Can't restore " + std::wstring(PvProxyTestThing::desc()->name()) + L" from Proxy";
    EXPECT_EQ(audit.lines,
              (std::vector<std::vector<std::wstring>>{{what, L"Invalid", L"Removed"}}));
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 1);
    (void)opened->close();
}

TEST_F(KtDbProxyInfoTest, FormatsNewerThan2013StayPlaceholders)
{
    auto *proxy = placeholder<KtDbUndeadObject>(8, {});
    // The number lies above the newest format the conversion understands; the data is then left
    // alone instead of being read by guesswork.
    proxy->proxyInfo().setDrawingFormat(static_cast<KtDb::KtDbDwgVersion>(33),
                                        KtDb::kMaintenanceReleaseCurrent);
    const KtDbObjectId id = addClosed(proxy);
    EXPECT_EQ(ktdbResurrectMeNow(id), Tavo::eCannotBeResurrected);
    KtDbStub *stub = id;
    EXPECT_NE(KtDbUndeadObject::cast(stub->object()), nullptr);
}

TEST_F(KtDbProxyInfoTest, ClassThatMakesNoDatabaseObjectLeavesThePlaceholderAndNothingElse)
{
    // The record is made from names and a number here and not from the runtime class. It leads to
    // a registered class whose factory returns something that is no database object.
    KtDbProxyClass *other =
            dict->addClass(601, L"PvProxyTestNotAnObject", L"PV_PROXY_TEST_NOT_AN_OBJECT",
                           L"PvProxyTests|a test application", 0, false, false, 25, 0, false);
    ASSERT_NE(other, nullptr);
    // DWG and DXF data are converted along different paths, and both have to discard what the
    // factory made.
    for (const bool fromDxf : {false, true}) {
        SCOPED_TRACE(fromDxf ? "DXF data" : "DWG data");
        auto *proxy = placeholder<KtDbUndeadObject>(8, {});
        proxy->proxyInfo().setOriginalClass(other);
        proxy->proxyInfo().setOriginalClassNumber(601);
        proxy->proxyInfo().setDataIsDxf(fromDxf);
        const KtDbObjectId id = addClosed(proxy);

        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
        // For the reader of a file this is no error: the placeholder stays with its id, and
        // nothing was erased. The direct request below answers the same situation with
        // eOutOfMemory.
        EXPECT_EQ(KtDbUndeadObject::cast(opened)->proxyInfo().turnToOriginalObject(opened, nullptr),
                  Tavo::eOk);
        EXPECT_EQ(opened->objectId(), id);
        EXPECT_EQ(opened->close(), Tavo::eOk);
        EXPECT_EQ(PvProxyTestNotAnObject::alive, 0);

        EXPECT_EQ(ktdbResurrectMeNow(id), Tavo::eOutOfMemory);
        KtDbStub *stub = id;
        EXPECT_NE(KtDbUndeadObject::cast(stub->object()), nullptr);
        EXPECT_EQ(PvProxyTestNotAnObject::alive, 0);
    }
}

namespace {

// Reduces a chain to its group codes, so the order of extended data can be compared in one line. A
// null chain gives an empty list.
std::vector<short> codesOf(const resbuf *chain)
{
    std::vector<short> codes;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext)
        codes.push_back(rb->restype);
    return codes;
}

} // namespace

TEST_F(KtDbProxyInfoTest, R14RoundTripDataIsAttachedAndTakenBack)
{
    // Extended data hangs on a registered application name, so this comes before setXData.
    pvXdRegisterApps(db.get(), {L"ACAD"});
    auto *proxy = placeholder<KtDbUndeadObject>(8, {});
    const KtDbObjectId id = addClosed(proxy);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    // An item of the application's own, there before the save, must come through both directions
    // untouched.
    resbuf *acad = ktutBuildList(1001, L"ACAD", 1000, L"kept", 0);
    ASSERT_EQ(proxy->setXData(acad), Tavo::eOk);
    (void)ktutRelRb(acad);

    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(proxy->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId, exchange),
              Tavo::eOk);
    // No other object is offered for the save: the placeholder itself was changed.
    EXPECT_EQ(replacement, nullptr);
    KtDbProxyInfo &info = proxy->proxyInfo();
    EXPECT_TRUE(info.isRoundTripAttached());
    // The original class went into the data; the record is now the wrapper's.
    ASSERT_NE(info.originalClass(), nullptr);
    EXPECT_STREQ(info.originalClass()->m_pClassName, L"AcDbProxyObjectWrapper");
    resbuf *attached = proxy->xData(L"ACAD");
    // Behind the application name and the item that was there stand the tag, the class number, the
    // data's format and one more value.
    EXPECT_EQ(codesOf(attached), (std::vector<short>{1001, 1000, 1000, 1071, 1071, 1070}));
    ASSERT_NE(attached, nullptr);
    EXPECT_STREQ(attached->rbnext->rbnext->resval.rstring, L"AcadProxyRoundTripData");
    EXPECT_EQ(attached->rbnext->rbnext->rbnext->resval.rlong, number);
    // The format word has the version in its low half, 25 for kDwgAC1018, and the release, here 0,
    // in the high one.
    EXPECT_EQ(attached->rbnext->rbnext->rbnext->rbnext->resval.rlong, 25);
    (void)ktutRelRb(attached);

    // Read back from the R14 file: the fields come back and the items go.
    info.setOriginalClassNumber(499);
    info.setDrawingFormat(KtDb::kDwgAC1014, static_cast<KtDb::MaintenanceReleaseVersion>(0));
    EXPECT_TRUE(info.processXData());
    EXPECT_EQ(info.originalClassNumber(), number);
    EXPECT_EQ(info.drawingFormat(), KtDb::kDwgAC1018);
    EXPECT_EQ(info.originalClass(), record);
    EXPECT_FALSE(info.isRoundTripAttached());
    resbuf *left = proxy->xData(L"ACAD");
    EXPECT_EQ(codesOf(left), (std::vector<short>{1001, 1000}));
    (void)ktutRelRb(left);
    // With the tag gone there is nothing left to take, so calling it again is harmless and reports
    // false.
    EXPECT_FALSE(info.processXData());
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

namespace {} // namespace

TEST_F(KtDbProxyInfoTest, RoundTripItemsOfAnR14DxfFileAreTakenWhenTheLoadComposes)
{
    pvXdRegisterApps(db.get(), {L"ACAD"});
    // The items follow the proxy record, so its read cannot see them.
    DxfRecords in(db.get(), "AC1014",
                  "0\nACAD_PROXY_OBJECT\n5\n43\n100\nAcDbProxyObject\n90\n499\n91\n"
                          + std::to_string(number) + "\n93\n20\n310\n" + hexBytes(3, "A5")
                          + "\n1001\nACAD\n1000\nkept\n1000\nAcadProxyRoundTripData\n1071\n"
                          + std::to_string(number) + "\n1071\n983063\n1070\n0\n");
    auto *proxy = new KtDbUndeadObject;
    ASSERT_EQ(proxy->dxfIn(in.filer.get()), Tavo::eOk);
    KtDbProxyInfo &info = proxy->proxyInfo();
    // The record itself only allows the file's format to be assumed. The true one is in the
    // extended data, which is looked at when the load composes.
    EXPECT_EQ(info.drawingFormat(), KtDb::kDwgAC1014);
    EXPECT_EQ(info.data().bitCount, 20u);
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, proxy), Tavo::eOk);

    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(proxy);
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->composeForLoad(proxy, 1, KtDb::kDwgAC1014), Tavo::eOk);
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    EXPECT_EQ(info.drawingFormat(&release), KtDb::kDwgAC1015);
    // The word 983063 splits into release 15 and version 23, as in 15 * 65536 + 23.
    EXPECT_EQ(static_cast<int>(release), 15);
    EXPECT_EQ(info.originalClassNumber(), number);
    EXPECT_FALSE(info.isDataDxf());
    resbuf *left = proxy->xData(L"ACAD");
    EXPECT_EQ(codesOf(left), (std::vector<short>{1001, 1000}));
    (void)ktutRelRb(left);
    // Data of that format has no string part, so the compose must not cut anything off its end.
    EXPECT_EQ(info.data().bitCount, 20u);
    EXPECT_EQ(proxy->close(), Tavo::eOk);
}

TEST_F(KtDbProxyInfoTest, RoundTripOfALoadComesBackAsItsClassAndComposesIt)
{
    pvXdRegisterApps(db.get(), {L"ACAD"});
    auto *thing = new PvProxyTestThing;
    thing->value = 9;

    // A placeholder of 2004 data, saved to R14: the round-trip data goes into its xdata.
    KtDbUndeadObject *undead = nullptr;
    KtDbObjectId id;
    ASSERT_NO_FATAL_FAILURE(readWhileAway(thing, KtDb::kDwgAC1018, KtDbObjectId(), undead, id));
    // The class is available again before the save, so that the load further down can turn the
    // placeholder into it.
    ASSERT_GT(dict->resurrectClasses(), 0);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(undead->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId, exchange),
              Tavo::eOk);
    ASSERT_TRUE(undead->proxyInfo().isRoundTripAttached());

    // Without a file being read there is no controller for the conversion.
    EXPECT_EQ(undead->proxyInfo().composeForLoad(undead, 0, KtDb::kDwgAC1014), Tavo::eNullPtr);
    KtDbStub *stub = id;
    EXPECT_EQ(stub->object(), undead);

    // Loaded back from that file, the placeholder turns into its class, which composes itself.
    ASSERT_EQ(undead->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId, exchange),
              Tavo::eOk);
    PvDbControllerOnlyFile file;
    // The compose gets its controller from the database's input file. The file is a local, so the
    // pointer to it is taken back right after the call.
    KtDbImpDatabase::of(db.get())->setInputFile(&file);
    PvProxyTestThing::composed = 0;
    EXPECT_EQ(undead->composeForLoad(undead, 0, KtDb::kDwgAC1014), Tavo::eOk);
    KtDbImpDatabase::of(db.get())->setInputFile(nullptr);
    auto *back = PvProxyTestThing::cast(stub->object());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value, 9);
    // One for the new object; the placeholder passes the compose on to what it has become, exactly
    // once.
    EXPECT_EQ(PvProxyTestThing::composed, 1);
    EXPECT_EQ(back->close(), Tavo::eOk);
    // The conversion gave the id to the new object, so the placeholder no longer belongs to the
    // database and the test has to delete it.
    delete undead;
}

TEST_F(KtDbProxyInfoTest, RememberedTransformIsReplayedOnce)
{
    auto *proxy = placeholder<KtDbUndeadEntity>(8, {});
    const KtDbObjectId id = addClosed(proxy);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    KtGeMatrix3d move;
    move.entry[1][3] = 2.0;
    ASSERT_EQ(proxy->transformBy(move), Tavo::eOk);

    // The replay goes to an entity of another class through the installed transform; the
    // placeholder itself is not a target.
    EXPECT_EQ(KtDbProxyEntityData::applyTo(proxy), Tavo::eOk);
    EXPECT_FALSE(proxy->extensionDictionary().isNull());

    // Static so that the lambda can fill it without a capture.
    static KtGeMatrix3d replayed;
    replayed = KtGeMatrix3d();
    PvDbProxyGraphicsHooks hooks;
    hooks.transformEntity = [](KtDbEntity *, const KtGeMatrix3d &xform) {
        replayed = xform;
        return Tavo::eOk;
    };
    const PvDbProxyGraphicsHooks former = PvDbProxyGraphicsHooks::install(&hooks);
    auto *plain = new KtDbEntity;
    KtDbObjectId plainId;
    ASSERT_EQ(db->addKtDbObject(plainId, plain), Tavo::eOk);
    // Hand the placeholder's dictionary over as the entity's own.
    const KtDbObjectId dictId = proxy->extensionDictionary();
    ASSERT_EQ(proxy->clearExtensionDictionary(), Tavo::eOk);
    KtDbObject *dictObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(dictObject, dictId, KtDb::kForWrite), Tavo::eOk);
    // The dictionary still names the placeholder as its owner and is released from it before the
    // entity takes it.
    dictObject->setOwnerId(KtDbObjectId());
    EXPECT_EQ(dictObject->close(), Tavo::eOk);
    ASSERT_EQ(plain->setExtensionDictionary(dictId), Tavo::eOk);

    EXPECT_EQ(KtDbProxyEntityData::applyTo(plain), Tavo::eOk);
    EXPECT_DOUBLE_EQ(replayed.entry[1][3], 2.0);
    // The dictionary held only the remembered transform: it goes with it.
    EXPECT_TRUE(plain->extensionDictionary().isNull());
    replayed = KtGeMatrix3d();
    // The first replay consumed the matrix, so this one finds nothing to apply. Were it kept, each
    // further load would move the entity by another 2.
    EXPECT_EQ(KtDbProxyEntityData::applyTo(plain), Tavo::eOk);
    // The identity set above is still there, which shows that the hook was not called.
    EXPECT_DOUBLE_EQ(replayed.entry[1][3], 0.0);
    (void)PvDbProxyGraphicsHooks::install(&former);
    EXPECT_EQ(plain->close(), Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(KtDbProxyInfoTest, EntityDataFilesItsMatrix)
{
    // DXF: groups 41 to 56 in any order; anything else ends the record with an error.
    DxfRecords in(db.get(), "AC1018",
                  "0\nACDB_PROXY_ENTITY_DATA\n5\n50\n100\nAcDbProxyEntityData\n"
                  "44\n7.5\n41\n2.0\n57\n1.0\n");
    auto *data = new KtDbProxyEntityData;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, data), Tavo::eOk);
    // Group 57 lies one past the last matrix entry and is refused, but the values read before it
    // stay in place.
    EXPECT_EQ(data->dxfIn(in.filer.get()), Tavo::eInvalidDxfCode);
    // The codes count along the first row: 41 is entry[0][0] and 44 is entry[0][3].
    EXPECT_DOUBLE_EQ(data->getMatrix().entry[0][3], 7.5);
    EXPECT_DOUBLE_EQ(data->getMatrix().entry[0][0], 2.0);

    ProxyGroupLog out(25);
    EXPECT_EQ(data->dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(data->close(), Tavo::eOk);
    std::vector<short> expected{100};
    for (short code = 41; code <= 56; ++code)
        expected.push_back(code);
    const std::vector<short> codes = out.codes();
    ASSERT_GE(codes.size(), expected.size());
    // Only the end is compared, since other groups may come before the matrix.
    EXPECT_EQ(std::vector<short>(codes.end() - static_cast<long>(expected.size()), codes.end()),
              expected);

    // The wrappers leave their data to a placeholder.
    KtDbProxyObjectWrapper wrapper;
    PvDwgFSplitStreamFiler filer;
    // A wrapper does not read its fields itself; this status asks the loader to make a placeholder
    // for the record.
    EXPECT_EQ(wrapper.dwgInFields(&filer), Tavo::eMakeMeProxy);
}

TEST_F(KtDbProxyInfoTest, StatisticsPerApplication)
{
    // A second class with the same application text, so that both are counted in one entry.
    KtDbProxyClass *second =
            dict->addClass(600, L"PvOtherThing", L"PV_OTHER", L"PvProxyTests|a test application", 0,
                           false, false, 25, 0, false);
    ASSERT_NE(second, nullptr);
    // The globals' table starts empty and nothing in the library fills it.
    KtDbGlobals globals;
    ASSERT_NE(globals.proxyInfoContainer(), nullptr);
    EXPECT_EQ(globals.proxyInfoContainer()->length(), 0);
    EXPECT_EQ(globals.proxyInfoContainer()->find(static_cast<unsigned>(number)), -1);

    KtDbKrxProxyArray table;
    EXPECT_EQ(table.find(L"PvProxyTests|a test application"), -1);
    table.append(KtDbKrxProxyInfo::kType1, number, db.get());
    table.append(KtDbKrxProxyInfo::kType1, 600, db.get());
    table.append(KtDbKrxProxyInfo::kType1, 777, db.get()); // no record: nothing
    ASSERT_EQ(table.length(), 1);
    // The table has an entry per application and not per class: two appends under different class
    // numbers give one entry with the count 2.
    EXPECT_EQ(table.at(0)->counter(KtDbKrxProxyInfo::kType1), 2);
    // An entry is found by the number of the class that opened it. The second class was counted in
    // it, but its number finds nothing.
    EXPECT_EQ(table.find(static_cast<unsigned>(number)), 0);
    EXPECT_EQ(table.find(600u), -1);

    KtDbKrxProxyArray copy(table);
    // Copying the table does not copy its entries.
    EXPECT_EQ(copy.length(), 0);
    // The removal goes by application too: it lowers the count from 2 to 1, and the entry leaves
    // when the count reaches 0.
    table.remove(KtDbKrxProxyInfo::kType1, 600, db.get());
    EXPECT_EQ(table.length(), 1);
    table.remove(KtDbKrxProxyInfo::kType1, number, db.get());
    EXPECT_EQ(table.length(), 0);
}

TEST_F(KtDbProxyInfoTest, DwgDataEndPastTheRecordIsRefused)
{
    // The data-end word claims far more bits than the record holds.
    const unsigned char bytes[] = {0xF0, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03};
    SplitRecord damaged(db.get(), 25, 0);
    damaged.data.writeBytes(bytes, sizeof bytes);
    KtDbUndeadObject proxy;
    // Read under the original class number, so no proxy header is expected and the end word
    // directly limits the data. The claim has to be checked before any memory is sized by it.
    EXPECT_EQ(damaged.read(number,
                           [&](KtDbDwgFiler *f) { return proxy.proxyInfo().dwgIn(f, &proxy); }),
              Tavo::eDwgObjectImproperlyRead);
    EXPECT_TRUE(proxy.proxyInfo().data().empty());
}

namespace {

// A drawing with its default contents, the shape class numbered in it and a layer "Walls".
struct ShapeDrawing
{
    // Default contents are needed here for the layer table and the continuous linetype.
    KtDbDatabase db{true, true};
    KtDbProxyClass *record = nullptr;
    KtDbObjectId walls;
    const std::vector<unsigned char> graphics = std::vector<unsigned char>(24, 0x5A);

    ShapeDrawing()
    {
        record = KtDbImpDatabase::of(&db)->classDictionary()->addClass(PvProxyTestShape::desc());
        KtDbLayerTable *layers = nullptr;
        // A constructor cannot stop the test, so a failure leaves the layer id null and the test
        // checks it.
        if (db.getSymbolTable(layers, KtDb::kForWrite) != Tavo::eOk)
            return;
        auto *layer = new KtDbLayerTableRecord;
        (void)layer->setName(L"Walls");
        // Once added the layer belongs to the table and is closed; if the table refused it, it is
        // still this function's to delete.
        if (layers->add(walls, layer) == Tavo::eOk)
            (void)layer->close();
        else
            delete layer;
        (void)layers->close();
    }

    // Properties none of which the drawing would give a new entity.
    void dress(KtDbEntity *entity) const
    {
        EXPECT_EQ(entity->setLayer(walls), Tavo::eOk);
        EXPECT_EQ(entity->setColorIndex(3), Tavo::eOk);
        EXPECT_EQ(entity->setLinetype(db.continuousLinetype()), Tavo::eOk);
        EXPECT_EQ(entity->setLinetypeScale(2.5), Tavo::eOk);
    }

    // A dressed shape of value 7, turned into a placeholder while its class is away; its id.
    KtDbObjectId doomedShape()
    {
        auto *shape = new PvProxyTestShape;
        shape->value = 7;
        KtDbObjectId id;
        EXPECT_EQ(db.addKtDbObject(id, shape), Tavo::eOk);
        dress(shape);
        EXPECT_EQ(shape->close(), Tavo::eOk);
        KtDbClassDictionaryEx *classes = KtDbImpDatabase::of(&db)->classDictionary();
        // The class is back in the runtime when this function returns; the caller still has to run
        // resurrectClasses before converting.
        UnregisteredThing gone(PvProxyTestShape::desc());
        EXPECT_NE(classes->removeFromRxCls2PrxCls(PvProxyTestShape::desc()), nullptr);
        // Passes the graphics along, so the placeholder holds them from the start and the test can
        // look for them on the shape that comes back.
        EXPECT_EQ(pvDbDoomObject(id, &graphics), Tavo::eOk);
        return id;
    }

    // Turns the placeholder at id (open for write) back and checks what came back.
    void expectBack(KtDbObjectId id, KtDbUndeadEntity *proxy) const
    {
        ASSERT_EQ(proxy->proxyInfo().turnToOriginalObject(proxy, nullptr), Tavo::eOk);
        // A null id on the placeholder shows that the identity has moved on to the shape.
        EXPECT_TRUE(proxy->objectId().isNull());
        KtDbStub *stub = id;
        auto *back = PvProxyTestShape::cast(stub->object());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->value, 7);
        EXPECT_EQ(back->layerId(), walls);
        EXPECT_EQ(back->colorIndex(), 3);
        EXPECT_EQ(back->linetypeId(), db.continuousLinetype());
        EXPECT_NEAR(back->linetypeScale(), 2.5, 1e-12);
        const auto *imp =
                static_cast<const KtDbEntityImp *>(KtDbSystemInternals::getImpObject(back));
        // The graphics do not belong to the class's own data; they are handed from the placeholder
        // to the entity's implementation.
        EXPECT_EQ(imp->proxyGraphics(), graphics);
        EXPECT_EQ(back->close(), Tavo::eOk);
        // The placeholder is out of the database by now, so it is deleted here and a caller must
        // not use its pointer afterwards.
        delete proxy;
    }
};

} // namespace

TEST(KtDbProxyInfoEntity, EntityOfDxfDataComesBackWithItsPropertiesAndGraphics)
{
    startProxyRuntime();
    ShapeDrawing drawing;
    ASSERT_NE(drawing.record, nullptr);
    ASSERT_FALSE(drawing.walls.isNull());
    DxfRecords in(&drawing.db, "AC1018",
                  "0\nPV_PROXY_TEST_SHAPE\n5\n42\n100\nPvShapeData\n70\n7\n0\nDICTIONARY\n5\n43\n");
    auto *proxy = new KtDbUndeadEntity;
    proxy->proxyInfo().setOriginalClass(drawing.record);
    ASSERT_EQ(proxy->dxfIn(in.filer.get()), Tavo::eOk);
    ASSERT_TRUE(proxy->proxyInfo().isDataDxf());
    KtDbObjectId id;
    ASSERT_EQ(drawing.db.addKtDbObject(id, proxy), Tavo::eOk);
    // The DXF groups held only the shape's value, so layer, colour, linetype and scale exist on
    // the placeholder alone and must be carried over from there. Dressing comes after adding
    // because the layer and linetype ids belong to the drawing.
    drawing.dress(proxy);
    proxy->setGraphicsData(drawing.graphics);
    drawing.expectBack(id, proxy);
}

TEST(KtDbProxyInfoEntity, EntityOfDwgDataComesBackWithItsGraphics)
{
    startProxyRuntime();
    ShapeDrawing drawing;
    ASSERT_NE(drawing.record, nullptr);
    const KtDbObjectId id = drawing.doomedShape();
    KtDbClassDictionaryEx *classes = KtDbImpDatabase::of(&drawing.db)->classDictionary();
    ASSERT_GT(classes->resurrectClasses(), 0);
    KtDbObject *opened = nullptr;
    // Open for write, as expectBack requires of the placeholder it converts.
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    auto *proxy = KtDbUndeadEntity::cast(opened);
    ASSERT_NE(proxy, nullptr);
    // The shape was turned by writing it out in DWG form, so this takes the other conversion path
    // than the test before.
    ASSERT_FALSE(proxy->proxyInfo().isDataDxf());
    // What comes back are the placeholder's own properties, those the shape had.
    drawing.expectBack(id, proxy);
}

TEST(KtDbProxyInfoEntity, DoomedAndResurrectedEntityKeepsItsOwnLinetypeScale)
{
    // The hand-over gives the new object the drawing's linetype scale, 1 here; both the
    // placeholder and the entity brought back keep the 2.5 of the record they read.
    startProxyRuntime();
    ShapeDrawing drawing;
    ASSERT_NE(drawing.record, nullptr);
    const KtDbObjectId id = drawing.doomedShape();
    KtDbEntity *placeholder = nullptr;
    ASSERT_EQ(ktdbOpenKtDbEntity(placeholder, id, KtDb::kForRead), Tavo::eOk);
    ASSERT_NE(KtDbUndeadEntity::cast(placeholder), nullptr);
    // Checked on the placeholder first, so a scale lost on the way there is told apart from one
    // lost on the way back.
    EXPECT_NEAR(placeholder->linetypeScale(), 2.5, 1e-12);
    EXPECT_EQ(placeholder->layerId(), drawing.walls);
    EXPECT_EQ(placeholder->close(), Tavo::eOk);

    ASSERT_GT(KtDbImpDatabase::of(&drawing.db)->classDictionary()->resurrectClasses(), 0);
    // Takes the id of a closed placeholder and leaves the shape closed, so it is opened again for
    // the checks.
    ASSERT_EQ(pvDbResurrectPlaceholder(id), Tavo::eOk);
    KtDbEntity *back = nullptr;
    ASSERT_EQ(ktdbOpenKtDbEntity(back, id, KtDb::kForRead), Tavo::eOk);
    auto *shape = PvProxyTestShape::cast(back);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->value, 7);
    EXPECT_NEAR(shape->linetypeScale(), 2.5, 1e-12);
    EXPECT_EQ(shape->colorIndex(), 3);
    EXPECT_EQ(back->close(), Tavo::eOk);
}

TEST_F(KtDbProxyInfoTest, RoundTripTagFollowedOnlyByAClassNumberIsLeftAlone)
{
    pvXdRegisterApps(db.get(), {L"ACAD"});
    auto *proxy = placeholder<KtDbUndeadObject>(8, {});
    const KtDbObjectId id = addClosed(proxy);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    // The run ends after the class number, which names a class the drawing knows.
    resbuf *acad = ktutBuildList(1001, L"ACAD", 1000, L"kept", 1000, L"AcadProxyRoundTripData",
                                 1071, static_cast<int>(number), RB_NONE);
    ASSERT_EQ(proxy->setXData(acad), Tavo::eOk);
    (void)ktutRelRb(acad);
    KtDbProxyInfo &info = proxy->proxyInfo();
    info.setOriginalClassNumber(499);
    // The class number alone would be enough to find a class, but without the format behind it the
    // data could not be read correctly. The run is taken whole or not at all, so number, format
    // and items all stay as they were.
    EXPECT_FALSE(info.processXData());
    EXPECT_EQ(info.originalClassNumber(), 499u);
    EXPECT_EQ(info.drawingFormat(), KtDb::kDwgAC1018);
    resbuf *left = proxy->xData(L"ACAD");
    EXPECT_EQ(codesOf(left), (std::vector<short>{1001, 1000, 1000, 1071}));
    (void)ktutRelRb(left);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(KtDbProxyInfoTest, DataTooShortForItsClassErasesThePlaceholder)
{
    // A block record (class 49) without any data: its read runs off the end of the record.
    KtDbProxyClass *blockRecord = dict->getProxyClassAtClassId(49);
    ASSERT_NE(blockRecord, nullptr);
    // No bits at all, so the first field the class tries to read is already past the end.
    auto *proxy = placeholder<KtDbUndeadObject>(0, {});
    proxy->proxyInfo().setOriginalClass(blockRecord);
    proxy->proxyInfo().setOriginalClassNumber(49);
    const KtDbObjectId id = addClosed(proxy);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    ProxyAuditInfo audit;
    KtDbFilerController controller;
    controller.setAuditInfo(&audit);
    EXPECT_EQ(proxy->proxyInfo().turnToOriginalObject(proxy, &controller),
              Tavo::eObjectToBeDeleted);
    // The placeholder keeps its id and its place behind the stub and is marked erased; the
    // half-read object must not have taken over either.
    EXPECT_EQ(proxy->objectId(), id);
    KtDbStub *stub = id;
    EXPECT_EQ(stub->object(), proxy);
    EXPECT_TRUE(stub->isSet(KtDbStub::kErased));
    ASSERT_EQ(audit.lines.size(), 1u);
    EXPECT_EQ(audit.lines[0][2], L"Removed");
    // Fixing is not switched on for this audit, but the error is counted and the line written all
    // the same.
    EXPECT_EQ(audit.numErrors(), 1);
    (void)opened->close();
}

TEST_F(KtDbProxyInfoTest, StoredExtendedDataOfDxfGroupsJoinsThePlaceholdersOwnAndWins)
{
    pvXdRegisterApps(db.get(), {L"PVAPP_OWN", L"PVAPP_BOTH", L"PVAPP_STORED"});
    auto *proxy = placeholder<KtDbUndeadObject>(0, {});
    KtDbProxyInfo &info = proxy->proxyInfo();
    info.setDataIsDxf(true);
    // Writes groups into the placeholder's own data, which is how a record kept from a DXF file
    // would hold the class's extended data.
    KtProxy2OrigDxfFiler stored;
    stored.openW(db.get(), &info);
    for (const auto &group :
         {std::make_pair(1001, L"PVAPP_BOTH"), std::make_pair(1000, L"new"),
          std::make_pair(1001, L"PVAPP_STORED"), std::make_pair(1000, L"only stored")})
        ASSERT_EQ(stored.writeString(static_cast<short>(group.first), KtString(group.second)),
                  Tavo::eOk);
    // The groups are complete in the record once the filer is closed; the conversion reads them
    // after that.
    stored.close();
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, proxy), Tavo::eOk);
    resbuf *own = ktutBuildList(1001, L"PVAPP_BOTH", 1000, L"old", 1001, L"PVAPP_OWN", 1000, L"own",
                                RB_NONE);
    ASSERT_EQ(proxy->setXData(own), Tavo::eOk);
    (void)ktutRelRb(own);
    // Its own in the item form of a file before 2007, as a placeholder read from one has it.
    KtDbXData *xdata = KtDbSystemInternals::getImpObject(proxy)->getXDataPtr();
    ASSERT_NE(xdata, nullptr);
    xdata->convertToFormat(true, db.get());

    // Two sets of extended data meet here: the groups stored in the data and those attached to the
    // placeholder. They are joined by application, not item by item.
    ASSERT_EQ(info.turnToOriginalObject(proxy, nullptr), Tavo::eOk);
    KtDbStub *stub = id;
    auto *back = PvProxyTestThing::cast(stub->object());
    ASSERT_NE(back, nullptr);
    // The applications with their texts, in stored order: the stored ones last.
    std::vector<std::wstring> texts;
    resbuf *all = back->xData(nullptr);
    for (const resbuf *rb = all; rb; rb = rb->rbnext)
        if (rb->restype == 1001 || rb->restype == 1000)
            texts.emplace_back(rb->resval.rstring);
    (void)ktutRelRb(all);
    // PVAPP_BOTH is in both sets: its "old" is dropped for the stored "new", and it stands where
    // the stored ones stand. PVAPP_OWN has no stored counterpart and is kept.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"PVAPP_OWN", L"own", L"PVAPP_BOTH", L"new",
                                                L"PVAPP_STORED", L"only stored"}));
    EXPECT_EQ(back->close(), Tavo::eOk);
    // Its id went to the new object, so the database will not delete it.
    delete proxy;
}
