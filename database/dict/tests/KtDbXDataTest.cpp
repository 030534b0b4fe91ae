/*
 * Checks extended data at three levels: single items in a byte buffer, the block of applications
 * that an object holds, and the object calls that set, read, audit, transform and copy it.
 * Iterator tests write items into an array and read them back, checking lengths, ends and damage.
 * The fixture tests put a resbuf chain on an object in a small database, act on it and read a new
 * chain to compare. File tests pass the same blocks through an in-memory DWG filer or a DXF
 * stream. Chains and iterators handed out belong to the test, and objects are closed before the
 * fixture deletes the database.
 */
#include "KtDbXData.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbFunctions.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbXDataIterator.h"
#include "KtDbXDataIteratorImp.h"
#include "KtDbXDataNames.h"
#include "KtGeMatrix3d.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbXDataTestSupport.h"
#include "PvDwgR12Loader.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Safe to repeat, so each test can call it and none depends on another having run first. The
// static flag limits the class registration to once per process, whether or not the runtime was
// already up.
void xdtStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        registered = true;
    }
}

// Accepts each class instance and keeps no record of it, so objects can be added without real
// bookkeeping behind them.
struct XdtDbServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

// An empty database with a registered-application table.
class XDataObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        xdtStartRuntime();
        // The stub goes in before the database is made, so that it also answers for whatever the
        // constructor adds. The former services are kept to be put back.
        former = KtDbImpObject::setDatabaseServices(&services);
        db = new KtDbDatabase(false, true);
        pvXdRegisterApps(db, {L"ACAD", L"PVAPP"});
    }

    void TearDown() override
    {
        // The database is deleted while the stub is still installed, because its objects may still
        // ask the services as they go. Only then are the former services restored.
        delete db;
        KtDbImpObject::setDatabaseServices(former);
    }

    // A new object of the database, open for write.
    KtDbObject *added()
    {
        // The database owns the object once it is added. The test has to close it but never
        // deletes it.
        auto *object = new KtDbObject;
        EXPECT_EQ(db->addKtDbObject(object), Tavo::eOk);
        return object;
    }

    XdtDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabase *db = nullptr;
};

// The codes of a chain, as text ("1001:ACAD 1070:5").
std::string xdtCodes(const resbuf *rb)
{
    std::string all;
    for (; rb; rb = rb->rbnext) {
        all += (all.empty() ? "" : " ") + std::to_string(rb->restype);
        // Only headers get their text, so a comparison shows which codes belong to which
        // application without depending on the values.
        if (rb->restype == 1001 && rb->resval.rstring)
            all += ":"
                   + std::string(rb->resval.rstring,
                                 rb->resval.rstring + std::wcslen(rb->resval.rstring));
    }
    return all;
}

// Writes one item of code and text into an empty buffer; the buffer.
KtArray<unsigned char> xdtTextItem(bool preR21, const wchar_t *text)
{
    KtArray<unsigned char> bytes;
    KtDbXDataIterator items(preR21);
    items.init(&bytes, 0, KtDbXDataIteratorImp::kNoEnd);
    // Writes at the current position and does not move on. Without an end given to init, the
    // buffer simply grows with what is written.
    items.setString(1000, text);
    return bytes;
}

} // namespace

// The older form takes 4 bytes around the text plus one per character here, so "abc" needs 1 + 4 +
// 3 = 8. The 2007 form takes a 2-byte length plus 2 bytes per UTF-16 unit, so "abc" needs 1 + 2 +
// 6 = 9, and a surrogate pair counts as two units.
TEST(KtDbXDataIterator, TextWidthsInBothForms)
{
    xdtStartRuntime();

    struct Case
    {
        const char *name;
        const wchar_t *text;
        bool preR21;
        int bytes; // restype byte included
    };

    const Case cases[] = {
            {"empty, pre-2007", L"", true, 1 + 4},
            {"empty, 2007", L"", false, 1 + 2},
            {"abc, pre-2007", L"abc", true, 1 + 7},
            {"abc, 2007", L"abc", false, 1 + 8},
            {"beyond U+FFFF, 2007: a surrogate pair", L"\U0001F600", false, 1 + 2 + 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<unsigned char> bytes = xdtTextItem(c.preR21, c.text);
        EXPECT_EQ(bytes.length(), c.bytes);
        // A second iterator reads the bytes, so nothing remembered by the writing one can hide a
        // wrong layout.
        KtDbXDataIterator items(c.preR21);
        items.init(&bytes, 0, KtDbXDataIteratorImp::kNoEnd);
        EXPECT_EQ(items.curRestype(), 1000);
        EXPECT_EQ(items.getString().compare(c.text), 0);
        items.next();
        // After the only item the walk is done with status eOk, which tells a proper end from one
        // caused by damage.
        EXPECT_TRUE(items.done());
        EXPECT_EQ(items.status(), Tavo::eOk);
    }
}

TEST(KtDbXDataIterator, InvalidDoublesReadAsZero)
{
    // A NaN, an infinity and a denormal must not get through to callers. The normal value 2.5 is
    // there to show that the filter leaves ordinary numbers alone.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::denorm_min(), 2.5};
    for (double value : values) {
        KtArray<unsigned char> bytes;
        KtDbXDataIterator items(true);
        items.init(&bytes, 0, KtDbXDataIteratorImp::kNoEnd);
        items.setDouble(1040, value);
        // No start() is needed, since setDouble left the position on the item it wrote. A null
        // database is enough for a real.
        resbuf *rb = items.readItem(nullptr);
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->restype, 1040);
        EXPECT_EQ(rb->resval.rreal, value == 2.5 ? 2.5 : 0.0);
        (void)ktutRelRb(rb);
    }
}

TEST(KtDbXDataIterator, DamagedItemsEndTheWalkWithAStatus)
{
    struct Case
    {
        const char *name;
        std::vector<unsigned char> bytes;
        Tavo::ErrorStatus status;
    };

    // The first byte of each case is the group code less 1000. The text claims 0x7FFF characters
    // with one byte following, the chunk claims 200 with two, and the point has 3 of its 24 bytes.
    const Case cases[] = {
            {"code without type (1006)", {6, 1, 2, 3}, Tavo::eInvalidDxfCode},
            {"text longer than the data", {0, 0xFF, 0x7F, 0, 'a'}, Tavo::eBufferTooSmall},
            {"chunk longer than the data", {4, 200, 1, 2}, Tavo::eBufferTooSmall},
            {"point cut short", {10, 0, 0, 0}, Tavo::eBufferTooSmall},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A good item first: the damage comes second.
        KtArray<unsigned char> bytes;
        KtDbXDataIterator items(true);
        items.init(&bytes, 0, KtDbXDataIteratorImp::kNoEnd);
        // The damaged bytes are added behind this item directly in the array, because the
        // iterator's own setters would only write well-formed items.
        items.setInt16(1070, 7);
        for (unsigned char b : c.bytes)
            bytes.append(b);
        items.start();
        resbuf *good = items.readItem(nullptr);
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(good->resval.rint, 7);
        (void)ktutRelRb(good);
        // Damage gives a null item, and the status then tells why. The walk also reports its end,
        // so a loop on atEndOfApp() stops instead of trying the same bytes again.
        EXPECT_EQ(items.readItem(nullptr), nullptr);
        EXPECT_EQ(items.status(), c.status);
        EXPECT_TRUE(items.atEndOfApp());
    }
}

TEST(KtDbXDataIterator, ReadsAreBoundedByTheBufferNotByTheEnd)
{
    xdtStartRuntime();
    KtArray<unsigned char> bytes;
    KtDbXDataIterator items(false);
    // The application is given an end at offset 0, so everything written below lies behind it.
    items.init(&bytes, 0, 0);
    items.setString(1000, L"abc");
    items.next();
    items.setInt16(1070, -5);
    // Setting a value does not advance, so next() has to follow each one or the next item would
    // overwrite it.
    items.next();
    items.setString(1002, L"{");
    EXPECT_TRUE(items.atEndOfApp()) << "the end given to init still ends the application";
    EXPECT_FALSE(items.seek(1070, true));

    items.start();
    EXPECT_EQ(items.curRestype(), 1000);
    EXPECT_EQ(items.getString().compare(L"abc"), 0);
    items.next();
    EXPECT_EQ(items.curRestype(), 1070);
    EXPECT_EQ(items.getInt16(), -5);
    items.next();
    EXPECT_EQ(items.curRestype(), 1002);
    EXPECT_EQ(items.getString().compare(L"{"), 0);
    items.next();
    // done() looks at the end of the buffer, so all three items can be read although atEndOfApp()
    // was already true.
    EXPECT_TRUE(items.done());
    EXPECT_EQ(items.status(), Tavo::eOk);
}

TEST_F(XDataObjects, ApplicationsComeBackInStoredOrder)
{
    KtDbObject *object = added();
    const double point[3] = {1, 2, 3};
    resbuf *both = ktutBuildList(1001, L"ACAD", 1000, L"abc", 1070, short(5), 1001, L"PVAPP", 1010,
                                 point, 1040, 2.5, RB_NONE);
    ASSERT_NE(both, nullptr);
    // A leading -3 group is passed over.
    resbuf *marker = ktutNewRb(-3);
    // The marker becomes the head of the chain, so the single release below frees it with the
    // rest.
    marker->rbnext = both;
    both = marker;
    ASSERT_NE(both, nullptr);
    ASSERT_EQ(object->setXData(both), Tavo::eOk);
    (void)ktutRelRb(both);
    resbuf *all = object->xData(nullptr);
    EXPECT_EQ(xdtCodes(all), "1001:ACAD 1000 1070 1001:PVAPP 1010 1040");
    (void)ktutRelRb(all);

    // Naming one application replaces it and keeps the other, in its place.
    resbuf *one = ktutBuildList(1001, L"acad", 1071, 9, RB_NONE);
    // The lower-case "acad" finds the existing block, and reading it back gives the name as
    // registered. The old 1000 and 1070 are gone, since the new items replace the block and are
    // not added to it.
    ASSERT_EQ(object->setXData(one), Tavo::eOk);
    (void)ktutRelRb(one);
    all = object->xData(nullptr);
    EXPECT_EQ(xdtCodes(all), "1001:ACAD 1071 1001:PVAPP 1010 1040");
    (void)ktutRelRb(all);

    resbuf *app = object->xData(L"PVAPP");
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->rbnext, nullptr);
    EXPECT_EQ(app->rbnext->resval.rpoint[2], 3.0);
    (void)ktutRelRb(app);
    // Asking for an application without data gives a null chain and not an error.
    EXPECT_EQ(object->xData(L"NONE"), nullptr);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

// The object is closed and reopened so that the change flag starts out false. An empty list stores
// nothing, but it must still raise the flag.
TEST_F(XDataObjects, AnEmptyListCountsAsAnExtendedDataChange)
{
    KtDbObject *object = added();
    EXPECT_EQ(object->close(), Tavo::eOk);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, object->objectId(), KtDb::kForWrite), Tavo::eOk);
    EXPECT_FALSE(opened->isModifiedXData());
    EXPECT_EQ(opened->setXData(nullptr), Tavo::eOk);
    EXPECT_TRUE(opened->isModifiedXData());
    EXPECT_EQ(opened->xData(nullptr), nullptr);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(XDataObjects, RefusedListsChangeNothing)
{
    KtDbObject *object = added();
    // A small valid block goes on first; each refusal below has to leave exactly this in place.
    resbuf *kept = ktutBuildList(1001, L"ACAD", 1070, short(1), RB_NONE);
    ASSERT_EQ(object->setXData(kept), Tavo::eOk);
    (void)ktutRelRb(kept);

    const std::wstring big(20000, L'x');
    // The two texts of 20000 characters are for the same application, whose items together go over
    // the limit.
    resbuf *tooLong = ktutBuildList(1001, L"ACAD", 1000, big.c_str(), 1000, big.c_str(), RB_NONE);
    EXPECT_EQ(object->setXData(tooLong), Tavo::eXdataSizeExceeded);
    (void)ktutRelRb(tooLong);
    resbuf *unknown = ktutBuildList(1001, L"NOT_REGISTERED", 1070, short(2), RB_NONE);
    EXPECT_EQ(object->setXData(unknown), Tavo::eRegappIdNotFound);
    (void)ktutRelRb(unknown);
    // The chain starts with a value instead of a 1001, so there is no application the item could
    // belong to.
    resbuf *headless = ktutBuildList(1000, L"no application", RB_NONE);
    EXPECT_EQ(object->setXData(headless), Tavo::eInvalidResBuf);
    (void)ktutRelRb(headless);

    resbuf *all = object->xData(nullptr);
    EXPECT_EQ(xdtCodes(all), "1001:ACAD 1070");
    (void)ktutRelRb(all);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(XDataObjects, ExtensionDictionaryLifecycle)
{
    KtDbObject *object = added();
    EXPECT_EQ(object->createExtensionDictionary(), Tavo::eOk);
    // A second call does not replace the dictionary; it reports that one exists.
    EXPECT_EQ(object->createExtensionDictionary(), Tavo::eAlreadyInDb);
    const KtDbObjectId dictId = object->extensionDictionary();
    ASSERT_FALSE(dictId.isNull());

    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, dictId, KtDb::kForWrite), Tavo::eOk);
    KtDbDictionary *dict = KtDbDictionary::cast(opened);
    ASSERT_NE(dict, nullptr);
    // The dictionary is owned by the object it extends, and it owns its entries in turn through
    // hard references.
    EXPECT_EQ(dict->ownerId(), object->objectId());
    EXPECT_TRUE(dict->isTreatElementsAsHard());
    KtDbObjectId entry;
    auto *entryObject = new KtDbObject;
    ASSERT_EQ(dict->setAt(L"ENTRY", entryObject, entry), Tavo::eOk);
    // setAt leaves the new entry open, so it is closed here before its dictionary.
    EXPECT_EQ(entryObject->close(), Tavo::eOk);
    EXPECT_EQ(dict->close(), Tavo::eOk);

    // Release refuses while the dictionary has an entry, and the object keeps its id. Nothing
    // inside is lost by the call.
    EXPECT_EQ(object->releaseExtensionDictionary(), Tavo::eContainerNotEmpty);
    EXPECT_EQ(object->extensionDictionary(), dictId);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

namespace {

// The in-memory filer with a chosen type and version.
class XdtMemoryFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    // The type and version are fixed for the life of the filer, so writing and reading back see
    // the same settings.
    XdtMemoryFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type), m_version(version) {}

    int filerType() const override { return m_type; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        // The version reported here is what makes dwgOut choose between the two text forms.
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Reading and writing share one position, so this has to be called between them, or the first
    // read would begin behind the data.
    void rewind() { (void)buffer().setPosition(0); }

private:
    // The type decides how a block names its application. The tests write a handle for a file
    // filer, and a pointer id followed by the name for a copy filer.
    int m_type;
    KtDb::KtDbDwgVersion m_version;
};

// A DXF filer that keeps each group written, the texts with their codes.
class XdtGroupLog : public PvDbDxfFilerStub
{
public:
    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        // A null text is logged as an empty one, since building a std::wstring from null is not
        // allowed.
        return add(code, text ? text : L"");
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return add(code, text.kwszPtr());
    }

    // Numbers are logged with an empty text, so that codes and texts keep the same length and one
    // index fits both.
    Tavo::ErrorStatus writeInt16(short code, short) override { return add(code, L""); }

    Tavo::ErrorStatus writeDouble(short code, double, int) override { return add(code, L""); }

    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) override
    {
        // Stands in for the bytes with as many letters, so a test can read the chunk's length from
        // the text.
        return add(code, std::wstring(static_cast<std::size_t>(chunk.clen), L'b').c_str());
    }

    std::vector<short> codes;
    std::vector<std::wstring> texts;

private:
    Tavo::ErrorStatus add(short code, const wchar_t *text)
    {
        codes.push_back(code);
        texts.push_back(text);
        return Tavo::eOk;
    }
};

} // namespace

TEST_F(XDataObjects, DwgFormFollowsTheFileVersion)
{
    KtDbObject *object = added();
    resbuf *list = ktutBuildList(1001, L"ACAD", 1000, L"abc", 1070, short(5), RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    // The block still belongs to the object; the pointer is only good while the object keeps its
    // data.
    KtDbXData *xdata = KtDbSystemInternals::getImpObject(object)->getXDataPtr();
    ASSERT_NE(xdata, nullptr);

    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        short length; // restype bytes included
    };

    // The 1070 item takes 1 + 2 = 3 bytes in both forms. The text "abc" takes 8 or 9, so the
    // blocks come to 11 and 12 bytes.
    const Case cases[] = {{"2004: pre-2007 form", KtDb::kDwgAC1018, 8 + 3},
                          {"2010: 2007 form", KtDb::kDwgAC1024, 9 + 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        XdtMemoryFiler filer(KtDb::kCopyFiler, c.version);
        // The blocks are written without an end mark. The zero length that follows is what tells
        // dwgIn to stop looking for another block.
        ASSERT_EQ(xdata->dwgOut(&filer, db), Tavo::eOk);
        (void)filer.writeInt16(0);
        filer.rewind();
        short first = 0;
        // dwgIn expects its caller to have read the first length already, and reads the later ones
        // itself.
        ASSERT_EQ(filer.readInt16(&first), Tavo::eOk);
        EXPECT_EQ(first, c.length);
        KtDbXData back;
        ASSERT_EQ(back.dwgIn(&filer, db, first), Tavo::eOk);
        EXPECT_EQ(back.isInR15Format(), c.version < 26);
        KtDbXData::Item item;
        ASSERT_TRUE(back.find(L"ACAD", item));
        // The iterator is the caller's to delete once the values have been checked.
        KtDbXDataIterator *items = item.getReadIterator(false);
        EXPECT_EQ(items->getString().compare(L"abc"), 0);
        items->next();
        EXPECT_EQ(items->getInt16(), 5);
        delete items;
    }
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(XDataObjects, DwgFileBlocksSkipOversizedDataAndNameUnknownApplications)
{
    XdtMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1018);
    // 40000 does not fit a signed short and travels as -25536. The reader has to take it as
    // unsigned to skip the right number of bytes.
    const unsigned short oversized = 40000;
    (void)filer.writeInt16(static_cast<short>(oversized));
    (void)filer.writeKtDbHandle(KtDbHandle(0x10));
    const std::vector<unsigned char> filler(oversized, 0);
    (void)filer.writeBytes(filler.data(), oversized);
    // One byte for the code less 1000, then the value 5 with its low byte first.
    const unsigned char item[] = {70, 5, 0}; // 1070 5
    (void)filer.writeInt16(sizeof item);
    (void)filer.writeKtDbHandle(KtDbHandle(0x7777));
    (void)filer.writeBytes(item, sizeof item);
    (void)filer.writeInt16(0);
    filer.rewind();
    short first = 0;
    ASSERT_EQ(filer.readInt16(&first), Tavo::eOk);

    KtDbXData xdata;
    ASSERT_EQ(xdata.dwgIn(&filer, db, first), Tavo::eOk);
    KtDbXData::Item found;
    int offset = 0;
    ASSERT_TRUE(xdata.nextItem(offset, found));
    // Handle 7777 has no record in the database. The items are kept under a name made from the
    // handle, so they are not lost.
    EXPECT_EQ(found.name().compare(L"_APP7777"), 0) << "registered on the spot";
    EXPECT_EQ(found.length, sizeof item);
    EXPECT_FALSE(xdata.nextItem(offset, found)) << "the oversized block is not kept";

    // An oversized block whose bytes are not all there ends the extended data.
    XdtMemoryFiler cut(KtDb::kFileFiler, KtDb::kDwgAC1018);
    (void)cut.writeKtDbHandle(KtDbHandle(0x10));
    (void)cut.writeBytes(filler.data(), 100);
    cut.rewind();
    KtDbXData none;
    // The length is passed as an argument and is not in the buffer, which holds 100 of the 40000
    // bytes to be skipped.
    EXPECT_EQ(none.dwgIn(&cut, db, static_cast<short>(oversized)), Tavo::eEndOfFile);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(XDataObjects, DwgBlockCutShortEndsWithAStatus)
{
    XdtMemoryFiler filer(KtDb::kCopyFiler, KtDb::kDwgAC1018);
    (void)filer.writeHardPointerId(KtDbHardPointerId());
    (void)filer.writeString(L"PVAPP");
    // Two bytes are present where the call below announces 100, so the read must fail inside the
    // block after the application has been named.
    const unsigned char few[] = {70, 5};
    (void)filer.writeBytes(few, sizeof few);
    filer.rewind();
    KtDbXData xdata;
    EXPECT_NE(xdata.dwgIn(&filer, db, 100), Tavo::eOk);
    EXPECT_TRUE(xdata.isEmpty()) << "what was not read is not kept";
}

TEST_F(XDataObjects, LongTextsGoToDxfIn255CharacterGroups)
{
    KtDbObject *object = added();
    // Groups hold at most 255 characters: 11 of them take 2805, and the twelfth takes the
    // remaining 195.
    const std::wstring text(3000, L't');
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1000, text.c_str(), 1070, short(1), RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    XdtGroupLog log;
    ASSERT_EQ(KtDbSystemInternals::getImpObject(object)->getXDataPtr()->dxfOut(&log), Tavo::eOk);
    // One header, twelve pieces of text and the number. Splitting must not disturb the groups
    // before and after it.
    ASSERT_EQ(log.codes.size(), 1u + 12u + 1u);
    EXPECT_EQ(log.codes.front(), 1001);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(log.texts[i].size(), 255u) << i;
    EXPECT_EQ(log.texts[12].size(), 195u);
    EXPECT_EQ(log.codes.back(), 1070);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(XDataObjects, BinaryChunksOver255BytesBecomeSeveralItems)
{
    KtArray<unsigned char> bytes;
    KtDbXDataIterator items(true);
    items.init(&bytes, 0, KtDbXDataIteratorImp::kNoEnd);
    // Splits into 255 + 255 + 90. Each piece becomes an item of its own with code 1004, so a
    // reader gets three chunks and has to join them itself.
    std::vector<char> chunk(600, 'c');
    resbuf *rb = ktutNewRb(1004);
    ktutBuildRbBin(rb, static_cast<int>(chunk.size()), chunk.data());
    // The database is null, which is fine for a chunk because no name has to be looked up.
    // writeItem advances by itself, so the pieces follow one another.
    ASSERT_EQ(items.writeItem(rb, nullptr), Tavo::eOk);
    (void)ktutRelRb(rb);
    items.start();
    std::vector<unsigned> lengths;
    for (; !items.done(); items.next()) {
        KtArray<unsigned char> piece;
        EXPECT_EQ(items.curRestype(), 1004);
        (void)items.getBinaryChunk(piece);
        lengths.push_back(static_cast<unsigned>(piece.length()));
    }
    EXPECT_EQ(lengths, (std::vector<unsigned>{255, 255, 90}));
}

// The code decides what the matrix does. Scaled by 2, the position 1011 goes from 1 to 2, the
// distance 1041 from 3 to 6 and the factor 1042 from 0.5 to 1, while the direction 1013 keeps
// length 1.
TEST_F(XDataObjects, TransformScalesDistancesAndKeepsDirectionsUnit)
{
    KtDbObject *object = added();
    const double position[3] = {1, 0, 0};
    const double direction[3] = {0, 1, 0};
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1011, position, 1013, direction, 1041, 3.0, 1042,
                                 0.5, RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    ASSERT_EQ(object->xDataTransformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    resbuf *back = object->xData(L"PVAPP");
    ASSERT_NE(back, nullptr);
    // Skips the 1001 header; the items then follow in the order they were given.
    const resbuf *p = back->rbnext;
    EXPECT_DOUBLE_EQ(p->resval.rpoint[0], 2.0);
    p = p->rbnext;
    EXPECT_DOUBLE_EQ(p->resval.rpoint[1], 1.0);
    p = p->rbnext;
    EXPECT_DOUBLE_EQ(p->resval.rreal, 6.0);
    p = p->rbnext;
    EXPECT_DOUBLE_EQ(p->resval.rreal, 1.0);
    (void)ktutRelRb(back);
    // The transform edits the stored items, so it has to count as a change of the extended data.
    EXPECT_TRUE(object->isModifiedXData());
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(XDataObjects, ValuesComeBackAsTheyWereGiven)
{
    // The layer must exist before the list is set, because a 1003 item refers to a layer of the
    // database.
    const KtDbObjectId layer = pvXdAddLayer(db, L"WALLS");
    // A 64-bit handle has at most 16 hexadecimal digits, and the last place is for the terminator.
    wchar_t handle[17];
    layer.handle().getIntoAsciiBuffer(handle);
    KtDbObject *object = added();
    const double point[3] = {1.5, -2, 3};
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1002, L"{", 1000, L"abc", 1003, L"WALLS", 1005,
                                 handle, 1010, point, 1040, 0.25, 1070, short(-3), 1071, 70000,
                                 1002, L"}", RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    resbuf *back = object->xData(L"PVAPP");
    const resbuf *a = list;
    const resbuf *b = back;
    // Walks both chains in step. The loop stops at the shorter one, so the two null checks after
    // it are what catch a missing or an extra item.
    for (; a && b; a = a->rbnext, b = b->rbnext) {
        SCOPED_TRACE(a->restype);
        ASSERT_EQ(a->restype, b->restype);
        switch (a->restype) {
        case 1010:
            // sizeof point covers all three coordinates; the comparison is exact because no
            // arithmetic should have touched them.
            EXPECT_EQ(std::memcmp(a->resval.rpoint, b->resval.rpoint, sizeof point), 0);
            break;
        case 1040:
            EXPECT_EQ(a->resval.rreal, b->resval.rreal);
            break;
        case 1070:
            EXPECT_EQ(a->resval.rint, b->resval.rint);
            break;
        case 1071:
            EXPECT_EQ(a->resval.rlong, b->resval.rlong);
            break;
        default:
            ASSERT_NE(b->resval.rstring, nullptr);
            EXPECT_STREQ(a->resval.rstring, b->resval.rstring);
        }
    }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    (void)ktutRelRb(list);
    (void)ktutRelRb(back);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

namespace {

// An audit run that keeps its findings' values.
class XdtAudit : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // This override would hide the other printError overloads of the base class, which the using
    // declaration above keeps callable.
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *,
                    const wchar_t *) override
    {
        // Only the value text is kept, as that is what the tests compare. A null one is stored as
        // empty, so each finding still counts.
        values.emplace_back(value ? value : L"");
    }

    std::vector<std::wstring> values;
};

} // namespace

TEST_F(XDataObjects, AuditReportsTheNamedObjectsDictionaryAsExtensionDictionary)
{
    auto *named = new KtDbDictionary;
    KtDbObjectId namedId;
    ASSERT_EQ(db->addKtDbObject(namedId, named), Tavo::eOk);
    ASSERT_EQ(named->close(), Tavo::eOk);
    // The audit recognises the dictionary by the id in the database header, so the header has to
    // be set before the object is linked to it.
    KtDbSystemInternals::getImpDatabase(db)->headerVar()._setnamedObjectsDictionary(namedId);
    KtDbObject *object = added();
    // Sets the link directly, since createExtensionDictionary would make a new dictionary instead
    // of this one.
    KtDbSystemInternals::getImpObject(object)->setXDictionaryId(namedId);

    XdtAudit report;
    EXPECT_EQ(object->audit(&report), Tavo::eLeftErrorsUnfixed);
    ASSERT_EQ(report.values.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the phrase.
    EXPECT_EQ(report.values[0].rfind(L"Extension dictionary Id ", 0), 0u);
    EXPECT_EQ(object->extensionDictionary(), namedId) << "not fixed without asking";

    XdtAudit fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(object->audit(&fixing), Tavo::eFixedAllErrors);
    EXPECT_EQ(fixing.numFixes(), 1);
    // The repair clears the object's link. A further audit then finds nothing, which shows that
    // one pass is enough.
    EXPECT_TRUE(object->extensionDictionary().isNull());
    XdtAudit clean;
    EXPECT_EQ(object->audit(&clean), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(XDataObjects, AuditSetsFarPointsToZero)
{
    KtDbObject *object = added();
    // Each coordinate is judged by itself and by its size without the sign: 1e120 and -3e101
    // become 0, while the 2 between them stays.
    const double far[3] = {1e120, 2, -3e101};
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1010, far, RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    XdtAudit fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(object->auditXData(&fixing), Tavo::eFixedAllErrors);
    resbuf *back = object->xData(L"PVAPP");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->rbnext, nullptr);
    EXPECT_EQ(back->rbnext->resval.rpoint[0], 0.0);
    EXPECT_EQ(back->rbnext->resval.rpoint[1], 2.0);
    EXPECT_EQ(back->rbnext->resval.rpoint[2], 0.0);
    (void)ktutRelRb(back);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

namespace {

// An object that can refuse to be opened for write.
class XdtWriteRefusal : public KtDbObject
{
public:
    // Refuses only an open for write, and only while the flag is set. Reading still works, so an
    // audit can look at the object but not upgrade it.
    Tavo::ErrorStatus subOpen(KtDb::OpenMode mode) override
    {
        // Other modes go to the base class, so that an allowed open behaves as it does for a plain
        // object.
        return refuseWrite && mode == KtDb::kForWrite ? Tavo::eLockViolation
                                                      : KtDbObject::subOpen(mode);
    }

    bool refuseWrite = false;
};

} // namespace

TEST_F(XDataObjects, AuditFixesAnObjectOpenForReadAndLeavesItOpenForRead)
{
    auto *named = new KtDbDictionary;
    KtDbObjectId namedId;
    ASSERT_EQ(db->addKtDbObject(namedId, named), Tavo::eOk);
    ASSERT_EQ(named->close(), Tavo::eOk);
    KtDbSystemInternals::getImpDatabase(db)->headerVar()._setnamedObjectsDictionary(namedId);
    // The pointer stays in use after the close so that the flag can be switched between opens; the
    // database owns the object and keeps it alive.
    auto *object = new XdtWriteRefusal;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
    const double far[3] = {1e120, 2, 3};
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1010, far, RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    ASSERT_EQ(object->close(), Tavo::eOk);

    struct Case
    {
        const char *name;
        bool refuseWrite;
        Tavo::ErrorStatus result;
        int fixes;
        double x;
        bool dictionaryKept;
    };

    // An extension dictionary that is the named objects dictionary, and a point far out.
    const Case cases[] = {
            {"a refused upgrade fixes nothing", true, Tavo::eLeftErrorsUnfixed, 0, 1e120, true},
            {"an upgrade fixes both", false, Tavo::eFixedAllErrors, 2, 0.0, false},
    };
    // The order of the cases matters. The dictionary link is set again each time but the far point
    // is not, so the refused case has to come first and leave 1e120 for the second.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbSystemInternals::getImpObject(object)->setXDictionaryId(namedId);
        object->refuseWrite = c.refuseWrite;
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForRead), Tavo::eOk);
        XdtAudit fixing;
        fixing.setFixErrors(true);
        // The object is open for read only, so a repair needs an upgrade to write. If that is
        // refused, both findings are still counted but neither is fixed.
        EXPECT_EQ(opened->audit(&fixing), c.result);
        EXPECT_EQ(fixing.numErrors(), 2);
        EXPECT_EQ(fixing.numFixes(), c.fixes);
        // Whatever happened inside, the caller gets the object back in the mode it was opened in,
        // with no write access left over.
        EXPECT_TRUE(opened->isReadEnabled());
        EXPECT_FALSE(opened->isWriteEnabled());
        EXPECT_EQ(opened->extensionDictionary() == namedId, c.dictionaryKept);
        resbuf *back = opened->xData(L"PVAPP");
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->rbnext, nullptr);
        EXPECT_EQ(back->rbnext->resval.rpoint[0], c.x);
        (void)ktutRelRb(back);
        EXPECT_EQ(opened->close(), Tavo::eOk);
    }
}

TEST_F(XDataObjects, AuditRemovesBlocksWithCodesOfNoTypeNamingTheCode)
{
    KtDbObject *object = added();
    // Two applications with the same kind of item, so that the removal of one can be told from the
    // loss of both.
    resbuf *list =
            ktutBuildList(1001, L"ACAD", 1070, short(7), 1001, L"PVAPP", 1070, short(8), RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    // The code byte of PVAPP's item becomes 1006, which has no value type.
    KtDbXData *xdata = KtDbSystemInternals::getImpObject(object)->getXDataPtr();
    KtDbXData::Item item;
    ASSERT_TRUE(xdata->find(L"PVAPP", item));
    std::unique_ptr<KtDbXDataIterator> items(item.getReadIterator(false));
    // The bytes are changed in place through a cast, because setXData would not accept a code
    // without a type.
    auto &bytes = const_cast<KtArray<unsigned char> &>(xdata->getBinaryData());
    // position() is the offset of the item's code byte within the block. A 6 there reads as 1006.
    bytes[static_cast<int>(items->position())] = 6;
    // The iterator goes before the audits run, since they may change the bytes it refers to.
    items.reset();

    XdtAudit report;
    EXPECT_EQ(object->auditXData(&report), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(report.values, std::vector<std::wstring>{L"XData contains invalid groupcode 1006"});
    XdtAudit fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(object->auditXData(&fixing), Tavo::eFixedAllErrors);
    resbuf *all = object->xData(nullptr);
    // Without a type the length of the value is unknown, so the rest of PVAPP cannot be walked and
    // its block goes as a whole. ACAD is untouched.
    EXPECT_EQ(xdtCodes(all), "1001:ACAD 1070");
    (void)ktutRelRb(all);
    XdtAudit clean;
    EXPECT_EQ(object->auditXData(&clean), Tavo::eOk);
    // Without an audit object there is nowhere to report to, so both calls refuse a null one.
    EXPECT_EQ(object->auditXData(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(object->audit(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(XDataObjects, AuditNullsHandlesOfNoObject)
{
    KtDbObject *object = added();
    // The object's own handle is sure to lead to something, so it serves as the good item next to
    // FFFF0, which leads to nothing.
    const std::wstring own = ktdbGetHandleName(object->objectId().handle()).kwszPtr();
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1005, own.c_str(), 1005, L"FFFF0", RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);

    XdtAudit report;
    EXPECT_EQ(object->auditXData(&report), Tavo::eLeftErrorsUnfixed);
    // Only the handle without an object is reported, and without the fix flag it is left as it is.
    EXPECT_EQ(report.values, std::vector<std::wstring>{L"XData handle FFFF0"});
    XdtAudit fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(object->auditXData(&fixing), Tavo::eFixedAllErrors);
    resbuf *back = object->xData(L"PVAPP");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->rbnext, nullptr);
    ASSERT_NE(back->rbnext->rbnext, nullptr);
    EXPECT_EQ(std::wstring(back->rbnext->resval.rstring), own) << "a good handle stays";
    // The item is still there with code and place unchanged in the chain; the test asks only that
    // the old handle has gone from it.
    EXPECT_NE(std::wstring(back->rbnext->rbnext->resval.rstring), L"FFFF0");
    (void)ktutRelRb(back);
    XdtAudit clean;
    EXPECT_EQ(object->auditXData(&clean), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(XDataObjects, AuditUnerasesTheApplicationRecordOfIdHeadedBlocks)
{
    KtDbObject *object = added();
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1070, short(1), RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    KtDbXData *xdata = KtDbSystemInternals::getImpObject(object)->getXDataPtr();
    // The block names its application by id and not by text, which is what lets it lead to an
    // erased record.
    ASSERT_TRUE(xdata->getAppAsIdFlag());
    KtDbXData::Item item;
    ASSERT_TRUE(xdata->find(L"PVAPP", item));
    // Copied out of the item, because item is filled again by the later find().
    const KtDbObjectId appId = item.appId;
    KtDbObject *record = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(record, appId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(record->erase(true), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);

    XdtAudit report;
    EXPECT_EQ(object->auditXData(&report), Tavo::eLeftErrorsUnfixed);
    ASSERT_EQ(report.values.size(), 1u);
    EXPECT_EQ(report.values[0],
              L"XData item RegApp \"" + std::wstring(ktdbGetObjectHNameI(appId).kwszPtr()) + L"\"");
    // A run that only reports must not touch the record.
    EXPECT_TRUE(appId.isErased());
    XdtAudit fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(object->auditXData(&fixing), Tavo::eFixedAllErrors);
    // The repair brings the record back and does not drop the block, so the application's data
    // survives with the same id.
    EXPECT_FALSE(appId.isErased());
    ASSERT_TRUE(xdata->find(L"PVAPP", item));
    EXPECT_EQ(item.appId, appId) << "the block keeps its record";
    XdtAudit clean;
    EXPECT_EQ(object->auditXData(&clean), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(XDataObjects, AuditBindsARecordToAnApplicationIdWithoutObject)
{
    KtDbObject *object = added();
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1070, short(1), RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    // The block's id becomes one whose handle names nothing yet.
    KtDbObjectId ghost;
    // The second argument asks for an id to be made when the handle is not in use, which gives an
    // id with no object behind it.
    ASSERT_EQ(db->getKtDbObjectId(ghost, true, KtDbHandle(0x7777)), Tavo::eOk);
    KtDbXData *xdata = KtDbSystemInternals::getImpObject(object)->getXDataPtr();
    KtDbXData::Item item;
    ASSERT_TRUE(xdata->find(L"PVAPP", item));
    KtDbXData::Item moved;
    // Only the id differs; length and data are taken over, so the items stay those of PVAPP under
    // another application.
    moved.appId = ghost;
    moved.length = item.length;
    moved.data = item.data;
    // This find() returns the offset of the block, and setNextItem then replaces the block at that
    // place instead of adding one.
    int at = xdata->find(L"PVAPP");
    ASSERT_EQ(xdata->setNextItem(at, moved, db), Tavo::eOk);

    XdtAudit fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(object->auditXData(&fixing), Tavo::eFixedAllErrors);
    // There is no record to take a name from, so the report shows the handle in parentheses.
    EXPECT_EQ(fixing.values, std::vector<std::wstring>{L"XData item RegApp \"(7777)\""});
    const KtString made = KtDbXData::Item::getRegAppName(ghost);
    EXPECT_FALSE(made.isEmpty()) << "a record stands at the id";
    // Looking up the new name leads back to the same id: the record was created at it, so the
    // block did not have to change.
    EXPECT_EQ(KtDbXDataNames::current().regAppId(db, made.kwszPtr()), ghost);
    XdtAudit clean;
    EXPECT_EQ(object->auditXData(&clean), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(XDataObjects, DxfInputRegistersUnknownApplications)
{
    // A small drawing with one dictionary, whose extended data has two applications. NEWAPP has a
    // text and a number, and EMPTYAPP has no items before the section ends.
    const std::string text =
            "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\n3F\n1001\nNEWAPP\n1000\nhi\n"
            "1070\n4\n1001\nEMPTYAPP\n0\nENDSEC\n0\nEOF\n";
    KtDbDxfInputStreamImp stream;
    stream.openBytes(text.data(), text.size());
    ASSERT_EQ(stream.setUp(), Tavo::eOk);
    ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
    KtDbDxfInFiler filer(&stream, nullptr, db);
    resbuf rb{};
    // Skips the dictionary's own groups up to the first 1001.
    while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 1001) {
    }
    // dxfIn has to see the application name itself, so the header just read is handed back to the
    // filer.
    ASSERT_EQ(filer.pushBackItem(), Tavo::eOk);
    KtDbXData xdata;
    ASSERT_EQ(xdata.dxfIn(&filer), Tavo::eOk);
    KtDbXData::Item item;
    ASSERT_TRUE(xdata.find(L"NEWAPP", item));
    // The database knew only ACAD and PVAPP, so an id here means that reading added a record for
    // the new name.
    EXPECT_FALSE(item.appId.isNull());
    EXPECT_EQ(item.name().compare(L"NEWAPP"), 0);
    EXPECT_FALSE(xdata.find(L"EMPTYAPP", item)) << "an application without items is not kept";
}

TEST_F(XDataObjects, CopyingRevivesErasedApplications)
{
    KtDbObject *object = added();
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1070, short(1), RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    KtDbXData::Item item;
    KtDbXData *xdata = KtDbSystemInternals::getImpObject(object)->getXDataPtr();
    ASSERT_TRUE(xdata->find(L"PVAPP", item));
    // The id outlives the erased record, so it can be used to watch whether the copy brings the
    // record back.
    const KtDbObjectId appId = item.appId;
    KtDbObject *record = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(record, appId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(record->erase(true), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    ASSERT_TRUE(appId.isErased());

    KtDbXData copy;
    EXPECT_EQ(copy.copyFrom(xdata), Tavo::eOk);
    EXPECT_FALSE(appId.isErased());
    // The source must itself be extended data. An object that merely carries some is refused, even
    // though its block could be reached.
    EXPECT_EQ(copy.copyFrom(object), Tavo::eWrongObjectType);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(XDataObjects, R12ItemsNameApplicationsAndLayersByIndex)
{
    const KtDbObjectId walls = pvXdAddLayer(db, L"WALLS");
    const KtDbObjectId doors = pvXdAddLayer(db, L"DOORS");
    PvDwgR12Loader loader;
    loader.setDatabase(db);
    // R12 items refer to applications and layers by position in these lists, so the order of the
    // calls sets the indexes: ACAD and WALLS are 0, PVAPP and DOORS are 1. The names are enough
    // for applications, hence the null ids.
    loader.tableInfo(kR12RegAppTableRecord).add(KtDbObjectId(), KtString(L"ACAD"));
    loader.tableInfo(kR12RegAppTableRecord).add(KtDbObjectId(), KtString(L"PVAPP"));
    loader.tableInfo(kR12LayerTableRecord).add(walls, KtString(L"WALLS"));
    loader.tableInfo(kR12LayerTableRecord).add(doors, KtString(L"DOORS"));

    KtArray<unsigned char> raw;
    KtDbXDataR12IteratorImp writer(&loader);
    writer.init(&raw, 0, KtDbXDataIteratorImp::kNoEnd);
    writer.setString(1001, L"PVAPP");
    writer.next();
    // The length takes a single byte in this form, so 300 characters are cut to 255.
    writer.setString(1000, KtString(std::wstring(300, L'x').c_str()));
    writer.next();
    writer.setHandle(1003, doors.handle());
    writer.next();
    writer.setString(1002, L"}");
    writer.next();
    writer.setInt16(1070, 7);
    // Index 1 of the names, 255 bytes without NUL, index 1 of the layers.
    const unsigned char head[] = {1, 1, 0, 0, 255};
    // The header takes a code and a 2-byte index, the text a code, a length and 255 bytes, the
    // layer a code and an index, the brace a code and one byte, and the number a code and two
    // bytes.
    ASSERT_EQ(raw.length(), 3 + 257 + 3 + 2 + 3);
    EXPECT_EQ(std::memcmp(raw.asArrayPtr(), head, sizeof head), 0);
    // The layer item starts at 3 + 257 = 260, so 261 is the low byte of its index, which is 1 for
    // DOORS.
    EXPECT_EQ(raw[3 + 257 + 1], 1);

    // The loader copies each application's items into the 2007 form.
    KtDbXDataR12IteratorImp reader(&loader);
    reader.init(&raw, 0, KtDbXDataIteratorImp::kNoEnd);
    KtArray<unsigned char> items;
    KtDbXDataR21IteratorImp copy;
    copy.init(&items, 0, KtDbXDataIteratorImp::kNoEnd);
    EXPECT_EQ(reader.getString().compare(L"PVAPP"), 0);
    // The header is read by itself and passed over, because the block built below gets its
    // application name from the item and not from the bytes.
    reader.next();
    while (!reader.done()) {
        resbuf *rb = reader.readItem(db, nullptr);
        ASSERT_NE(rb, nullptr);
        // writeItem moves the target on by itself; no next() is needed between items.
        EXPECT_EQ(copy.writeItem(rb, db), Tavo::eOk);
        (void)ktutRelRb(rb);
    }
    EXPECT_EQ(reader.status(), Tavo::eOk);
    // Reading an index marks its entry as used. Entries that no item named stay unmarked, so ACAD
    // and WALLS remain false.
    EXPECT_TRUE(loader.tableInfo(kR12RegAppTableRecord).used[1]);
    EXPECT_FALSE(loader.tableInfo(kR12RegAppTableRecord).used[0]);
    EXPECT_TRUE(loader.tableInfo(kR12LayerTableRecord).used[1]);
    EXPECT_FALSE(loader.tableInfo(kR12LayerTableRecord).used[0]);

    KtDbXData block;
    KtDbXData::Item item;
    item.appName = L"PVAPP";
    item.length = static_cast<std::uint16_t>(items.length());
    item.data = items.asArrayPtr();
    // The block is still empty, so PVAPP is not found and the offset is just the place where
    // setNextItem puts the new block.
    int offset = block.find(L"PVAPP");
    ASSERT_EQ(block.setNextItem(offset, item, db), Tavo::eOk);
    KtDbXData::Item stored;
    ASSERT_TRUE(block.find(L"PVAPP", stored));
    KtDbXDataIterator *back = stored.getReadIterator(false);
    resbuf *list = nullptr;
    resbuf *tail = nullptr;
    while (!back->atEndOfApp()) {
        resbuf *rb = back->readItem(db, nullptr);
        ASSERT_NE(rb, nullptr);
        (tail ? tail->rbnext : list) = rb;
        // Remembering the last item lets each new one be linked at the end, so the list keeps the
        // stored order.
        tail = rb;
    }
    delete back;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->restype, 1000);
    // The text keeps the 255 characters that R12 had room for. The 45 cut off when writing do not
    // come back.
    EXPECT_EQ(std::wstring(list->resval.rstring), std::wstring(255, L'x'));
    ASSERT_NE(list->rbnext, nullptr);
    EXPECT_EQ(list->rbnext->restype, 1003);
    EXPECT_STREQ(list->rbnext->resval.rstring, L"DOORS");
    ASSERT_NE(list->rbnext->rbnext, nullptr);
    EXPECT_STREQ(list->rbnext->rbnext->resval.rstring, L"}");
    ASSERT_NE(list->rbnext->rbnext->rbnext, nullptr);
    EXPECT_EQ(list->rbnext->rbnext->rbnext->resval.rint, 7);
    (void)ktutRelRb(list);
}

TEST_F(XDataObjects, R12IndexesOutsideTheLoaderLists)
{
    PvDwgR12Loader loader;
    loader.setDatabase(db);
    loader.tableInfo(kR12RegAppTableRecord).add(KtDbObjectId(), KtString(L"ACAD"));
    KtArray<unsigned char> raw;
    KtDbXDataR12IteratorImp it(&loader);
    it.init(&raw, 0, KtDbXDataIteratorImp::kNoEnd);
    // Unknown names and handles store index 0.
    it.setString(1001, L"acad");
    it.next();
    it.setHandle(1003, KtDbHandle(0x7777));
    // Two items of a code and a 2-byte index each, so the low index bytes are at 1 and 4.
    ASSERT_EQ(raw.length(), 6);
    EXPECT_EQ(raw[1], 0);
    EXPECT_EQ(raw[4], 0);
    // The application list has one entry and the layer list none, so 5 and 9 are both past the
    // end.
    raw[1] = 5;
    raw[4] = 9;
    it.start();
    // An application the table does not hold names nothing, and the walk goes on.
    EXPECT_TRUE(it.getString().isEmpty());
    // A bad index must not mark a wrong entry as used, nor read beyond the list.
    EXPECT_FALSE(loader.tableInfo(kR12RegAppTableRecord).used[0]);
    it.next();
    EXPECT_TRUE(it.getHandle().isNull());
}

TEST_F(XDataObjects, ReferenceTranslationPointsHandleItemsAtMappedObjects)
{
    KtDbObject *from = added();
    const KtDbObjectId fromId = from->objectId();
    EXPECT_EQ(from->close(), Tavo::eOk);
    KtDbObject *to = added();
    const KtDbObjectId toId = to->objectId();
    EXPECT_EQ(to->close(), Tavo::eOk);
    KtDbObject *kept = added();
    const KtDbObjectId keptId = kept->objectId();
    EXPECT_EQ(kept->close(), Tavo::eOk);
    // Writes a handle in the same text form as a 1005 item, so the strings can be compared
    // directly.
    auto handleText = [](const KtDbObjectId &id) {
        wchar_t text[17];
        id.handle().getIntoAsciiBuffer(text);
        return std::wstring(text);
    };

    KtDbObject *object = added();
    // The plain text between the two handles shows that items of other kinds are passed over.
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1005, handleText(fromId).c_str(), 1000, L"x", 1005,
                                 handleText(keptId).c_str(), RB_NONE);
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    KtDbIdMapping mapping;
    // Only the first object is mapped. The second handle has no pair and must stay as it is.
    ASSERT_EQ(mapping.assign(KtDbIdPair(fromId, toId, true)), Tavo::eOk);
    EXPECT_EQ(object->swapReferences(mapping), Tavo::eOk);

    resbuf *back = object->xData(L"PVAPP");
    ASSERT_NE(back, nullptr);
    const resbuf *first = back->rbnext;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->restype, 1005);
    EXPECT_EQ(std::wstring(first->resval.rstring), handleText(toId));
    ASSERT_NE(first->rbnext, nullptr);
    // Skips the text item to reach the second handle.
    const resbuf *last = first->rbnext->rbnext;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::wstring(last->resval.rstring), handleText(keptId)) << "unmapped: unchanged";
    (void)ktutRelRb(back);
    EXPECT_EQ(object->close(), Tavo::eOk);
}
