// Lofted and revolved surfaces: the groups of new ones, DXF input (the revolved matrix takes
// only 42 groups, a broken loft transform ends the input), records without their subclass,
// DWG round trips and counts beyond the data.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpSweepOptions.h"
#include "KtDbLoftOptions.h"
#include "KtDbLoftedSurface.h"
#include "KtDbLoftedSurfaceImp.h"
#include "KtDbRevolveOptions.h"
#include "KtDbRevolvedSurface.h"
#include "KtDbRevolvedSurfaceImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingWorldDraw.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Checks that lofted and revolved surfaces keep their data through DXF groups and DWG records. The
// first fixture works on single surfaces: surfaceGroups builds the text of a record, readDxf feeds
// it to a surface, and the values are then read from its Imp object. The corpus fixture works on
// whole drawings: describeSurface turns each surface into a text, so that surfaces of different
// databases can be compared as strings. Much of the checking goes through the Imp objects, because
// the public accessors of a revolved surface do not return the axis and angles that were read.
constexpr double kQuarterTurn = 1.5707963267948966;

/// The recording filer with the 32-bit and boolean groups too.
class SurfaceRecordingOutFiler : public PvDbDxfRecordingOutFiler
{
public:
    using PvDbDxfRecordingOutFiler::PvDbDxfRecordingOutFiler;

    // The value is kept as a double, which holds a 32-bit integer exactly, so the expected lists
    // can be compared with ==.
    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeBool(short code, bool value) override
    {
        // A boolean is recorded as 1 or 0 to share the one number list with the other groups.
        groups.push_back({code, {value ? 1.0 : 0.0}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeBoolean(short code, bool value) override
    {
        // Both boolean writers end in the same kind of entry, so the recorded groups do not tell
        // which of the two a surface called.
        return writeBool(code, value);
    }
};

/// Code and first number of each group.
using SurfaceGroups = std::vector<std::pair<int, double>>;

// Writes the surface into the recording filer, lets pvDbDxfOwnGroups pick the groups that belong
// to marker, and keeps the code and first number of each. A point group of (1, 2, 3) thus becomes
// {10, 1}, with y and z left out, and a group without numbers becomes 0.
SurfaceGroups surfaceOwnGroups(const KtDbEntity &surface, const wchar_t *marker)
{
    SurfaceRecordingOutFiler filer;
    EXPECT_EQ(surface.dxfOutFields(&filer), Tavo::eOk);
    SurfaceGroups own;
    for (const PvDbDxfGroup &group : pvDbDxfOwnGroups(filer.groups, marker))
        own.emplace_back(group.code, group.numbers.empty() ? 0.0 : group.numbers[0]);
    return own;
}

void appendIdentity(SurfaceGroups &groups, int code)
{
    // In a 4 by 4 matrix counted from 0 the diagonal elements are 0, 5, 10 and 15, the multiples
    // of 5. An identity reads the same by rows and by columns, so the order of elements is left to
    // the tests that use other matrices.
    for (int i = 0; i < 16; ++i)
        groups.emplace_back(code, i % 5 == 0 ? 1.0 : 0.0);
}

// The common front of a record: the AcDbEntity part with layer 0, then the AcDbSurface part. The
// text in own must bring its own 100 marker; an empty own gives a record that ends after
// AcDbSurface.
std::string surfaceGroups(const std::string &own)
{
    return "100\nAcDbEntity\n8\n0\n100\nAcDbSurface\n71\n6\n72\n6\n" + own;
}

class KtDbLoftedRevolvedSurfaceTest : public PvEntityDatabaseTest
{
protected:
    KtDbLoftedRevolvedSurfaceTest() : PvEntityDatabaseTest(true) {}

    Tavo::ErrorStatus readDxf(KtDbEntity &surface, const std::string &groups, const char *type)
    {
        PvEntityDxfGroups input(db.get(), groups, false, type);
        // The halt at class boundaries is switched on before dxfInFields, so it holds from the
        // first group of the read.
        input.filer->haltAtClassBoundries(true);
        return surface.dxfInFields(input.filer.get());
    }
};

// The cast is unchecked: the parameter type is what ensures that the Imp object is of the lofted
// kind. The result belongs to the surface and must not be used after it is gone.
KtDbLoftedSurfaceImp *loftedImp(KtDbLoftedSurface *surface)
{
    return static_cast<KtDbLoftedSurfaceImp *>(KtDbSystemInternals::getImpObject(surface));
}

// The way to the axis, angles and options as they were read. It has the same unchecked cast and
// the same lifetime as loftedImp.
KtDbRevolvedSurfaceImp *revolvedImp(KtDbRevolvedSurface *surface)
{
    return static_cast<KtDbRevolvedSurfaceImp *>(KtDbSystemInternals::getImpObject(surface));
}

} // namespace

TEST_F(KtDbLoftedRevolvedSurfaceTest, NewSurfacesWriteTheirDefaults)
{
    // The surface is not added to a database, so what it writes comes from its constructor.
    KtDbLoftedSurface lofted;
    SurfaceGroups loft;
    appendIdentity(loft, 40);
    // The vectors are compared element by element, so these 13 entries must stand in the order of
    // writing after the 16 matrix entries, 29 in all.
    loft.insert(loft.end(), {{70, 0},
                             {41, kQuarterTurn},
                             {42, kQuarterTurn},
                             {43, 0},
                             {44, 0},
                             {290, 0},
                             {291, 1},
                             {292, 1},
                             {293, 1},
                             {294, 0},
                             {295, 0},
                             {296, 0},
                             {297, 1}});
    EXPECT_EQ(surfaceOwnGroups(lofted, L"AcDbLoftedSurface"), loft);

    KtDbRevolvedSurface revolved;
    // Here 40 and 41 are the revolve angle and the start angle, and the matrix goes under 42,
    // where a lofted surface uses 40 for its matrix. The entries for 10 and 11 show just the x of
    // the axis point and the axis vector.
    SurfaceGroups revolve = {{90, 0}, {10, 0}, {11, 0}, {40, 0}, {41, 0}};
    appendIdentity(revolve, 42);
    revolve.insert(revolve.end(), {{43, 0}, {44, 0}, {45, 0}, {46, 0}, {290, 0}, {291, 0}});
    EXPECT_EQ(surfaceOwnGroups(revolved, L"AcDbRevolvedSurface"), revolve);
}

TEST_F(KtDbLoftedRevolvedSurfaceTest, RevolvedMatrixCutShortKeepsTheGroupThatEndsIt)
{
    // The record gives five 42 groups (2, 0, 0, 7, 0) and then goes on with 43. The matrix reader
    // has to meet that 43 to know that the matrix is over, and the group must still count as the
    // draft angle and not be swallowed.
    KtDbRevolvedSurface surface;
    ASSERT_EQ(readDxf(surface,
                      surfaceGroups("100\nAcDbRevolvedSurface\n10\n1\n20\n2\n30\n3\n11\n0\n21\n0\n"
                                    "31\n1\n40\n3.5\n41\n0.5\n42\n2\n42\n0\n42\n0\n42\n7\n42\n0\n"
                                    "43\n0.25\n44\n1.5\n45\n2.5\n46\n0.75\n290\n1\n291\n1\n"),
                      "REVOLVEDSURFACE"),
              Tavo::eOk);
    const KtDbRevolvedSurfaceImp *imp = revolvedImp(&surface);
    // The values fill the matrix by rows: 2, 0, 0, 7 make the first row and the last 0 goes to (1,
    // 0). The eleven elements without a group keep their identity values, so two assignments are
    // enough here.
    KtGeMatrix3d want;
    want(0, 0) = 2;
    want(0, 3) = 7;
    EXPECT_TRUE(imp->revolvedEntityTransform() == want);
    // This is the group that ended the matrix. Had it been dropped, the angle would still be 0, as
    // in a new surface.
    EXPECT_EQ(imp->revolveOptions().draftAngle(), 0.25);
    EXPECT_EQ(imp->startDraftDist(), 1.5);
    EXPECT_EQ(imp->endDraftDist(), 2.5);
    EXPECT_EQ(imp->revolveOptions().twistAngle(), 0.75);
    EXPECT_TRUE(imp->solid());
    EXPECT_TRUE(imp->revolveOptions().closeToAxis());
    EXPECT_EQ(imp->axisPoint(), KtGePoint3d(1, 2, 3));
    EXPECT_EQ(imp->axisVector(), KtGeVector3d(0, 0, 1));
    EXPECT_EQ(imp->revolveAngle(), 3.5);
    EXPECT_EQ(imp->startAngle(), 0.5);
    // The accessors answer as for a surface they cannot describe.
    EXPECT_EQ(surface.getAxisPnt(), KtGePoint3d::kOrigin);
    // The Imp object holds (0, 0, 1) and the angles 3.5 and 0.5 at this point, so these zeros are
    // the accessors' fixed answers and not the data of the record.
    EXPECT_EQ(surface.getAxisVec(), KtGeVector3d(0, 0, 0));
    EXPECT_EQ(surface.getRevolveAngle(), 0.0);
    EXPECT_EQ(surface.getStartAngle(), 0.0);
    EXPECT_EQ(surface.getRevolveEntity(), nullptr);
    KtDbRevolveOptions options;
    // 9.0 is a marker value. The record has set the draft angle to 0.25, so finding 9.0 afterwards
    // shows that getRevolveOptions left its argument alone.
    options.setDraftAngle(9.0);
    surface.getRevolveOptions(options);
    EXPECT_EQ(options.draftAngle(), 9.0);
    EXPECT_EQ(surface.setRevolve(KtGePoint3d(), KtGeVector3d(0, 0, 1), 1.0, options),
              Tavo::eNotImplementedYet);
}

TEST_F(KtDbLoftedRevolvedSurfaceTest, LoftedGroupsReadAndABrokenTransformEndsTheInput)
{
    // Element 3 is the only one that differs from the identity. Filled by rows it lands at (0, 3),
    // which is checked below; filled by columns it would land at (3, 0).
    std::string matrix;
    for (int i = 0; i < 16; ++i)
        matrix += "40\n" + std::string(i == 3 ? "5" : (i % 5 == 0 ? "1" : "0")) + "\n";
    KtDbLoftedSurface surface;
    // Each value after the matrix differs from the default listed in
    // NewSurfacesWriteTheirDefaults: 290 is 1 against 0, 291 is 0 against 1, and so on. A group
    // that is skipped therefore shows up as a default.
    ASSERT_EQ(readDxf(surface,
                      surfaceGroups("100\nAcDbLoftedSurface\n" + matrix
                                    + "70\n3\n41\n0.1\n42\n0.2\n43\n0.3\n44\n0.4\n290\n1\n291\n0\n"
                                      "292\n0\n293\n0\n294\n1\n295\n1\n296\n1\n297\n0\n"),
                      "LOFTEDSURFACE"),
              Tavo::eOk);
    const KtDbLoftedSurfaceImp *imp = loftedImp(&surface);
    EXPECT_EQ(imp->loftedEntityTransform()(0, 3), 5.0);
    const KtDbLoftOptions &options = imp->loftOptions();
    EXPECT_EQ(static_cast<int>(options.normal()), 3);
    EXPECT_EQ(options.draftStart(), 0.1);
    EXPECT_EQ(options.draftEnd(), 0.2);
    EXPECT_EQ(options.draftStartMag(), 0.3);
    EXPECT_EQ(options.draftEndMag(), 0.4);
    EXPECT_TRUE(options.arcLengthParam());
    EXPECT_FALSE(options.noTwist());
    EXPECT_FALSE(options.alignDirection());
    EXPECT_FALSE(options.simplify());
    EXPECT_TRUE(options.closed());
    // The solid flag is kept by the Imp object itself, outside the loft options, though its group
    // stands among theirs.
    EXPECT_TRUE(imp->solid());
    EXPECT_TRUE(options.ruled());
    EXPECT_FALSE(options.virtualGuide());
    // The curves are not part of these DXF groups, so a surface read from them alone has no cross
    // sections and no path.
    EXPECT_EQ(surface.numCrossSections(), 0);
    EXPECT_EQ(surface.getPathEntity(), nullptr);

    // Three 40 groups are followed by 41 where the fourth matrix element is due. The status is
    // ignored, since the point is how far the read got.
    KtDbLoftedSurface broken;
    (void)readDxf(broken,
                  surfaceGroups("100\nAcDbLoftedSurface\n40\n2\n40\n0\n40\n0\n41\n0.5\n291\n0\n"),
                  "LOFTEDSURFACE");
    const KtDbLoftedSurfaceImp *brokenImp = loftedImp(&broken);
    // The elements read before the break are kept; nothing is rolled back.
    EXPECT_EQ(brokenImp->loftedEntityTransform()(0, 0), 2.0);
    // The record says 0.5 for 41 and 0 for 291, yet both defaults stand, so nothing from the break
    // onwards was taken. A revolved surface goes on reading in the same situation.
    EXPECT_EQ(brokenImp->loftOptions().draftStart(), kQuarterTurn);
    EXPECT_TRUE(brokenImp->loftOptions().noTwist());
}

TEST_F(KtDbLoftedRevolvedSurfaceTest, WithoutTheirSubclassTheyLoadWithTheDefaults)
{
    KtDbLoftedSurface lofted;
    EXPECT_EQ(readDxf(lofted, surfaceGroups(""), "LOFTEDSURFACE"), Tavo::eOk);
    // A quarter turn is not zero, so this shows that the constructor's defaults are still there
    // and that the read did not clear them.
    EXPECT_EQ(loftedImp(&lofted)->loftOptions().draftEnd(), kQuarterTurn);
    EXPECT_TRUE(loftedImp(&lofted)->loftedEntityTransform() == KtGeMatrix3d::kIdentity);
    KtDbRevolvedSurface revolved;
    EXPECT_EQ(readDxf(revolved, surfaceGroups(""), "REVOLVEDSURFACE"), Tavo::eOk);
    EXPECT_TRUE(revolvedImp(&revolved)->revolvedEntityTransform() == KtGeMatrix3d::kIdentity);
    EXPECT_EQ(revolvedImp(&revolved)->axisPoint(), KtGePoint3d::kOrigin);
}

namespace {

// Each number gets a leading space, so the pieces can be joined without further separators.
std::string surfaceNumbers(std::initializer_list<double> values)
{
    std::string text;
    // The longest output of %.12g is 19 characters, such as -1.23456789012e-300; with the space
    // and the terminator that makes 21 of the 32 bytes.
    char buffer[32];
    for (double value : values) {
        // A DXF file of 16 decimals may round the last digit of a value read from DWG.
        std::snprintf(buffer, sizeof buffer, " %.12g", value);
        text += buffer;
    }
    return text;
}

// Gives the sixteen elements by rows, the last row included.
std::string surfaceMatrix(const KtGeMatrix3d &m)
{
    std::string text;
    for (int r = 0; r < 4; ++r)
        text += surfaceNumbers({m(r, 0), m(r, 1), m(r, 2), m(r, 3)});
    return text;
}

// Gives the class name of a curve and not its geometry. The words " null" and " AcDb" are searched
// for in the corpus test, so a change of form here must be carried over there.
std::string surfaceCurve(const KtDbEntity *entity)
{
    return entity ? " " + saveLoadNarrow(entity->isA()->name()) : " null";
}

/// What a lofted or revolved surface keeps of its own, as text; empty for other entities.
std::string describeSurface(KtDbEntity *entity)
{
    // The text runs: matrix, options, cross sections, a bar, guide curves, a bar, path. The bars
    // keep a curve that moves from one list to another from giving the same text.
    if (auto *lofted = KtDbLoftedSurface::cast(entity)) {
        const KtDbLoftedSurfaceImp *imp = loftedImp(lofted);
        const KtDbLoftOptions &o = imp->loftOptions();
        std::string text =
                "loft" + surfaceMatrix(imp->loftedEntityTransform())
                + surfaceNumbers({o.draftStart(), o.draftEnd(), o.draftStartMag(), o.draftEndMag(),
                                  double(o.normal()), double(o.arcLengthParam()),
                                  double(o.noTwist()), double(o.alignDirection()),
                                  double(o.simplify()), double(o.closed()), double(o.ruled()),
                                  double(o.virtualGuide()), double(imp->solid())});
        for (int i = 0; i < imp->crossSections().length(); ++i)
            text += surfaceCurve(imp->crossSections()[i]);
        text += " |";
        for (int i = 0; i < imp->guideCurves().length(); ++i)
            text += surfaceCurve(imp->guideCurves()[i]);
        return text + " |" + surfaceCurve(imp->pathEntity());
    }
    // The text of a revolved surface has no bar, and its last word is the class of the profile or
    // null.
    if (auto *revolved = KtDbRevolvedSurface::cast(entity)) {
        const KtDbRevolvedSurfaceImp *imp = revolvedImp(revolved);
        const KtDbRevolveOptions &o = imp->revolveOptions();
        const KtGePoint3d &p = imp->axisPoint();
        const KtGeVector3d &v = imp->axisVector();
        return "revolve" + surfaceMatrix(imp->revolvedEntityTransform())
               + surfaceNumbers({o.draftAngle(), o.twistAngle(), double(o.closeToAxis()), p.x, p.y,
                                 p.z, v.x, v.y, v.z, imp->revolveAngle(), imp->startAngle(),
                                 imp->startDraftDist(), imp->endDraftDist(), double(imp->solid())})
               + surfaceCurve(imp->revolveEntity());
    }
    // The empty text is how both callers recognise an entity to skip.
    return {};
}

/// The descriptions of the lofted and revolved surfaces of model space, in their order.
std::vector<std::string> describeSurfaces(KtDbDatabase &db)
{
    std::vector<std::string> found;
    KtDbBlockTable *table = nullptr;
    // A failure gives an empty list and no test failure of its own; the size check in the caller
    // catches it.
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return found;
    KtDbBlockTableRecord *model = nullptr;
    if (table->getAt(L"*Model_Space", model, KtDb::kForRead) == Tavo::eOk) {
        // The status is ignored, so the loop tests the pointer: without an iterator it does not
        // run, and deleting null does nothing.
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)model->newIterator(it);
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            const std::string text = describeSurface(entity);
            if (!text.empty()) {
                found.push_back(text);
                // Drawing comes after the description is taken. Neither its status nor its output
                // is checked; the surface just has to get through it.
                PvGiRecordingWorldDraw draw(&db);
                (void)entity->worldDraw(&draw);
            }
            (void)entity->close();
        }
        delete it;
        (void)model->close();
    }
    (void)table->close();
    return found;
}

class KtDbLoftedRevolvedCorpusTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbLoftedRevolvedCorpusTest() : PvDbSaveLoadDrawingTest(true) {}
};

} // namespace

TEST_F(KtDbLoftedRevolvedCorpusTest, SurfacesOfThe2004FileLoadDrawSaveAndReloadEqual)
{
    {
        const std::string full = pvCorpusPath("dxf/libredwg/test__test-data__2004__Surface.dxf");
        // Without the corpus drawing there is nothing to compare, so the test counts as skipped
        // and not as failed.
        if (!std::ifstream(full).good())
            GTEST_SKIP() << "no corpus";
        const std::wstring wide(full.begin(), full.end());
        KtDbDatabase source(false, true);
        ASSERT_EQ(source.dxfIn(wide.c_str()), Tavo::eOk);
        const std::vector<std::string> before = describeSurfaces(source);
        // One of each kind.
        ASSERT_EQ(before.size(), 2u);
        // With the size of 2 asserted above, exactly one text that begins with loft leaves a
        // single revolved surface.
        EXPECT_EQ(std::count_if(before.begin(), before.end(),
                                [](const std::string &s) { return s.rfind("loft", 0) == 0; }),
                  1);
        // The profile and cross sections of every surface came through their records.
        for (const std::string &text : before) {
            EXPECT_NE(text.find(" AcDb"), std::string::npos) << text;
            // The text is cut at the first bar because a lofted surface may have no path. For a
            // revolved surface find gives npos, so the whole text, profile included, is searched.
            EXPECT_EQ(text.substr(0, text.find('|')).find(" null"), std::string::npos) << text;
        }
        // Saving in the version the drawing came in keeps a conversion between versions out of the
        // comparison.
        const auto version = static_cast<KtDb::KtDbDwgVersion>(source.originalFileVersion());
        for (bool asDwg : {false, true}) {
            const std::wstring path = tempPath("loftrevolve", asDwg ? ".dwg" : ".dxf");
            ASSERT_EQ(asDwg ? source.saveAs(path.c_str(), false, version)
                            : source.dxfOut(path.c_str(), 16, version),
                      Tavo::eOk);
            KtDbDatabase read(false, true);
            const Tavo::ErrorStatus loaded =
                    asDwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
            // The file is removed before the status is asserted, so a failed load does not leave
            // it behind.
            std::remove(std::string(path.begin(), path.end()).c_str());
            ASSERT_EQ(loaded, Tavo::eOk);
            EXPECT_EQ(describeSurfaces(read), before) << (asDwg ? "DWG" : "DXF");
        }
    }
}

TEST_F(KtDbLoftedRevolvedCorpusTest, DwgRecordsOfTheCorpusSurfacesComeBackAndCountsAreBounded)
{
    const std::string full = pvCorpusPath("dxf/libredwg/test__test-data__2004__Surface.dxf");
    if (!std::ifstream(full).good())
        GTEST_SKIP() << "no corpus";
    const std::wstring wide(full.begin(), full.end());
    KtDbDatabase source(false, true);
    ASSERT_EQ(source.dxfIn(wide.c_str()), Tavo::eOk);
    // Counts the surfaces that went through the loop, so that a drawing that yields none cannot
    // pass unnoticed.
    int checked = 0;
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(source.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
    (void)table->close();
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)model->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        const std::string before = describeSurface(entity);
        if (!before.empty()) {
            PvDbMemoryTestFiler filer;
            // The version decides the layout and must be set before writing. The same filer is
            // then rewound for the read, so both sides use the 2004 layout.
            filer.m_version = KtDb::kDwgAC1018;
            ASSERT_EQ(entity->dwgOutFields(&filer), Tavo::eOk);
            filer.rewindForRead();
            // The copy must be of the entity's own class, because each class reads its own layout.
            // It is not added to a database, so the test owns it and deletes it.
            KtDbEntity *copy = KtDbLoftedSurface::cast(entity)
                                       ? static_cast<KtDbEntity *>(new KtDbLoftedSurface)
                                       : new KtDbRevolvedSurface;
            EXPECT_EQ(copy->dwgInFields(&filer), Tavo::eOk);
            EXPECT_EQ(describeSurface(copy), before);
            if (auto *revolved = KtDbRevolvedSurface::cast(copy)) {
                // The axis point has come back in the Imp object, while the public accessor still
                // answers with the origin, just as after DXF input.
                EXPECT_NE(revolvedImp(revolved)->axisPoint(), KtGePoint3d::kOrigin);
                EXPECT_EQ(revolved->getAxisPnt(), KtGePoint3d::kOrigin);
            }
            delete copy;
            ++checked;
        }
        (void)entity->close();
    }
    delete it;
    (void)model->close();
    EXPECT_EQ(checked, 2);

    // Counts of cross sections and guides that the record cannot hold stop the read.
    for (const auto &counts : {std::make_pair(2000000000, 0), std::make_pair(0, -1),
                               std::make_pair(1500000000, 1500000000)}) {
        // The three pairs are a huge first count, a negative second one, and two counts that each
        // fit an int while their sum, 3000000000, exceeds 2147483647. The last pair would slip
        // past a limit check that adds them in 32 bits.
        KtDbLoftedSurface surface;
        PvDbMemoryTestFiler filer;
        filer.m_version = KtDb::kDwgAC1018;
        // The qualified call writes the base surface part alone. The lofted part is then written
        // by hand up to the counts, with a single boolean behind them, far too little for any
        // curves.
        ASSERT_EQ(loftedImp(&surface)->KtDbSurfaceImp::dwgOutFields(&filer), Tavo::eOk);
        (void)KtDbImpSweepOptions::writeMatrix(&filer, KtGeMatrix3d::kIdentity);
        (void)filer.writeInt32(counts.first);
        (void)filer.writeInt32(counts.second);
        (void)filer.writeBool(false);
        filer.rewindForRead();
        KtDbLoftedSurface read;
        EXPECT_EQ(read.dwgInFields(&filer), Tavo::eDwgObjectImproperlyRead);
        EXPECT_EQ(loftedImp(&read)->crossSections().length(), 0);
    }
}
