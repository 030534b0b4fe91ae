// Sub-entity ids of modeler bodies and the order of the face walk.

#include "TavoSpaAcisSubEntity.h"

#include "PvWiresFakeModeler.h"

#include <gtest/gtest.h>

namespace {

/// A body of two lumps: the first with shells of 2 and 0 faces, the second with one of 1.
struct SubEntityBody
{
    // The order of the make calls matters: faces[0..2] hold the faces in the order the lookup and
    // the walk must give them, shellA's two first and shellB's last. The shell without faces is
    // made between them, so a walk that stopped at an empty shell would miss faces[2].
    explicit SubEntityBody(PvWiresFakeModeler &m)
    {
        body = m.make(PvWiresFakeEntity::kBody);
        PvWiresFakeEntity *lumpA = m.make(PvWiresFakeEntity::kLump, body);
        PvWiresFakeEntity *shellA = m.make(PvWiresFakeEntity::kShell, lumpA);
        faces[0] = m.make(PvWiresFakeEntity::kFace, shellA);
        faces[1] = m.make(PvWiresFakeEntity::kFace, shellA);
        (void)m.make(PvWiresFakeEntity::kShell, lumpA);
        PvWiresFakeEntity *lumpB = m.make(PvWiresFakeEntity::kLump, body);
        PvWiresFakeEntity *shellB = m.make(PvWiresFakeEntity::kShell, lumpB);
        faces[2] = m.make(PvWiresFakeEntity::kFace, shellB);
    }

    PvWiresFakeEntity *body = nullptr;
    PvWiresFakeEntity *faces[3] = {};
};

} // namespace

TEST(TavoSpaAcisSubEntity, IdsNameFacesOfTheModelerList)
{
    // The scope comes before everything that uses its modeler, so the tables declared later are
    // destroyed while the fake modeler still exists.
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    SubEntityBody b(m);
    TavoSpaAcisSubEntity tables(b.body->handle());

    // The null id builds nothing.
    EXPECT_EQ(tables.getEntFromSubEntity(KtDbSubentId()), nullptr);
    // Constructing the tables and asking for the null id must both leave the build counter at 0:
    // tables are built on the first real lookup.
    EXPECT_EQ(m.tablesBuilt, 0);

    // Face indexes start at 1 and run on across shells and lumps. Index 1 is shellA's first face,
    // and index 3 is shellB's single face, because shellA already took 1 and 2.
    EXPECT_EQ(tables.getEntFromSubEntity(KtDbSubentId(1, 1)), b.faces[0]->handle());
    EXPECT_EQ(tables.getEntFromSubEntity(KtDbSubentId(1, 3)), b.faces[2]->handle());
    // One past the last face and an unknown type both answer null.
    EXPECT_EQ(tables.getEntFromSubEntity(KtDbSubentId(1, 4)), nullptr);
    EXPECT_EQ(tables.getEntFromSubEntity(KtDbSubentId(7, 1)), nullptr);
    // All the lookups so far, the failed ones too, share one build.
    EXPECT_EQ(m.tablesBuilt, 1);
    EXPECT_EQ(tables.faceCount(), 3);

    // The way back must agree with the lookup: faces[1] is the second face of the list, so it
    // comes back as type 1, index 2.
    const KtDbSubentId id = tables.getSubEntIdFromEntity(b.faces[1]->handle());
    EXPECT_EQ(id.type(), 1u);
    EXPECT_EQ(id.index(), 2);
    // Not in the body: the null id.
    PvWiresFakeEntity *stray = m.make(PvWiresFakeEntity::kFace);
    EXPECT_EQ(tables.getSubEntIdFromEntity(stray->handle()), KtDbSubentId());
    EXPECT_EQ(tables.getSubEntIdFromEntity(m.make(PvWiresFakeEntity::kShell)->handle()),
              KtDbSubentId());

    // Copies never share tables.
    TavoSpaAcisSubEntity copy(tables);
    // The source has built its tables by now and the copy has none, so they differ although they
    // name the same body.
    EXPECT_TRUE(copy.isNotEqualTo(tables));
    EXPECT_EQ(copy.table(TavoSpaAcisSubEntity::kFaceTable), nullptr);
    TavoSpaAcisSubEntity other(b.body->handle());
    // Here neither object has tables, so the same body is enough for equality. The lookup that
    // follows gives only other a table, which ends it.
    EXPECT_TRUE(other == copy);
    (void)other.getEntFromSubEntity(KtDbSubentId(1, 1));
    EXPECT_TRUE(other != copy);

    // Another body drops the tables; the same body keeps them.
    other.setBdyEnt(b.body->handle());
    EXPECT_NE(other.table(TavoSpaAcisSubEntity::kFaceTable), nullptr);
    // The counter belongs to the modeler, not to this object, so the release is checked as a
    // difference from the value just before it.
    const int released = m.tablesReleased;
    other.setBdyEnt(nullptr);
    EXPECT_EQ(m.tablesReleased, released + 1);
    EXPECT_EQ(other.faceCount(), 0);
    EXPECT_EQ(other.getEntFromSubEntity(KtDbSubentId(1, 1)), nullptr);
}

TEST(TavoSpaAcisSubEntity, FacesAreWalkedByLumpShellAndFace)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    SubEntityBody b(m);
    TavoAcisFaceEntItor faces(b.body->handle());
    // The second round uses the same iterator without a reset, which proves that reaching the end
    // rewinds it.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(faces.getNextFaceData(), b.faces[i]->handle()) << round << " " << i;
            // facesReturned gives the zero-based position of the face just handed out: 0, 1, 2,
            // then -1 at the end.
            EXPECT_EQ(faces.facesReturned(), i);
        }
        // The end, after which the walk starts over.
        EXPECT_EQ(faces.getNextFaceData(), nullptr);
        EXPECT_EQ(faces.facesReturned(), -1);
    }

    // This body has a lump and a shell but no face, so the walk must end at once instead of
    // answering the shell.
    PvWiresFakeEntity *empty = m.make(PvWiresFakeEntity::kBody);
    (void)m.make(PvWiresFakeEntity::kShell, m.make(PvWiresFakeEntity::kLump, empty));
    TavoAcisFaceEntItor none(empty->handle());
    EXPECT_EQ(none.getNextFaceData(), nullptr);
    EXPECT_EQ(none.facesReturned(), -1);
    TavoAcisFaceEntItor noBody(nullptr);
    EXPECT_EQ(noBody.getNextFaceData(), nullptr);
}
