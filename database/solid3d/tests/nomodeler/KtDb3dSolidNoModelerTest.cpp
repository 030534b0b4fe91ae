// The 3D solid without the modeler module: the operations answer their statuses without a
// crash, and the corpus solids load as placeholders that save back their modeler text.

#include "KtDb3dSolid.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbHandle.h"
#include "KtDbLine.h"
#include "KtDbRegion.h"
#include "KtDbUndeadEntity.h"
#include "KtGeMatrix3d.h"
#include "PvDbDxfRuntimeTest.h"

#include <gtest/gtest.h>

#include "../Pv3dSolidCorpusCases.h"

namespace {

class KtDb3dSolidNoModelerTest : public PvDbDxfRuntimeTest
{};

} // namespace

TEST_F(KtDb3dSolidNoModelerTest, OperationsAnswerWithoutAModeler)
{
    KtDb3dSolid solid;
    KtDbRegion region;
    // Null is refused as bad input even here, so the argument check does not depend on the
    // modeler.
    EXPECT_EQ(solid.setBody(nullptr), Tavo::eInvalidInput);
    // The address of a plain int stands in for a body: it passes the null check, and the call must
    // fail without using it as one.
    int token = 0;
    EXPECT_EQ(solid.setBody(&token), Tavo::eGeneralModelingFailure);
    EXPECT_TRUE(solid.isNull());
    EXPECT_EQ(solid.createBox(1, 1, 1), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(solid.createPyramid(1, 2, 1, 0.5), Tavo::eGeneralModelingFailure);
    // The same empty region gives a different status here than in extrude below: revolve answers
    // eInvalidInput, not the modeling failure.
    EXPECT_EQ(solid.revolve(&region, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, 1.0),
              Tavo::eInvalidInput);
    EXPECT_EQ(solid.extrude(&region, 1.0, 0.0), Tavo::eGeneralModelingFailure);
    KtDbLine line(KtGePoint3d::kOrigin, KtGePoint3d(1, 0, 0));
    KtArray<KtDbEntity *> sections;
    // The array holds a bare pointer to the local line, so the line has to outlive the loft call.
    sections.append(&line);
    EXPECT_EQ(solid.loft(0, sections, KtArray<KtDbEntity *>(), nullptr, nullptr, 0),
              Tavo::eGeneralModelingFailure);
    KtDb3dSolid other;
    EXPECT_EQ(solid.booleanOper(KtDb::kBoolSubtract, &other), Tavo::eGeneralModelingFailure);
    EXPECT_FALSE(solid.recordHistory());
    EXPECT_EQ(solid.setRecordHistory(true), Tavo::eNotImplementedYet);

    // The volume and the centroid start with values other than the expected ones, so the zero
    // checks show that the call wrote them.
    double volume = -1.0;
    KtGePoint3d centroid(1, 1, 1);
    double moments[3], products[3], principal[3], gyration[3];
    KtGeVector3d axes[3];
    KtDbExtents extents;
    // Unlike the modeling operations, the mass properties of a null solid succeed without a
    // modeler and come back as zeros.
    EXPECT_EQ(solid.getMassProp(volume, centroid, moments, products, principal, axes, gyration,
                                extents),
              Tavo::eOk);
    EXPECT_EQ(volume, 0.0);
    EXPECT_EQ(centroid, KtGePoint3d::kOrigin);
}

TEST_F(KtDb3dSolidNoModelerTest, CorpusSolidsArePlaceholdersThatKeepTheirModelerText)
{
    // An ASSERT inside the lambda returns from the lambda only. It marks the test as failed, but
    // the helper that called it carries on.
    pv3dSolidCorpusKeepsTheTexts([](KtDbDatabase &db, const std::vector<std::string> &handles) {
        for (const std::string &handle : handles) {
            KtDbObjectId id;
            // Widening char by char is enough because a handle is written in plain ASCII hex
            // digits.
            const std::wstring text(handle.begin(), handle.end());
            ASSERT_EQ(db.getKtDbObjectId(id, false, KtDbHandle(text.c_str())), Tavo::eOk);
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
            // Opening alone does not tell a solid from its placeholder; the cast to the
            // placeholder class does.
            EXPECT_NE(KtDbUndeadEntity::cast(object), nullptr);
            (void)object->close();
        }
    });
}

TEST_F(KtDb3dSolidNoModelerTest, DwgSolidsArePlaceholdersToo)
{
    const std::string source =
            pv3dSolidCorpusDir() + "/dwg/libredwg/test__test-data__example_2013.dwg";
    // A checkout without the corpus skips the test, while a drawing that exists but cannot be read
    // fails it.
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "no corpus";
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    // The lookup waits until the input is closed, so the placeholder is checked after reading has
    // finished.
    ASSERT_EQ(db.closeInput(true), Tavo::eOk);
    KtDbObjectId id;
    // The handle belongs to this particular drawing; another corpus file would need its own.
    ASSERT_EQ(db.getKtDbObjectId(id, false, KtDbHandle(0x2E1)), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(KtDbUndeadEntity::cast(object), nullptr);
    (void)object->close();
}
