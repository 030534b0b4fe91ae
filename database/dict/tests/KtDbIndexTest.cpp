// Indexes and the layer filter: dates, the answers of what is not built, their filing for every
// filer, and a spatial index that leaves as it is read.

#include "KtDbIndex.h"

#include "KtDbDictionary.h"
#include "KtDbLayerFilter.h"
#include "PvXrecTestFiler.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// Exercises the indexes and the layer filter through their public calls, both on objects held by
// the fixture's database and on loose ones on the stack. Filing is tested as a round trip: one
// object writes to a test filer, the filer is rewound, and a fresh object reads the data back. DXF
// input is literal text with a group code and its value on alternate lines. Objects that added()
// puts into the database stay open for the test, which closes them itself once their checks are
// done.
class KtDbIndexTest : public PvXrecDbTest
{};

// The calls get null arguments, so these answers are pinned for that case alone. The iterators
// come back as null and the building calls report eNotImplementedYet, so a caller has to check
// both.
TEST_F(KtDbIndexTest, IndexOutsideADatabaseIsNotUpToDateAndBuildsNothing)
{
    KtDbLayerIndex index;
    EXPECT_FALSE(index.isUptoDate());
    EXPECT_EQ(index.newIterator(nullptr), nullptr);
    EXPECT_EQ(index.rebuildFull(nullptr), Tavo::eNotImplementedYet);
    EXPECT_EQ(index.rebuildModified(nullptr), Tavo::eNotImplementedYet);
    EXPECT_EQ(index.compute(nullptr, nullptr), Tavo::eNotImplementedYet);
    EXPECT_TRUE(index.objectBeingIndexedId().isNull());
    KtDbDate date;
    date.setJulianDate(2460000, 1000);
    index.setLastUpdatedAt(date);
    EXPECT_EQ(index.lastUpdatedAt(), date);
    KtDbIndexUpdateData data;
    EXPECT_EQ(data.addId(KtDbObjectId()), Tavo::eNotImplementedYet);
    EXPECT_EQ(KtDbCompositeFilteredBlockIterator::newIterator(nullptr, 0, KtDbObjectId()), nullptr);
}

TEST_F(KtDbIndexTest, LayerFilterKeepsNamesInOrderAndChecksThemAgainstTheLayers)
{
    auto *filter = static_cast<KtDbLayerFilter *>(added(new KtDbLayerFilter));
    EXPECT_EQ(filter->indexClass(), KtDbLayerIndex::desc());
    for (const wchar_t *name : {L"0", L"WALLS", L"0"})
        ASSERT_EQ(filter->add(name), Tavo::eOk);
    // Names compare with their case, so "walls" matches nothing, and removing an absent name still
    // returns eOk.
    ASSERT_EQ(filter->remove(L"walls"), Tavo::eOk);
    EXPECT_EQ(filter->layerCount(), 3);
    // Only the first "0" goes: three names become two, WALLS moves to index 0 and the second "0"
    // to index 1.
    ASSERT_EQ(filter->remove(L"0"), Tavo::eOk);
    ASSERT_EQ(filter->layerCount(), 2);
    const wchar_t *name = nullptr;
    ASSERT_EQ(filter->getAt(0, name), Tavo::eOk);
    EXPECT_STREQ(name, L"WALLS");
    // With two names the valid indexes are 0 and 1, so the count itself is the first one refused.
    EXPECT_EQ(filter->getAt(filter->layerCount(), name), Tavo::eInvalidIndex);
    EXPECT_EQ(filter->getAt(-1, name), Tavo::eInvalidIndex);

    PvXrecTestFiler copy(KtDb::kCopyFiler);
    ASSERT_EQ(filter->dwgOutFields(&copy), Tavo::eOk);
    copy.rewindForRead();
    KtDbLayerFilter back;
    ASSERT_EQ(back.dwgInFields(&copy), Tavo::eOk);
    ASSERT_EQ(back.layerCount(), 2);
    ASSERT_EQ(back.getAt(1, name), Tavo::eOk);
    EXPECT_STREQ(name, L"0");
    ASSERT_EQ(filter->close(), Tavo::eOk);
    // A filter outside any drawing cannot tell.
    EXPECT_FALSE(back.isValid());
}

TEST_F(KtDbIndexTest, LayerIndexEntriesTravelThroughEveryFiler)
{
    // The second entry has no group 360 and still counts, so the text yields two entries.
    PvXrecDxfObjects in(db, "0\nLAYER_INDEX\n5\n2A\n330\n0\n100\nAcDbIndex\n40\n2460000.5\n"
                            "100\nAcDbLayerIndex\n8\n0\n360\n0\n90\n100000\n8\nWALLS\n90\n7\n");
    KtDbLayerIndex index;
    ASSERT_EQ(index.dxfIn(in.filer.get()), Tavo::eOk);
    ASSERT_EQ(index.numEntries(), 2);
    EXPECT_EQ(index.lastUpdatedAt().julianDay(), 2460000);
    for (const int type : {int(KtDb::kUndoFiler), int(KtDb::kCopyFiler), int(KtDb::kIdFiler)}) {
        SCOPED_TRACE(type);
        PvXrecTestFiler filer(type);
        ASSERT_EQ(index.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbLayerIndex back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(back.numEntries(), 2);
    }
}

TEST_F(KtDbIndexTest, SpatialIndexReadFromDxfLeavesItsDictionary)
{
    auto *dictionary = static_cast<KtDbDictionary *>(added(new KtDbDictionary));
    auto *index = new KtDbSpatialIndex;
    KtDbObjectId indexId;
    ASSERT_EQ(dictionary->setAt(L"SPATIAL", index, indexId), Tavo::eOk);
    ASSERT_EQ(dictionary->close(), Tavo::eOk);
    wchar_t owner[20] = {};
    // The owner group 330 needs the dictionary's real handle. Its hex digits are plain ASCII, so
    // copying them one by one into a narrow string loses nothing.
    dictionary->objectId().handle().getIntoAsciiBuffer(owner);
    const std::string ownerText(owner, owner + std::wcslen(owner));
    PvXrecDxfObjects in(
            db, "0\nSPATIAL_INDEX\n5\n2A\n330\n" + ownerText
                        + "\n100\nAcDbIndex\n40\n2460000.5\n"
                          "100\nAcDbSpatialIndex\n40\n1\n40\n2\n40\n3\n40\n4\n40\n5\n40\n6\n"
                          "90\n0\n90\n2\n310\nABCD\n1\nEND ACDBSPATIALINDEX BINARY DATA\n");
    // The read succeeds and yet erases the index, so eOk does not mean that the object is still in
    // use. It stays open and must be closed.
    EXPECT_EQ(index->dxfIn(in.filer.get()), Tavo::eOk);
    EXPECT_TRUE(index->isErased());
    ASSERT_EQ(index->close(), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, dictionary->objectId(), KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbDictionary::cast(object)->numEntries(), 0);
    ASSERT_EQ(object->close(), Tavo::eOk);

    // Among the data only groups 310 may stand.
    auto *other = static_cast<KtDbSpatialIndex *>(added(new KtDbSpatialIndex));
    // A group 70 stands where the first text had its closing group 1.
    PvXrecDxfObjects bad(db, "0\nSPATIAL_INDEX\n5\n2B\n330\n0\n100\nAcDbIndex\n40\n0\n"
                             "100\nAcDbSpatialIndex\n40\n1\n40\n2\n40\n3\n40\n4\n40\n5\n40\n6\n"
                             "90\n0\n90\n2\n310\nABCD\n70\n1\n");
    EXPECT_EQ(other->dxfIn(bad.filer.get()), Tavo::eBadDxfSequence);
    ASSERT_EQ(other->close(), Tavo::eOk);
}

} // namespace
