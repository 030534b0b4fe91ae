// Block references on file and under audit: DWG fields by version, DXF groups in both forms,
// scale and rotation repair, the record checks of the audit, LIST, the class id, copying, and the
// INSERT records of the corpus.

#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbGuid.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbObjectReactor.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "PvBlockTestSupport.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbSymtabTestSupport.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr double kRefFilingTestPi = 3.14159265358979323846;

// Gives the tests what the public class does not show, such as the attribute chain, the
// record-list flag and the R12 filing. The cast is unchecked and relies on the implementation
// object being the one made for a block reference.
KtDbBlockReferenceImp *refFilingImp(KtDbBlockReference *reference)
{
    return static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(reference));
}

/// Keeps what LIST shows.
class RefFilingListHost : public PvDbTestHost
{
public:
    // LIST may hand its text over in pieces. They are joined in one string, so a label is found no
    // matter how the output was split, and the length is used instead of a terminator.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

/// The audit lines that start with prefix.
std::vector<std::wstring> refFilingLines(const PvDbSymtabAudit &audit, const wchar_t *prefix)
{
    std::vector<std::wstring> lines;
    for (const std::wstring &line : audit.lines)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

/// The codes of a written record from the reference's subclass marker on.
std::vector<short> refFilingCodes(const std::vector<PvDbDxfGroup> &groups)
{
    std::vector<short> codes;
    for (const PvDbDxfGroup &group : pvDbDxfOwnGroups(groups, L"AcDbBlockReference"))
        codes.push_back(group.code);
    return codes;
}

class KtDbBlockReferenceFilingTest : public PvBlockDatabaseTest
{
protected:
    /// A database-resident reference to record, left open for write.
    KtDbBlockReference *addReference(KtDbObjectId record)
    {
        // The database takes the object over, and the caller has to close it.
        auto *reference = new KtDbBlockReference(KtGePoint3d(1, 2, 3), record);
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, reference), Tavo::eOk);
        return reference;
    }

    /// A reference to record that its record does not list, open for write.
    KtDbBlockReference *unlistedReference(KtDbObjectId record)
    {
        // Adding the reference enters it in the record's list, so it is closed, struck from the
        // list by id and opened again. If the second open fails the result is null, which the
        // callers check.
        KtDbBlockReference *reference = addReference(record);
        const KtDbObjectId id = reference->objectId();
        EXPECT_EQ(reference->close(), Tavo::eOk);
        KtDbImpBlockTableRecord::removeReferenceId(record, id);
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        return KtDbBlockReference::cast(object);
    }

    /// A reference read from the DXF groups of one INSERT.
    std::unique_ptr<KtDbBlockReference> readDxf(const std::string &groups, bool r12 = false)
    {
        PvEntityDxfGroups input(db.get(), groups, false, "INSERT");
        auto reference = std::make_unique<KtDbBlockReference>();
        // R12 data has no subclass markers (group 100), so stopping at class boundaries is
        // switched on for the newer form only. The reference itself is in no database; block names
        // are looked up in the one given to the filer.
        input.filer->haltAtClassBoundries(!r12);
        const Tavo::ErrorStatus es =
                r12 ? refFilingImp(reference.get())->dxfInFields_R12(input.filer.get())
                    : reference->dxfInFields(input.filer.get());
        EXPECT_EQ(es, Tavo::eOk);
        return reference;
    }
};

} // namespace

TEST_F(KtDbBlockReferenceFilingTest, DwgFieldsRoundTripInEachVersion)
{
    const KtDbObjectId block = addClosedRecord(L"Door");
    // A normal off the Z axis, together with a rotation, so that neither field can pass by being
    // left at its default.
    const KtGeVector3d tilted = KtGeVector3d(0, 1, 1).normal();
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        // The two scales take different ways through the filing: the unit scale is the short case,
        // while (2, -3, 0.5) has three different components, one of them negative, so a swapped or
        // lost sign would show.
        for (const KtGeScale3d &scale : {KtGeScale3d(1, 1, 1), KtGeScale3d(2, -3, 0.5)}) {
            KtDbBlockReference *reference = addReference(block);
            ASSERT_EQ(reference->setScaleFactors(scale), Tavo::eOk);
            ASSERT_EQ(reference->setRotation(0.75), Tavo::eOk);
            ASSERT_EQ(reference->setNormal(tilted), Tavo::eOk);
            auto *copy = new KtDbBlockReference;
            ASSERT_EQ(db->addKtDbObject(copy), Tavo::eOk);
            // The helper reports through ASSERT, which leaves just the helper. This wrapper ends
            // the test as well, so the comparisons below never run on a half-read copy.
            ASSERT_NO_FATAL_FAILURE(dwgRoundTrip(*reference, *copy, version, db.get()));
            // Exact: a unit scale is filed as flags, the others as they are.
            EXPECT_EQ(copy->scaleFactors().sx, scale.sx);
            EXPECT_EQ(copy->scaleFactors().sy, scale.sy);
            EXPECT_EQ(copy->scaleFactors().sz, scale.sz);
            EXPECT_DOUBLE_EQ(copy->rotation(), 0.75);
            EXPECT_TRUE(copy->normal().isEqualTo(tilted));
            EXPECT_TRUE(copy->position().isEqualTo(reference->position()));
            EXPECT_EQ(copy->blockTableRecord(), block);
            EXPECT_FALSE(refFilingImp(copy)->hasAttributes());
            // Nor has either an attribute list: it is made for the first attribute.
            EXPECT_FALSE(refFilingImp(copy)->hasChain());
            EXPECT_FALSE(refFilingImp(reference)->hasChain());
            // Newer than AC1014 the record's list is taken as it was filed.
            EXPECT_EQ(refFilingImp(copy)->inRecordList(), version > KtDb::kDwgAC1014);
            EXPECT_EQ(copy->close(), Tavo::eOk);
            EXPECT_EQ(reference->close(), Tavo::eOk);
        }
    }
}

// The values pass through the setters and the writer with eOk, and the reader is the one expected
// to hand back usable ones: no scale component that is zero, next to zero or huge, and a rotation
// from 0 up to a full turn.
TEST_F(KtDbBlockReferenceFilingTest, DwgReadRepairsScaleAndRotation)
{
    struct Case
    {
        KtGeScale3d scale;
        double rotation;
        KtGeScale3d scaleRead;
        double rotationRead;
    };

    // First row: scale 0 becomes 1, and -pi/2 plus a full turn is 3pi/2. Second row: 1e100 and
    // -1e-16 both become 1 while 3 stays, and the angle 1e16 is given up for 0. Third row: -2 is a
    // valid mirror scale and stays, and 7.0 less one turn is about 0.717.
    const Case cases[] = {
            {{0, 2, 2}, -kRefFilingTestPi / 2, {1, 2, 2}, 3 * kRefFilingTestPi / 2},
            {{1e100, -1e-16, 3}, 1e16, {1, 1, 3}, 0.0},
            {{-2, 2, 2}, 7.0, {-2, 2, 2}, 7.0 - 2 * kRefFilingTestPi},
    };
    for (const Case &c : cases) {
        KtDbBlockReference reference;
        ASSERT_EQ(reference.setScaleFactors(c.scale), Tavo::eOk);
        ASSERT_EQ(reference.setRotation(c.rotation), Tavo::eOk);
        PvDbSymtabMemoryFiler filer(KtDb::kUndoFiler, KtDb::kDwgCurrent);
        ASSERT_EQ(reference.dwgOutFields(&filer), Tavo::eOk);
        // The same filer is read from the start, so the copy sees exactly what was written.
        filer.rewind();
        KtDbBlockReference copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        // Compared exactly, since a component is either kept as it is or replaced by 1; the angle
        // goes through arithmetic and gets a tolerance.
        EXPECT_EQ(copy.scaleFactors().sx, c.scaleRead.sx);
        EXPECT_EQ(copy.scaleFactors().sy, c.scaleRead.sy);
        EXPECT_EQ(copy.scaleFactors().sz, c.scaleRead.sz);
        EXPECT_NEAR(copy.rotation(), c.rotationRead, 1e-12);
    }
}

TEST_F(KtDbBlockReferenceFilingTest, FileReadOfTheNewestVersionEntersTheRecordList)
{
    const KtDbObjectId block = addClosedRecord(L"Listed");
    KtDbBlockReference *reference = unlistedReference(block);
    ASSERT_NE(reference, nullptr);
    // The id is taken while the reference is open, because the pointer is not used after the close
    // and the record's list is checked by id.
    const KtDbObjectId self = reference->objectId();
    // The reference is written and read back into itself, so the id that should enter the list is
    // the one that was struck from it.
    ASSERT_NO_FATAL_FAILURE(dwgRoundTrip(*reference, *reference, KtDb::kDwgAC1027, db.get()));
    EXPECT_TRUE(refFilingImp(reference)->inRecordList());
    EXPECT_EQ(reference->close(), Tavo::eOk);
    EXPECT_TRUE(listsReference(block, self));
}

TEST_F(KtDbBlockReferenceFilingTest, LoadCompositionEntersTheReferenceInItsRecord)
{
    const KtDbObjectId block = addClosedRecord(L"Loaded");
    KtDbBlockReference *reference = unlistedReference(block);
    ASSERT_NE(reference, nullptr);
    const KtDbObjectId self = reference->objectId();
    KtDbObject *object = reference;
    KtDbBlockReferenceImp *imp = refFilingImp(reference);
    // Composing stands for the step after an older file is read: the reference was not in its
    // record's list, and this call has to enter it.
    ASSERT_EQ(imp->composeForLoad(object, 0, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_TRUE(imp->inRecordList());
    KtDbObject *replaceObj = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    EXPECT_EQ(imp->decomposeForSave(KtDb::kDwgAC1015, replaceObj, replaceId, exchange), Tavo::eOk);
    // Neither composing nor preparing a save makes an attribute chain for a reference that has no
    // attributes.
    EXPECT_FALSE(imp->hasChain());
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_TRUE(listsReference(block, self));

    // Saving needs a database-resident reference.
    KtDbBlockReference loose;
    EXPECT_EQ(refFilingImp(&loose)->decomposeForSave(KtDb::kDwgAC1015, replaceObj, replaceId,
                                                     exchange),
              Tavo::eNullObjectId);
}

namespace {
/// What a block record's reactor hears.
struct RefFilingRecordHearer : KtDbObjectReactor
{
    // Counts by event name. The whole map is compared later, so a missing call, a repeated one or
    // one of the other two events makes the test fail.
    std::map<std::string, int> calls;

    void openedForModify(const KtDbObject *) override { ++calls["openedForModify"]; }

    void modified(const KtDbObject *) override { ++calls["modified"]; }

    void objectClosed(KtDbObjectId) override { ++calls["closed"]; }
};
} // namespace

TEST_F(KtDbBlockReferenceFilingTest, LoadRegistrationTellsTheRecordsListenersAsBeforeAndNobodyElse)
{
    // A reference registers with its record when an older file's load composes it, and as it is
    // read from a file of the newest version. Unwatched, the record takes the reference without
    // an open; watched, its reactor hears the open, the change and the close. Either way the
    // record is left closed and unchanged in state, listing the reference once, and a second
    // registration changes nothing.
    struct Case
    {
        const wchar_t *block;
        bool composed; // by an older file's load, else read from a file of the newest version
        bool watched;
    };

    const Case cases[] = {
            {L"Composed", true, false},
            {L"ComposedWatched", true, true},
            {L"Read", false, false},
            {L"ReadWatched", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block);
        // A block for each case, since all four run in one database and the reactor and list of
        // one must not touch the next.
        const KtDbObjectId block = addClosedRecord(c.block);
        RefFilingRecordHearer hearer;
        if (c.watched) {
            KtDbBlockTableRecord *record = openRecord(block, KtDb::kForWrite);
            ASSERT_NE(record, nullptr);
            record->addReactor(&hearer);
            ASSERT_EQ(record->close(), Tavo::eOk);
        }
        // The quiet way is offered for the record nobody listens to and refused, with null, for
        // the watched one.
        EXPECT_EQ(KtDbImpBlockTableRecord::quietWriteTarget(block) != nullptr, !c.watched);
        KtDbBlockReference *reference = unlistedReference(block);
        ASSERT_NE(reference, nullptr);
        const KtDbObjectId self = reference->objectId();
        KtDbObject *object = reference;
        // The id converts to the stub behind it, which lets the test look at the record's flags
        // without opening the record and so without causing events of its own.
        KtDbStub *recordStub = block;
        // Used twice for each case. An ASSERT inside the lambda leaves the lambda alone, which is
        // why the calls are wrapped in ASSERT_NO_FATAL_FAILURE.
        const auto registerReference = [&]() {
            if (c.composed) {
                ASSERT_EQ(refFilingImp(reference)->composeForLoad(object, 0, KtDb::kDwgAC1015),
                          Tavo::eOk);
            } else {
                ASSERT_NO_FATAL_FAILURE(
                        dwgRoundTrip(*reference, *reference, KtDb::kDwgAC1027, db.get()));
            }
        };
        // Creating the record and unlisting the reference may already have set the flag and caused
        // events. Both are cleared, so what is found afterwards comes from the registration.
        recordStub->clearBits(KtDbStub::kModified);
        hearer.calls.clear();
        ASSERT_NO_FATAL_FAILURE(registerReference());
        EXPECT_TRUE(refFilingImp(reference)->inRecordList());
        // The stub is marked as modified on the quiet way too, so a change that no listener hears
        // is still on record.
        EXPECT_TRUE(recordStub->isSet(KtDbStub::kModified));
        const std::map<std::string, int> heard =
                c.watched ? std::map<std::string, int>{{"closed", 1},
                                                       {"modified", 1},
                                                       {"openedForModify", 1}}
                          : std::map<std::string, int>{};
        EXPECT_EQ(hearer.calls, heard);
        // Registering again must not enter the id twice; the count of 1 below covers both calls.
        ASSERT_NO_FATAL_FAILURE(registerReference());
        EXPECT_EQ(object->close(), Tavo::eOk);

        KtDbBlockTableRecord *record = openRecord(block, KtDb::kForRead);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->isModified());
        const KtArray<KtDbObjectId> &ids = recordImp(record)->blockReferenceIds();
        EXPECT_EQ(std::count(ids.asArrayPtr(), ids.asArrayPtr() + ids.length(), self), 1);
        EXPECT_EQ(record->close(), Tavo::eOk);
        // After an unwatched registration the record is a closed one: its next open is heard.
        if (!c.watched) {
            // The quiet way is on offer again, which shows that the first registration did not
            // leave the record open.
            EXPECT_NE(KtDbImpBlockTableRecord::quietWriteTarget(block), nullptr);
            record = openRecord(block, KtDb::kForWrite);
            ASSERT_NE(record, nullptr);
            // The reactor is added after the open for write and still hears openedForModify once,
            // so that event comes with the change and not with the open itself.
            record->addReactor(&hearer);
            EXPECT_EQ(record->setComments(L"after"), Tavo::eOk);
            ASSERT_EQ(record->close(), Tavo::eOk);
            const std::map<std::string, int> after = {
                    {"closed", 1}, {"modified", 1}, {"openedForModify", 1}};
            EXPECT_EQ(hearer.calls, after);
        }
        record = openRecord(block, KtDb::kForWrite);
        ASSERT_NE(record, nullptr);
        // The hearer lives for one turn of the loop. It is taken off here, since the record would
        // otherwise keep a pointer to an object that is gone.
        record->removeReactor(&hearer);
        EXPECT_EQ(record->close(), Tavo::eOk);
    }
}

TEST_F(KtDbBlockReferenceFilingTest, DxfReadFindsTheBlockAndKeepsDefaults)
{
    const KtDbObjectId block = addClosedRecord(L"Tree");
    // No 41/42/43/50/210: unit scale, no rotation, the Z axis; no 66 on the way out.
    std::unique_ptr<KtDbBlockReference> plain = readDxf(
            "100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\nTree\n10\n4\n20\n5\n30\n6\n");
    EXPECT_EQ(plain->blockTableRecord(), block);
    EXPECT_TRUE(plain->position().isEqualTo(KtGePoint3d(4, 5, 6)));
    EXPECT_EQ(plain->scaleFactors().sx, 1.0);
    EXPECT_EQ(plain->scaleFactors().sy, 1.0);
    EXPECT_EQ(plain->scaleFactors().sz, 1.0);
    EXPECT_EQ(plain->rotation(), 0.0);
    EXPECT_TRUE(plain->normal().isEqualTo(KtGeVector3d::kZAxis));
    PvDbDxfRecordingOutFiler out;
    ASSERT_EQ(plain->dxfOutFields(&out), Tavo::eOk);
    // A value equal to its default is not written, so the block name and the position are what
    // remains.
    EXPECT_EQ(refFilingCodes(out.groups), (std::vector<short>{2, 10}));
    ASSERT_FALSE(out.groups.empty());
    // With the second argument true the defaults are written as well, and 66 comes out ahead of
    // the name even though there are no attributes.
    PvDbDxfRecordingOutFiler defaults(KtDb::kDwgAC1027, true);
    ASSERT_EQ(plain->dxfOutFields(&defaults), Tavo::eOk);
    EXPECT_EQ(refFilingCodes(defaults.groups),
              (std::vector<short>{66, 2, 10, 41, 42, 43, 50, 210}));

    // A zero scale component becomes 1; a missing block leaves a null record and no name.
    std::unique_ptr<KtDbBlockReference> repaired =
            readDxf("100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\nNone\n10\n0\n20\n0\n30\n0\n"
                    "41\n0\n42\n2\n43\n2\n50\n-90\n");
    EXPECT_TRUE(repaired->blockTableRecord().isNull());
    EXPECT_EQ(repaired->scaleFactors().sx, 1.0);
    EXPECT_EQ(repaired->scaleFactors().sy, 2.0);
    EXPECT_EQ(repaired->scaleFactors().sz, 2.0);
    // The file holds degrees and the reference radians: -90 is brought to 270 degrees, that is
    // 3pi/2.
    EXPECT_NEAR(repaired->rotation(), 3 * kRefFilingTestPi / 2, 1e-12);

    // Without its subclass marker only the entity part is read.
    std::unique_ptr<KtDbBlockReference> bare = readDxf("100\nAcDbEntity\n8\n0\n");
    EXPECT_TRUE(bare->blockTableRecord().isNull());
}

TEST_F(KtDbBlockReferenceFilingTest, R12ReadTakesTheElevationOnlyWithoutZ)
{
    const KtDbObjectId block = addClosedRecord(L"Old");
    std::unique_ptr<KtDbBlockReference> fromElevation =
            readDxf("8\n0\n2\nOld\n10\n1\n20\n2\n38\n5\n", true);
    // Without a group 30 the z coordinate comes from group 38, here 5. In the second record group
    // 30 gives 3 and wins, although 38 follows it.
    EXPECT_EQ(fromElevation->blockTableRecord(), block);
    EXPECT_TRUE(fromElevation->position().isEqualTo(KtGePoint3d(1, 2, 5)));
    std::unique_ptr<KtDbBlockReference> withZ =
            readDxf("8\n0\n2\nOld\n10\n1\n20\n2\n30\n3\n38\n5\n", true);
    EXPECT_TRUE(withZ->position().isEqualTo(KtGePoint3d(1, 2, 3)));

    PvDbDxfRecordingOutFiler out(KtDb::kDwgAC1009);
    ASSERT_EQ(refFilingImp(withZ.get())->dxfOutFields_R12(&out), Tavo::eOk);
    std::vector<short> codes;
    // R12 output has no subclass marker to cut at, so the codes of interest are picked from the
    // whole record. Codes 41 and 66 are in the filter to show that they are absent: the unit scale
    // is a default and there are no attributes.
    for (const PvDbDxfGroup &group : out.groups)
        if (group.code == 2 || group.code == 10 || group.code == 41 || group.code == 66)
            codes.push_back(group.code);
    EXPECT_EQ(codes, (std::vector<short>{2, 10}));
}

TEST_F(KtDbBlockReferenceFilingTest, BagOutputReportsOneCellOfAMultipleInsert)
{
    KtDbBlockReference reference;

    // Differs from the recording filer in its type alone, so any difference in the output comes
    // from the reference asking for that type.
    class BagFiler : public PvDbDxfRecordingOutFiler
    {
    public:
        int filerType() const override { return KtDb::kBagFiler; }
    } bag;

    ASSERT_EQ(reference.dxfOutFields(&bag), Tavo::eOk);
    // A bag gets the default values without being asked, and in addition 70, 71, 44 and 45, which
    // ordinary DXF output of a single reference leaves out. They stand between the rotation and
    // the normal.
    EXPECT_EQ(refFilingCodes(bag.groups),
              (std::vector<short>{66, 2, 10, 41, 42, 43, 50, 70, 71, 44, 45, 210}));
}

TEST_F(KtDbBlockReferenceFilingTest, AuditRepairsTheScaleAndReportsItOnce)
{
    const KtDbObjectId block = addClosedRecord(L"Scaled");
    KtDbBlockReference *reference = addReference(block);
    for (bool fix : {false, true}) {
        // The zero is set anew in each round, because the round without fixing also leaves a
        // repaired scale behind. The rounds differ in the status returned.
        ASSERT_EQ(reference->setScaleFactors(KtGeScale3d(0, 2, 2)), Tavo::eOk);
        PvDbSymtabAudit audit;
        audit.setFixErrors(fix);
        EXPECT_EQ(reference->audit(&audit), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        const std::vector<std::wstring> found = refFilingLines(audit, L"Scale");
        ASSERT_EQ(found.size(), 1U);
        // The match stops after the 0, so the test does not depend on how many decimals the audit
        // prints.
        EXPECT_EQ(found[0].rfind(L"Scale has zero component (0", 0), 0U) << found[0];
        EXPECT_NE(found[0].find(L"|Scale must have no zero components|1.0"), std::wstring::npos);
        // The check alone puts the scale right too.
        EXPECT_EQ(reference->scaleFactors().sx, 1.0);
        EXPECT_EQ(reference->scaleFactors().sy, 2.0);
        EXPECT_EQ(reference->scaleFactors().sz, 2.0);
    }
    // Without attributes there is nothing for a sequence end to close: the fixing audit
    // creates none, and the reference still writes no 66.
    PvDbSymtabAudit again;
    again.setFixErrors(true);
    (void)reference->audit(&again);
    EXPECT_TRUE(refFilingLines(again, L"Entry object").empty());
    EXPECT_TRUE(refFilingImp(reference)->chain().seqEndId().isNull());
    PvDbDxfRecordingOutFiler out;
    ASSERT_EQ(reference->dxfOutFields(&out), Tavo::eOk);
    // The scale is now (1,2,2): x is back at its default and 41 is left out, while 42 and 43 are
    // written.
    EXPECT_EQ(refFilingCodes(out.groups), (std::vector<short>{2, 10, 42, 43}));
    EXPECT_EQ(reference->close(), Tavo::eOk);
}

TEST_F(KtDbBlockReferenceFilingTest, AuditUnErasesOrCreatesTheRecord)
{
    const KtDbObjectId block = addClosedRecord(L"Gone");
    // The reference is made while the record is alive and the record is erased afterwards, which
    // gives a reference whose id is valid but leads to an erased object.
    KtDbBlockReference *reference = addReference(block);
    KtDbObject *record = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(record, block, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(record->erase(true), Tavo::eOk);
    // The name is taken while the record is open; the expected audit line is built from it.
    const KtString recordName = ktdbGetObjectHName(record);
    ASSERT_EQ(record->close(), Tavo::eOk);

    PvDbSymtabAudit check;
    // An audit without fixing reports the erased record and leaves it erased, so the fixing audit
    // below still has something to repair.
    EXPECT_EQ(reference->audit(&check), Tavo::eLeftErrorsUnfixed);
    const std::vector<std::wstring> erased = refFilingLines(check, L"BlockTableRecord");
    ASSERT_EQ(erased.size(), 1U);
    EXPECT_EQ(erased[0], std::wstring(L"BlockTableRecord ") + recordName.kwszPtr()
                                 + L" is erased|Invalid|UnErased");
    PvDbSymtabAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(reference->audit(&fix), Tavo::eFixedAllErrors);
    ASSERT_EQ(ktdbOpenKtDbObject(record, block, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(record->isErased());
    EXPECT_EQ(record->close(), Tavo::eOk);
    // Bringing the record back is not enough: the repair also has to leave the reference entered
    // in the record's list.
    EXPECT_TRUE(refFilingImp(reference)->inRecordList());

    // No record at all: a generated block holding a text of its name.
    ASSERT_EQ(reference->setBlockTableRecord(KtDbObjectId()), Tavo::eOk);
    PvDbSymtabAudit missing;
    missing.setFixErrors(true);
    EXPECT_EQ(reference->audit(&missing), Tavo::eFixedAllErrors);
    // With a null id there is no object to name, so the line shows (0), and the repair is Created
    // instead of UnErased.
    EXPECT_EQ(refFilingLines(missing, L"BlockTableRecord"),
              (std::vector<std::wstring>{L"BlockTableRecord (0)|Invalid|Created"}));
    const KtDbObjectId generated = reference->blockTableRecord();
    ASSERT_FALSE(generated.isNull());
    KtDbObject *madeObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(madeObject, generated, KtDb::kForRead), Tavo::eOk);
    auto *made = KtDbBlockTableRecord::cast(madeObject);
    ASSERT_NE(made, nullptr);
    KtString name;
    ASSERT_EQ(made->getName(name), Tavo::eOk);
    // The generated name depends on the id that was missing, here the null id. A later audit that
    // misses the same id comes to the same name, which is how it can find the block made earlier.
    EXPECT_STREQ(name.kwszPtr(), ktdbAuditGenName(KtDbObjectId()).kwszPtr());
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(made->newIterator(it), Tavo::eOk);
    // The block must not be empty: its first entity is a text that repeats the block's name.
    ASSERT_FALSE(it->done());
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eOk);
    auto *text = KtDbText::cast(entity);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->textStringConst(), name.kwszPtr());
    EXPECT_EQ(entity->close(), Tavo::eOk);
    delete it;
    EXPECT_EQ(made->close(), Tavo::eOk);

    // A second reference to nothing takes the block made before.
    ASSERT_EQ(reference->setBlockTableRecord(KtDbObjectId()), Tavo::eOk);
    PvDbSymtabAudit again;
    again.setFixErrors(true);
    EXPECT_EQ(reference->audit(&again), Tavo::eFixedAllErrors);
    // The same block is taken again, so repeated repairs do not pile up generated blocks.
    EXPECT_EQ(reference->blockTableRecord(), generated);
    EXPECT_EQ(reference->close(), Tavo::eOk);
}

TEST_F(KtDbBlockReferenceFilingTest, ListShowsTheBlockOrTheExternalReferenceNote)
{
    // The host is a local object installed for the whole process, so it is taken out again at the
    // end of the test, before it goes out of scope.
    RefFilingListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    const KtDbObjectId block = addClosedRecord(L"Chair");
    KtDbBlockReference *reference = addReference(block);
    // Three different factors, none of them 1, so the listing has a scale worth showing on each
    // axis.
    ASSERT_EQ(reference->setScaleFactors(KtGeScale3d(2, 3, 4)), Tavo::eOk);
    reference->list();
    for (const wchar_t *label : {L"Block name:", L"Chair", L"Insertion point:", L"X scale factor:",
                                 L"Y scale factor:", L"Z scale factor:", L"Rotation angle:"})
        EXPECT_NE(host.shown.find(label), std::wstring::npos) << label << "\n" << host.shown;
    EXPECT_EQ(host.shown.find(L"NOTE:"), std::wstring::npos);
    EXPECT_EQ(reference->close(), Tavo::eOk);

    // Emptied, because the block name label from the first listing would otherwise be found again
    // in the check that it is absent.
    host.shown.clear();
    KtDbBlockReference loose;
    // A reference with no record at all is listed like one to an external reference: the note
    // takes the place of the block name.
    loose.list();
    EXPECT_NE(host.shown.find(L"NOTE:"), std::wstring::npos) << host.shown;
    EXPECT_NE(host.shown.find(L"Block is an external reference."), std::wstring::npos);
    EXPECT_EQ(host.shown.find(L"Block name:"), std::wstring::npos);
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST_F(KtDbBlockReferenceFilingTest, ClassIdFollowsTheRecordKind)
{
    const _GUID blockRef = {
            0x316670B5, 0xAAC0, 0x4C4A, {0x9C, 0xCB, 0xF1, 0x4F, 0x9B, 0xDD, 0x9F, 0x31}};
    const _GUID xref = {
            0x96AA9FF3, 0x5329, 0x4ADD, {0xBE, 0x47, 0x96, 0xCF, 0xAD, 0xD1, 0x80, 0x6A}};
    const KtDbObjectId block = addClosedRecord(L"Local");
    KtDbBlockReference *reference = addReference(block);
    _GUID id{};
    ASSERT_EQ(reference->getClassID(&id), Tavo::eOk);
    // A byte comparison is sound here, as the members of this structure follow each other without
    // padding.
    EXPECT_EQ(std::memcmp(&id, &blockRef, sizeof id), 0);
    KtDbObject *record = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(record, block, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(KtDbBlockTableRecord::cast(record)->setIsFromExternalReference(true), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    // The reference was not touched between the two calls. The class id changes with the flag on
    // the record, so it is worked out from the record when asked for and not kept in the
    // reference.
    ASSERT_EQ(reference->getClassID(&id), Tavo::eOk);
    EXPECT_EQ(std::memcmp(&id, &xref, sizeof id), 0);
    EXPECT_EQ(reference->close(), Tavo::eOk);

    KtDbBlockReference loose;
    // Filled with a real id first, so that the zeros found after the failed call must have been
    // written by it.
    id = blockRef;
    EXPECT_EQ(loose.getClassID(&id), Tavo::eNullObjectId);
    const _GUID zero{};
    EXPECT_EQ(std::memcmp(&id, &zero, sizeof id), 0);
}

TEST_F(KtDbBlockReferenceFilingTest, CopyTakesTheFieldsAndClonesTheAttributes)
{
    KtDbBlockReference source;
    ASSERT_EQ(source.setScaleFactors(KtGeScale3d(2, 2, 2)), Tavo::eOk);
    ASSERT_EQ(source.setRotation(1.0), Tavo::eOk);
    auto *attribute = new KtDbAttribute;
    ASSERT_EQ(source.appendAttribute(attribute), Tavo::eOk);

    // Starts from the hooks in force and replaces one function, so the others work as before. The
    // new one supplies a memory filer that calls itself a copy filer.
    KtDbCloneHooks hooks = KtDbCloneHooks::current();
    hooks.newShallowCopyFiler = [](KtDbDatabase *) -> KtDbDwgFiler * {
        return new PvDbSymtabMemoryFiler(KtDb::kCopyFiler);
    };
    const KtDbCloneHooks former = KtDbCloneHooks::install(&hooks);
    KtDbBlockReference copy;
    // The status is kept and the hooks are put back before the first check, so a failing ASSERT
    // cannot leave this filer installed for other tests.
    const Tavo::ErrorStatus copied = copy.copyFrom(&source);
    KtDbCloneHooks::install(&former);
    ASSERT_EQ(copied, Tavo::eOk);
    EXPECT_EQ(copy.scaleFactors().sx, 2.0);
    EXPECT_DOUBLE_EQ(copy.rotation(), 1.0);
    // The iterator is the caller's to delete. Neither reference is in a database, so the
    // attributes are reached by pointer through entity() and not by id.
    std::unique_ptr<KtDbObjectIterator> it(copy.attributeIterator());
    ASSERT_NE(it, nullptr);
    int count = 0;
    for (; !it->done(); it->step()) {
        // The copy must have an attribute object of its own; sharing the source's would give one
        // object two owners.
        EXPECT_NE(it->entity(), attribute);
        EXPECT_NE(KtDbAttribute::cast(it->entity()), nullptr);
        ++count;
    }
    EXPECT_EQ(count, 1);

    KtDbLine line;
    // A source of another class is refused by status.
    EXPECT_EQ(copy.copyFrom(&line), Tavo::eWrongObjectType);
}

// ---- The corpus -------------------------------------------------------------------------------

namespace {
/// The groups the reference owns, in the order read or written.
std::vector<PvDbDxfGroup> refFilingOwn(const std::vector<PvDbDxfGroup> &groups)
{
    std::vector<PvDbDxfGroup> own;
    for (const PvDbDxfGroup &group : groups) {
        // The same filter runs over the groups read and the groups written, so common entity data
        // such as layers falls out on both sides. A multiple insert's own codes, 70, 71, 44 and
        // 45, are not in the list either.
        switch (group.code) {
        case 2:
        case 10:
        case 41:
        case 42:
        case 43:
        case 50:
        case 66:
        case 210:
            own.push_back(group);
            break;
        default:
            break;
        }
    }
    return own;
}

/// Every block named in the file (BLOCK entities and block records), added to the file
/// database's block table so that INSERT names resolve as on loading.
void refFilingAddBlocks(KtDbDatabase *db, const std::string &bytes)
{
    KtDbBlockTable *table = nullptr;
    // A file database may come without a block table. One is then made and entered in the header,
    // which is where a later getBlockTable finds it.
    if (db->getBlockTable(table, KtDb::kForWrite) != Tavo::eOk || !table) {
        table = new KtDbBlockTable;
        KtDbObjectId tableId;
        if (db->addKtDbObject(tableId, table) != Tavo::eOk) {
            delete table;
            return;
        }
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._setblockTable(tableId);
    }
    std::istringstream in(bytes);
    std::string code;
    std::string value;
    bool inBlock = false;
    // Group codes are often padded with blanks on the left, and files with CR LF line ends leave a
    // CR after getline. Both go, so "  0" with a trailing CR compares equal to "0".
    auto trim = [](std::string s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
            s.pop_back();
        while (!s.empty() && s.front() == ' ')
            s.erase(s.begin());
        return s;
    };
    // DXF text is a sequence of line pairs, a code and its value. Reading two lines at a time
    // keeps the loop in step, even over values that look like codes.
    while (std::getline(in, code) && std::getline(in, value)) {
        code = trim(code);
        value = trim(value);
        if (code == "0") {
            inBlock = value == "BLOCK" || value == "BLOCK_RECORD";
            continue;
        }
        if (!inBlock || code != "2")
            continue;
        // Only the first group 2 of a block counts as its name; the search starts again at the
        // next group 0 that opens a block.
        inBlock = false;
        const std::wstring name(value.begin(), value.end());
        // The same name can come from a block record and from the BLOCK entity. The first one
        // makes the record and the second is skipped.
        if (table->has(name.c_str()))
            continue;
        auto *record = new KtDbBlockTableRecord;
        KtDbObjectId id;
        // Once added, the record belongs to the table and is merely closed. If naming or adding
        // fails it is still owned here and has to be deleted.
        if (record->setName(name.c_str()) == Tavo::eOk && table->add(id, record) == Tavo::eOk)
            (void)record->close();
        else
            delete record;
    }
    (void)table->close();
}
} // namespace

using KtDbBlockReferenceCorpus = PvBlockCorpusTest;

TEST_F(KtDbBlockReferenceCorpus, InsertRecordsLoadAndWriteBackWhatWasRead)
{
    int inserts = 0;
    int unnamed = 0;
    int multiple = 0;
    // Path of the file whose blocks were added last. The walk delivers a file's objects together,
    // so comparing with it adds the blocks once, at the file's first INSERT.
    std::string blocksOf;
    (void)pvDbWalkCorpusDxfObjects<PvDbDxfRecordingInFiler>(
            "AC1001", "AC1027", nullptr,
            [](const std::wstring &section) {
                return section == L"BLOCKS" || section == L"ENTITIES";
            },
            [&](const std::wstring &type, PvDbDxfRecordingInFiler &filer,
                const PvDbCorpusDxfFile &file) {
                // Returning true lets the walk go on to the next object; false ends it.
                if (type != L"INSERT")
                    return true;
                if (blocksOf != file.path) {
                    refFilingAddBlocks(filer.database(), file.bytes);
                    blocksOf = file.path;
                }
                const bool r12 = isR12(file);
                SCOPED_TRACE(file.path + " INSERT #" + std::to_string(inserts));
                ++inserts;
                auto *reference = new KtDbBlockReference;
                KtDbObjectId id;
                EXPECT_EQ(filer.database()->addKtDbObject(id, reference), Tavo::eOk);
                // Recording is on just while the reference reads itself, so the groups kept are
                // those of this one INSERT.
                filer.groups.clear();
                filer.keep = true;
                filer.haltAtClassBoundries(!r12);
                KtDbImpObject *imp = KtDbSystemInternals::getImpObject(reference);
                EXPECT_EQ(r12 ? imp->dxfInFields_R12(&filer) : reference->dxfInFields(&filer),
                          Tavo::eOk);
                // The filer goes back to the walk, so recording and halting are switched off and
                // the status that ended the reading is cleared.
                filer.keep = false;
                filer.haltAtClassBoundries(false);
                filer.resetFilerStatus();
                // Closing gives a reference with attributes its sequence end, as loading does.
                EXPECT_EQ(reference->close(), Tavo::eOk);
                // The object is fetched anew by id, since the first pointer must not be used after
                // the close.
                KtDbObject *reopened = nullptr;
                EXPECT_EQ(ktdbOpenKtDbObject(reopened, id, KtDb::kForRead), Tavo::eOk);
                KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
                KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
                (void)filer.dwgVersion(version, release);
                // Written in the version the file was read in, so both sides use the same form and
                // can be compared group by group.
                PvDbDxfRecordingOutFiler out(version);
                EXPECT_EQ(r12 ? imp->dxfOutFields_R12(&out) : reopened->dxfOutFields(&out),
                          Tavo::eOk);
                (void)reopened->close();
                const std::vector<PvDbDxfGroup> read = refFilingOwn(filer.groups);
                // A multiple insert carries its own subclass marker in place of the
                // reference's; its groups are the multiple insert's to read.
                if (read.empty() && !r12) {
                    ++multiple;
                    return true;
                }
                const std::vector<PvDbDxfGroup> written = refFilingOwn(
                        r12 ? out.groups : pvDbDxfOwnGroups(out.groups, L"AcDbBlockReference"));
                std::vector<short> readCodes;
                std::vector<short> writtenCodes;
                for (const PvDbDxfGroup &group : read)
                    readCodes.push_back(group.code);
                for (const PvDbDxfGroup &group : written)
                    writtenCodes.push_back(group.code);
                // Some writers put 50 after 43 or 66 after 10: the same groups, in any order.
                std::sort(readCodes.begin(), readCodes.end());
                std::sort(writtenCodes.begin(), writtenCodes.end());
                // The codes are compared before the values, so a missing or surplus group is
                // reported as such and not as a run of wrong pairs.
                EXPECT_EQ(writtenCodes, readCodes);
                pvDbDxfPairGroups(read, written, [&](const PvDbDxfGroup &o, const PvDbDxfGroup &i) {
                    // A block the file does not define resolves to nothing and is written with an
                    // empty name. That is counted and printed with the name that was read, not
                    // treated as a failure.
                    if (o.code == 2 && o.text.empty()) {
                        ++unnamed;
                        std::printf("unresolved block name \"%ls\" in %s\n", i.text.c_str(),
                                    file.path.c_str());
                    } else
                        pvDbDxfExpectSameValue(o, i);
                });
                // The walk stops at the first INSERT that fails, which keeps the report to the
                // record that matters.
                return !::testing::Test::HasFailure();
            });
    std::printf("INSERT records: %d (%d naming a block the file lacks, %d multiple inserts)\n",
                inserts, unnamed, multiple);
    // 221 INSERT records lie in these files; the walk hands over 202 of them, since it loses
    // its place in one R12 file of the corpus (example_r12) before the last 19.
    EXPECT_GE(inserts, 202);
}
