/*
 * Checks what a placeholder object writes to DXF, how it reads DXF, and what happens when it is
 * cloned into another database. The DXF tests use placeholders that belong to no database. The
 * clone test fills two databases with a plot style dictionary that has an entry named Normal in
 * both. No copy is made there: depending on the clone context, wblockClone leaves the id mapping
 * alone or maps the source id to the destination's entry of the same name.
 */
#include "KtDbPlaceHolder.h"

#include "KtDbDatabase.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbSystemInternals.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

TEST(KtDbPlaceHolderTest, SubclassMarkerOnlyUpToR14)
{
    pvXrecTestStartRuntime();

    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        bool marker;
    };

    const Case cases[] = {
            {"2013", KtDb::kDwgAC1027, false},
            {"2000", KtDb::kDwgAC1015, false},
            {"R14", KtDb::kDwgAC1014, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPlaceHolder holder;
        PvXrecDxfRecorder out(c.version);
        EXPECT_EQ(holder.dxfOutFields(&out), Tavo::eOk);
        // The newer versions may leave no groups at all, so back() is reached only after the empty
        // test.
        const bool marker = !out.groups.empty() && out.groups.back().code == 100
                            && out.groups.back().text == L"AcDbPlaceHolder";
        EXPECT_EQ(marker, c.marker);
    }
}

TEST(KtDbPlaceHolderTest, DxfInputPassesOverItsOwnGroups)
{
    pvXrecTestStartRuntime();
    KtDbDatabase db(false, true);
    // An older writer's placeholder with its marker and a stray group, then the next object.
    PvXrecDxfObjects in(&db,
                        "0\nACDBPLACEHOLDER\n5\n2A\n330\n1\n100\nAcDbPlaceHolder\n70\n3\n"
                        "0\nACDBPLACEHOLDER\n5\n2B\n330\n1\n",
                        "AC1015");
    KtDbPlaceHolder first;
    EXPECT_EQ(first.dxfIn(in.filer.get()), Tavo::eOk);
    // The first read must stop short of the 0 group that opens the next object, even though it
    // passes over the stray 70. The 0 is taken here by hand, and the second placeholder reads on
    // from there.
    resbuf rb{};
    ASSERT_EQ(in.filer->readResBuf(&rb), Tavo::eOk);
    ASSERT_EQ(rb.restype, 0);
    KtDbPlaceHolder second;
    EXPECT_EQ(second.dxfIn(in.filer.get()), Tavo::eOk);
}

namespace {

// A plot style name dictionary holding a placeholder "Normal", kept in db's header.
KtDbObjectId addPlotStyles(KtDbDatabase &db, KtDbObjectId &normal)
{
    auto *plotStyles = new KtDbDictionaryWithDefault;
    EXPECT_EQ(db.addKtDbObject(plotStyles), Tavo::eOk);
    KtDbSystemInternals::getImpDatabase(&db)->headerVar()._setplotStyleNameDictionary(
            plotStyles->objectId());
    auto *holder = new KtDbPlaceHolder;
    EXPECT_EQ(plotStyles->setAt(L"Normal", holder, normal), Tavo::eOk);
    // Dictionary and placeholder are both closed again, so the test can open the placeholder by
    // its id.
    EXPECT_EQ(holder->close(), Tavo::eOk);
    const KtDbObjectId id = plotStyles->objectId();
    EXPECT_EQ(plotStyles->close(), Tavo::eOk);
    return id;
}

} // namespace

class KtDbPlaceHolderCloneTest : public PvXrecDbTest
{};

TEST_F(KtDbPlaceHolderCloneTest, PlotStyleNameMapsToTheDestinationsEntry)
{
    KtDbObjectId sourceNormal;
    (void)addPlotStyles(*db, sourceNormal);
    KtDbDatabase dest(false, true);
    KtDbObjectId destNormal;
    (void)addPlotStyles(dest, destNormal);

    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, sourceNormal, KtDb::kForRead), Tavo::eOk);

    struct Case
    {
        const char *name;
        KtDb::DeepCloneType context;
        bool mapped;
    };

    const Case cases[] = {
            {"xref bind clones nothing", KtDb::kDcReserved3, false},
            {"xref insert clones nothing", KtDb::kDcReserved9, false},
            {"wblock of objects maps by name", KtDb::kDcWblkObjects, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new mapping for each case keeps a pair entered by one case from answering for the
        // next.
        KtDbIdMapping idMap;
        KtDbSystemInternals::getImpIdMapping(&idMap)->setDeepCloneContext(c.context);
        // The pointer starts as a value that is not null and is not followed, so the check below
        // proves that wblockClone cleared it itself.
        KtDbObject *clone = reinterpret_cast<KtDbObject *>(1);
        EXPECT_EQ(opened->wblockClone(&dest, clone, idMap), Tavo::eOk);
        EXPECT_EQ(clone, nullptr);
        KtDbIdPair pair(sourceNormal, KtDbObjectId(), false);
        EXPECT_EQ(idMap.compute(pair), c.mapped);
        if (c.mapped) {
            EXPECT_EQ(pair.value(), destNormal);
            // The pair leads to an entry that was there before, so it must not be marked as
            // cloned.
            EXPECT_FALSE(pair.isCloned());
            // Once mapped, a second pass leaves the mapping alone.
            EXPECT_EQ(opened->wblockClone(&dest, clone, idMap), Tavo::eOk);
        }
    }
    // Neither a database nor a dictionary: no destination.
    KtDbIdMapping idMap;
    KtDbSystemInternals::getImpIdMapping(&idMap)->setDeepCloneContext(KtDb::kDcWblkObjects);
    KtDbObject *clone = nullptr;
    // An id mapping is passed as the owner simply because it is an object of a class that cannot
    // own a placeholder.
    KtDbIdMapping notAnOwner;
    EXPECT_EQ(opened->wblockClone(&notAnOwner, clone, idMap), Tavo::eInvalidOwnerObject);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}
