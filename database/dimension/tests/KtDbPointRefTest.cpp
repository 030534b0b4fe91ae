// Point references: copying, their DWG and DXF forms with the damage a file may carry, paths
// into external references, and evaluation of the snap types on live geometry.

#include "KtDbPointRef.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDxfOutFiler.h"
#include "KtDbEllipse.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyline.h"
#include "KtDbRay.h"
#include "KtDbViewport.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbPointRefFuzzDriver.h"
#include "PvEntityHostedTest.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The memory filer as a filer of a chosen kind.
class PointRefFiler : public PvDbMemoryTestFiler
{
public:
    explicit PointRefFiler(int type = KtDb::kFileFiler) : m_type(type) {}

    // Only the reported kind changes; storing and reading the bytes stays with the base class. A
    // difference between two kinds in these tests therefore comes from how the reference code
    // reacts to filerType().
    int filerType() const override { return m_type; }

private:
    int m_type;
};

/// Counts its instances, so that a test sees a nested reference go away.
class PointRefCounted : public KtDbOsnapPointRef
{
public:
    PointRefCounted() { ++s_alive; }

    // The override makes deletion through a base pointer reach this destructor, which is how the
    // owning reference destroys its nested one. The count therefore falls however the instance is
    // held.
    ~PointRefCounted() override { --s_alive; }

    // One count for the whole process. The test compares it with absolute numbers, so whatever
    // creates an instance has to see it destroyed again, or a later run in the same process would
    // start above zero.
    static int s_alive;
};

int PointRefCounted::s_alive = 0;

// Checks with EXPECT, so a wrong x still lets y and z be reported. The tolerance is absolute: for
// coordinates far above ordinary drawing size it accepts only the exact value.
void expectPoint(const KtGePoint3d &got, const KtGePoint3d &want, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The helpers return values, and gtest's ASSERT macros work only in functions returning void, so
// the helpers check with EXPECT and carry on after a failure. Entities are handed over as raw
// pointers and known afterwards by id alone; a test that wants to change one opens it again.
class KtDbPointRefTest : public PvEntityHostedTest
{
protected:
    KtDbObjectId addLine(const KtGePoint3d &from, const KtGePoint3d &to)
    {
        return appendToModelSpace(new KtDbLine(from, to));
    }

    // Closes the table before returning, so that a later open for write, such as the one in
    // addBlock, does not meet a reader that is still open. The id stays usable after the close.
    KtDbObjectId spaceId(const wchar_t *name) const
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->getAt(name, id), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    // Unlike appendToModelSpace this takes any block record as owner, which is what puts a line
    // inside a block definition or a viewport into paper space. The entity is still open after the
    // append, so it is closed here as well; otherwise evaluating a reference to it could not open
    // it as usual.
    KtDbObjectId appendTo(const KtDbObjectId &owner, KtDbEntity *entity)
    {
        KtDbBlockTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(owner, record, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(record->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        return id;
    }

    /// A block named name (an external reference's when xref) holding a line.
    KtDbObjectId addBlock(const wchar_t *name, bool xref, KtDbObjectId &lineId,
                          const KtGePoint3d &origin = KtGePoint3d::kOrigin)
    {
        auto *record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        EXPECT_EQ(record->setOrigin(origin), Tavo::eOk);
        // These two settings are the only difference between the blocks the tests build, so they
        // alone decide whether isXrefObj splits a path that runs through an insert of the block.
        if (xref) {
            EXPECT_EQ(record->setPathName(L"other.dwg"), Tavo::eOk);
            EXPECT_EQ(record->setIsFromExternalReference(true), Tavo::eOk);
        }
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        (void)addLine(KtGePoint3d(), KtGePoint3d()); // a neighbour with another handle
        // The tests count on these coordinates: the line's midpoint is (2,1) and its end (3,1) in
        // block coordinates, before the insert's position and the block's origin are applied.
        lineId = appendTo(id, new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(3, 1, 0)));
        return id;
    }

    /// A paper-space viewport centred at (5,5) of height 10 showing view height 20 around
    /// (2,2): paper = (5,5) + 0.5 * (model - (2,2)).
    KtDbObjectId addViewport()
    {
        auto *viewport = new KtDbViewport;
        EXPECT_EQ(viewport->setCenterPoint(KtGePoint3d(5, 5, 0)), Tavo::eOk);
        EXPECT_EQ(viewport->setWidth(10), Tavo::eOk);
        EXPECT_EQ(viewport->setHeight(10), Tavo::eOk);
        EXPECT_EQ(viewport->setViewHeight(20), Tavo::eOk);
        EXPECT_EQ(viewport->setViewCenter(KtGePoint2d(2, 2)), Tavo::eOk);
        // The viewport has to sit in paper space: a path that starts with it then leads from paper
        // to model space, which is what isTransSpatial and the viewport matrix are tested on.
        return appendTo(spaceId(L"*Paper_Space"), viewport);
    }

    /// DXF text of the reference as its owner writes it.
    std::string dxfText(const KtDbPointRef &ref)
    {
        PvTempDir dir;
        const std::string path = dir.path() + "/ref.dxf";
        {
            // The inner scope destroys the filer before the file is opened for reading below. Read
            // any earlier, the text could lack what the filer still buffers.
            KtDbDxfOutFiler out(std::wstring(path.begin(), path.end()).c_str(), db.get());
            EXPECT_EQ(KtDbPointRef::dxfOutFields(&out, db.get(), &ref), Tavo::eOk);
        }
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // Parses groups given as text. On return the caller owns whatever ref points to, on failure
    // too. With nextGroup, one more group is read after the reference and its code stored as text,
    // which shows where the reader stopped; if no group can be read, the string is left as it was.
    Tavo::ErrorStatus readDxf(const std::string &groups, KtDbPointRef *&ref,
                              std::string *nextGroup = nullptr)
    {
        PvEntityDxfGroups dxf(db.get(), groups);
        const Tavo::ErrorStatus es = KtDbPointRef::dxfInFields(dxf.filer.get(), db.get(), ref);
        if (nextGroup) {
            resbuf rb{};
            if (dxf.filer->readResBuf(&rb) == Tavo::eOk)
                *nextGroup = std::to_string(rb.restype);
        }
        return es;
    }

    // A failed cast is recorded but null is still returned, so callers that go on to use the
    // result check it again with ASSERT_NE. The pointer is the same object seen as its derived
    // class; ownership stays where it was.
    static KtDbOsnapPointRef *asOsnap(KtDbPointRef *ref)
    {
        KtDbOsnapPointRef *osnap = KtDbOsnapPointRef::cast(ref);
        EXPECT_NE(osnap, nullptr);
        return osnap;
    }
};

// ---- Classes and copying --------------------------------------------------------------------

TEST_F(KtDbPointRefTest, ClassesAreRegisteredBelowTheirParents)
{
    ASSERT_NE(KtDbOsnapPointRef::desc(), nullptr);
    // This name is also what the DWG and DXF forms carry in front of a reference, and the tests
    // below write it by hand, so changing it would make stored references unreadable.
    EXPECT_STREQ(KtDbOsnapPointRef::desc()->name(), L"AcDbOsnapPointRef");
    EXPECT_STREQ(KtDbOsnapPointRef::desc()->dxfName(), L"OSNAPPOINTREF");
    EXPECT_TRUE(KtDbOsnapPointRef::desc()->isDerivedFrom(KtDbPointRef::desc()));
    EXPECT_STREQ(KtDbPointRef::desc()->myParent()->name(), L"VuRuVuvuvu");
    ASSERT_NE(KtDbCustomOsnapInfo::desc(), nullptr);
    int version = 0;
    int release = 0;
    KtDbOsnapPointRef::desc()->getClassVersion(version, release);
    EXPECT_EQ(version, 23);
    EXPECT_EQ(release, 12);
    // create() makes the object from the class description alone, the way a reader does that knows
    // only a name from the data. The checks on it fix the state before any field is read: no snap
    // type and no nested reference.
    std::unique_ptr<KtRxObject> made(KtDbOsnapPointRef::desc()->create());
    const KtDbOsnapPointRef *fresh = KtDbOsnapPointRef::cast(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->osnapType(), KtDbPointRef::kSnapNone);
    EXPECT_EQ(fresh->lastPointRef(), nullptr);
}

TEST_F(KtDbPointRefTest, CloneCopiesTheNestedReferenceAndNoHandles)
{
    KtDbOsnapPointRef source(KtGePoint3d(1, 2, 3));
    // Each property gets a value other than its default, so that a field forgotten in the copy
    // shows up as a difference.
    ASSERT_EQ(source.setOsnapType(KtDbPointRef::kSnapPerpendicular), Tavo::eOk);
    ASSERT_EQ(source.setIdPath(KtDbFullSubentPath(addLine({0, 0, 0}, {1, 0, 0}), 2, 7)), Tavo::eOk);
    ASSERT_EQ(source.setNearPointParam(0.25), Tavo::eOk);
    ASSERT_EQ(source.setLastPointRef(new KtDbOsnapPointRef(KtGePoint3d(9, 9, 9))), Tavo::eOk);
    KtDbHandleArray handles;
    handles.append(KtDbHandle(0x2A));
    ASSERT_EQ(source.setXrefHandles(handles), Tavo::eOk);

    std::unique_ptr<KtRxObject> copy(source.clone());
    const KtDbOsnapPointRef *clone = KtDbOsnapPointRef::cast(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->osnapType(), KtDbPointRef::kSnapPerpendicular);
    KtDbFullSubentPath a;
    KtDbFullSubentPath b;
    (void)source.getIdPath(a);
    (void)clone->getIdPath(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(clone->nearPointParam(), 0.25);
    ASSERT_NE(clone->lastPointRef(), nullptr);
    // The nested reference has to be a second object with the same content. Each reference deletes
    // the one it holds, so a shared pointer would be freed twice when source and clone go away.
    EXPECT_NE(clone->lastPointRef(), source.lastPointRef());
    expectPoint(KtDbOsnapPointRef::cast(clone->lastPointRef())->point(), {9, 9, 9});
    KtDbHandleArray got;
    (void)clone->getXrefHandles(got);
    // The source holds the handle 0x2A here, so the empty list shows that handles are left out on
    // purpose while the paths are copied.
    EXPECT_TRUE(got.isEmpty());

    // Assignment leaves the target's handle lists as they were.
    KtDbOsnapPointRef target;
    KtDbHandleArray kept;
    kept.append(KtDbHandle(0x77));
    (void)target.setXrefIntHandles(kept);
    // The cast makes the source a plain KtDbPointRef for overload resolution, so the assignment
    // taking the base type runs. It still has to bring over what belongs to the derived class,
    // such as the snap type checked next.
    target = static_cast<const KtDbPointRef &>(source);
    EXPECT_EQ(target.osnapType(), KtDbPointRef::kSnapPerpendicular);
    (void)target.getXrefIntHandles(got);
    ASSERT_EQ(got.length(), 1);
    EXPECT_EQ(got[0], KtDbHandle(0x77));

    EXPECT_EQ(target.copyFrom(nullptr), Tavo::eInvalidInput);
    // A class description is itself a run-time typed object but no point reference, so it serves
    // as a non-null argument of the wrong type. Both refusals are reported by status.
    EXPECT_EQ(target.copyFrom(KtDbPointRef::desc()), Tavo::eInvalidInput);
}

TEST_F(KtDbPointRefTest, ANewNestedReferenceFreesTheOldOne)
{
    {
        KtDbOsnapPointRef ref;
        ASSERT_EQ(ref.setLastPointRef(new PointRefCounted), Tavo::eOk);
        ASSERT_EQ(PointRefCounted::s_alive, 1);
        // The second instance raises the count to 2 and freeing the first brings it back to 1. A
        // setter that only overwrote its pointer would leave 2.
        ASSERT_EQ(ref.setLastPointRef(new PointRefCounted), Tavo::eOk);
        EXPECT_EQ(PointRefCounted::s_alive, 1);
        // Hands the reference the very object it already holds. A setter that deleted the old one
        // without comparing would drop the count to 0 and keep a pointer to freed memory.
        ASSERT_EQ(ref.setLastPointRef(ref.lastPointRef()), Tavo::eOk);
        EXPECT_EQ(PointRefCounted::s_alive, 1);
    }
    // The end of the scope destroyed the outer reference, and the nested one with it.
    EXPECT_EQ(PointRefCounted::s_alive, 0);
}

// ---- DWG ------------------------------------------------------------------------------------

TEST_F(KtDbPointRefTest, DwgRoundTripOfAnIntersectionRestoresBothPathsAndTheNestedReference)
{
    const KtDbObjectId first = addLine({0, 0, 0}, {1, 0, 0});
    const KtDbObjectId second = addLine({0, 1, 0}, {1, 2, 0});
    KtDbOsnapPointRef ref;
    (void)ref.setOsnapType(KtDbPointRef::kSnapIntersection);
    (void)ref.setIdPath(KtDbFullSubentPath(first, 2, -3));
    (void)ref.setIntIdPath(KtDbFullSubentPath(second, 1, 4));
    (void)ref.setNearPointParam(0.125);
    (void)ref.setPoint(KtGePoint3d(1, 2, 3));
    (void)ref.setLastPointRef(new KtDbOsnapPointRef(KtGePoint3d(4, 5, 6)));

    // These three kinds all write the class name first, so the reader can build the object from a
    // null pointer. Each pass uses a new filer, so no bytes of one kind are read as another's.
    for (const int type : {int(KtDb::kFileFiler), int(KtDb::kCopyFiler), int(KtDb::kUndoFiler)}) {
        SCOPED_TRACE(type);
        PointRefFiler filer(type);
        ASSERT_EQ(KtDbPointRef::dwgOutFields(&filer, db.get(), &ref), Tavo::eOk);
        filer.rewindForRead();
        // Null asks the reader to create the reference; the result belongs to the caller, hence
        // the unique_ptr right after the read.
        KtDbPointRef *read = nullptr;
        ASSERT_EQ(KtDbPointRef::dwgInFields(&filer, db.get(), read), Tavo::eOk);
        std::unique_ptr<KtDbPointRef> owned(read);
        const KtDbOsnapPointRef *back = asOsnap(read);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->osnapType(), KtDbPointRef::kSnapIntersection);
        KtDbFullSubentPath path;
        (void)back->getIdPath(path);
        EXPECT_EQ(path, KtDbFullSubentPath(first, 2, -3));
        (void)back->getIntIdPath(path);
        EXPECT_EQ(path, KtDbFullSubentPath(second, 1, 4));
        // 0.125 is exact in binary, so plain equality is enough; no rounding can come in between
        // writing and reading.
        EXPECT_EQ(back->nearPointParam(), 0.125);
        expectPoint(back->point(), {1, 2, 3});
        ASSERT_NE(KtDbOsnapPointRef::cast(back->lastPointRef()), nullptr);
        expectPoint(KtDbOsnapPointRef::cast(back->lastPointRef())->point(), {4, 5, 6});
    }

    // Other types carry no second path; an id filer writes no class name.
    KtDbOsnapPointRef plain;
    (void)plain.setOsnapType(KtDbPointRef::kSnapEndpoint);
    (void)plain.setIntIdPath(KtDbFullSubentPath(second, 1, 4));
    // The snap type here is an endpoint although an intersection path is set. The bytes must match
    // a form built by hand: type 1, an id count of 0 with nothing more for that path, the
    // parameter, the point, and false for no nested reference. A second path or a class name would
    // make the two differ.
    PointRefFiler plainFiler(KtDb::kIdFiler);
    ASSERT_EQ(KtDbPointRef::dwgOutFields(&plainFiler, db.get(), &plain), Tavo::eOk);
    PointRefFiler bare(KtDb::kIdFiler);
    (void)bare.writeUInt8(1);
    (void)bare.writeInt32(0);
    (void)bare.writeDouble(0.0);
    (void)bare.writePoint3d(KtGePoint3d());
    (void)bare.writeBool(false);
    EXPECT_EQ(plainFiler.bytes(), bare.bytes());
}

TEST_F(KtDbPointRefTest, DwgUndoReadReplacesThePathsOfTheReferenceItHas)
{
    const KtDbObjectId first = addLine({0, 0, 0}, {1, 0, 0});
    const KtDbObjectId second = addLine({0, 1, 0}, {1, 2, 0});
    KtDbOsnapPointRef ref;
    (void)ref.setOsnapType(KtDbPointRef::kSnapApparentIntersection);
    (void)ref.setIdPath(KtDbFullSubentPath(first, 0, 0));
    (void)ref.setIntIdPath(KtDbFullSubentPath(second, 0, 0));
    PointRefFiler filer(KtDb::kUndoFiler);
    ASSERT_EQ(KtDbPointRef::dwgOutFields(&filer, db.get(), &ref), Tavo::eOk);

    // The two paths are deliberately the wrong way round compared with what was written. A read
    // that kept the old ids, or added the new ones behind them, would fail the comparisons below.
    auto *existing = new KtDbOsnapPointRef;
    (void)existing->setIdPath(KtDbFullSubentPath(second, 0, 0));
    (void)existing->setIntIdPath(KtDbFullSubentPath(first, 0, 0));
    KtDbPointRef *target = existing;
    filer.rewindForRead();
    ASSERT_EQ(KtDbPointRef::dwgInFields(&filer, db.get(), target), Tavo::eOk);
    std::unique_ptr<KtDbPointRef> owned(target);
    // An undo read fills the object it is given instead of making another, so pointers to the
    // reference held elsewhere stay good across an undo.
    EXPECT_EQ(target, existing);
    KtDbFullSubentPath path;
    (void)existing->getIdPath(path);
    EXPECT_EQ(path, KtDbFullSubentPath(first, 0, 0));
    (void)existing->getIntIdPath(path);
    EXPECT_EQ(path, KtDbFullSubentPath(second, 0, 0));

    // Filers that name no class read in place and need a reference.
    PointRefFiler idFiler(KtDb::kIdXlateFiler);
    KtDbPointRef *none = nullptr;
    EXPECT_EQ(KtDbPointRef::dwgInFields(&idFiler, db.get(), none), Tavo::eInvalidInput);
    EXPECT_EQ(KtDbPointRef::dwgInFields(nullptr, db.get(), none), Tavo::eInvalidInput);
    EXPECT_EQ(KtDbPointRef::dwgOutFields(nullptr, db.get(), &ref), Tavo::eInvalidInput);
}

TEST_F(KtDbPointRefTest, DwgDataThatCannotBeAReferenceIsRefused)
{
    // Writes the start of a named reference, the class name and the snap type, so that each case
    // below differs only in the data after it.
    const auto header = [](PointRefFiler &filer, const wchar_t *name, int type) {
        (void)filer.writeString(name);
        (void)filer.writeUInt8(static_cast<unsigned char>(type));
    };

    struct Case
    {
        const char *what;
        std::function<void(PointRefFiler &)> write;
        Tavo::ErrorStatus status;
    };

    // The statuses fall into two groups. When the class name leads to no point reference, the
    // answer is eMakeMeProxy; when the name is fine but the data behind it are not, it is
    // eDwgObjectImproperlyRead.
    const Case cases[] = {
            {"a class that is no point reference",
             [&](PointRefFiler &f) { (void)f.writeString(L"AcDbLine"); }, Tavo::eMakeMeProxy},
            {"an unknown class", [&](PointRefFiler &f) { (void)f.writeString(L"NoSuchRef"); },
             Tavo::eMakeMeProxy},
            {"a negative id count",
             [&](PointRefFiler &f) {
                 // The id count follows the type directly. Taken as a loop limit, -1 would read no
                 // ids and pass for an empty path; taken as unsigned, it would be huge. The reader
                 // has to refuse it as it stands.
                 header(f, L"AcDbOsnapPointRef", 1);
                 (void)f.writeInt32(-1);
             },
             Tavo::eDwgObjectImproperlyRead},
            {"more ids than the data hold",
             [&](PointRefFiler &f) {
                 // The count promises a million ids while only one more integer follows. The
                 // reader has to notice that the data run out and report it, not return a path
                 // filled with null ids.
                 header(f, L"AcDbOsnapPointRef", 1);
                 (void)f.writeInt32(1000000);
                 (void)f.writeInt32(0);
             },
             Tavo::eDwgObjectImproperlyRead},
            {"a negative handle count",
             [&](PointRefFiler &f) {
                 // One null id, then a subentity type and index of 0, make a complete path. Only
                 // then comes the handle count, so the failure is known to come from the handles
                 // and not from the ids.
                 header(f, L"AcDbOsnapPointRef", 1);
                 (void)f.writeInt32(1);
                 (void)f.writeSoftPointerId(KtDbSoftPointerId());
                 (void)f.writeUInt32(0);
                 (void)f.writeInt32(0);
                 (void)f.writeInt32(-5);
             },
             Tavo::eDwgObjectImproperlyRead},
            {"more handles than the data hold",
             [&](PointRefFiler &f) {
                 // The largest positive 32-bit count passes a test for negative numbers and can
                 // only be refused by comparing it with the data that are left.
                 header(f, L"AcDbOsnapPointRef", 1);
                 (void)f.writeInt32(1);
                 (void)f.writeSoftPointerId(KtDbSoftPointerId());
                 (void)f.writeUInt32(0);
                 (void)f.writeInt32(0);
                 (void)f.writeInt32(0x7FFFFFFF);
             },
             Tavo::eDwgObjectImproperlyRead},
            {"references nested without end",
             [&](PointRefFiler &f) {
                 // Each round writes a full reference with an empty path whose last flag announces
                 // another one inside it. After 64 rounds the data end while one is still
                 // promised, so the read fails whether it stops at a depth limit or at the end of
                 // the data.
                 for (int i = 0; i < 64; ++i) {
                     header(f, L"AcDbOsnapPointRef", 0);
                     (void)f.writeInt32(0);
                     (void)f.writeDouble(0.0);
                     (void)f.writePoint3d(KtGePoint3d());
                     (void)f.writeBool(true);
                 }
             },
             Tavo::eDwgObjectImproperlyRead},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PointRefFiler filer;
        c.write(filer);
        filer.rewindForRead();
        KtDbPointRef *ref = nullptr;
        EXPECT_EQ(KtDbPointRef::dwgInFields(&filer, db.get(), ref), c.status);
        // A failed read may already have created the reference before it met the bad data. It
        // belongs to the test then, and deleting null does nothing in the cases where none was
        // made.
        delete ref;
    }
}

// ---- DXF ------------------------------------------------------------------------------------

TEST_F(KtDbPointRefTest, DxfRoundTripKeepsTheGroupsAndLeavesTheNextGroupToTheCaller)
{
    const KtDbObjectId first = addLine({0, 0, 0}, {1, 0, 0});
    const KtDbObjectId second = addLine({0, 1, 0}, {1, 2, 0});
    KtDbOsnapPointRef ref;
    (void)ref.setOsnapType(KtDbPointRef::kSnapIntersection);
    (void)ref.setIdPath(KtDbFullSubentPath(first, 2, -3));
    (void)ref.setIntIdPath(KtDbFullSubentPath(second, 1, 4));
    (void)ref.setNearPointParam(0.1234567890123456);
    (void)ref.setPoint(KtGePoint3d(1, 2, 3));
    // The nested reference has a type and a path of its own, so its groups use the same codes as
    // the outer one's. The checks at the end show that the reader assigns them to the right level.
    auto *nested = new KtDbOsnapPointRef;
    (void)nested->setOsnapType(KtDbPointRef::kSnapMidpoint);
    (void)nested->setIdPath(KtDbFullSubentPath(second, 0, 0));
    (void)ref.setLastPointRef(nested);

    const std::string text = dxfText(ref);
    EXPECT_NE(text.find("AcDbOsnapPointRef"), std::string::npos) << text;
    EXPECT_NE(text.find("332"), std::string::npos) << text;
    KtDbPointRef *read = nullptr;
    std::string next;
    ASSERT_EQ(readDxf(text, read, &next), Tavo::eOk) << text;
    std::unique_ptr<KtDbPointRef> owned(read);
    // The group after the reference comes out unread: the reader stops at the first code that is
    // not its own and leaves it. If it swallowed that group, the owner would miss the start of
    // what follows.
    EXPECT_EQ(next, "0");
    const KtDbOsnapPointRef *back = asOsnap(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->osnapType(), KtDbPointRef::kSnapIntersection);
    KtDbFullSubentPath path;
    (void)back->getIdPath(path);
    EXPECT_EQ(path, KtDbFullSubentPath(first, 2, -3));
    (void)back->getIntIdPath(path);
    EXPECT_EQ(path, KtDbFullSubentPath(second, 1, 4));
    // The value has sixteen significant digits, so a writer that rounded to fewer would fail here.
    // The comparison allows a few units in the last place for the trip through text.
    EXPECT_DOUBLE_EQ(back->nearPointParam(), 0.1234567890123456);
    expectPoint(back->point(), {1, 2, 3});
    const KtDbOsnapPointRef *backNested = KtDbOsnapPointRef::cast(back->lastPointRef());
    ASSERT_NE(backNested, nullptr);
    EXPECT_EQ(backNested->osnapType(), KtDbPointRef::kSnapMidpoint);
    (void)backNested->getIdPath(path);
    EXPECT_EQ(path, KtDbFullSubentPath(second, 0, 0));

    // An empty path writes no path groups.
    const std::string empty = dxfText(KtDbOsnapPointRef(KtGePoint3d(1, 1, 1)));
    EXPECT_EQ(empty.find("331"), std::string::npos) << empty;
    // Group codes are padded on the left to three columns, so the line break and the blank tie the
    // search to a code line; the digits 73 inside some value do not match.
    EXPECT_EQ(empty.find("\n 73"), std::string::npos) << empty;
}

TEST_F(KtDbPointRefTest, DxfReadSkipsWhatNamesNothingAndRefusesWhatIsNoReference)
{
    // Null ids and handles that are no number are skipped; without 332 the intersection path
    // stays as it was, and 73/91 still give the main subentity.
    KtDbPointRef *read = nullptr;
    // The groups in order: type 6, a null id, subentity type 2 with index -7, the handle text zz
    // that is no number, the handle 1F, parameter 0.5, the point (1,2,3), and 0 for no nested
    // reference. The read succeeds as a whole although two of the entries are dropped.
    ASSERT_EQ(readDxf("1\nAcDbOsnapPointRef\n72\n6\n331\n0\n73\n2\n91\n-7\n301\nzz\n301\n1F\n"
                      "40\n0.5\n10\n1\n20\n2\n30\n3\n75\n0\n",
                      read),
              Tavo::eOk);
    std::unique_ptr<KtDbPointRef> owned(read);
    const KtDbOsnapPointRef *back = asOsnap(read);
    ASSERT_NE(back, nullptr);
    KtDbFullSubentPath path;
    (void)back->getIdPath(path);
    EXPECT_TRUE(path.objectIds().isEmpty());
    EXPECT_EQ(path.subentId().type(), 2u);
    EXPECT_EQ(path.subentId().index(), -7);
    KtDbHandleArray handles;
    (void)back->getXrefHandles(handles);
    ASSERT_EQ(handles.length(), 1);
    EXPECT_EQ(handles[0], KtDbHandle(0x1F));
    // No object id survived the read, so there is no geometry to refer to, and the reference says
    // so even though the subentity and one handle are there.
    EXPECT_TRUE(back->isGeomErased());

    struct Case
    {
        const char *what;
        std::string groups;
        Tavo::ErrorStatus status;
    };

    // The class name has to be the first group, so a reference that starts with its type is
    // refused like one of an unknown class. In the last case the outer reference is valid, and the
    // bad class of its nested one still fails the whole read.
    const Case cases[] = {
            {"no group 1 first", "72\n1\n", Tavo::eMakeMeProxy},
            {"a class that is no point reference", "1\nAcDbLine\n72\n1\n", Tavo::eMakeMeProxy},
            {"an unknown class", "1\nNoSuchRef\n", Tavo::eMakeMeProxy},
            {"a nested reference that is none", "1\nAcDbOsnapPointRef\n75\n1\n1\nAcDbLine\n",
             Tavo::eMakeMeProxy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KtDbPointRef *ref = nullptr;
        EXPECT_EQ(readDxf(c.groups, ref), c.status);
        delete ref;
    }
    // Every level is a class name and a flag that announces the next level. The status differs
    // from the proxy cases above because each name is valid and only the sequence never comes to
    // an end.
    std::string deep;
    for (int i = 0; i < 64; ++i)
        deep += "1\nAcDbOsnapPointRef\n75\n1\n";
    KtDbPointRef *ref = nullptr;
    EXPECT_EQ(readDxf(deep, ref), Tavo::eBadDxfSequence);
    // The levels read before the failure may hang on ref as a chain; deleting the outermost one
    // frees those nested in it.
    delete ref;
}

// ---- Paths into external references --------------------------------------------------------

TEST_F(KtDbPointRefTest, AnXrefPathThroughAViewportIsFiledByHandleAndRebound)
{
    KtDbObjectId inner;
    const KtDbObjectId block = addBlock(L"XREF1", true, inner);
    // The insert at (10,0,0) carries the block line's midpoint (2,1) to (12,1) in model space, the
    // value the viewport arithmetic further down starts from.
    const KtDbObjectId insert = appendToModelSpace(new KtDbBlockReference({10, 0, 0}, block));
    const KtDbObjectId viewport = addViewport();
    KtDbObjectIdArray ids;
    // The path runs from the outside in: the viewport in paper space, the insert in model space,
    // then the line in the block. Each id is found within the one before it, so the order matters.
    ids.append(viewport);
    ids.append(insert);
    ids.append(inner);
    const KtDbFullSubentPath path(ids, KtDbSubentId());
    KtDbOsnapPointRef ref(KtDbPointRef::kSnapMidpoint, &path);
    ASSERT_TRUE(ref.isTransSpatial(true));
    KtDbObjectIdArray outer;
    KtDbObjectIdArray innerIds;
    ASSERT_TRUE(ref.isXrefObj(outer, innerIds, true));
    // The split falls behind the insert. Viewport and insert belong to this drawing and stay ids;
    // the line belongs to the external reference and goes to the inner list.
    ASSERT_EQ(outer.length(), 2);
    ASSERT_EQ(innerIds.length(), 1);
    KtDbHandleArray handles;
    (void)ref.getXrefHandles(handles);
    ASSERT_EQ(handles.length(), 1);
    // No handle was set by the test, so this one was derived from the path given to the
    // constructor.
    EXPECT_EQ(handles[0], inner.handle());

    PointRefFiler filer;
    ASSERT_EQ(KtDbPointRef::dwgOutFields(&filer, db.get(), &ref), Tavo::eOk);
    filer.rewindForRead();
    KtDbPointRef *read = nullptr;
    ASSERT_EQ(KtDbPointRef::dwgInFields(&filer, db.get(), read), Tavo::eOk);
    std::unique_ptr<KtDbPointRef> owned(read);
    KtDbOsnapPointRef *back = asOsnap(read);
    ASSERT_NE(back, nullptr);
    KtDbFullSubentPath loaded;
    (void)back->getIdPath(loaded);
    // After the read only the two outer ids are there, and the line is known by its handle alone.
    // Until updateXrefSubentPath has looked that handle up in the insert's block, the path ends at
    // the insert.
    EXPECT_EQ(loaded.objectIds().length(), 2);
    ASSERT_EQ(back->updateXrefSubentPath(), Tavo::eOk);
    (void)back->getIdPath(loaded);
    EXPECT_EQ(loaded, path);

    // The model-space midpoint (12,1,0) through the viewport: (5,5) + 0.5 * ((12,1) - (2,2)).
    KtGePoint3d at;
    ASSERT_EQ(back->evalPoint(at), Tavo::eOk);
    expectPoint(at, {10, 4.5, 0});

    // A handle the block does not hold leaves the path empty, and evaluation fails.
    KtDbHandleArray wrong;
    wrong.append(KtDbHandle(0xFFFFF));
    (void)back->setIdPath(KtDbFullSubentPath(outer, KtDbSubentId()));
    (void)back->setXrefHandles(wrong);
    // The update reports eOk although the handle leads nowhere. The lost object shows only in the
    // emptied path and in evalPoint, so a caller cannot take this status as proof that the path
    // was rebound.
    ASSERT_EQ(back->updateXrefSubentPath(), Tavo::eOk);
    (void)back->getIdPath(loaded);
    EXPECT_TRUE(loaded.objectIds().isEmpty());
    EXPECT_EQ(back->evalPoint(at), Tavo::eInvalidInput);

    // A block that is no external reference keeps its whole path.
    KtDbObjectId local;
    const KtDbObjectId plainBlock = addBlock(L"LOCAL", false, local);
    KtDbObjectIdArray plainIds;
    plainIds.append(appendToModelSpace(new KtDbBlockReference({0, 0, 0}, plainBlock)));
    plainIds.append(local);
    KtDbOsnapPointRef plain;
    (void)plain.setIdPath(KtDbFullSubentPath(plainIds, KtDbSubentId()));
    // The array still holds the two ids from the first isXrefObj call. Cleared first, it shows
    // that a path without an external reference adds nothing to it.
    outer.setLogicalLength(0);
    EXPECT_FALSE(plain.isXrefObj(outer, innerIds, true));
    EXPECT_TRUE(outer.isEmpty());
}

TEST_F(KtDbPointRefTest, GeometryIsErasedWhenAPathIsMissingOrItsObjectGone)
{
    const KtDbObjectId line = addLine({0, 0, 0}, {1, 0, 0});
    const KtDbFullSubentPath path(line, 0, 0);
    KtDbOsnapPointRef intersection(KtDbPointRef::kSnapIntersection, &path);
    // The line itself exists, but an intersection needs two paths and was given one, so it counts
    // as erased from the start. The endpoint reference below is content with the same single path.
    EXPECT_TRUE(intersection.isGeomErased());
    KtDbOsnapPointRef end(KtDbPointRef::kSnapEndpoint, &path);
    EXPECT_FALSE(end.isGeomErased());
    KtArray<KtDbFullSubentPath> paths;
    ASSERT_EQ(end.getEntities(paths, true), Tavo::eOk);
    EXPECT_EQ(paths.length(), 1);
    KtDbLine *open = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(line, open, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(open->erase(), Tavo::eOk);
    // The line has to be closed before the reference is asked, because it opens the object itself.
    // The id in the path stays the same; it now leads to an erased object.
    ASSERT_EQ(open->close(), Tavo::eOk);
    EXPECT_TRUE(end.isGeomErased());
    KtGePoint3d at;
    EXPECT_EQ(end.evalPoint(at), Tavo::eInvalidInput);
}

// ---- Evaluation -----------------------------------------------------------------------------

TEST_F(KtDbPointRefTest, EndpointReferencesFollowThePickAndTheCurve)
{
    const KtDbFullSubentPath line(addLine({0, 0, 0}, {10, 0, 0}), 0, 0);
    const KtGePoint3d nearStart(3, 1, 0);
    const KtGePoint3d middle(5, 0, 0);
    const KtGePoint3d nearEnd(8, 0, 0);
    KtGePoint3d at;
    // The constructor turns the pick into a choice of end. The pick (3,1) lies about 3.2 from the
    // start and 7.1 from the end, so the requested endpoint becomes a start point.
    KtDbOsnapPointRef start(KtDbPointRef::kSnapEndpoint, &line, nullptr, &nearStart);
    EXPECT_EQ(start.osnapType(), KtDbPointRef::kSnapStartpoint);
    ASSERT_EQ(start.evalPoint(at), Tavo::eOk);
    expectPoint(at, {0, 0, 0});
    // At (5,0) both ends are 5 away, and the tie goes to the start.
    KtDbOsnapPointRef tie(KtDbPointRef::kSnapEndpoint, &line, nullptr, &middle);
    EXPECT_EQ(tie.osnapType(), KtDbPointRef::kSnapStartpoint);
    KtDbOsnapPointRef end(KtDbPointRef::kSnapEndpoint, &line, nullptr, &nearEnd);
    EXPECT_EQ(end.osnapType(), KtDbPointRef::kSnapEndpoint);
    ASSERT_EQ(end.evalPoint(at), Tavo::eOk);
    expectPoint(at, {10, 0, 0});

    auto *ray = new KtDbRay;
    (void)ray->setBasePoint(KtGePoint3d(2, 3, 0));
    (void)ray->setUnitDir(KtGeVector3d(1, 0, 0));
    const KtDbFullSubentPath rayPath(appendToModelSpace(ray), 0, 0);
    // A ray has only one end, so its endpoint is the base point. Without a pick the type given to
    // the constructor is not changed.
    KtDbOsnapPointRef onRay(KtDbPointRef::kSnapEndpoint, &rayPath);
    ASSERT_EQ(onRay.evalPoint(at), Tavo::eOk);
    expectPoint(at, {2, 3, 0});

    // A clockwise arc segment runs from its polyline's second vertex to its first.
    auto *pline = new KtDbPolyline;
    (void)pline->addVertexAt(0, KtGePoint2d(0, 0), -1.0);
    (void)pline->addVertexAt(1, KtGePoint2d(4, 0));
    // Subentity type 1 with index 1 names the first segment; the indices start at 1. The bulge of
    // -1 makes it a clockwise half circle from (0,0) to (4,0).
    const KtDbFullSubentPath segment(appendToModelSpace(pline), 1, 1);
    KtDbOsnapPointRef segStart(KtDbPointRef::kSnapStartpoint, &segment);
    ASSERT_EQ(segStart.evalPoint(at), Tavo::eOk);
    // The start point follows the order of the polyline's vertices. Taken from the arc's own
    // direction it would be (4,0).
    expectPoint(at, {0, 0, 0});

    // The line is there, but a parallel snap describes a direction and no place on it, so
    // evaluation fails instead of returning some point.
    KtDbOsnapPointRef parallel(KtDbPointRef::kSnapParallel, &line);
    EXPECT_EQ(parallel.evalPoint(at), Tavo::eInvalidInput);
    KtDbOsnapPointRef fixed(KtGePoint3d(7, 8, 9));
    ASSERT_EQ(fixed.evalPoint(at), Tavo::eOk);
    expectPoint(at, {7, 8, 9});
}

TEST_F(KtDbPointRefTest, NearestReferencesKeepTheirPlaceOnTheCurve)
{
    const KtDbObjectId lineId = addLine({0, 0, 0}, {10, 0, 0});
    const KtDbFullSubentPath line(lineId, 0, 0);
    const KtGePoint3d half(5, 2, 0);
    KtDbOsnapPointRef nearest(KtDbPointRef::kSnapNearest, &line, nullptr, &half);
    // The pick (5,2) falls on the line at (5,0), half of its length of 10. What is stored is that
    // share and not the distance, so after the line is stretched to 20 the reference moves to 0.5
    // * 20 = 10.
    EXPECT_DOUBLE_EQ(nearest.nearPointParam(), 0.5);
    KtDbLine *open = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(lineId, open, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(open->setEndPoint(KtGePoint3d(20, 0, 0)), Tavo::eOk);
    ASSERT_EQ(open->close(), Tavo::eOk);
    KtGePoint3d at;
    ASSERT_EQ(nearest.evalPoint(at), Tavo::eOk);
    expectPoint(at, {10, 0, 0});
    expectPoint(nearest.nearPoint(), {10, 0, 0});

    // On an elliptical arc the parameter keeps its share of the range when the range changes.
    auto *ellipse = new KtDbEllipse(KtGePoint3d(), KtGeVector3d::kZAxis, KtGeVector3d(4, 0, 0), 0.5,
                                    0.0, M_PI);
    const KtDbObjectId ellipseId = appendToModelSpace(ellipse);
    const KtDbFullSubentPath arc(ellipseId, 0, 0);
    KtDbOsnapPointRef onArc(KtDbPointRef::kSnapNearest, &arc);
    // For an elliptical arc the stored point is no place: x and y hold the start and end parameter
    // the arc had when the reference was made, here 0 and pi. They are the range against which the
    // near parameter is measured later.
    expectPoint(onArc.point(), {0, M_PI, 2e50}, 1e-6);
    (void)onArc.setNearPointParam(M_PI / 2);
    KtDbEllipse *openEllipse = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(ellipseId, openEllipse, KtDb::kForWrite), Tavo::eOk);
    // Halves the range to 0 through pi/2. The parameter pi/2 was half of the old range of pi, so
    // it becomes half of the new one, pi/4.
    ASSERT_EQ(openEllipse->setEndParam(M_PI / 2), Tavo::eOk);
    ASSERT_EQ(openEllipse->close(), Tavo::eOk);
    ASSERT_EQ(onArc.evalPoint(at), Tavo::eOk);
    // A quarter of the way along the parameter: (4 cos pi/4, 2 sin pi/4).
    expectPoint(at, {4 * std::cos(M_PI / 4), 2 * std::sin(M_PI / 4), 0});
}

TEST_F(KtDbPointRefTest, IntersectionsExtendSeparateLinesAndFailWithoutAPoint)
{
    const KtDbFullSubentPath a(addLine({0, 0, 0}, {1, 0, 0}), 0, 0);
    // This line stands at x = 5 from y = 1 to 2 and the other lies on the x axis from 0 to 1. They
    // touch only when both are extended, at (5,0), which is on neither of them.
    const KtDbFullSubentPath b(addLine({5, 1, 0}, {5, 2, 0}), 0, 0);
    KtDbOsnapPointRef meet(KtDbPointRef::kSnapIntersection, &a, &b);
    KtGePoint3d at;
    ASSERT_EQ(meet.evalPoint(at), Tavo::eOk);
    expectPoint(at, {5, 0, 0});

    const KtDbFullSubentPath parallel(addLine({0, 1, 0}, {1, 1, 0}), 0, 0);
    KtDbOsnapPointRef never(KtDbPointRef::kSnapIntersection, &a, &parallel);
    // Extension does not help lines that run side by side, so there is no point to return and the
    // status has to say so.
    EXPECT_EQ(never.evalPoint(at), Tavo::eInvalidInput);
    KtDbOsnapPointRef alone(KtDbPointRef::kSnapApparentIntersection, &a);
    EXPECT_EQ(alone.evalPoint(at), Tavo::eInvalidInput);

    // Two segments of one polyline meet at their shared vertex.
    auto *pline = new KtDbPolyline;
    (void)pline->addVertexAt(0, KtGePoint2d(0, 0));
    (void)pline->addVertexAt(1, KtGePoint2d(4, 0));
    (void)pline->addVertexAt(2, KtGePoint2d(4, 3));
    const KtDbObjectId plineId = appendToModelSpace(pline);
    // Both paths name the same object and differ only in the segment index. The reference must
    // tell them apart by it: (0,0)-(4,0) and (4,0)-(4,3) share the vertex (4,0).
    const KtDbFullSubentPath first(plineId, 1, 1);
    const KtDbFullSubentPath second(plineId, 1, 2);
    KtDbOsnapPointRef corner(KtDbPointRef::kSnapIntersection, &first, &second);
    ASSERT_EQ(corner.evalPoint(at), Tavo::eOk);
    expectPoint(at, {4, 0, 0});
}

TEST_F(KtDbPointRefTest, SnapPointsOfTextAndBlockReferences)
{
    auto *mtext = new KtDbMText;
    (void)mtext->setContents(L"Node");
    (void)mtext->setTextHeight(1.0);
    (void)mtext->setLocation(KtGePoint3d(1, 1, 0));
    const KtDbObjectId mtextId = appendToModelSpace(mtext);
    KtGePoint3d at;
    // The marker picks one of the text's node points. The values 0 and 5 lie outside the range
    // this text offers, below and above, while marker 1 is accepted further down.
    for (const int marker : {0, 5}) {
        SCOPED_TRACE(marker);
        const KtDbFullSubentPath path(mtextId, 0, marker);
        KtDbOsnapPointRef node(KtDbPointRef::kSnapNode, &path);
        EXPECT_EQ(node.evalPoint(at), Tavo::eInvalidInput);
    }
    const KtDbFullSubentPath first(mtextId, 0, 1);
    KtDbOsnapPointRef node(KtDbPointRef::kSnapNode, &first);
    EXPECT_EQ(node.evalPoint(at), Tavo::eOk);

    KtDbObjectId inner;
    const KtDbObjectId block = addBlock(L"PART", false, inner, KtGePoint3d(1, 0, 0));
    const KtDbObjectId insertId = appendToModelSpace(new KtDbBlockReference({10, 5, 0}, block));
    const KtDbFullSubentPath insert(insertId, 0, 0);
    KtDbOsnapPointRef mid(KtDbPointRef::kSnapMidpoint, &insert);
    // The path ends at the insert itself, which has no midpoint; the line inside it is not
    // searched for one. The same snap works below, where the path goes on to that line.
    EXPECT_EQ(mid.evalPoint(at), Tavo::eInvalidInput);
    KtDbOsnapPointRef ins(KtDbPointRef::kSnapInsertion, &insert);
    ASSERT_EQ(ins.evalPoint(at), Tavo::eOk);
    // The insertion point is the insert's own position. The block's origin of (1,0,0) moves only
    // the block's content and does not enter here.
    expectPoint(at, {10, 5, 0});

    // An entity inside the block is carried by the insert, less the block's origin: the
    // block's line (1,1)-(3,1) ends at (12,6).
    KtDbObjectIdArray ids;
    ids.append(insertId);
    ids.append(inner);
    const KtDbFullSubentPath nested(ids, KtDbSubentId());
    KtDbOsnapPointRef end(KtDbPointRef::kSnapEndpoint, &nested);
    ASSERT_EQ(end.evalPoint(at), Tavo::eOk);
    expectPoint(at, {12, 6, 0});
    KtDbOsnapPointRef midInner(KtDbPointRef::kSnapMidpoint, &nested);
    ASSERT_EQ(midInner.evalPoint(at), Tavo::eOk);
    // The midpoint (2,1) less the origin (1,0) plus the position (10,5) gives (11,6).
    expectPoint(at, {11, 6, 0});
}

TEST_F(KtDbPointRefTest, ViewportMatricesScaleByTheZoom)
{
    const KtDbObjectId viewportId = addViewport();
    KtDbViewport *viewport = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(viewportId, viewport, KtDb::kForRead), Tavo::eOk);
    KtGePoint3d p(4, 6, 3);
    p.transformBy(KtDbPointRef::mswcsToPswcs(viewport));
    // From model (4,6): x = 5 + 0.5 * (4 - 2) = 6 and y = 5 + 0.5 * (6 - 2) = 7.
    EXPECT_NEAR(p.x, 6, 1e-9);
    EXPECT_NEAR(p.y, 7, 1e-9);
    ASSERT_EQ(viewport->close(), Tavo::eOk);

    KtDbObjectIdArray ids;
    ids.append(viewportId);
    const KtDbFullSubentPath onlyViewport(ids, KtDbSubentId());
    // With the viewport as its only object the reference has no geometry, only a stored point.
    // That point is taken as model space and carried to paper: (6,4) becomes (5 + 0.5 * 4, 5 + 0.5
    // * 2) = (7,6), and the height of 7 is flattened to 0.
    KtDbOsnapPointRef fixed(KtDbPointRef::kSnapNone, &onlyViewport);
    (void)fixed.setPoint(KtGePoint3d(6, 4, 7));
    EXPECT_TRUE(fixed.isTransSpatial(true));
    KtGePoint3d at;
    ASSERT_EQ(fixed.evalPoint(at), Tavo::eOk);
    expectPoint(at, {7, 6, 0});

    // A viewport that shows no view height has no zoom to divide by.
    ASSERT_EQ(ktdbOpenObjectAs(viewportId, viewport, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(viewport->setViewHeight(0.0), Tavo::eOk);
    const KtGeMatrix3d flat = KtDbPointRef::mswcsToPswcs(viewport);
    ASSERT_EQ(viewport->close(), Tavo::eOk);
    KtGePoint3d q(4, 6, 0);
    q.transformBy(flat);
    // Only finite results are required, without fixing which ones. Dividing the viewport's height
    // by a view height of 0 would put infinities or NaN into the matrix.
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

TEST_F(KtDbPointRefTest, TheFuzzSeedsAndDamagedFormsReplay)
{
    namespace fs = std::filesystem;
    std::vector<std::string> inputs;
    {
        // A DWG form as the file filer writes it, in the version form 12 picks.
        const KtDbFullSubentPath a(addLine({0, 0, 0}, {1, 0, 0}), 0, 0);
        const KtDbFullSubentPath b(addLine({0, 1, 0}, {1, 2, 0}), 0, 0);
        KtDbOsnapPointRef ref(KtDbPointRef::kSnapIntersection, &a, &b);
        (void)ref.setLastPointRef(new KtDbOsnapPointRef(KtDbPointRef::kSnapEndpoint, &a));
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(db.get());
        (void)out.setDwgVer(PvDbObjectFuzz::dwgVersion(12), KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        ASSERT_EQ(KtDbPointRef::dwgOutFields(&out, db.get(), &ref), Tavo::eOk);
        out.close();
        std::string bytes(static_cast<std::size_t>(buf.length()), '\0');
        buf.rewind();
        buf.readBytes(&bytes[0], static_cast<std::uint32_t>(bytes.size()));
        KtDbPointRef *read = nullptr;
        // Set to a status other than success beforehand, so that the check below also fails if the
        // callback with the actual read is never run.
        Tavo::ErrorStatus es = Tavo::eNotImplementedYet;
        PvDbObjectFuzz::readDwgBytes(*db, PvDbObjectFuzz::dwgVersion(12),
                                     reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                     bytes.size(), [&](KtDbDwgFiler *filer) {
                                         es = KtDbPointRef::dwgInFields(filer, db.get(), read);
                                     });
        const std::unique_ptr<KtDbPointRef> owned(read);
        EXPECT_EQ(es, Tavo::eOk);
        ASSERT_NE(KtDbOsnapPointRef::cast(read), nullptr);
        KtDbFullSubentPath back;
        (void)KtDbOsnapPointRef::cast(read)->getIntIdPath(back);
        EXPECT_EQ(back, b);
        // The first byte of an input selects the form the driver reads. 0x0C is 12, the same form
        // whose version was used for writing, so the bytes behind it are read in the version they
        // were written in.
        inputs.push_back(std::string(1, '\x0C') + bytes);
    }
    // The iterator throws if the seed directory is missing, so the test cannot pass quietly
    // without its seeds.
    for (const fs::directory_entry &seed : fs::directory_iterator(
                 fs::path(PV_TEST_SOURCE_DIR) / ".." / ".." / "fuzz" / "corpus" / "point-ref")) {
        std::ifstream in(seed.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(inputs.empty());
    // Every prefix of a seed, in both forms, is a damaged reference the reader must refuse.
    const std::vector<std::string> seeds = inputs;
    // Walks a copy of the list, because appending to inputs may move its elements and would
    // invalidate a loop over it.
    for (const std::string &seed : seeds) {
        // The shortest prefix keeps the first byte, which picks the form. Cuts then follow every 7
        // bytes: a seed of 20 bytes gives prefixes of 1, 8 and 15.
        for (std::size_t cut = 1; cut < seed.size(); cut += 7) {
            inputs.push_back(seed.substr(0, cut));
        }
    }
    // Whole seeds and cut ones go through the same driver. Its result of 0 does not tell an
    // accepted input from a refused one; what counts is that every input comes back without a
    // crash.
    for (const std::string &bytes : inputs)
        EXPECT_EQ(pvFuzzDbPointRef(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()),
                  0);
}

} // namespace
