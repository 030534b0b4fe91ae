// Block representation data and the dynamic-block purge preventer: their DWG and DXF filing and
// what a purge sees of them.

#include "KtDbBlockRepresentationData.h"

#include "KtDbBlockRepresentationDataImpl.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvBlockTestSupport.h"
#include "PvDbBlockRepresentationFuzzDriver.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the ids written as well, as the handle text a DXF file carries ("0" for none).
class PvReprDxfOut : public PvDbDxfRecordingOutFiler
{
public:
    // Unlike the plain recorder, this keeps the handle as text, so that the groups can be turned
    // into input and read back in.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        // Twenty characters hold the longest handle: 64 bits are 16 hexadecimal digits, plus the
        // terminator.
        wchar_t text[20] = L"0";
        if (!id.isNull())
            id.handle().getIntoAsciiBuffer(text);
        // The numbers are left empty on purpose, since text() takes an empty list as the sign to
        // write the string instead.
        groups.push_back({code, {}, text});
        return Tavo::eOk;
    }

    // The groups from the first subclass marker on, as the text of a DXF file.
    std::string text() const
    {
        std::string out;
        bool own = false;
        for (const PvDbDxfGroup &group : groups) {
            // Once the first marker is met the flag stays set, so later groups are kept whatever
            // their code.
            own = own || group.code == 100;
            if (!own)
                continue;
            // Each group takes two lines, the code and then the value, so version 3 becomes 70 on
            // one line and 3 on the next. Numbers are cut to whole ones, and strings are narrowed
            // character by character, which suits the integers and ASCII names written here.
            out += std::to_string(group.code) + "\n";
            out += group.numbers.empty() ? std::string(group.text.begin(), group.text.end())
                                         : std::to_string(static_cast<int>(group.numbers[0]));
            out += "\n";
        }
        return out;
    }
};

// The cast is unchecked: the object must be a representation data or a class derived from it.
// Constness is dropped so that one helper serves both reading and setting the fields directly.
KtDbBlockRepresentationDataImpl *reprImp(const KtDbObject *object)
{
    return static_cast<KtDbBlockRepresentationDataImpl *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbObject *>(object)));
}

class KtDbBlockRepresentationDataTest : public PvBlockDatabaseTest
{
protected:
    // The groups object writes after the object's own.
    static std::vector<PvDbDxfGroup> ownGroups(const KtDbObject &object, PvReprDxfOut &out)
    {
        // Writing starts with the groups common to every object, such as its name and handle; the
        // loop below drops these by waiting for the first subclass marker. The filer is the
        // caller's, so the full text can still be taken from it afterwards.
        EXPECT_EQ(object.dxfOutFields(&out), Tavo::eOk);
        std::vector<PvDbDxfGroup> own;
        bool in = false;
        for (const PvDbDxfGroup &group : out.groups) {
            in = in || group.code == 100;
            if (in)
                own.push_back(group);
        }
        return own;
    }

    // Adds object to the database, open for write.
    template <class T> T *added(T *object)
    {
        KtDbObjectId id;
        // From here the database owns the object, so callers close it and never delete it. The
        // check is non-fatal because a function that returns a value cannot use the fatal form.
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        return object;
    }
};

} // namespace

TEST_F(KtDbBlockRepresentationDataTest, ClassesAreRegisteredUnderTheNamesFilesCarry)
{
    ASSERT_NE(KtDbBlockRepresentationData::desc(), nullptr);
    EXPECT_STREQ(KtDbBlockRepresentationData::desc()->name(), L"AcDbBlockRepresentationData");
    EXPECT_EQ(KtDbBlockRepresentationData::desc()->myParent(), KtDbObject::desc());
    ASSERT_NE(KtDbDynamicBlockPurgePreventer::desc(), nullptr);
    EXPECT_STREQ(KtDbDynamicBlockPurgePreventer::desc()->name(), L"AcDbDynamicBlockPurgePreventer");
    // The preventer derives from the representation data, so a cast to the base accepts both. Code
    // that has to tell them apart must test for the preventer or compare the exact class.
    EXPECT_EQ(KtDbDynamicBlockPurgePreventer::desc()->myParent(),
              KtDbBlockRepresentationData::desc());
}

TEST_F(KtDbBlockRepresentationDataTest, NewObjectsWriteVersionOneAndNoBlock)
{
    auto *data = added(new KtDbBlockRepresentationData);
    PvReprDxfOut out;
    const std::vector<PvDbDxfGroup> own = ownGroups(*data, out);
    ASSERT_EQ(data->close(), Tavo::eOk);
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0].text, L"AcDbBlockRepresentationData");
    EXPECT_EQ(own[1].code, 70);
    EXPECT_EQ(own[1].numbers, std::vector<double>{1});
    EXPECT_EQ(own[2].code, 340);
    // A null block is written as handle 0 rather than left out, so the group count does not depend
    // on whether a block is set.
    EXPECT_EQ(own[2].text, L"0");

    // The preventer's DXF form is its marker and version; the block goes to DWG only.
    auto *preventer = added(new KtDbDynamicBlockPurgePreventer);
    PvReprDxfOut preventerOut;
    const std::vector<PvDbDxfGroup> preventerOwn = ownGroups(*preventer, preventerOut);
    ASSERT_EQ(preventer->close(), Tavo::eOk);
    ASSERT_EQ(preventerOwn.size(), 2u);
    EXPECT_EQ(preventerOwn[0].text, L"AcDbDynamicBlockPurgePreventer");
    EXPECT_EQ(preventerOwn[1].code, 70);
    EXPECT_EQ(preventerOwn[1].numbers, std::vector<double>{1});
}

TEST_F(KtDbBlockRepresentationDataTest, DxfRoundTripKeepsTheBlock)
{
    const KtDbObjectId block = addClosedRecord(L"DOOR");
    auto *data = added(new KtDbBlockRepresentationData);
    // Set before writing so that group 340 carries a real handle; a new object would write 0,
    // which a reader that skipped the group would also seem to get right.
    ASSERT_EQ(data->setBlock(block), Tavo::eOk);
    reprImp(data)->mVersion = 3;
    PvReprDxfOut out;
    (void)ownGroups(*data, out);
    ASSERT_EQ(data->close(), Tavo::eOk);

    // The text begins at the subclass marker, so the reader meets only the class's own groups,
    // under the DXF name given here.
    PvEntityDxfGroups input(db.get(), out.text(), false, "ACDB_BLOCKREPRESENTATION_DATA");
    // Makes the filer stop at subclass markers, so that each class reads just its own section.
    input.filer->haltAtClassBoundries(true);
    auto *copy = added(new KtDbBlockRepresentationData);
    ASSERT_EQ(copy->dxfInFields(input.filer.get()), Tavo::eOk);
    // The handle resolves to the same id because the copy is read into the database that holds the
    // block.
    EXPECT_EQ(reprImp(copy)->mBlockId, block);
    EXPECT_EQ(reprImp(copy)->mVersion, 3);
    ASSERT_EQ(copy->close(), Tavo::eOk);
}

TEST_F(KtDbBlockRepresentationDataTest, DxfWithoutItsMarkerIsABadSequence)
{
    // The first input has no marker at all, and the second has one that belongs to another class.
    // Both must be refused, so the marker's text matters and not just its presence.
    for (const char *groups : {"70\n1\n340\n0\n", "100\nAcDbDictionary\n70\n1\n"}) {
        SCOPED_TRACE(groups);
        PvEntityDxfGroups input(db.get(), groups, false, "ACDB_BLOCKREPRESENTATION_DATA");
        input.filer->haltAtClassBoundries(true);
        auto *data = added(new KtDbBlockRepresentationData);
        EXPECT_EQ(data->dxfInFields(input.filer.get()), Tavo::eBadDxfSequence);
        // A failed read does not change who owns the object: it is still open in the database and
        // has to be closed.
        ASSERT_EQ(data->close(), Tavo::eOk);
    }
}

TEST_F(KtDbBlockRepresentationDataTest, DwgRoundTripKeepsVersionAndBlock)
{
    const KtDbObjectId block = addClosedRecord(L"DOOR");
    for (const bool preventer : {false, true}) {
        SCOPED_TRACE(preventer ? "purge preventer" : "representation data");
        KtDbBlockRepresentationData *data =
                preventer ? new KtDbDynamicBlockPurgePreventer : new KtDbBlockRepresentationData;
        (void)added(data);
        ASSERT_EQ(data->setBlock(block), Tavo::eOk);
        // A new object has version 1, so 2 shows that the value really came through the filer.
        reprImp(data)->mVersion = 2;
        // The copy never enters the database, so the smart pointer deletes it, while the original
        // is closed.
        std::unique_ptr<KtDbBlockRepresentationData> copy(
                preventer ? new KtDbDynamicBlockPurgePreventer : new KtDbBlockRepresentationData);
        dwgRoundTrip(*data, *copy, KtDb::kDwgAC1027, db.get());
        // In DWG both classes keep their block, unlike in DXF, where the preventer leaves it out.
        EXPECT_EQ(reprImp(copy.get())->mBlockId, block);
        EXPECT_EQ(reprImp(copy.get())->mVersion, 2);
        ASSERT_EQ(data->close(), Tavo::eOk);
    }
}

TEST_F(KtDbBlockRepresentationDataTest, APurgeSeesNoReferenceFromAPreventerToItsBlock)
{
    // A preventer sits in its own block's extension dictionary: were its pointer seen, no unused
    // dynamic block could ever be purged. Representation data keeps its block.
    for (const bool preventer : {true, false}) {
        SCOPED_TRACE(preventer ? "purge preventer" : "representation data");
        // Both passes use one database, so each needs a block name of its own.
        const KtDbObjectId block = addClosedRecord(preventer ? L"DYN" : L"REPRESENTED");
        KtDbBlockRepresentationData *data =
                preventer ? new KtDbDynamicBlockPurgePreventer : new KtDbBlockRepresentationData;
        ASSERT_EQ(data->setBlock(block), Tavo::eOk);
        KtDbBlockTableRecord *record = openRecord(block, KtDb::kForWrite);
        // The dictionary is created while the record is open for write, and its id is read before
        // the record is closed below.
        ASSERT_EQ(record->createExtensionDictionary(), Tavo::eOk);
        KtDbDictionary *extension = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(record->extensionDictionary(), extension, KtDb::kForWrite),
                  Tavo::eOk);
        ASSERT_EQ(record->close(), Tavo::eOk);
        KtDbObjectId dataId;
        // Both kinds go in under the same key, so only the class of the object can explain a
        // different result. The dictionary adds the object to the database and leaves it open.
        ASSERT_EQ(extension->setAt(L"AcDbDynamicBlockRoundTripPurgePreventer", data, dataId),
                  Tavo::eOk);
        ASSERT_EQ(extension->close(), Tavo::eOk);
        ASSERT_EQ(data->close(), Tavo::eOk);
        KtArray<KtDbObjectId> ids;
        ids.append(block);
        // The purge does not erase anything itself; it takes out of the list each id that is still
        // referenced. One id goes in: with a preventer it stays and the length is 1, with
        // representation data it is removed and the length is 0. Everything was closed first so
        // that the purge can open it.
        ASSERT_EQ(db->purge(ids), Tavo::eOk);
        EXPECT_EQ(ids.length(), preventer ? 1 : 0);
    }
}

TEST_F(KtDbBlockRepresentationDataTest, TheFuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    // A missing directory makes the iterator throw, so the test fails instead of passing without
    // seeds.
    for (const fs::directory_entry &entry :
         fs::directory_iterator(fs::path(PV_TEST_SOURCE_DIR) / ".." / ".." / "fuzz" / "corpus"
                                / "block-representation")) {
        SCOPED_TRACE(entry.path().filename().string());
        // Binary mode keeps every byte of the seed as it is, with no line-end conversion.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(pvFuzzDbBlockRepresentation(reinterpret_cast<const uint8_t *>(bytes.data()),
                                              bytes.size()),
                  0);
        ++seeds;
    }
    // Guards against an empty directory, where the loop would check nothing.
    EXPECT_GE(seeds, 3);
}

namespace {
class KtDbBlockRepresentationSaveTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbBlockRepresentationSaveTest() : PvDbSaveLoadDrawingTest(true) {}
};
} // namespace

TEST_F(KtDbBlockRepresentationSaveTest, BothComeBackFromASavedDrawing)
{
    // The block keeps a preventer, as an insert of a dynamic block leaves it, and a
    // representation data naming it.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId door;
    // Relies on the fixture's drawing already having a block of this name.
    ASSERT_EQ(table->getAt(L"DOOR", door), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    KtDbObject *record = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(record, door, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(record->createExtensionDictionary(), Tavo::eOk);
    KtDbDictionary *extension = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(record->extensionDictionary(), extension, KtDb::kForWrite),
              Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    for (KtDbBlockRepresentationData *data : std::initializer_list<KtDbBlockRepresentationData *>{
                 new KtDbDynamicBlockPurgePreventer, new KtDbBlockRepresentationData}) {
        // The block is set before the object enters the dictionary, while the test is still its
        // only user.
        ASSERT_EQ(data->setBlock(door), Tavo::eOk);
        KtDbObjectId id;
        // The list holds base pointers, so the cast chooses the key: the preventer gets its own
        // and the plain data the other.
        ASSERT_EQ(extension->setAt(KtDbDynamicBlockPurgePreventer::cast(data)
                                           ? L"AcDbDynamicBlockRoundTripPurgePreventer"
                                           : L"REPRESENTATION",
                                   data, id),
                  Tavo::eOk);
        ASSERT_EQ(data->close(), Tavo::eOk);
    }
    ASSERT_EQ(extension->close(), Tavo::eOk);

    // One source drawing is written and read back in each format, since the two are expected to
    // differ for the preventer.
    for (const bool dwg : {false, true}) {
        SCOPED_TRACE(dwg ? "DWG" : "DXF");
        const std::wstring path = tempPath("blockrepr", dwg ? ".dwg" : ".dxf");
        ASSERT_EQ(dwg ? db->saveAs(path.c_str(), false, KtDb::kDwgAC1018)
                      : db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1027),
                  Tavo::eOk);
        // Built without default contents, because the file being read brings its own.
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        // The temporary file goes before the result is asserted, so a failed load does not leave
        // it behind.
        std::remove(std::string(path.begin(), path.end()).c_str());
        ASSERT_EQ(loaded, Tavo::eOk);

        KtDbBlockTable *readTable = nullptr;
        ASSERT_EQ(read.getBlockTable(readTable, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId readDoor;
        // Ids belong to one database, so the block is looked up again by name and everything below
        // is compared with this id, not with the one from the source.
        ASSERT_EQ(readTable->getAt(L"DOOR", readDoor), Tavo::eOk);
        ASSERT_EQ(readTable->close(), Tavo::eOk);
        KtDbObject *readRecord = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(readRecord, readDoor, KtDb::kForRead), Tavo::eOk);
        const KtDbObjectId readExtension = readRecord->extensionDictionary();
        ASSERT_EQ(readRecord->close(), Tavo::eOk);
        KtDbDictionary *dictionary = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(readExtension, dictionary, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId preventerId;
        KtDbObjectId dataId;
        EXPECT_EQ(dictionary->getAt(L"AcDbDynamicBlockRoundTripPurgePreventer", preventerId),
                  Tavo::eOk);
        EXPECT_EQ(dictionary->getAt(L"REPRESENTATION", dataId), Tavo::eOk);
        ASSERT_EQ(dictionary->close(), Tavo::eOk);

        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, dataId, KtDb::kForRead), Tavo::eOk);
        // Compares the exact class, since a cast would let a preventer through as well.
        EXPECT_EQ(object->isA(), KtDbBlockRepresentationData::desc());
        EXPECT_EQ(reprImp(object)->mBlockId, readDoor);
        EXPECT_EQ(reprImp(object)->mVersion, 1);
        ASSERT_EQ(object->close(), Tavo::eOk);
        // The preventer's DXF form carries no block.
        ASSERT_EQ(ktdbOpenKtDbObject(object, preventerId, KtDb::kForRead), Tavo::eOk);
        ASSERT_NE(KtDbDynamicBlockPurgePreventer::cast(object), nullptr);
        // With DWG the pointer comes back as the block in the new database; with DXF it is null,
        // although the same object was saved.
        EXPECT_EQ(reprImp(object)->mBlockId, dwg ? readDoor : KtDbObjectId::kNull);
        EXPECT_EQ(reprImp(object)->mVersion, 1);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
}

TEST_F(PvBlockCorpusTest, ADrawingsDynamicBlockObjectsLoadWithTheirBlocks)
{
    // A 2013 drawing whose dynamic blocks each carry a representation data and a preventer.
    const std::string path =
            pvDbCorpusPath() + "/dwg/libredwg/test__test-data__2013__gh44-error.dwg";
    // The corpus need not be present on every machine, so its absence skips the test.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path;
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
    int data = 0;
    int preventers = 0;
    // The seed is the next handle to be given out, so the handles in use lie below it and the loop
    // visits each possible value from 1 up.
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t handle = 1; handle < seed; ++handle) {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        // Not every handle has an object, and some objects may not open. The conditions run from
        // left to right, so an object is opened only when its id is valid, and moving on here
        // leaves nothing open.
        if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk || id.isNull()
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbBlockRepresentationData::cast(object)) {
            // The conditional picks which counter to raise. It asks for the preventer because the
            // cast above has already accepted both classes.
            ++(KtDbDynamicBlockPurgePreventer::cast(object) ? preventers : data);
            EXPECT_EQ(reprImp(object)->mVersion, 1);
            KtDbObject *block = nullptr;
            // Opening the stored id shows that the pointer was resolved on load; the check below
            // then makes sure that it leads to a block record.
            ASSERT_EQ(ktdbOpenKtDbObject(block, reprImp(object)->mBlockId, KtDb::kForRead),
                      Tavo::eOk);
            EXPECT_NE(KtDbBlockTableRecord::cast(block), nullptr);
            ASSERT_EQ(block->close(), Tavo::eOk);
        }
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
    // Exact counts, so a single object that fails to load or comes back as another class is
    // noticed.
    EXPECT_EQ(data, 14);
    EXPECT_EQ(preventers, 14);
}
