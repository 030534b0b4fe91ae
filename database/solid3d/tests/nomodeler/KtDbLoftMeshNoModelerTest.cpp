// Without the modeler module: meshes still load whole, lofted and revolved surfaces ask to be
// kept as placeholders.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLoftedSurface.h"
#include "KtDbRevolvedSurface.h"
#include "KtDbSubDMesh.h"
#include "KtDbSubDMeshImp.h"
#include "KtDbSystemInternals.h"
#include "PvEntityTestSupport.h"
#include "PvSpaModelerMgr.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class KtDbLoftMeshNoModelerTest : public PvEntityDatabaseTest
{
protected:
    KtDbLoftMeshNoModelerTest() : PvEntityDatabaseTest(true) {}
};

} // namespace

TEST_F(KtDbLoftMeshNoModelerTest, MeshesLoadAndSurfacesAskForPlaceholders)
{
    for (const char *type : {"LOFTEDSURFACE", "REVOLVEDSURFACE"}) {
        SCOPED_TRACE(type);
        // The record stops after the groups of AcDbSurface and has no lofted or revolved subclass
        // data. The same text therefore serves both types, and only the record name differs.
        PvEntityDxfGroups input(db.get(),
                                "100\nAcDbEntity\n8\n0\n100\nAcDbModelerGeometry\n70\n1\n"
                                "100\nAcDbSurface\n71\n6\n72\n6\n",
                                false, type);
        // With this set the filer reports an end at each subclass marker, so a class reads its own
        // groups and leaves the next marker to the next level.
        input.filer->haltAtClassBoundries(true);
        KtDbLoftedSurface lofted;
        KtDbRevolvedSurface revolved;
        // The conditional operator needs one common type, so both branches are cast to the entity
        // base; the reference then binds to the chosen local without a copy.
        KtDbEntity &surface = std::string(type) == "LOFTEDSURFACE"
                                      ? static_cast<KtDbEntity &>(lofted)
                                      : static_cast<KtDbEntity &>(revolved);
        EXPECT_EQ(surface.dxfInFields(input.filer.get()), Tavo::eMakeMeProxy);
    }
    // The flag is checked after the reads because it turns false only once a load of the module
    // has failed.
    EXPECT_FALSE(pvHasSpaModeler());

    const std::string full = pvCorpusPath("dxf/libredwg/test__test-data__2004__Surface.dxf");
    // The placeholder requests above have already been checked at this point; the skip leaves out
    // only the drawing half.
    if (!std::ifstream(full).good())
        GTEST_SKIP() << "no corpus";
    KtDbDatabase source(false, true);
    ASSERT_EQ(source.dxfIn(std::wstring(full.begin(), full.end()).c_str()), Tavo::eOk);
    int meshes = 0;
    int surfaces = 0;
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(source.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
    (void)table->close();
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)model->newIterator(it);
    // The iterator stays null if it could not be made; the loop then does nothing and the mesh
    // count below fails.
    for (; it && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        // An entity that cannot be opened is passed over without a close; continue still runs the
        // step in the loop header.
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (auto *mesh = KtDbSubDMesh::cast(entity)) {
            ++meshes;
            // The cast to the mesh class shows only the type. The vertex count shows that the mesh
            // data was read as well.
            EXPECT_GT(static_cast<KtDbSubDMeshImp *>(KtDbSystemInternals::getImpObject(mesh))
                              ->vertices()
                              .length(),
                      0);
        }
        // A placeholder fails both casts, so the drawing's surfaces must leave this count at 0.
        if (KtDbLoftedSurface::cast(entity) || KtDbRevolvedSurface::cast(entity))
            ++surfaces;
        (void)entity->close();
    }
    // The caller owns the iterator and deletes it before closing the record it walks.
    delete it;
    (void)model->close();
    // The count is a fact of this corpus drawing and changes with the file.
    EXPECT_EQ(meshes, 2);
    EXPECT_EQ(surfaces, 0);
}
