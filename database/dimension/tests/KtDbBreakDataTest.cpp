// Break data and its break point references: ownership, the look-up by line index, and the DWG
// and DXF records, whole drawings included, with the counts a damaged record may carry.

#include "KtDbBreakData.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbBreakPointRef.h"
#include "KtDbBreakPointRefImp.h"
#include "KtDbDictionary.h"
#include "KtDbFullSubentPath.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDimensionTestSupport.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

/// The memory filer as a file filer, which reads the common object data as a file does.
class BreakDataFiler : public PvDbMemoryTestFiler
{
public:
    int filerType() const override { return KtDb::kFileFiler; }
};

// Hands out a bare heap pointer that the tests pass straight on to addBreakPointRef and do not
// delete themselves. The setters are checked with EXPECT because gtest's ASSERT macros need a
// function that returns void.
KtDbBreakPointRef *newBreakRef(int lineIndex, const KtGePoint3d &first, const KtGePoint3d &second)
{
    auto *ref = new KtDbBreakPointRef;
    EXPECT_EQ(ref->setLineIndex(lineIndex), Tavo::eOk);
    EXPECT_EQ(ref->setBreakPoint(first), Tavo::eOk);
    EXPECT_EQ(ref->setBreakPoint2(second), Tavo::eOk);
    return ref;
}

// Reduces the references to plain numbers, so that one comparison covers both their count and
// their order. The array must hold no null entry, as each pointer is dereferenced.
std::vector<int> breakLineIndices(const KtArray<KtDbBreakPointRef *> &refs)
{
    std::vector<int> indices;
    for (const KtDbBreakPointRef *ref : refs)
        indices.push_back(ref->lineIndex());
    return indices;
}

// The helpers fill and expectFilled are a pair: a value changed in one has to change in the other,
// since both the memory record test and the saved drawing test compare through them.
class KtDbBreakDataTest : public PvDimensionTest
{
protected:
    /// A line in model space, closed.
    KtDbObjectId addLine()
    {
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        KtDbBlockTableRecord *space = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(modelSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(space->appendKtDbEntity(id, line), Tavo::eOk);
        EXPECT_EQ(space->close(), Tavo::eOk);
        // The append leaves the line open, so it needs a close of its own besides that of the
        // block table record; the saved drawing test opens the same line for write again later.
        EXPECT_EQ(line->close(), Tavo::eOk);
        return id;
    }

    /// Break data with a reference that names a path (ids, subentity and an xref handle) and
    /// one with an empty path.
    static void fill(KtDbBreakData &data, const KtDbObjectId &entity)
    {
        // One entity serves both as the dimension and as the geometry in the path. The tests pass
        // a line here, so the setter has to take an id whatever its class.
        EXPECT_EQ(data.setDimObjId(entity), Tavo::eOk);
        // 40000 is past 32767, the top of a signed 16-bit field: filed in one, it would come back
        // as 40000 - 65536 = -25536.
        KtDbBreakPointRef *named = newBreakRef(40000, KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
        // A new reference starts as kDynamic, so a point type lost in filing would show up as a
        // mismatch.
        EXPECT_EQ(named->setPointType(KtDbBreakPointRef::kStatic2Point), Tavo::eOk);
        KtDbFullSubentPath path(entity, 2, 7);
        EXPECT_EQ(named->setBreakPointId(path), Tavo::eOk);
        EXPECT_EQ(data.addBreakPointRef(named), Tavo::eOk);
        // This reference covers the other side of the format: a negative line index, and no path
        // set, which gives the short form of the DWG record.
        EXPECT_EQ(
                data.addBreakPointRef(newBreakRef(-1, KtGePoint3d(7, 8, 9), KtGePoint3d(0, 1, 0))),
                Tavo::eOk);
    }

    /// What fill put in, read back.
    static void expectFilled(const KtDbBreakData &data, const KtDbObjectId &entity)
    {
        EXPECT_EQ(data.dimObjId(), entity);
        KtArray<KtDbBreakPointRef *> refs;
        ASSERT_EQ(data.getBreakPointRef(refs), Tavo::eOk);
        // The entries are indexed below, so a wrong count has to end the helper here. It ends only
        // the helper; the test that called it runs on.
        ASSERT_EQ(refs.length(), 2);
        EXPECT_EQ(refs[0]->lineIndex(), 40000);
        EXPECT_EQ(refs[0]->pointType(), KtDbBreakPointRef::kStatic2Point);
        EXPECT_TRUE(refs[0]->breakPoint().isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_TRUE(refs[0]->breakPoint2().isEqualTo(KtGePoint3d(4, 5, 6)));
        KtDbFullSubentPath path;
        ASSERT_EQ(refs[0]->getBreakPointId(path), Tavo::eOk);
        ASSERT_EQ(path.objectIds().length(), 1);
        EXPECT_EQ(path.objectIds()[0], entity);
        EXPECT_EQ(path.subentId().type(), 2u);
        EXPECT_EQ(path.subentId().index(), 7);
        // The reference without a path comes back without one.
        EXPECT_EQ(refs[1]->lineIndex(), -1);
        EXPECT_TRUE(refs[1]->breakPoint().isEqualTo(KtGePoint3d(7, 8, 9)));
        // The same path variable still holds the entity and subentity (2, 7) of the first
        // reference, so the checks below also prove that getBreakPointId clears what its argument
        // held.
        ASSERT_EQ(refs[1]->getBreakPointId(path), Tavo::eOk);
        EXPECT_TRUE(path.objectIds().isEmpty());
        EXPECT_EQ(path.subentId().type(), 0u);
    }

    std::wstring tempPath(const char *extension) const
    {
        // An unset or empty TMPDIR falls back to /tmp, and the process id keeps test runs at the
        // same time apart: process 123 with ".dwg" gives /tmp/pvbreakdata_123.dwg.
        const char *dir = std::getenv("TMPDIR");
        const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/pvbreakdata_"
                                 + std::to_string(getpid()) + extension;
        return std::wstring(path.begin(), path.end());
    }
};

} // namespace

TEST_F(KtDbBreakDataTest, KeepsItsReferencesAndFindsThemByLineIndex)
{
    KtDbBreakData data;
    // The null pointer must also leave no entry behind; the full list compared further down has
    // just the four indices added next.
    EXPECT_EQ(data.addBreakPointRef(nullptr), Tavo::eNullObjectPointer);
    for (int index : {0, -1, 2, -1})
        ASSERT_EQ(data.addBreakPointRef(newBreakRef(index, KtGePoint3d(), KtGePoint3d())),
                  Tavo::eOk);

    // The references a transform leaves alone, appended to what the array held.
    KtArray<KtDbBreakPointRef *> fixed;
    // The null marks slot 0. The look-up by index has to keep it, so the two references with index
    // -1 land in slots 1 and 2 and the length is 3.
    fixed.append(nullptr);
    ASSERT_EQ(data.getBreakPointRef(-1, fixed), Tavo::eOk);
    ASSERT_EQ(fixed.length(), 3);
    EXPECT_EQ(fixed[1]->lineIndex(), -1);
    EXPECT_EQ(fixed[2]->lineIndex(), -1);
    // All of them replace the content.
    KtArray<KtDbBreakPointRef *> all;
    // Here the null must vanish: if it stayed, breakLineIndices would dereference it.
    all.append(nullptr);
    ASSERT_EQ(data.getBreakPointRef(all), Tavo::eOk);
    EXPECT_EQ(breakLineIndices(all), (std::vector<int>{0, -1, 2, -1}));
    // Both look-ups give out the same pointers, not copies, so an array filled by them borrows
    // what the break data holds.
    EXPECT_EQ(fixed[1], all[1]);

    ASSERT_EQ(data.deleteAllBreakPointRefs(), Tavo::eOk);
    // The array still has four entries from the earlier call, so an empty result shows that the
    // content is replaced even when there is nothing to return.
    ASSERT_EQ(data.getBreakPointRef(all), Tavo::eOk);
    EXPECT_TRUE(all.isEmpty());

    // The association with the breaking geometry is not kept.
    KtDbObjectId id;
    EXPECT_EQ(data.removeAssociativity(true), Tavo::eNotImplementedYet);
    EXPECT_EQ(data.postToDb(id), Tavo::eNotImplementedYet);
    EXPECT_EQ(data.eraseFromDb(), Tavo::eNotImplementedYet);
    EXPECT_EQ(data.updateAssociativity(KtArray<KtDbObjectId>(), 0), Tavo::eNotImplementedYet);
    // A reference nobody has set up shows the defaults: line index 0, kDynamic and no subentity
    // pointer.
    KtDbBreakPointRef ref;
    KtArray<KtGePoint3d> points;
    EXPECT_EQ(ref.intersectWith(nullptr, points, points), Tavo::eNotImplementedYet);
    EXPECT_EQ(ref.subentPtr(), nullptr);
    EXPECT_EQ(ref.lineIndex(), 0);
    EXPECT_EQ(ref.pointType(), KtDbBreakPointRef::kDynamic);
}

TEST_F(KtDbBreakDataTest, DwgRecordReadsBackAndReplacesWhatWasHeld)
{
    const KtDbObjectId line = addLine();
    KtDbBreakData data;
    fill(data, line);
    BreakDataFiler filer;
    ASSERT_EQ(data.dwgOutFields(&filer), Tavo::eOk);
    const std::vector<unsigned char> bytes = filer.bytes();

    // The reference without a path ends after its id count: written alone it is shorter by the
    // subentity id and the handle count.
    KtDbBreakPointRef bare;
    // Each of the two references gets its own filer, so that the byte counts compare single
    // records.
    BreakDataFiler bareFiler;
    ASSERT_EQ(bare.dwgOutFields(&bareFiler), Tavo::eOk);
    BreakDataFiler named;
    KtDbBreakPointRef withPath;
    ASSERT_EQ(withPath.setBreakPointId(KtDbFullSubentPath(line, 2, 7)), Tavo::eOk);
    ASSERT_EQ(withPath.dwgOutFields(&named), Tavo::eOk);
    EXPECT_GT(named.bytes().size(), bareFiler.bytes().size());

    KtDbBreakData read;
    // The reference with index 5 must be gone after the read. If reading appended, expectFilled
    // would find three references where it requires two.
    ASSERT_EQ(read.addBreakPointRef(newBreakRef(5, KtGePoint3d(), KtGePoint3d())), Tavo::eOk);
    filer.rewindForRead();
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    expectFilled(read, line);
}

// A count below zero or beyond what the record can hold is refused before any reference is
// made for it.
TEST_F(KtDbBreakDataTest, DwgCountsBeyondTheDataAreRefused)
{
    // Each case spoils one count only. The first three have a bad reference count and an id count
    // of 0; the last two have a valid reference count of 1, so the failure arises inside the
    // reference.
    struct Case
    {
        const char *name;
        int refCount;
        int idCount;
    };

    const Case cases[] = {{"negative reference count", -1, 0},
                          {"reference count past the data", 1000, 0},
                          {"reference count past any record", 0x7FFFFFF0, 0},
                          {"negative id count", 1, -3},
                          {"id count past the data", 1, 1000000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BreakDataFiler filer;
        KtDbBreakData source;
        // The qualified call bypasses the virtual override and writes just the common object data.
        // The fields after it are written by hand, in the order and widths dwgInFields reads them,
        // which is what lets a false count be planted.
        ASSERT_EQ(KtDbSystemInternals::getImpObject(&source)->KtDbImpObject::dwgOutFields(&filer),
                  Tavo::eOk);
        (void)filer.writeInt16(0);
        (void)filer.writeSoftPointerId(KtDbSoftPointerId());
        (void)filer.writeInt32(c.refCount);
        // One reference: its common data, then its fields up to the id count.
        KtDbBreakPointRef ref;
        ASSERT_EQ(KtDbSystemInternals::getImpObject(&ref)->KtDbImpObject::dwgOutFields(&filer),
                  Tavo::eOk);
        (void)filer.writeInt16(0);
        (void)filer.writeInt16(0);
        (void)filer.writeInt32(3);
        (void)filer.writePoint3d(KtGePoint3d());
        (void)filer.writePoint3d(KtGePoint3d());
        (void)filer.writeInt32(c.idCount);
        filer.rewindForRead();

        KtDbBreakData read;
        EXPECT_EQ(read.dwgInFields(&filer), Tavo::eDwgObjectImproperlyRead);
        KtArray<KtDbBreakPointRef *> refs;
        ASSERT_EQ(read.getBreakPointRef(refs), Tavo::eOk);
        // No reference may be left half read, not even in the id count cases, where one had been
        // started before the bad count was met.
        EXPECT_TRUE(refs.isEmpty());
    }
}

TEST_F(KtDbBreakDataTest, DxfCountsMakeNoMoreReferencesThanTheGroupsHold)
{
    // The groups give line index 3, points (1, 2, 0) and (4, 5, 0), subentity (5, 70000) and one
    // xref handle, but no object id for the path. The subentity index 70000 does not fit in 16
    // bits.
    const std::string ref = "100\nAcDbBreakPointRef\n71\n0\n72\n0\n91\n3\n10\n1\n20\n2\n30\n0\n"
                            "11\n4\n21\n5\n31\n0\n73\n5\n92\n70000\n301\n1A2B\n";

    struct Case
    {
        const char *name;
        std::string groups;
        Tavo::ErrorStatus status;
        int refs;
    };

    // Unlike the DWG reader, the DXF reader accepts a count that is too high: 1000000 with one
    // record gives one reference and eOk. A negative count is refused although a good record
    // follows it.
    const Case cases[] = {
            {"as many as counted", "90\n1\n" + ref, Tavo::eOk, 1},
            {"fewer than counted", "90\n1000000\n" + ref, Tavo::eOk, 1},
            {"negative count", "90\n-2\n" + ref, Tavo::eBadDxfSequence, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvEntityDxfGroups dxf(db.get(), "100\nAcDbBreakData\n70\n0\n" + c.groups, false,
                              "BREAKDATA");
        // Makes the filer stop at each subclass marker, so the groups of the break data end where
        // the marker of the nested reference begins.
        dxf.filer->haltAtClassBoundries(true);
        KtDbBreakData read;
        EXPECT_EQ(read.dxfInFields(dxf.filer.get()), c.status);
        KtArray<KtDbBreakPointRef *> refs;
        ASSERT_EQ(read.getBreakPointRef(refs), Tavo::eOk);
        ASSERT_EQ(refs.length(), c.refs);
        // The refused case leaves the array empty, so there is no first entry to look at.
        if (c.refs) {
            EXPECT_EQ(refs[0]->lineIndex(), 3);
            EXPECT_TRUE(refs[0]->breakPoint2().isEqualTo(KtGePoint3d(4, 5, 0)));
            KtDbFullSubentPath path;
            ASSERT_EQ(refs[0]->getBreakPointId(path), Tavo::eOk);
            EXPECT_EQ(path.subentId(), KtDbSubentId(5, 70000));
            const auto *imp = static_cast<const KtDbBreakPointRefImp *>(
                    KtDbSystemInternals::getImpObject(refs[0]));
            ASSERT_EQ(imp->xrefHandles().length(), 1);
            EXPECT_EQ(imp->xrefHandles()[0], KtDbHandle(0x1A2B));
            // Without ids in the path the DWG record ends before the subentity and handles.
            BreakDataFiler filer;
            ASSERT_EQ(read.dwgOutFields(&filer), Tavo::eOk);
            filer.rewindForRead();
            KtDbBreakData again;
            ASSERT_EQ(again.dwgInFields(&filer), Tavo::eOk);
            // This call replaces the content of refs, which from here on points into the second
            // object and no longer into the first.
            ASSERT_EQ(again.getBreakPointRef(refs), Tavo::eOk);
            ASSERT_EQ(refs.length(), 1);
            ASSERT_EQ(refs[0]->getBreakPointId(path), Tavo::eOk);
            EXPECT_EQ(path.subentId(), KtDbSubentId());
            EXPECT_TRUE(static_cast<const KtDbBreakPointRefImp *>(
                                KtDbSystemInternals::getImpObject(refs[0]))
                                ->xrefHandles()
                                .isEmpty());
        }
    }
}

// The break data of an entity's extension dictionary goes through a saved drawing and back; the
// line index 40000 needs the 32-bit group 91.
TEST_F(KtDbBreakDataTest, SurvivesADrawingSavedAndReadAgain)
{
    const KtDbObjectId line = addLine();
    {
        KtDbObject *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(entity, line, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(entity->createExtensionDictionary(), Tavo::eOk);
        KtDbDictionary *dictionary = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(entity->extensionDictionary(), dictionary, KtDb::kForWrite),
                  Tavo::eOk);
        auto *data = new KtDbBreakData;
        fill(*data, line);
        KtDbObjectId id;
        // The data is filled before it enters the dictionary. It stays open after setAt, so it is
        // closed below along with the dictionary and the entity, before the drawing is saved.
        ASSERT_EQ(dictionary->setAt(L"ACAD_BREAKDATA", data, id), Tavo::eOk);
        EXPECT_EQ(data->close(), Tavo::eOk);
        EXPECT_EQ(dictionary->close(), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
    // An object id belongs to one database, while the handle is stored in the file, so the handle
    // is what finds the line again in the drawing read back.
    const KtDbHandle lineHandle = line.handle();

    for (const bool dwg : {false, true}) {
        SCOPED_TRACE(dwg ? "DWG" : "DXF");
        const std::wstring path = tempPath(dwg ? ".dwg" : ".dxf");
        ASSERT_EQ(dwg ? db->saveAs(path.c_str(), false, KtDb::kDwgAC1027)
                      : db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1027),
                  Tavo::eOk);
        // Each format is read into a new database, so nothing from the source drawing or the
        // previous pass can make the checks succeed.
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus es =
                dwg ? read.readDwgFile(path.c_str(), 32, false, nullptr) : read.dxfIn(path.c_str());
        // The file is removed before the status is checked, because a failing ASSERT_EQ returns
        // from the test at once and would leave it on disk.
        std::remove(std::string(path.begin(), path.end()).c_str());
        ASSERT_EQ(es, Tavo::eOk);

        KtDbObjectId readLine;
        ASSERT_EQ(read.getKtDbObjectId(readLine, false, lineHandle), Tavo::eOk);
        KtDbObject *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(entity, readLine, KtDb::kForRead), Tavo::eOk);
        KtDbDictionary *dictionary = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(entity->extensionDictionary(), dictionary, KtDb::kForRead),
                  Tavo::eOk);
        KtDbObjectId dataId;
        EXPECT_EQ(dictionary->getAt(L"ACAD_BREAKDATA", dataId), Tavo::eOk);
        EXPECT_EQ(dictionary->close(), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        KtDbBreakData *data = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(dataId, data, KtDb::kForRead), Tavo::eOk);
        // The expected entity is the line of the database just read: the dimension id and the path
        // id must both have been resolved to it, not to the line of the source drawing.
        expectFilled(*data, readLine);
        EXPECT_EQ(data->close(), Tavo::eOk);
    }
}
