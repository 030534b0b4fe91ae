// Plot settings: defaults, setters, the scale look-up, filing and the older-version round trip.

#include "KtDbPlotSettings.h"

#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbPlotSettingsImp.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbVisualStyle.h"
#include "KtDbXrecord.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// The tests reach the implementation object through this, to set fields without going through a
// setter and to read raw values that the public getters may alter. The static_cast is unchecked,
// so the argument must really be a plot settings object.
KtDbPlotSettingsImp *plotImp(KtDbPlotSettings &settings)
{
    return static_cast<KtDbPlotSettingsImp *>(KtDbSystemInternals::getImpObject(&settings));
}

/// A memory DWG filer of a chosen kind and version.
class PlotSettingsDwgFiler : public PvDbMemoryTestFiler
{
public:
    // m_version belongs to the base class, so it is assigned in the body; a derived initialiser
    // list cannot name it.
    PlotSettingsDwgFiler(KtDb::KtDbDwgVersion version, int type) : m_type(type)
    {
        m_version = version;
    }

    // The fields are written and read differently per filer kind, so one buffer class can play
    // file, copy or undo filer just by answering another number here.
    int filerType() const override { return m_type; }

private:
    int m_type;
};

/// Settings with a value in every field that filing carries.
void plotSettingsFill(KtDbPlotSettings &settings)
{
    // An ASSERT that fails in this helper returns from the helper alone; the calling test goes on
    // with half-filled settings, so look at the first failure reported.
    KtDbPlotSettingsImp *imp = plotImp(settings);
    ASSERT_EQ(settings.setPlotSettingsName(L"A4 setup"), Tavo::eOk);
    ASSERT_EQ(imp->setPlotCfgName(L"Office.pc5"), Tavo::eOk);
    ASSERT_EQ(imp->setCanonicalMediaName(L"ISO_A4"), Tavo::eOk);
    // The four margins all differ, and so do the two sides of the paper below. A reader or writer
    // that swaps two of them fails the comparison instead of passing by luck.
    ASSERT_EQ(imp->setPlotPaperMargins(7.5, 20, 7.25, 19), Tavo::eOk);
    ASSERT_EQ(imp->setPlotPaperSize(210, 297), Tavo::eOk);
    ASSERT_EQ(imp->setPlotPaperUnits(KtDbPlotSettings::kMillimeters), Tavo::eOk);
    ASSERT_EQ(imp->setPaperImageOrigin(1.5, 2.5), Tavo::eOk);
    ASSERT_EQ(imp->setCustomPrintScale(1, 50), Tavo::eOk);
    // From here to the flags the fields are written directly. They come after the setters, so
    // these values stand whatever the setters did to the same fields. The standard scale agrees
    // with the custom one: 1 / 50 = 0.02.
    imp->m_plotOriginX = 3;
    imp->m_plotOriginY = 4;
    imp->m_plotRotation = KtDbPlotSettings::k90degrees;
    imp->m_plotType = KtDbPlotSettings::kWindow;
    imp->m_windowLowerLeftX = -10;
    imp->m_windowLowerLeftY = -20;
    imp->m_windowUpperRightX = 100;
    imp->m_windowUpperRightY = 200;
    imp->m_currentStyleSheet = L"monochrome.ctb";
    imp->m_stdScaleType = KtDbPlotSettings::k1_50;
    imp->m_stdScale = 0.02;
    // The extra 0x800 bit is there because the comparison takes the whole flag word: filing has to
    // carry it along with the named bits.
    imp->m_flags = KtDbPlotSettingsImp::kDefaultFlags | KtDbPlotSettingsImp::kPlotCentered | 0x800;
    ASSERT_EQ(settings.setShadePlot(KtDbPlotSettings::kHidden), Tavo::eOk);
    // The level must be kCustom before the resolution is set; at another level
    // setShadePlotCustomDPI() answers eNotApplicable.
    ASSERT_EQ(settings.setShadePlotResLevel(KtDbPlotSettings::kCustom), Tavo::eOk);
    ASSERT_EQ(settings.setShadePlotCustomDPI(600), Tavo::eOk);
}

/// The fields that every version carries, compared one by one.
void plotSettingsExpectSameCore(KtDbPlotSettings &a, KtDbPlotSettings &b)
{
    // Shade plot values and the plot view are left out here, because what comes back for them
    // depends on the version or the filer. Tests that care check them on their own.
    KtDbPlotSettingsImp *x = plotImp(a);
    KtDbPlotSettingsImp *y = plotImp(b);
    // Wrapping one side in std::wstring makes == compare the characters; two bare pointers would
    // be compared as addresses.
    EXPECT_EQ(std::wstring(x->m_plotSettingsName.kwszPtr()), y->m_plotSettingsName.kwszPtr());
    EXPECT_EQ(std::wstring(x->m_plotCfgName.kwszPtr()), y->m_plotCfgName.kwszPtr());
    EXPECT_EQ(std::wstring(x->m_canonicalMediaName.kwszPtr()), y->m_canonicalMediaName.kwszPtr());
    EXPECT_EQ(std::wstring(x->m_currentStyleSheet.kwszPtr()), y->m_currentStyleSheet.kwszPtr());
    // The two arrays are matched by position, so a field added to one must go to the same place in
    // the other. The trace prints the index on a failure: 8 is m_stdScale, 9 is m_paperHeight.
    const double xs[] = {x->m_paperImageOriginX,
                         x->m_paperImageOriginY,
                         x->m_windowUpperRightX,
                         x->m_windowUpperRightY,
                         x->m_windowLowerLeftX,
                         x->m_windowLowerLeftY,
                         x->m_plotOriginX,
                         x->m_plotOriginY,
                         x->m_stdScale,
                         x->m_paperHeight,
                         x->m_paperWidth,
                         x->m_topMargin,
                         x->m_rightMargin,
                         x->m_bottomMargin,
                         x->m_leftMargin,
                         x->m_customScaleDrawingUnits,
                         x->m_customScalePaperUnits};
    const double ys[] = {y->m_paperImageOriginX,
                         y->m_paperImageOriginY,
                         y->m_windowUpperRightX,
                         y->m_windowUpperRightY,
                         y->m_windowLowerLeftX,
                         y->m_windowLowerLeftY,
                         y->m_plotOriginX,
                         y->m_plotOriginY,
                         y->m_stdScale,
                         y->m_paperHeight,
                         y->m_paperWidth,
                         y->m_topMargin,
                         y->m_rightMargin,
                         y->m_bottomMargin,
                         y->m_leftMargin,
                         y->m_customScaleDrawingUnits,
                         y->m_customScalePaperUnits};
    // The bound comes from xs alone, so ys must have at least as many entries.
    for (size_t i = 0; i < sizeof xs / sizeof xs[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(xs[i], ys[i]);
    }
    EXPECT_EQ(x->m_stdScaleType, y->m_stdScaleType);
    EXPECT_EQ(x->m_plotType, y->m_plotType);
    EXPECT_EQ(x->m_plotRotation, y->m_plotRotation);
    EXPECT_EQ(x->m_plotPaperUnits, y->m_plotPaperUnits);
    EXPECT_EQ(x->m_flags, y->m_flags);
}

std::string plotSettingsDxfText(const std::vector<PvDbDxfGroup> &groups)
{
    std::string text;
    for (const PvDbDxfGroup &group : groups) {
        // Group 0 starts an object in DXF. It is dropped because the reading side is given the
        // object type as a separate argument.
        if (group.code == 0)
            continue;
        text += std::to_string(group.code) + "\n";
        // A group without numbers is a string. Its characters are copied one by one into a char
        // string, which is enough for the ASCII names that plotSettingsFill() uses.
        if (group.numbers.empty()) {
            text += std::string(group.text.begin(), group.text.end()) + "\n";
        } else if (group.code >= 60 && group.code <= 79) {
            // DXF codes 60 to 79 hold integers. The cast matters: to_string on the floating value
            // 600 would give "600.000000".
            text += std::to_string(static_cast<int>(group.numbers[0])) + "\n";
        } else {
            char number[40];
            // Seventeen significant digits bring back the same double when the text is parsed, so
            // the later comparison sees no rounding from this step. The longest such number takes
            // 24 characters, well inside the buffer.
            std::snprintf(number, sizeof number, "%.17g", group.numbers[0]);
            text += std::string(number) + "\n";
        }
    }
    return text;
}

/// A database with the plot-settings dictionary, which a new drawing may not have yet.
class KtDbPlotSettingsDbTest : public PvEntityDatabaseTest
{
protected:
    KtDbPlotSettingsDbTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // A drawing that already has the dictionary keeps it; a second one would take its place in
        // the header.
        if (!db->plotSettingsDictionaryId().isNull())
            return;
        auto *dict = new KtDbDictionary;
        KtDbObjectId dictId;
        ASSERT_EQ(db->addKtDbObject(dictId, dict), Tavo::eOk);
        EXPECT_EQ(dict->close(), Tavo::eOk);
        // The header variable is what leads from the database to the dictionary. Adding the object
        // gives it an id, but until the header holds that id the look-ups by
        // plotSettingsDictionaryId() do not find it.
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setplotSettingsDictionary(
                dictId);
    }
};

// For tests on settings that live outside a database. It starts the runtime and nothing more; a
// test here that needs a database makes its own.
class KtDbPlotSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }
};

} // namespace

// Checks the look-up from a scale factor to a scale type, with -1 for a factor that fits no row.
// Where a factor could fit several rows, the search direction decides, which is why 1.0 has to
// give 16 and 0.5 has to give 17.
TEST_F(KtDbPlotSettingsTest, findScaleTypeSearchesFromTheTopRow)
{
    struct Case
    {
        const char *name;
        double factor;
        int type;
    };

    // The two cases near 0.02 bracket the tolerance: 0.020009 is off by 0.000009 and still
    // matches, 0.02002 is off by 0.00002 and does not.
    const Case cases[] = {
            {"one to one is the metric row", 1.0, 16},
            {"one to fifty", 0.02, 25},
            {"within the tolerance", 0.020009, 25},
            {"two tolerances away", 0.02002, -1},
            {"half is the metric row", 0.5, 17},
            {"architectural only", 1.0 / 1536, 1},
            {"largest", 1000.0, 32},
            {"no row", 3.0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plotsettings::findScaleType(c.factor), c.type);
    }
    // Each row's index equals its type number, from 0 to 32, so a type can be used directly as an
    // index into the table. Inserting a row in the middle would break that.
    for (int row = 0; row < 33; ++row)
        EXPECT_EQ(plotsettings::plotScaleSetting[row].type, row);
}

TEST_F(KtDbPlotSettingsTest, newObjectDefaultsAndTheNoneDevice)
{
    KtDbPlotSettings settings;
    EXPECT_FALSE(settings.modelType());
    EXPECT_TRUE(KtDbPlotSettings(true).modelType());
    // 688 is 512 + 128 + 32 + 16: four bits set, and the four flag getters that follow all answer
    // true.
    EXPECT_EQ(plotImp(settings)->m_flags, 688);
    EXPECT_TRUE(settings.useStandardScale());
    EXPECT_TRUE(settings.plotPlotStyles());
    EXPECT_TRUE(settings.printLineweights());
    EXPECT_TRUE(settings.drawViewportsFirst());
    EXPECT_EQ(settings.stdScaleType(), KtDbPlotSettings::k1_1);
    EXPECT_EQ(settings.plotType(), KtDbPlotSettings::kLayout);
    EXPECT_EQ(settings.shadePlotResLevel(), KtDbPlotSettings::kNormal);
    EXPECT_EQ(settings.shadePlotCustomDPI(), 300);
    // Both start at 0, so the 1.0 expected below can come from the call alone.
    double paper = 0;
    double drawing = 0;
    EXPECT_EQ(settings.getCustomPrintScale(paper, drawing), Tavo::eOk);
    EXPECT_DOUBLE_EQ(paper, 1.0);
    EXPECT_DOUBLE_EQ(drawing, 1.0);

    // The placeholder name turns into "None" for good on the first look.
    EXPECT_EQ(std::wstring(plotImp(settings)->m_plotCfgName.kwszPtr()), L"none_device");
    const wchar_t *device = nullptr;
    // This getter changes the object it reads, so the order counts: the raw field is checked
    // before the call and again after it. Asking for the name earlier in the test would hide the
    // placeholder.
    EXPECT_EQ(settings.getPlotCfgName(device), Tavo::eOk);
    EXPECT_STREQ(device, L"None");
    EXPECT_EQ(std::wstring(plotImp(settings)->m_plotCfgName.kwszPtr()), L"None");

    // Through a non-const pointer the name comes back as a buffer that the caller has to release
    // with ktutDelBuffer(). The device pointer above is const and is not released.
    wchar_t *copy = nullptr;
    ASSERT_EQ(settings.setPlotSettingsName(L"Setup"), Tavo::eOk);
    ASSERT_EQ(settings.getPlotSettingsName(copy), Tavo::eOk);
    EXPECT_STREQ(copy, L"Setup");
    void *block = copy;
    ktutDelBuffer(block);

    // Both calls are expected to answer eNotImplementedYet. One array serves for all four border
    // arguments, since no values are expected back.
    double values[4] = {};
    int dpi = 0;
    EXPECT_EQ(plotImp(settings)->getRasterDPI(dpi), Tavo::eNotImplementedYet);
    EXPECT_EQ(plotImp(settings)->getBorders(values, values, values, values),
              Tavo::eNotImplementedYet);
}

// Starts from a bit that none of these setters owns, so one that rewrote the whole word would lose
// it. Setting four flags gives 0x8000 + 1 + 2 + 8 + 64 = 0x804B; clearing the plot styles flag
// takes off 2 and leaves 0x8049.
TEST_F(KtDbPlotSettingsTest, flagSettersTouchOnlyTheirBit)
{
    KtDbPlotSettings settings;
    plotImp(settings)->m_flags = 0x8000;
    ASSERT_EQ(settings.setPlotViewportBorders(true), Tavo::eOk);
    ASSERT_EQ(settings.setShowPlotStyles(true), Tavo::eOk);
    ASSERT_EQ(settings.setPlotHidden(true), Tavo::eOk);
    ASSERT_EQ(settings.setScaleLineweights(true), Tavo::eOk);
    EXPECT_EQ(plotImp(settings)->m_flags, 0x8000 | 1 | 2 | 8 | 64);
    ASSERT_EQ(settings.setShowPlotStyles(false), Tavo::eOk);
    EXPECT_EQ(plotImp(settings)->m_flags, 0x8000 | 1 | 8 | 64);
    EXPECT_TRUE(settings.plotHidden());
    EXPECT_FALSE(settings.plotCentered());
}

TEST_F(KtDbPlotSettingsTest, shadePlotModesIdsAndCustomResolution)
{
    KtDbPlotSettings settings;
    // The address belongs to no object. That works as long as setShadePlot() stores the id without
    // opening it, and the id is cleared again before plotWireframe() is asked.
    const KtDbObjectId style(reinterpret_cast<KtDbStub *>(0x1000));
    // The visual style and render preset modes need an id. Without one the call is refused and the
    // mode stays at its default.
    EXPECT_EQ(settings.setShadePlot(KtDbPlotSettings::kVisualStyle), Tavo::eInvalidInput);
    EXPECT_EQ(settings.setShadePlot(KtDbPlotSettings::kRenderPreset), Tavo::eInvalidInput);
    EXPECT_EQ(settings.shadePlot(), KtDbPlotSettings::kAsDisplayed);

    ASSERT_EQ(settings.setShadePlot(KtDbPlotSettings::kVisualStyle, style), Tavo::eOk);
    EXPECT_EQ(settings.shadePlotId(), style);
    // An id passed with a mode that has no use for it is dropped, and the one from the call before
    // goes too: mode and id change together.
    ASSERT_EQ(settings.setShadePlot(KtDbPlotSettings::kWireframe, style), Tavo::eOk);
    EXPECT_TRUE(settings.shadePlotId().isNull());
    EXPECT_EQ(settings.shadePlot(), KtDbPlotSettings::kWireframe);
    // The style is set once more so that the next call, which passes no id, has one to clear.
    ASSERT_EQ(settings.setShadePlot(KtDbPlotSettings::kVisualStyle, style), Tavo::eOk);
    ASSERT_EQ(settings.setShadePlot(KtDbPlotSettings::kHidden), Tavo::eOk);
    EXPECT_TRUE(settings.shadePlotId().isNull());

    // The resolution can be set at level kCustom alone, which is still not the level here.
    EXPECT_EQ(settings.setShadePlotCustomDPI(600), Tavo::eNotApplicable);
    ASSERT_EQ(settings.setShadePlotResLevel(KtDbPlotSettings::kCustom), Tavo::eOk);
    // The lower limit is 100: 99 is refused and leaves the 300 in place, 100 is taken.
    EXPECT_EQ(settings.setShadePlotCustomDPI(99), Tavo::eInvalidInput);
    EXPECT_EQ(settings.shadePlotCustomDPI(), 300);
    EXPECT_EQ(settings.setShadePlotCustomDPI(100), Tavo::eOk);
    EXPECT_EQ(settings.shadePlotCustomDPI(), 100);
    EXPECT_EQ(settings.setShadePlotCustomDPI(30000), Tavo::eOk);

    // Without a valid shade plot id the plot is wireframe.
    EXPECT_TRUE(settings.plotWireframe());
    EXPECT_FALSE(settings.plotAsRaster());
}

// Builds a visual style in the database for each case and asks the settings and a viewport what
// they make of it. Both must give the same answer for the same style.
TEST_F(KtDbPlotSettingsDbTest, wireframeFollowsTheVisualStylesTypeLightingAndEdges)
{
    struct Case
    {
        const char *name;
        int type;
        int lighting;
        int edges;
        bool erased;
        bool wireframe;
    };

    // Types 4 and 5 are wireframe whatever the lighting and edges are. For type 0 both conditions
    // are needed, lighting 0 and edge model 1; the two rows that change one of them come out
    // false. The last row would be wireframe by its type, but the style is erased.
    const Case cases[] = {
            {"2D wireframe type", 4, 2, 0, false, true},
            {"3D wireframe type", 5, 2, 2, false, true},
            {"unlit faces with isolines", 0, 0, 1, false, true},
            {"lit faces with isolines", 0, 2, 1, false, false},
            {"unlit faces with facet edges", 0, 0, 2, false, false},
            {"erased wireframe style", 4, 0, 1, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *style = new KtDbVisualStyle;
        style->setType(c.type);
        KtGiFaceStyle faces;
        faces.setLightingModel(static_cast<KtGiFaceStyle::LightingModel>(c.lighting));
        KtGiEdgeStyle edges;
        edges.setEdgeModel(static_cast<KtGiEdgeStyle::EdgeModel>(c.edges));
        EXPECT_EQ(style->setFaceStyle(faces), Tavo::eOk);
        EXPECT_EQ(style->setEdgeStyle(edges), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, style), Tavo::eOk);
        // An erased style still has a non-null id, so setShadePlot() accepts it below and the
        // difference shows when the style is looked up.
        if (c.erased) {
            ASSERT_EQ(style->erase(), Tavo::eOk);
        }
        // The style has to be closed before plotWireframe() opens it by id; an object still open
        // for write refuses to be opened again.
        ASSERT_EQ(style->close(), Tavo::eOk);

        KtDbPlotSettings settings;
        ASSERT_EQ(settings.setShadePlot(KtDbPlotSettings::kVisualStyle, id), Tavo::eOk);
        EXPECT_EQ(settings.plotWireframe(), c.wireframe);
        EXPECT_EQ(settings.plotAsRaster(), !c.wireframe);
        KtDbViewport viewport;
        ASSERT_EQ(viewport.setShadePlot(KtDbViewport::kVisualStyle, id), Tavo::eOk);
        EXPECT_EQ(viewport.plotWireframe(), c.wireframe);
    }

    // An object that is no visual style does not plot as wireframe.
    auto *other = new KtDbDictionary;
    // setShadePlot() answers eOk for a dictionary's id, so the type of the object is not checked
    // there but shows up when plotWireframe() looks at it.
    KtDbObjectId otherId;
    ASSERT_EQ(db->addKtDbObject(otherId, other), Tavo::eOk);
    ASSERT_EQ(other->close(), Tavo::eOk);
    KtDbPlotSettings settings;
    ASSERT_EQ(settings.setShadePlot(KtDbPlotSettings::kVisualStyle, otherId), Tavo::eOk);
    EXPECT_FALSE(settings.plotWireframe());
}

// A copy between a model-type and a layout-type object is refused as a whole, and so is one from
// an object of another class. A copy between two of the same type brings every field across, the
// shade plot values included.
TEST_F(KtDbPlotSettingsTest, copyFromCopiesAllOrNothing)
{
    KtDbPlotSettings source;
    plotSettingsFill(source);
    // Gives the source a configuration dependency, so that the copy has a registered state and a
    // file name to carry over.
    plotImp(source)->m_plotCfgDependency.setFileName(L"Office.pc5", nullptr, false);

    KtDbPlotSettings model(true);
    EXPECT_EQ(model.copyFrom(&source), Tavo::eWrongObjectType);
    // The source has a name and 600 dpi. An empty name and 300 here show that the type is checked
    // before any field is written.
    EXPECT_TRUE(plotImp(model)->m_plotSettingsName.isEmpty());
    EXPECT_EQ(model.shadePlotCustomDPI(), 300);

    KtDbPlotSettings target;
    ASSERT_EQ(target.copyFrom(&source), Tavo::eOk);
    plotSettingsExpectSameCore(source, target);
    EXPECT_EQ(target.shadePlot(), KtDbPlotSettings::kHidden);
    EXPECT_EQ(target.shadePlotResLevel(), KtDbPlotSettings::kCustom);
    EXPECT_EQ(target.shadePlotCustomDPI(), 600);
    EXPECT_TRUE(plotImp(target)->m_plotCfgDependency.isRegistered());
    EXPECT_EQ(std::wstring(plotImp(target)->m_plotCfgDependency.fileName().kwszPtr()),
              L"Office.pc5");

    KtDbObject other;
    EXPECT_EQ(target.copyFrom(&other), Tavo::eWrongObjectType);
}

TEST_F(KtDbPlotSettingsTest, onlyPc5DevicesRegisterAConfiguration)
{
    struct Case
    {
        const wchar_t *path;
        bool registers;
    };

    // The extension is matched without regard to case and needs its dot: ".pc5" counts, "pc5" does
    // not.
    const Case cases[] = {
            {L"DWF6 ePlot.PC5", true}, {L"plotter.pc5", true},  {L"pc5", false},
            {L".pc5", true},           {L"plotter.pc3", false}, {L"None", false},
    };
    for (const Case &c : cases) {
        // The trace text is narrow, so the wide path is copied character by character; the paths
        // are ASCII.
        SCOPED_TRACE(std::string(c.path, c.path + std::wcslen(c.path)));
        KtDbPlotSettings settings;
        // A device that registers nothing is still accepted with eOk; the difference is seen in
        // the dependency's file name alone.
        ASSERT_EQ(plotImp(settings)->setPlotCfgPath(c.path), Tavo::eOk);
        // Outside a database the name is only taken; it is entered when the object closes in
        // one.
        EXPECT_FALSE(plotImp(settings)->m_plotCfgDependency.isRegistered());
        EXPECT_EQ(plotImp(settings)->m_plotCfgDependency.fileName().compare(c.path) == 0,
                  c.registers);
    }
}

// Writes filled settings to a memory filer and reads them into a new object through the same
// filer, so both directions see the same kind and version.
TEST_F(KtDbPlotSettingsTest, dwgFieldsRoundTripByVersionAndFiler)
{
    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        int type;
        bool shade;
    };

    // The last column says whether the shade plot values survive. Copy and undo filers carry them,
    // and so do files from AC1018 on; the two older file versions do not.
    const Case cases[] = {
            {"copy filer", KtDb::kDwgCurrent, KtDb::kCopyFiler, true},
            {"undo filer", KtDb::kDwgCurrent, KtDb::kUndoFiler, true},
            {"2013 file", KtDb::kDwgAC1027, KtDb::kFileFiler, true},
            {"2004 file", KtDb::kDwgAC1018, KtDb::kFileFiler, true},
            {"2000 file", KtDb::kDwgAC1015, KtDb::kFileFiler, false},
            {"R14 file", KtDb::kDwgAC1014, KtDb::kFileFiler, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPlotSettings source;
        plotSettingsFill(source);
        PlotSettingsDwgFiler filer(c.version, c.type);
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        // A new object is read into, so that a value missing from the data shows as its default:
        // kAsDisplayed, kNormal and 300 instead of kHidden, kCustom and 600.
        KtDbPlotSettings back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        plotSettingsExpectSameCore(source, back);
        EXPECT_EQ(back.shadePlot(),
                  c.shade ? KtDbPlotSettings::kHidden : KtDbPlotSettings::kAsDisplayed);
        EXPECT_EQ(back.shadePlotResLevel(),
                  c.shade ? KtDbPlotSettings::kCustom : KtDbPlotSettings::kNormal);
        EXPECT_EQ(back.shadePlotCustomDPI(), c.shade ? 600 : 300);
        // Only a file filer enters the device and the style sheet in the database's list; an
        // object outside a database takes the names, to enter them when it closes in one.
        EXPECT_FALSE(plotImp(back)->m_plotCfgDependency.isRegistered());
        EXPECT_FALSE(plotImp(back)->m_plotStyleDependency.isRegistered());
        // plotSettingsFill() sets the style sheet name in every case, yet the dependency takes it
        // for a file filer only; after copy and undo it is empty.
        EXPECT_EQ(plotImp(back)->m_plotStyleDependency.fileName().isEmpty(),
                  c.type != KtDb::kFileFiler);
        // Everything written was read back, nothing more.
        EXPECT_EQ(filer.tell(), static_cast<long long>(filer.bytes().size()));
    }
}

// The same round trip through DXF: the recorder keeps the groups, plotSettingsDxfText() turns them
// into text, and an in filer reads that text into a new object.
TEST_F(KtDbPlotSettingsDbTest, dxfFieldsRoundTripByVersion)
{
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1018, KtDb::kDwgAC1015}) {
        SCOPED_TRACE(static_cast<int>(version));
        auto *added = new KtDbPlotSettings;
        KtDbObjectId addedId;
        ASSERT_EQ(db->addKtDbObject(addedId, added), Tavo::eOk);
        KtDbPlotSettings &source = *added;
        plotSettingsFill(source);
        PvDbDxfRecordingOutFiler out(version);
        ASSERT_EQ(source.dxfOutFields(&out), Tavo::eOk);
        // Group 76 stands for the shade plot groups, which are written from AC1018 on.
        EXPECT_EQ(out.has(76), version >= KtDb::kDwgAC1018);
        const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, L"AcDbPlotSettings");
        ASSERT_FALSE(own.empty());
        // The setup's name, group 1, comes first in the subclass.
        EXPECT_EQ(own.front().code, 1);

        PvEntityDxfGroups in(db.get(), plotSettingsDxfText(out.groups), false, "PLOTSETTINGS");
        // Set before the read, so that the filer stops at a subclass marker instead of running
        // into the next subclass's groups.
        in.filer->haltAtClassBoundries(true);
        KtDbPlotSettings back;
        ASSERT_EQ(back.dxfInFields(in.filer.get()), Tavo::eOk);
        plotSettingsExpectSameCore(source, back);
        const bool shade = version >= KtDb::kDwgAC1018;
        EXPECT_EQ(back.shadePlotCustomDPI(), shade ? 600 : 300);
        // Read outside the database: the device is taken, to be entered when it closes in one.
        EXPECT_FALSE(plotImp(back)->m_plotCfgDependency.isRegistered());
        EXPECT_FALSE(plotImp(back)->m_plotCfgDependency.fileName().isEmpty());
        EXPECT_EQ(added->close(), Tavo::eOk);
    }
}

TEST_F(KtDbPlotSettingsTest, dxfReadWithoutItsSubclassLeavesTheObject)
{
    // The filer needs a database and this fixture has none. It is declared first, so it is
    // destroyed after the filer that uses it.
    KtDbDatabase db(false, true);
    // Group 1 would be the setup's name inside the right subclass. Here it follows another marker,
    // so it must not be taken, and the read still answers eOk.
    PvEntityDxfGroups in(&db, "100\nAcDbSomethingElse\n1\nName\n", false, "PLOTSETTINGS");
    in.filer->haltAtClassBoundries(true);
    KtDbPlotSettings back;
    EXPECT_EQ(back.dxfInFields(in.filer.get()), Tavo::eOk);
    EXPECT_TRUE(plotImp(back)->m_plotSettingsName.isEmpty());
}

// Follows the shade plot values through a save to a version that cannot hold them:
// decomposeForSave() puts them in a record under the extension dictionary, and composeForLoad()
// takes them out again and removes it.
TEST_F(KtDbPlotSettingsDbTest, shadePlotSavedAsR2000ComesBackThroughTheRoundTripRecord)
{
    auto *settings = new KtDbPlotSettings;
    ASSERT_EQ(settings->setPlotSettingsName(L"Shaded"), Tavo::eOk);
    // Mode and level both differ from their defaults; with default values no record would be made
    // and the test would prove nothing.
    ASSERT_EQ(settings->setShadePlot(KtDbPlotSettings::kWireframe), Tavo::eOk);
    ASSERT_EQ(settings->setShadePlotResLevel(KtDbPlotSettings::kPresentation), Tavo::eOk);
    // The object goes into the database first, since an extension dictionary is itself a database
    // object owned by the one it extends.
    ASSERT_EQ(settings->addToPlotSettingsDict(db.get()), Tavo::eOk);

    KtDbObject *replace = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    ASSERT_EQ(settings->decomposeForSave(KtDb::kDwgAC1015, replace, replaceId, exchange),
              Tavo::eOk);
    ASSERT_FALSE(settings->extensionDictionary().isNull());

    // The R2000 record has no room for the shade plot values.
    PlotSettingsDwgFiler filer(KtDb::kDwgAC1015, KtDb::kFileFiler);
    ASSERT_EQ(settings->dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    ASSERT_EQ(plotImp(*settings)->dwgInFields(&filer), Tavo::eOk);
    // The read into the same object has put the mode back to its default, so the kWireframe found
    // after composeForLoad() can come from the record alone.
    EXPECT_EQ(settings->shadePlot(), KtDbPlotSettings::kAsDisplayed);

    ASSERT_EQ(plotImp(*settings)->composeForLoad(settings, 0, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_EQ(settings->shadePlot(), KtDbPlotSettings::kWireframe);
    EXPECT_EQ(settings->shadePlotResLevel(), KtDbPlotSettings::kPresentation);
    EXPECT_EQ(settings->shadePlotCustomDPI(), 300);
    // The record is gone, and the emptied extension dictionary with it.
    EXPECT_TRUE(settings->extensionDictionary().isNull());
    EXPECT_EQ(settings->close(), Tavo::eOk);
}

// With the shade plot values at their defaults there is nothing to lose in an R2000 file, so
// decomposeForSave() leaves the object without an extension dictionary.
TEST_F(KtDbPlotSettingsDbTest, defaultShadeValuesNeedNoRoundTripRecord)
{
    auto *settings = new KtDbPlotSettings;
    // The name is set before the object is added, because the dictionary files it under that name,
    // as the look-up at the end shows.
    ASSERT_EQ(settings->setPlotSettingsName(L"Plain"), Tavo::eOk);
    ASSERT_EQ(settings->addToPlotSettingsDict(db.get()), Tavo::eOk);
    KtDbObject *replace = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    ASSERT_EQ(settings->decomposeForSave(KtDb::kDwgAC1015, replace, replaceId, exchange),
              Tavo::eOk);
    EXPECT_TRUE(settings->extensionDictionary().isNull());
    EXPECT_EQ(settings->close(), Tavo::eOk);

    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(db->getPlotSettingsDictionary(dict), Tavo::eOk);
    EXPECT_TRUE(dict->has(L"Plain"));
    EXPECT_EQ(dict->close(), Tavo::eOk);
}

TEST_F(KtDbPlotSettingsDbTest, plotViewGoesByNameBefore2004AndByIdAfter)
{
    // A new drawing may lack the view table as well. It is made and entered in the header the same
    // way as the plot settings dictionary in the fixture.
    if (db->viewTableId().isNull()) {
        auto *table = new KtDbViewTable;
        KtDbObjectId tableId;
        ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setviewTable(tableId);
    }
    KtDbSymbolTable *views = nullptr;
    ASSERT_EQ(db->getViewTable(views, KtDb::kForWrite), Tavo::eOk);
    auto *front = new KtDbViewTableRecord;
    // A symbol table files its records by name, so the record gets one before it is added.
    ASSERT_EQ(front->setName(L"Front"), Tavo::eOk);
    KtDbObjectId frontId;
    ASSERT_EQ(views->add(frontId, front), Tavo::eOk);
    EXPECT_EQ(front->close(), Tavo::eOk);
    // Record and table are closed before setPlotViewName() searches the table by name; left open
    // for write they could not be opened again.
    EXPECT_EQ(views->close(), Tavo::eOk);

    KtDbPlotSettings *settings = new KtDbPlotSettings;
    KtDbObjectId settingsId;
    ASSERT_EQ(db->addKtDbObject(settingsId, settings), Tavo::eOk);
    // An unknown view name is reported and leaves the id null.
    EXPECT_EQ(plotImp(*settings)->setPlotViewName(db.get(), L"Missing"), Tavo::eKeyNotFound);
    EXPECT_TRUE(plotImp(*settings)->m_plotViewId.isNull());
    ASSERT_EQ(plotImp(*settings)->setPlotViewName(db.get(), L"Front"), Tavo::eOk);
    EXPECT_EQ(plotImp(*settings)->m_plotViewId, frontId);
    const wchar_t *name = nullptr;
    // The settings keep the view's id, not its name; the name is fetched through the view's record
    // at each call.
    ASSERT_EQ(settings->getPlotViewName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"Front");

    // AC1015 stores the view's name and AC1018 its id. Both have to lead back to the same record,
    // and the name can be resolved because the settings live in the database.
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018}) {
        SCOPED_TRACE(static_cast<int>(version));
        PlotSettingsDwgFiler filer(version, KtDb::kFileFiler);
        ASSERT_EQ(settings->dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        // Cleared after writing, so the id found below must come from the read.
        plotImp(*settings)->m_plotViewId = KtDbObjectId();
        ASSERT_EQ(plotImp(*settings)->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(plotImp(*settings)->m_plotViewId, frontId);
    }

    // A view id that opens to no symbol record is reported.
    plotImp(*settings)->m_plotViewId = db->plotSettingsDictionaryId();
    EXPECT_EQ(settings->getPlotViewName(name), Tavo::eInvalidObjectId);
    // One that does not open answers the open's status.
    plotImp(*settings)->m_plotViewId = settingsId;
    EXPECT_EQ(settings->getPlotViewName(name), Tavo::eWasOpenForWrite);
    // Having no view is not an error: the status is eOk and the name a null pointer, so a caller
    // has to check the pointer as well.
    plotImp(*settings)->m_plotViewId = KtDbObjectId();
    EXPECT_EQ(settings->getPlotViewName(name), Tavo::eOk);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(settings->close(), Tavo::eOk);
}

// Every page setup and every layout's plot settings of the corpus's text DXF files read whole:
// the reader stops at the layout's own subclass or at the next object, never inside its data.
TEST_F(KtDbPlotSettingsTest, corpusPlotSettingsReadUpToTheirEnd)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    int pageSetups = 0;
    int layouts = 0;
    (void)pvDbWalkCorpusDxfObjects<KtDbDxfInFiler>(
            "AC1015", "AC1027", nullptr,
            [](const std::wstring &section) { return section == L"OBJECTS"; },
            [&](const std::wstring &type, KtDbDxfInFiler &filer, const PvDbCorpusDxfFile &) {
                const bool layout = type == L"LAYOUT";
                // Objects of other types are passed over before any counting or reading.
                if (!layout && type != L"PLOTSETTINGS")
                    return true;
                SCOPED_TRACE(std::string(type.begin(), type.end()));
                filer.haltAtClassBoundries(true);
                KtDbPlotSettings settings;
                EXPECT_EQ(settings.dxfInFields(&filer), Tavo::eOk);
                // In DXF a layout holds the plot settings subclass followed by its own, so the
                // read has to end at AcDbLayout. A page setup has no further subclass and ends
                // with the object.
                if (layout) {
                    ++layouts;
                    EXPECT_TRUE(filer.atSubclassData(L"AcDbLayout"));
                } else {
                    ++pageSetups;
                    EXPECT_TRUE(filer.atEndOfObject());
                }
                // Starting from -1 makes a size that was not filled in fail the checks below.
                double width = -1;
                double height = -1;
                EXPECT_EQ(settings.getPlotPaperSize(width, height), Tavo::eOk);
                EXPECT_GE(width, 0.0);
                EXPECT_GE(height, 0.0);
                return true;
            });
    // Without these counts a walk that found no objects at all would pass.
    EXPECT_GT(layouts, 100);
    EXPECT_GT(pageSetups, 0);
}

TEST_F(KtDbPlotSettingsDbTest, shadePlotIdSavedAsR2000ComesBackWithItsMode)
{
    auto *settings = new KtDbPlotSettings;
    ASSERT_EQ(settings->setPlotSettingsName(L"Styled"), Tavo::eOk);
    ASSERT_EQ(settings->addToPlotSettingsDict(db.get()), Tavo::eOk);
    // Any object of the drawing stands in for the visual style.
    const KtDbObjectId styleId = db->plotSettingsDictionaryId();
    // The mode and the id must both reach the record: setShadePlot() refuses kVisualStyle without
    // an id, and one without the other would be of no use after loading.
    ASSERT_EQ(settings->setShadePlot(KtDbPlotSettings::kVisualStyle, styleId), Tavo::eOk);

    KtDbObject *replace = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    ASSERT_EQ(settings->decomposeForSave(KtDb::kDwgAC1015, replace, replaceId, exchange),
              Tavo::eOk);
    PlotSettingsDwgFiler filer(KtDb::kDwgAC1015, KtDb::kFileFiler);
    ASSERT_EQ(settings->dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    ASSERT_EQ(plotImp(*settings)->dwgInFields(&filer), Tavo::eOk);
    // The id is cleared by hand after the R2000 read, so the one compared below can have come from
    // the record alone.
    plotImp(*settings)->m_shadePlotId = KtDbObjectId();

    ASSERT_EQ(plotImp(*settings)->composeForLoad(settings, 0, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_EQ(settings->shadePlot(), KtDbPlotSettings::kVisualStyle);
    EXPECT_EQ(settings->shadePlotId(), styleId);
    EXPECT_EQ(settings->shadePlotResLevel(), KtDbPlotSettings::kNormal);
    EXPECT_TRUE(settings->extensionDictionary().isNull());
    EXPECT_EQ(settings->close(), Tavo::eOk);
}

namespace {
// Each row has a display name, a canonical name, width, height, units (0 inches, 1 millimetres, 2
// pixels) and four margins. The row order matters to the test: the two A4 rows have the same size
// and the first must win, and the first two rows together hold no pixel paper.
const plotsettings::Paper kTestPapers[] = {
        {L"Letter (8.50 x 11.00 Inches)", L"Letter_(8.50_x_11.00_Inches)", 8.5, 11.0, 0, 0.25, 0.25,
         0.25, 0.25},
        {L"ISO A4 (210.00 x 297.00 MM)", L"ISO_A4_(210.00_x_297.00_MM)", 210.0, 297.0, 1, 7.5, 20.0,
         7.5, 20.0},
        {L"ISO A4 copy (210.00 x 297.00 MM)", L"ISO_A4_copy_(210.00_x_297.00_MM)", 210.0, 297.0, 1,
         0.0, 0.0, 0.0, 0.0},
        {L"VGA (480.00 x 640.00 Pixels)", L"VGA_(480.00_x_640.00_Pixels)", 480.0, 640.0, 2, 0.0,
         0.0, 0.0, 0.0}};
} // namespace

TEST(KtDbPlotSettingsPapers, closestPaperComparesInMillimetresAndTakesTheFirstOfEquals)
{
    struct Case
    {
        double width, height;
        int units;
        bool printable;
        const wchar_t *name;
        double outWidth, outHeight;
        int outUnits;
    };

    // 8.27 x 11.69 in is about 210.06 x 296.93 mm, and Letter is 215.9 x 279.4 mm, next to the 216
    // x 279 asked for. The printable A4 is 210 - 2 * 7.5 = 195 by 297 - 2 * 20 = 257; its copy
    // without margins stays 210 x 297 and is further off. The 210 x 297 pixel case shows that the
    // closest paper is taken however far away it is.
    const Case cases[] = {
            // Inches are compared in millimetres: 8.27 x 11.69 in is A4.
            {8.27, 11.69, 0, false, L"ISO_A4_(210.00_x_297.00_MM)", 210.0, 297.0, 1},
            {216.0, 279.0, 1, false, L"Letter_(8.50_x_11.00_Inches)", 8.5, 11.0, 0},
            // The printable area of the first A4 row is 195 x 257; the full size comes back.
            {195.0, 257.0, 1, true, L"ISO_A4_(210.00_x_297.00_MM)", 210.0, 297.0, 1},
            // Pixel sizes look at pixel papers only.
            {210.0, 297.0, 2, false, L"VGA_(480.00_x_640.00_Pixels)", 480.0, 640.0, 2},
            // Any other units take pixel papers too.
            {480.0, 640.0, 1, false, L"VGA_(480.00_x_640.00_Pixels)", 480.0, 640.0, 2}};
    for (const Case &c : cases) {
        // Size and units are both input and output: the call replaces them with those of the
        // chosen paper. The case is const, so it gets copies.
        double width = c.width, height = c.height;
        int units = c.units;
        const KtString name =
                plotsettings::findClosestPaper(width, height, units, kTestPapers, 4, c.printable);
        EXPECT_STREQ(name.kwszPtr(), c.name) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(width, c.outWidth);
        EXPECT_DOUBLE_EQ(height, c.outHeight);
        EXPECT_EQ(units, c.outUnits);
    }
    // No candidate: an empty name, the arguments untouched.
    double width = 100.0, height = 50.0;
    // Pixel units with a count of 2 leave Letter and A4 as the candidates, and neither is a pixel
    // paper. A null table with a count of 0 ends the same way.
    int units = 2;
    EXPECT_TRUE(
            plotsettings::findClosestPaper(width, height, units, kTestPapers, 2, false).isEmpty());
    EXPECT_TRUE(plotsettings::findClosestPaper(width, height, units, nullptr, 0, false).isEmpty());
    EXPECT_EQ(width, 100.0);
    EXPECT_EQ(height, 50.0);
    EXPECT_EQ(units, 2);

    // The result points into the caller's table and is no copy, so it is valid as long as the
    // table is.
    EXPECT_EQ(
            plotsettings::findPaperByCanonicalName(L"VGA_(480.00_x_640.00_Pixels)", kTestPapers, 4),
            &kTestPapers[3]);
    // The canonical name is matched with regard to case; one that fits no row gives a null
    // pointer, as a null name does.
    EXPECT_EQ(
            plotsettings::findPaperByCanonicalName(L"vga_(480.00_x_640.00_pixels)", kTestPapers, 4),
            nullptr);
    EXPECT_EQ(plotsettings::findPaperByCanonicalName(nullptr, kTestPapers, 4), nullptr);
}
