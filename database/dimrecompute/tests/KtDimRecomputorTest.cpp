// The recomputor base: its flow, the effective style, the snapshot of the dimension with the
// DIMLFAC sign rule, the plane-to-world step and the helpers of the kinds.

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbExtents.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPoint.h"
#include "KtDbSolid.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "PvDbTestRecords.h"
#include "PvDimensionTestSupport.h"
#include "PvKernel32.h"

#include <clocale>
#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kRecomputorTestPi = 3.141592653589793;

// A kind whose steps record what they saw and measure 10 with the signed DIMLFAC.
class ProbeRecomputor : public KtDimRecomputor
{
public:
    using KtDimRecomputor::KtDimRecomputor;

    void getDimParams(const KtDbDimension *dimension) override
    {
        steps += "params ";
        KtDimRecomputor::getDimParams(dimension);
    }

    void preprocessDimPoints(KtDbDimStyleTableRecord *) override { steps += "points "; }

    void updateMeasurement(KtDbDimStyleTableRecord *style) override
    {
        steps += "measure ";
        mMeasurement = 10.0 * mDimLfac;
        styleTxt = getDimtxt(style);
        styleAsz = getDimasz(style);
        styleGap = getDimgap(style);
        styleExo = getDimexo(style);
        styleFxl = getDimfxlen(style);
        styleDli = getDimdli(style);
        styleLfac = getDimlfac(style);
    }

    void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *) override
    {
        steps += "build ";
        if (emit)
            emit(entities);
        if (moveText)
            mTextPosition = movedText;
    }

    void setDimParams(KtDbDimension *dimension) const override
    {
        steps += "write ";
        KtDimRecomputor::setDimParams(dimension);
    }

    void formatMeasurement(KtString &text, const KtDbDimStyleTableRecord *style) override
    {
        steps += "format ";
        if (realFormat) {
            KtDimRecomputor::formatMeasurement(text, style);
            return;
        }
        formattedValue = mMeasurement;
        formattedText = mDimText.kwszPtr();
        text = L"formatted";
    }

    double measurementNow() const { return mMeasurement; }

    double lfac() const { return mDimLfac; }

    double textRotation() const { return mTextRotation; }

    double fxlen() const { return mDimFxlen; }

    std::uint16_t arrowFlip() const { return mArrowFlip; }

    KtDbObjectId ltex1() const { return mDimLtex1; }

    KtDbObjectId ltype() const { return mDimLtype; }

    KtDbObjectId linetype() const { return mLinetypeId; }

    KtDbDatabase *database() const { return mDatabase; }

    void setPlane(const KtGeVector3d &normal, double elevation)
    {
        mNormal = normal;
        mElevation = elevation;
    }

    void setHorizontalRotation(double angle) { mHorizontalRotation = angle; }

    mutable std::string steps;
    std::function<void(KtArray<KtDbEntity *> &)> emit;
    bool moveText = false;
    bool realFormat = false;
    KtGePoint3d movedText;
    double styleTxt = -1, styleAsz = -1, styleGap = -1, styleExo = -1, styleFxl = -1, styleDli = -1,
           styleLfac = 0;
    double formattedValue = 0;
    std::wstring formattedText;
};

void recomputorDeleteAll(KtArray<KtDbEntity *> &entities)
{
    for (int i = 0; i < entities.length(); ++i)
        delete entities[i];
    entities.setLogicalLength(0);
}

// The editor's variable reader as the application provides it, in a module of its own so that a
// test can take it away again.
class RecomputorGetVarModule
{
public:
    RecomputorGetVarModule()
    {
        std::error_code error;
        const std::filesystem::path module =
                std::filesystem::read_symlink("/proc/self/exe", error).parent_path()
                / "libPvDimTestGetVar.so";
        m_handle = dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL);
    }

    ~RecomputorGetVarModule()
    {
        if (m_handle)
            (void)dlclose(m_handle);
    }

    bool loaded() const { return m_handle != nullptr; }

    void setCvport(int value)
    {
        auto set = reinterpret_cast<void (*)(int)>(dlsym(m_handle, "pvDimTestSetCvport"));
        if (set)
            set(value);
    }

private:
    void *m_handle = nullptr;
};

bool recomputorProgramHasGetVar()
{
    return GetProcAddress(GetModuleHandle(nullptr), "ktedGetVar") != nullptr;
}

// Sets a locale for one scope (when the machine has it) and restores the previous one.
class RecomputorLocaleScope
{
public:
    explicit RecomputorLocaleScope(const char *name) : m_old(std::setlocale(LC_ALL, nullptr))
    {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }

    ~RecomputorLocaleScope() { std::setlocale(LC_ALL, m_old.c_str()); }

    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

} // namespace

class KtDimRecomputorTest : public PvDimensionTest
{
protected:
    KtDbObjectId paperSpaceId() const
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        const KtDbObjectId id = table->paperSpaceId();
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    /// A block called name in the drawing, closed.
    KtDbObjectId addBlock(const wchar_t *name) { return pvDbTestAddBlock(db.get(), name); }

    // A test dimension with DIMLFAC lfac appended to the block owner.
    KtDbObjectId addDimensionTo(const KtDbObjectId &owner, double lfac)
    {
        auto *dimension = new PvTestDimension(nullptr, db->dimstyle());
        KtDbBlockTableRecord *block = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(owner, block, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(block->appendKtDbEntity(id, dimension), Tavo::eOk);
        EXPECT_EQ(block->close(), Tavo::eOk);
        EXPECT_EQ(dimension->setDimlfac(lfac), Tavo::eOk);
        EXPECT_EQ(dimension->setDimdec(2), Tavo::eOk);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        return id;
    }

    // The measurement of the dimension id through the probe: 10 times its signed DIMLFAC.
    double measure(const KtDbObjectId &id)
    {
        KtDbDimension *dimension = open(id, KtDb::kForWrite);
        ProbeRecomputor probe(pvTestDimensionImp(dimension));
        double value = 0;
        EXPECT_EQ(probe.getDimValueWithRecompute(value), Tavo::eOk);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        return value;
    }

    // The text the dimension's own formatter gives the measurement of id.
    std::wstring measuredText(const KtDbObjectId &id)
    {
        const double value = measure(id);
        KtDbDimension *dimension = open(id, KtDb::kForWrite);
        ProbeRecomputor probe(pvTestDimensionImp(dimension));
        probe.realFormat = true;
        KtString text;
        EXPECT_EQ(probe.getFormatStrWithRecompute(text, value, L""), Tavo::eOk);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        return text.kwszPtr();
    }
};

// The order of the steps is what the kinds rely on, and the results reach the dimension: its
// measurement and the text position the build moved.
TEST_F(KtDimRecomputorTest, FlowRunsTheStepsInOrderAndWritesBack)
{
    const KtDbObjectId id = addDimension(addStyle(L"S", 2.5), L"<> mm");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    ASSERT_EQ(dimension->setElevation(4.0), Tavo::eOk);
    ProbeRecomputor probe(pvTestDimensionImp(dimension));
    probe.moveText = true;
    probe.movedText = KtGePoint3d(3, 2, 4);
    KtArray<KtDbEntity *> entities;
    EXPECT_EQ(probe.recomputeForBuildBlock(entities, true), Tavo::eOk);
    EXPECT_EQ(probe.steps, "params points measure build write ");
    EXPECT_DOUBLE_EQ(pvTestDimensionImp(dimension)->storedMeasurement(), 10.0);
    EXPECT_TRUE(dimension->textPosition().isEqualTo(KtGePoint3d(3, 2, 4)));
    EXPECT_DOUBLE_EQ(probe.styleTxt, 2.5);

    ProbeRecomputor value(pvTestDimensionImp(dimension));
    double measured = 0;
    EXPECT_EQ(value.getDimValueWithRecompute(measured), Tavo::eOk);
    EXPECT_EQ(value.steps, "params points measure write ");
    EXPECT_DOUBLE_EQ(measured, 10.0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // A recomputor made by the factory has no dimension and refuses to run.
    KtDimRecomputor bare;
    EXPECT_EQ(bare.recomputeForBuildBlock(entities, false), Tavo::eNullPtr);
    EXPECT_EQ(bare.getDimValueWithRecompute(measured), Tavo::eNullPtr);
    EXPECT_EQ(entities.length(), 0);
}

// The caller's value and text are formatted, not the dimension's measurement and text, and a
// null text changes nothing.
TEST_F(KtDimRecomputorTest, FormatStringTakesTheCallersValueAndText)
{
    const KtDbObjectId id = addDimension(addStyle(L"S"), L"own <>");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    ProbeRecomputor probe(pvTestDimensionImp(dimension));
    KtString text(L"kept");
    EXPECT_EQ(probe.getFormatStrWithRecompute(text, 12.5, nullptr), Tavo::eNullPtr);
    EXPECT_STREQ(text.kwszPtr(), L"kept");
    EXPECT_DOUBLE_EQ(probe.measurementNow(), -1.0);
    EXPECT_EQ(probe.steps, "");

    EXPECT_EQ(probe.getFormatStrWithRecompute(text, 12.5, L"R=<>"), Tavo::eOk);
    EXPECT_EQ(probe.steps, "params measure format ");
    EXPECT_DOUBLE_EQ(probe.formattedValue, 12.5);
    EXPECT_EQ(probe.formattedText, L"R=<>");
    EXPECT_STREQ(text.kwszPtr(), L"formatted");
    // The dimension keeps what it had.
    wchar_t *own = dimension->dimensionText();
    EXPECT_STREQ(own, L"own <>");
    delete[] own;
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

// Step 4 of the effective style: a dimension whose style does not resolve takes the current
// style, with the current variables as its overrides; without any database the record keeps
// its defaults and nothing is bound.
TEST_F(KtDimRecomputorTest, UnresolvedStyleFallsBackToTheCurrentOne)
{
    const KtDbObjectId id = addDimension(addStyle(L"S", 2.5));
    const KtDbObjectId current = addStyle(L"Current", 0.18);
    ASSERT_EQ(db->setDimstyle(current), Tavo::eOk);
    ASSERT_EQ(db->setDimtxt(3.0), Tavo::eOk);

    // An erased style and an object of another class name no style either.
    const KtDbObjectId erased = addStyle(L"Gone", 2.5);
    KtDbObject *gone = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(gone, erased, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(gone->erase(), Tavo::eOk);
    ASSERT_EQ(gone->close(), Tavo::eOk);

    const struct
    {
        const char *name;
        KtDbObjectId styleId;
    } unresolved[] = {{"null", KtDbObjectId()}, {"erased", erased}, {"a layer", db->layerZero()}};

    KtArray<KtDbEntity *> entities;
    for (const auto &u : unresolved) {
        SCOPED_TRACE(u.name);
        KtDbDimension *dimension = open(id, KtDb::kForWrite);
        pvTestDimensionImp(dimension)->setDimStyleIdRaw(u.styleId);
        ProbeRecomputor probe(pvTestDimensionImp(dimension));
        EXPECT_EQ(probe.recomputeForBuildBlock(entities, false), Tavo::eOk);
        EXPECT_DOUBLE_EQ(probe.styleTxt, 3.0);
        EXPECT_EQ(dimension->dimensionStyle(), current);
        EXPECT_DOUBLE_EQ(dimension->dimtxt(), 3.0);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
    }

    // A dimension outside any database, with no working database either.
    m_host.setWorkingDatabase(nullptr);
    PvTestDimension loose(nullptr, KtDbObjectId());
    pvTestDimensionImp(&loose)->setDimStyleIdRaw(KtDbObjectId());
    ProbeRecomputor alone(pvTestDimensionImp(&loose));
    EXPECT_EQ(alone.recomputeForBuildBlock(entities, false), Tavo::eOk);
    EXPECT_EQ(alone.database(), nullptr);
    EXPECT_DOUBLE_EQ(alone.styleTxt, KtDbDimStyleTableRecord().dimtxt());
    EXPECT_TRUE(loose.dimensionStyle().isNull());
    EXPECT_EQ(entities.length(), 0);
}

// The nine lengths come scaled by DIMSCALE, the others as stored; DIMSCALE 0 gives 0 lengths.
TEST_F(KtDimRecomputorTest, EffectiveLengthsAreScaled)
{
    const KtDbObjectId id = addDimension(addStyle(L"S", 2.5));
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    ASSERT_EQ(dimension->setDimasz(0.5), Tavo::eOk);
    ASSERT_EQ(dimension->setDimgap(-0.25), Tavo::eOk);
    ASSERT_EQ(dimension->setDimexo(0.625), Tavo::eOk);
    ASSERT_EQ(dimension->setDimfxlen(1.5), Tavo::eOk);
    ASSERT_EQ(dimension->setDimdli(3.75), Tavo::eOk);
    ASSERT_EQ(dimension->setDimlfac(0.5), Tavo::eOk);

    const struct
    {
        double scale;
        double txt, asz, gap, exo, fxl;
    } cases[] = {{1.0, 2.5, 0.5, -0.25, 0.625, 1.5},
                 {4.0, 10.0, 2.0, -1.0, 2.5, 6.0},
                 {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale);
        ASSERT_EQ(dimension->setDimscale(c.scale), Tavo::eOk);
        ProbeRecomputor probe(pvTestDimensionImp(dimension));
        double value = 0;
        ASSERT_EQ(probe.getDimValueWithRecompute(value), Tavo::eOk);
        EXPECT_DOUBLE_EQ(probe.styleTxt, c.txt);
        EXPECT_DOUBLE_EQ(probe.styleAsz, c.asz);
        EXPECT_DOUBLE_EQ(probe.styleGap, c.gap);
        EXPECT_DOUBLE_EQ(probe.styleExo, c.exo);
        EXPECT_DOUBLE_EQ(probe.styleFxl, c.fxl);
        EXPECT_DOUBLE_EQ(probe.fxlen(), c.fxl);
        EXPECT_DOUBLE_EQ(probe.styleDli, 3.75);
        EXPECT_DOUBLE_EQ(probe.styleLfac, 0.5);
    }
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

// The snapshot: text rotation snapped near 0, the arrowhead flip bits and the linetypes that
// fall back on each other.
TEST_F(KtDimRecomputorTest, SnapshotOfTheDimension)
{
    const KtDbObjectId id = addDimension(addStyle(L"S"));
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    ASSERT_EQ(dimension->setArrowSecondIsFlipped(true), Tavo::eOk);

    const struct
    {
        double given, taken;
    } rotations[] = {{0.000005, 0.0}, {0.00002, 0.00002}, {1.0, 1.0}};

    for (const auto &r : rotations) {
        SCOPED_TRACE(r.given);
        ASSERT_EQ(dimension->setTextRotation(r.given), Tavo::eOk);
        ProbeRecomputor probe(pvTestDimensionImp(dimension));
        probe.getDimParams(dimension);
        EXPECT_DOUBLE_EQ(probe.textRotation(), r.taken);
        EXPECT_EQ(probe.arrowFlip(), 2);
        EXPECT_EQ(probe.ltype(), probe.linetype());
        EXPECT_EQ(probe.ltex1(), probe.linetype());
    }
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

// A negative DIMLFAC applies to paper space only: model space measures with 1.0, a layout with
// its absolute value, whatever the locale.
TEST_F(KtDimRecomputorTest, NegativeLinearFactorCountsInLayoutsOnly)
{
    ASSERT_EQ(db->setDimstyle(addStyle(L"Standard")), Tavo::eOk);
    const KtDbObjectId model = addDimensionTo(modelSpaceId(), -2.0);
    const KtDbObjectId paper = addDimensionTo(paperSpaceId(), -2.0);
    const KtDbObjectId positive = addDimensionTo(paperSpaceId(), 3.0);
    for (const char *locale : {"C", "de_DE.UTF-8"}) {
        RecomputorLocaleScope scope(locale);
        SCOPED_TRACE(std::string(locale) + (scope.ok() ? "" : " (not on this machine)"));
        EXPECT_DOUBLE_EQ(measure(model), 10.0);
        EXPECT_DOUBLE_EQ(measure(paper), 20.0);
        EXPECT_DOUBLE_EQ(measure(positive), 30.0);
        // Numbers keep the point whatever the locale's decimal sign.
        EXPECT_EQ(measuredText(model), L"\\A1;10.00");
        EXPECT_EQ(measuredText(paper), L"\\A1;20.00");
    }

    // While a writer holds the space open, the space is still told by its id.
    const struct
    {
        KtDbObjectId space, dimension;
        double measured;
    } held[] = {{modelSpaceId(), model, 10.0}, {paperSpaceId(), paper, 20.0}};

    for (const auto &h : held) {
        KtDbBlockTableRecord *space = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(h.space, space, KtDb::kForWrite), Tavo::eOk);
        EXPECT_DOUBLE_EQ(measure(h.dimension), h.measured);
        EXPECT_EQ(space->close(), Tavo::eOk);
    }
}

// In an ordinary block the space is unknown: with TILEMODE off the editor tells whether paper
// space is current, and without the editor a negative factor is 1.0.
TEST_F(KtDimRecomputorTest, NegativeLinearFactorInABlockAsksTheEditor)
{
    const KtDbObjectId inBlock = addDimensionTo(addBlock(L"B"), -2.0);
    ASSERT_FALSE(recomputorProgramHasGetVar());
    // The working database leaves switching spaces to the application: the value is set alone.
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db.get())->headerVar();

    ASSERT_EQ(header.setTilemodeOnlyDbValue(true, false), Tavo::eOk);
    EXPECT_DOUBLE_EQ(measure(inBlock), -20.0);
    ASSERT_EQ(header.setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    EXPECT_DOUBLE_EQ(measure(inBlock), 10.0);

    RecomputorGetVarModule editor;
    ASSERT_TRUE(editor.loaded());
    ASSERT_TRUE(recomputorProgramHasGetVar());
    editor.setCvport(1);
    EXPECT_DOUBLE_EQ(measure(inBlock), 20.0);
    editor.setCvport(2);
    EXPECT_DOUBLE_EQ(measure(inBlock), -20.0);
    ASSERT_EQ(header.setTilemodeOnlyDbValue(true, false), Tavo::eOk);
    editor.setCvport(1);
    EXPECT_DOUBLE_EQ(measure(inBlock), -20.0);
}

// Every built point gets the elevation as its z and goes to world coordinates through the
// plane of the normal; solids become triangles and other entities stay as they are.
TEST_F(KtDimRecomputorTest, PlaneToWorldConvertsEveryKnownEntity)
{
    const KtGeVector3d normal = KtGeVector3d(1, 1, 1).normal();
    const double elevation = 3.0;
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(normal);
    auto world = [&](double x, double y) {
        return KtGePoint3d(x, y, elevation).transformBy(toWorld);
    };

    ProbeRecomputor probe(nullptr);
    probe.setPlane(normal, elevation);
    KtArray<KtDbEntity *> entities;
    auto *line = new KtDbLine(KtGePoint3d(1, 2, 7), KtGePoint3d(3, 4, 7));
    auto *point = new KtDbPoint(KtGePoint3d(5, 6, 7));
    auto *reference = new KtDbBlockReference(KtGePoint3d(1, 1, 0), KtDbObjectId());
    auto *arc = new KtDbArc(KtGePoint3d(2, 0, 0), 1.0, 0.0, kRecomputorTestPi);
    auto *text = new KtDbMText;
    ASSERT_EQ(text->setLocation(KtGePoint3d(4, 4, 0)), Tavo::eOk);
    ASSERT_EQ(text->setDirection(KtGeVector3d::kYAxis), Tavo::eOk);
    auto *solid = new KtDbSolid(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0),
                                KtGePoint3d(0, 1, 0));
    auto *circle = new KtDbCircle(KtGePoint3d(9, 9, 9), KtGeVector3d::kZAxis, 1.0);
    for (KtDbEntity *entity :
         std::vector<KtDbEntity *>{line, point, reference, arc, text, solid, circle})
        entities.append(entity);
    probe.xformPlaneToWorld(entities);

    EXPECT_TRUE(line->startPoint().isEqualTo(world(1, 2)));
    EXPECT_TRUE(line->endPoint().isEqualTo(world(3, 4)));
    EXPECT_TRUE(line->normal().isEqualTo(normal));
    EXPECT_TRUE(point->position().isEqualTo(world(5, 6)));
    EXPECT_TRUE(reference->position().isEqualTo(world(1, 1)));
    EXPECT_TRUE(reference->normal().isEqualTo(normal));
    EXPECT_TRUE(arc->center().isEqualTo(world(2, 0)));
    EXPECT_TRUE(arc->normal().isEqualTo(normal));
    EXPECT_TRUE(text->location().isEqualTo(world(4, 4)));
    EXPECT_TRUE(
            text->direction().isEqualTo(KtGeVector3d(KtGeVector3d::kYAxis).transformBy(toWorld)));
    KtGePoint3d corners[4];
    for (unsigned short c = 0; c < 4; ++c)
        ASSERT_EQ(solid->getPointAt(c, corners[c]), Tavo::eOk);
    EXPECT_TRUE(corners[0].isEqualTo(world(0, 0)));
    EXPECT_TRUE(corners[1].isEqualTo(world(1, 0)));
    EXPECT_TRUE(corners[2].isEqualTo(world(1, 1)));
    EXPECT_TRUE(corners[3].isEqualTo(corners[2]));
    EXPECT_TRUE(circle->center().isEqualTo(KtGePoint3d(9, 9, 9)));
    recomputorDeleteAll(entities);
}

TEST_F(KtDimRecomputorTest, HelpersOfTheKinds)
{
    ProbeRecomputor probe(nullptr);
    probe.setHorizontalRotation(kRecomputorTestPi / 2);
    KtGeVector3d x, y;
    probe.getUCS(x, y);
    EXPECT_TRUE(x.isEqualTo(KtGeVector3d(0, -1, 0)));
    EXPECT_TRUE(y.isEqualTo(KtGeVector3d(1, 0, 0)));

    KtGePoint3d crossing(7, 7, 7);
    KtDimRecomputor::intersectLines(crossing, KtGePoint3d(0, 0, 1), KtGePoint3d(2, -1, 0),
                                    KtGeVector3d(1, 1, 0), KtGeVector3d(0, 1, 0));
    EXPECT_TRUE(crossing.isEqualTo(KtGePoint3d(2, 2, 1)));
    KtDimRecomputor::intersectLines(crossing, KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0),
                                    KtGeVector3d(1, 1, 0), KtGeVector3d(2, 2, 0));
    EXPECT_TRUE(crossing.isEqualTo(KtGePoint3d(2, 2, 1))) << "parallel lines leave it";

    const KtDbExtents box(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 2, 0));

    const struct
    {
        const char *name;
        KtGePoint3d from, to;
        std::vector<KtGePoint3d> crossings;
    } cases[] = {
            {"through left and right", {-1, 1, 0}, {5, 1, 0}, {{0, 1, 0}, {4, 1, 0}}},
            {"through bottom and top", {1, 3, 0}, {1, -1, 0}, {{1, 0, 0}, {1, 2, 0}}},
            {"diagonal through corners", {-1, -0.5, 0}, {5, 2.5, 0}, {{0, 0, 0}, {4, 2, 0}}},
            {"ending inside", {2, 1, 0}, {6, 1, 0}, {{4, 1, 0}}},
            {"missing the box", {5, 0, 0}, {6, 3, 0}, {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<KtGePoint3d> points;
        KtDimRecomputor::intersectLineAndExts(c.from, c.to, box, points);
        ASSERT_EQ(points.length(), static_cast<int>(c.crossings.size()));
        for (int i = 0; i < points.length(); ++i)
            EXPECT_TRUE(points[i].isEqualTo(c.crossings[i]));
    }
}

TEST_F(KtDimRecomputorTest, DefpointsLayerIsMadeOnce)
{
    const KtDbObjectId id = addDimension(addStyle(L"S"));
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    ProbeRecomputor probe(pvTestDimensionImp(dimension));
    probe.getDimParams(dimension);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    const KtDbObjectId layer = probe.getLayerDefpointsId();
    ASSERT_FALSE(layer.isNull());
    EXPECT_EQ(probe.getLayerDefpointsId(), layer);
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId found;
    EXPECT_EQ(layers->getAt(L"Defpoints", found), Tavo::eOk);
    EXPECT_EQ(found, layer);
    EXPECT_EQ(layers->close(), Tavo::eOk);
}

// The base recomputor's runtime class sits below the root and makes recomputors without a
// dimension; registering it again keeps the class.
TEST_F(KtDimRecomputorTest, RuntimeClassOfTheBase)
{
    KtRxClass *cls = KtDimRecomputor::rxInit();
    ASSERT_NE(cls, nullptr);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(KtDimRecomputor::rxInit(), cls);
    EXPECT_EQ(KtDimRecomputor::desc(), cls);
    EXPECT_STREQ(cls->name(), L"DIMRECOMPUTOR");
    EXPECT_EQ(cls->myParent(), KtRxObject::desc());
    std::unique_ptr<KtRxObject> made(cls->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), cls);
    auto *recomputor = KtDimRecomputor::cast(made.get());
    ASSERT_NE(recomputor, nullptr);
    EXPECT_EQ(recomputor->dimEntImp(), nullptr);
    EXPECT_EQ(recomputor->getDimTypeFlag(), 100);
}
