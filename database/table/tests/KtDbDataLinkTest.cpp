// Data links: their properties, custom data, DWG and DXF forms, names in their dictionary, and
// the inert manager.

#include "KtDbDataLink.h"

#include "KtDbDataLinkImp.h"
#include "KtDbDatabase.h"
#include "KtDbDate.h"
#include "KtDbDictionary.h"
#include "KtDbSystemInternals.h"
#include "KtValue.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbTableFileTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Takes data links through memory and whole drawing files and checks what comes back. In the first
// fixture addSample builds a link with known values, a test writes it with a DWG or DXF filer, and
// expectSample checks a second link that read the result; both must be given the same custom data
// flag. This helper reaches the implementation object, where tests set or read fields directly.
// The fixture's database is shared by the rounds of a test, which close the link and then replace
// the database. The second fixture saves and reopens complete drawings instead.
KtDbDataLinkImp *dataLinkImp(KtDbDataLink &link)
{
    return static_cast<KtDbDataLinkImp *>(KtDbSystemInternals::getImpObject(&link));
}

// A value that does not convert to an integer fails the test but does not stop it; the caller then
// goes on with whatever number holds, 0 unless get changed it.
int dataLinkLong(const KtValue &value)
{
    int number = 0;
    EXPECT_TRUE(value.get(number));
    return number;
}

class KtDbDataLinkTest : public PvEntityDatabaseTest
{
protected:
    KtDbDataLinkTest() : PvEntityDatabaseTest(true) {}

    /// A link in the database under a dictionary "ACAD_DATALINK" of the named objects, with
    /// every field set; custom data filed when withCustomData.
    KtDbDataLink *addSample(bool withCustomData)
    {
        KtDbObjectId linksId;
        KtDbDictionary *links = pvTableAddNamedDictionary(db.get(), L"ACAD_DATALINK", linksId);
        EXPECT_NE(links, nullptr);
        // The ASSERT macros work only in functions returning void, so a missing dictionary is
        // reported by EXPECT and ends the helper here.
        if (!links)
            return nullptr;
        auto *link = new KtDbDataLink;
        EXPECT_EQ(links->setAt(L"Sheet link", link, linkId), Tavo::eOk);
        EXPECT_EQ(links->close(), Tavo::eOk);

        (void)link->setDataAdapterId(L"AcExcel");
        (void)link->setDescription(L"costs");
        (void)link->setToolTip(L"from the sheet");
        (void)link->setConnectionString(L"costs.xlsx!Sheet1!A1:C4");
        // Gives 0x10002 (65538) without custom data and 0x1000A (65546) with it. Bit 0x8 decides
        // whether the custom data is filed.
        const int option = 0x10000 | 0x2 | (withCustomData ? 0x8 : 0);
        (void)link->setOption(static_cast<KtDb::DataLinkOption>(option));
        (void)link->setUpdateOption(0x20001);
        (void)link->setUpdateStatus(L"updated");
        // Set in both cases, so that without bit 0x8 the link does hold custom data and the writer
        // has something to leave out.
        KtValue rows(7);
        (void)link->setCustomData(L"Rows", &rows);
        // The remaining fields are set directly on the implementation object, not through the
        // link's own setters.
        KtDbDataLinkImp *imp = dataLinkImp(*link);
        imp->m_updateDirection = KtDb::kUpdateDirectionDataToSource;
        imp->m_reserved = 0x12345;
        KtDbDate date;
        // The arguments are month, day, year: 5 March 2024. The time below is 37230456
        // milliseconds after midnight, and day and time are stored in separate fields.
        date.setDate(3, 5, 2024);
        date.setTime(10, 20, 30, 456);
        imp->m_updateJulianDay = date.julianDay();
        imp->m_updateMsecs = date.msecsPastMidnight();
        // The dictionary's own id serves as the target, since it belongs to an object that exists
        // in this database.
        imp->m_targets.append(linksId);
        // The link is still open when it is returned; the caller must close it before replacing
        // the database.
        return link;
    }

    static void expectSample(KtDbDataLink &link, bool withCustomData)
    {
        EXPECT_EQ(link.dataAdapterId().compare(L"AcExcel"), 0);
        EXPECT_EQ(link.description().compare(L"costs"), 0);
        EXPECT_EQ(link.getToolTip().compare(L"from the sheet"), 0);
        EXPECT_EQ(link.connectionString().compare(L"costs.xlsx!Sheet1!A1:C4"), 0);
        EXPECT_EQ(static_cast<int>(link.option()), 0x10000 | 0x2 | (withCustomData ? 0x8 : 0));
        EXPECT_EQ(link.updateOption(), 0x20001);
        EXPECT_EQ(dataLinkImp(link)->m_reserved, 0x12345);
        // Starts as the opposite of the expected direction, so the check fails if getUpdateStatus
        // does not write it.
        KtDb::UpdateDirection direction = KtDb::kUpdateDirectionSourceToData;
        SYSTEMTIME time{};
        // 5 March 2024 was a Tuesday, day 2, so the 6 put in here shows that getUpdateStatus
        // leaves the day of the week as the caller had it.
        time.wDayOfWeek = 6;
        KtString status;
        EXPECT_EQ(link.getUpdateStatus(&direction, &time, &status), Tavo::eOk);
        EXPECT_EQ(direction, KtDb::kUpdateDirectionDataToSource);
        EXPECT_EQ(status.compare(L"updated"), 0);
        EXPECT_EQ(time.wYear, 2024);
        EXPECT_EQ(time.wMonth, 3);
        EXPECT_EQ(time.wDay, 5);
        EXPECT_EQ(time.wHour, 10);
        EXPECT_EQ(time.wMinute, 20);
        EXPECT_EQ(time.wSecond, 30);
        EXPECT_EQ(time.wMilliseconds, 456);
        EXPECT_EQ(time.wDayOfWeek, 6);
        KtArray<KtDbObjectId> targets;
        EXPECT_EQ(link.getTargets(targets), 1);
        KtValue rows;
        // When the option was off, the key was never filed, and the link that was read answers as
        // for an unknown key.
        EXPECT_EQ(link.getCustomData(L"Rows", &rows),
                  withCustomData ? Tavo::eOk : Tavo::eInvalidInput);
        if (withCustomData) {
            EXPECT_EQ(dataLinkLong(rows), 7);
        }
    }

    KtDbObjectId linkId;
};

} // namespace

TEST_F(KtDbDataLinkTest, PropertiesAndCustomData)
{
    KtDbDataLink link;
    EXPECT_TRUE(link.isValid());
    EXPECT_EQ(link.update(KtDb::kUpdateDirectionSourceToData, KtDb::kUpdateOptionNone),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(link.repathSourceFiles(L"/x", KtDb::kPathOptionRelative), Tavo::eNotImplementedYet);
    KtArray<KtString> files;
    // Having no source files is a success with an empty array, not an error.
    EXPECT_EQ(link.getSourceFiles(KtDb::kDataLinkGetSourceContextOther, files), Tavo::eOk);
    EXPECT_EQ(files.length(), 0);

    // Keys are compared with their case; a second set replaces the value.
    KtValue one(1);
    KtValue two(2);
    EXPECT_EQ(link.setCustomData(L"Key", &one), Tavo::eOk);
    EXPECT_EQ(link.setCustomData(L"Key", &two), Tavo::eOk);
    // The length shows that the second set replaced the entry; looking up the key alone would not
    // rule out a duplicate.
    EXPECT_EQ(dataLinkImp(link)->m_customData.length(), 1);
    KtValue read;
    EXPECT_EQ(link.getCustomData(L"Key", &read), Tavo::eOk);
    EXPECT_EQ(dataLinkLong(read), 2);
    EXPECT_EQ(link.getCustomData(L"key", &read), Tavo::eInvalidInput);
    // A null value is refused, so it cannot be used to remove a key.
    EXPECT_EQ(link.setCustomData(L"Key", nullptr), Tavo::eInvalidInput);
    // Setting custom data does not make them filed.
    EXPECT_EQ(static_cast<int>(link.option()), 0);

    // The targets are appended to what the array holds.
    KtArray<KtDbObjectId> targets;
    // One id is already in the array, so the two results differ: getTargets returns the 1 it
    // added, while the length becomes 2.
    targets.append(KtDbObjectId());
    dataLinkImp(link)->m_targets.append(KtDbObjectId());
    EXPECT_EQ(link.getTargets(targets), 1);
    EXPECT_EQ(targets.length(), 2);
}

TEST_F(KtDbDataLinkTest, NameIsTheKeyOfItsDictionary)
{
    KtDbDataLink *link = addSample(false);
    EXPECT_EQ(link->name().compare(L"Sheet link"), 0);
    // addSample has already closed the dictionary, so a rename works without the caller holding it
    // open.
    EXPECT_EQ(link->setName(L"Renamed"), Tavo::eOk);
    EXPECT_EQ(link->name().compare(L"Renamed"), 0);
    EXPECT_EQ(link->close(), Tavo::eOk);

    // A link in no dictionary has no name to change.
    KtDbDataLink loose;
    EXPECT_TRUE(loose.name().isEmpty());
    EXPECT_NE(loose.setName(L"x"), Tavo::eOk);
}

TEST_F(KtDbDataLinkTest, DwgKeepsEveryFieldAndCustomDataOnlyWithTheirOption)
{
    for (const char *const *zone = pvTableZones(); *zone; ++zone)
        for (const bool withCustomData : {true, false}) {
            SCOPED_TRACE(std::string(*zone) + (withCustomData ? " with custom data" : ""));
            // Set before the sample is built, so the time is stored, written and read in one zone.
            // Its fields must come back unchanged in every zone of the list, which ends with a
            // null pointer.
            const PvDbTimeZoneScope inZone(*zone);
            KtDbDataLink *link = addSample(withCustomData);
            PvTableMemoryFiler filer;
            ASSERT_EQ(link->dwgOutFields(&filer), Tavo::eOk);
            EXPECT_EQ(link->close(), Tavo::eOk);
            filer.rewindForRead();
            KtDbDataLink read;
            ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
            // The reader must use up the whole record; a field written but not read would leave
            // bytes behind.
            EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
            expectSample(read, withCustomData);
            // addSample adds its dictionary and entry anew, so each round gets a fresh database.
            // The link had to be closed first.
            db = std::make_unique<KtDbDatabase>(true, true);
        }
}

TEST_F(KtDbDataLinkTest, DamagedCountsAreRefused)
{
    // A record whose target count no record can hold, and one whose count is negative.
    for (const int count : {0x7FFFFFFF, -1}) {
        SCOPED_TRACE(count);
        KtDbDataLink *link = addSample(false);
        PvTableMemoryFiler filer;
        // The qualified call writes only the base object's part. The link's own fields are then
        // written by hand, which lets the test choose the target count.
        ASSERT_EQ(dataLinkImp(*link)->KtDbImpObject::dwgOutFields(&filer), Tavo::eOk);
        EXPECT_EQ(link->close(), Tavo::eOk);
        // These writes must follow the record's layout up to the target count: four strings, three
        // 32-bit numbers, eight 16-bit numbers, one more 32-bit number and the status string. If
        // the layout changes, change them too, or the damaged count lands in another field and the
        // test no longer tests it.
        for (int i = 0; i < 4; ++i)
            (void)filer.writeString(L"s");
        for (int i = 0; i < 3; ++i)
            (void)filer.writeInt32(0);
        for (int i = 0; i < 8; ++i)
            (void)filer.writeInt16(1);
        (void)filer.writeInt32(0);
        (void)filer.writeString(L"status");
        (void)filer.writeInt32(count);
        filer.rewindForRead();
        KtDbDataLink read;
        // A negative count is refused at once; a huge one as soon as the ids run out.
        const Tavo::ErrorStatus es = read.dwgInFields(&filer);
        EXPECT_NE(es, Tavo::eOk);
        if (count < 0) {
            EXPECT_EQ(es, Tavo::eDwgObjectImproperlyRead);
        }
        KtArray<KtDbObjectId> targets;
        // A refused read must not leave targets behind, whichever way the count was wrong.
        EXPECT_EQ(read.getTargets(targets), 0);
        db = std::make_unique<KtDbDatabase>(true, true);
    }
}

TEST_F(KtDbDataLinkTest, DxfCarriesCustomDataBlockInPlaceOfTheOptionBit)
{
    for (const char *const *zone = pvTableZones(); *zone; ++zone) {
        SCOPED_TRACE(*zone);
        const PvDbTimeZoneScope inZone(*zone);
        KtDbDataLink *link = addSample(true);
        PvTableDxfText out;
        ASSERT_EQ(link->dxfOutFields(&out), Tavo::eOk);
        EXPECT_EQ(link->close(), Tavo::eOk);
        // The custom data's value writes its own group 90 after the link's.
        EXPECT_EQ(out.valuesOf(90).front(), std::to_string(0x10000 | 0x2));
        // The block stands in for bit 0x8. The link holds 65546, group 90 carries 65538, and the
        // reader puts the bit back when it meets this block.
        EXPECT_EQ(out.valuesOf(305), std::vector<std::string>{"CUSTOMDATA"});
        // Year and milliseconds are written as they were set, whatever the zone.
        EXPECT_EQ(out.valuesOf(170), std::vector<std::string>{"2024"});
        EXPECT_EQ(out.valuesOf(176), std::vector<std::string>{"456"});

        PvEntityDxfGroups in(db.get(), out.text, false, "DATALINK");
        in.filer->haltAtClassBoundries(true);
        KtDbDataLink read;
        ASSERT_EQ(read.dxfInFields(in.filer.get()), Tavo::eOk);
        // The option comes back whole, its high bits and the custom data bit included.
        expectSample(read, true);
        db = std::make_unique<KtDbDatabase>(true, true);
    }
}

TEST_F(KtDbDataLinkTest, DxfWithoutDateGroupsGivesTheZeroDay)
{
    PvEntityDxfGroups in(db.get(), "100\nAcDbDataLink\n1\nAdapter\n90\n65538\n", false, "DATALINK");
    in.filer->haltAtClassBoundries(true);
    KtDbDataLink read;
    ASSERT_EQ(read.dxfInFields(in.filer.get()), Tavo::eOk);
    // With no date groups, the day is that of a default-constructed KtDbDate.
    EXPECT_EQ(dataLinkImp(read)->m_updateJulianDay, KtDbDate().julianDay());
    // 65538 is 0x10002; no custom data block was read, so bit 0x8 is not added.
    EXPECT_EQ(static_cast<int>(read.option()), 65538);
    EXPECT_EQ(read.dataAdapterId().compare(L"Adapter"), 0);

    // Without its subclass marker nothing of the link is read.
    PvEntityDxfGroups bare(db.get(), "1\nAdapter\n", false, "DATALINK");
    bare.filer->haltAtClassBoundries(true);
    KtDbDataLink untouched;
    // Success here does not mean that anything was read; only the empty adapter id below shows
    // that the group was passed over.
    EXPECT_EQ(untouched.dxfInFields(bare.filer.get()), Tavo::eOk);
    EXPECT_TRUE(untouched.dataAdapterId().isEmpty());
}

TEST_F(KtDbDataLinkTest, ManagerRefusesEverything)
{
    KtDbDataLinkManager manager;
    KtDbObjectId id;
    KtDbDataLink *link = nullptr;
    KtArray<KtDbObjectId> ids;
    EXPECT_EQ(manager.createDataLink(L"a", L"n", L"d", L"c", id), Tavo::eNotApplicable);
    EXPECT_EQ(manager.getDataLink(L"n", id), Tavo::eNotApplicable);
    EXPECT_EQ(manager.getDataLink(L"n", link, KtDb::kForRead), Tavo::eNotApplicable);
    // A refused lookup leaves the caller's null pointer null, so there is nothing to close.
    EXPECT_EQ(link, nullptr);
    // The counting calls have no status to return and answer 0 instead.
    EXPECT_EQ(manager.dataLinkCount(), 0);
    EXPECT_EQ(manager.getDataLink(ids), 0);
    // A null link gets the same answer as any other call, not an error about the argument.
    EXPECT_EQ(manager.addDataLink(nullptr), Tavo::eNotApplicable);
    EXPECT_EQ(manager.addDataLink(nullptr, id), Tavo::eNotApplicable);
    EXPECT_EQ(manager.removeDataLink(L"n", id), Tavo::eNotApplicable);
    EXPECT_EQ(manager.removeDataLink(id), Tavo::eNotApplicable);
    EXPECT_EQ(manager.update(ids, KtDb::kUpdateDirectionSourceToData, KtDb::kUpdateOptionNone),
              Tavo::eNotApplicable);
    EXPECT_EQ(manager.update(KtDb::kUpdateDirectionSourceToData, KtDb::kUpdateOptionNone),
              Tavo::eNotApplicable);
    EXPECT_STREQ(KtDbDataLinkManager::desc()->name(), L"AcDbDataLinkManager");
    EXPECT_STREQ(KtDbDataLink::desc()->dxfName(), L"DATALINK");
}

namespace {

class KtDbDataLinkDrawingTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbDataLinkDrawingTest() : PvDbSaveLoadDrawingTest(true) {}
};

// The link under "ACAD_DATALINK" / key of the named objects of db, open for read; null when
// the drawing does not hold one there.
KtDbDataLink *dataLinkInDrawing(KtDbDatabase &db, const wchar_t *key)
{
    KtDbObjectId linksId;
    if (db.getIdFromNamedObjectsDictionary(L"ACAD_DATALINK", linksId) != Tavo::eOk)
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, linksId, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    // Stays null when the opened object is not a dictionary, and the null test below then ends the
    // search. The dictionary is closed on either path before the link is opened.
    KtDbObjectId linkId;
    if (auto *links = KtDbDictionary::cast(object))
        (void)links->getAt(key, linkId);
    (void)object->close();
    KtDbObject *link = nullptr;
    if (linkId.isNull() || ktdbOpenKtDbObject(link, linkId, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    // The caller must close the link it receives. An object of another class is closed here,
    // because the caller gets only null and could not do it.
    if (KtDbDataLink *found = KtDbDataLink::cast(link))
        return found;
    (void)link->close();
    return nullptr;
}

} // namespace

TEST_F(KtDbDataLinkDrawingTest, LinksOfADrawingReopenAsLinks)
{
    KtDbObjectId linksId;
    KtDbDictionary *links = pvTableAddNamedDictionary(db.get(), L"ACAD_DATALINK", linksId);
    ASSERT_NE(links, nullptr);
    auto *link = new KtDbDataLink;
    KtDbObjectId linkId;
    ASSERT_EQ(links->setAt(L"Sheet link", link, linkId), Tavo::eOk);
    ASSERT_EQ(links->close(), Tavo::eOk);
    (void)link->setConnectionString(L"costs.xlsx!Sheet1");
    (void)link->setOption(static_cast<KtDb::DataLinkOption>(0x10008));
    // Filed only because the option set above, 0x10008, includes bit 0x8.
    KtValue rows(7);
    (void)link->setCustomData(L"Rows", &rows);
    // Closed before the loop, so both saves find the link finished; the two formats are written
    // from the same database.
    ASSERT_EQ(link->close(), Tavo::eOk);

    for (const bool dwg : {false, true}) {
        SCOPED_TRACE(dwg ? "DWG 2013" : "DXF 2013");
        PvTempDir dir("datalink");
        ASSERT_TRUE(dir.isValid());
        const std::wstring path = dir.wpath(dwg ? "links.dwg" : "links.dxf");
        ASSERT_EQ(dwg ? db->saveAs(path.c_str(), false, KtDb::kDwgAC1027)
                      : db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1027),
                  Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str()), Tavo::eOk);
        KtDbDataLink *back = dataLinkInDrawing(read, L"Sheet link");
        // Null also covers an entry that came back as an object of another class, so this checks
        // the type as well as the presence of the link.
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->connectionString().compare(L"costs.xlsx!Sheet1"), 0);
        // In DXF the custom data bit travels as the block, so getting 0x10008 back shows that the
        // reader restored it.
        EXPECT_EQ(static_cast<int>(back->option()), 0x10008);
        KtValue value;
        EXPECT_EQ(back->getCustomData(L"Rows", &value), Tavo::eOk);
        EXPECT_EQ(dataLinkLong(value), 7);
        // The name is the dictionary key, so this also shows that the entry in the reopened
        // drawing leads back from the link.
        EXPECT_EQ(back->name().compare(L"Sheet link"), 0);
        (void)back->close();
    }
}
