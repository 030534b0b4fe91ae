// The configuration data manager.
#include "ITavoConfigDataManager.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtEdFlatFunctions.h"
#include "PvGsTestFakes.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvTestActiveDocument.h"
#include "TavoFindPathNameUtil.h"
#include "TavoGraphics.h"
#include "TavoMemory.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "CKtUiPathname.h"
#include "CProfileManager.h"
#include "CTavoDwgDoc.h"
#include "CpvColor.h"

namespace {

CStdStr<wchar_t> cfgStr(const wchar_t *text)
{
    return CStdStr<wchar_t>(text);
}

// The registry-backed variables a test writes, put back at its end.
class CfgSavedRegVars
{
public:
    // A variable that cannot be read is left out and so is not restored later. Variables are known
    // only while the name maps exist, so the maps must be created before this object and destroyed
    // after it.
    explicit CfgSavedRegVars(std::initializer_list<const wchar_t *> names)
    {
        for (const wchar_t *name : names) {
            resbuf value = {};
            if (tavoGetRegVarValue(name, &value))
                m_saved.push_back({name, value});
        }
    }

    // Writes each value back first and only then frees its text, which the read handed over. Only
    // for RTSTR does the union hold a pointer to free.
    ~CfgSavedRegVars()
    {
        for (auto &entry : m_saved) {
            (void)tavoSetRegVarValue(entry.first, &entry.second);
            if (entry.second.restype == RTSTR) {
                void *text = entry.second.resval.rstring;
                ktutDelBuffer(text);
            }
        }
    }

    // A copy would free the same texts a second time.
    CfgSavedRegVars(const CfgSavedRegVars &) = delete;
    CfgSavedRegVars &operator=(const CfgSavedRegVars &) = delete;

private:
    // Keeps only the pointers to the names, so they must outlive this object, as string literals
    // do.
    std::vector<std::pair<const wchar_t *, resbuf>> m_saved;
};

bool setBackground(std::int64_t color)
{
    resbuf value = {};
    value.restype = RTLONG;
    // The value is narrowed to whatever integer type the resbuf field has.
    value.resval.rlong = static_cast<decltype(value.resval.rlong)>(color);
    return tavoSetRegVarValue(L"BKGCOLOR", &value);
}

} // namespace

TEST(ITavoConfigDataManager, PathsAreTheirRegistryVariables)
{
    PvSysvarMapsScope maps;
    ASSERT_TRUE(maps.started);
    const CfgSavedRegVars saved({L"SAVEFILEPATH", L"PLOTCONFIGPATH", L"PLOTSTYLEPATH", L"FONTMAP",
                                 L"OPTCURSEL", L"MORVASEARCHPATH"});
    ITavoConfigDataManager manager;

    // Each path is written through one method and read through another, which proves that both
    // stand on the same variable.
    EXPECT_TRUE(manager.SetPathSaveFile(cfgStr(L"/home/u/autosave")));
    EXPECT_EQ(manager.PathDrawingsAutoSavePath(), cfgStr(L"/home/u/autosave"));
    EXPECT_TRUE(manager.SetPathDrawingsAutoSavePath(cfgStr(L"/tmp/saves")));
    EXPECT_EQ(manager.PathSaveFile(), cfgStr(L"/tmp/saves"));

    // The mixed-case names are those of the upper-case variables.
    EXPECT_TRUE(manager.SetPathPlotConfigFile(cfgStr(L"/plot/devices")));
    EXPECT_EQ(manager.GetPlottersPathDefault(), cfgStr(L"/plot/devices"));
    EXPECT_TRUE(manager.SetPathPlotStyleFile(cfgStr(L"/plot/styles")));
    EXPECT_EQ(manager.GetPlotStylesPathDefault(), cfgStr(L"/plot/styles"));

    EXPECT_TRUE(manager.SetPathFontsFile(cfgStr(L"my.fmp")));
    EXPECT_EQ(manager.PathFontsFile(), cfgStr(L"my.fmp"));

    EXPECT_TRUE(manager.setOptCurSel(3));
    EXPECT_EQ(manager.getOptCurSel(), 3);

    // The support folders join the file search at once.
    const PvTempDir support("pvcfgsupport");
    ASSERT_TRUE(support.isValid());
    {
        std::ofstream(support.path("pvcfgsupport.txt")) << "x";
    }
    // Names are taken relative to the working folder.
    ASSERT_TRUE(pvuiSetCurrentDirPrefix());
    TavoFindPathNameUtil::initFindPath();
    KtString found;
    // The miss before the support path is set shows that the later hit comes from the new path and
    // not from a folder already searched.
    EXPECT_FALSE(TavoFindPathNameUtil::SearchFile(TavoFindPathNameUtil::kSearchExactName,
                                                  L"pvcfgsupport.txt", nullptr, found));
    const std::wstring folder(support.path().begin(), support.path().end());
    EXPECT_TRUE(manager.SetPathSupport(cfgStr(folder.c_str())));
    EXPECT_EQ(manager.PathSupport(), cfgStr(folder.c_str()));
    EXPECT_TRUE(TavoFindPathNameUtil::SearchFile(TavoFindPathNameUtil::kSearchExactName,
                                                 L"pvcfgsupport.txt", nullptr, found));
    // Ends the search state opened by initFindPath above.
    TavoFindPathNameUtil::uninitFindPath();

    resbuf value = {};
    EXPECT_TRUE(manager.tavoGetRegVar(L"FONTMAP", &value));
    // The text member may be read and freed only when the type says it is a string, so a wrong
    // type stops the test here.
    ASSERT_EQ(value.restype, RTSTR);
    void *text = value.resval.rstring;
    ktutDelBuffer(text);
    EXPECT_TRUE(manager.NRS_VarsToReg());
    EXPECT_TRUE(manager.tavoSaveAllRegVar());
}

TEST(ITavoConfigDataManager, UnreadableVariablesGiveTheFallbacks)
{
    // Without the name maps no registry-backed variable is known.
    ITavoConfigDataManager manager;
    // Reading falls back to an empty text or 0, while writing reports false.
    EXPECT_EQ(manager.PathHelp(), cfgStr(L""));
    EXPECT_FALSE(manager.SetPathHelp(cfgStr(L"/help")));
    EXPECT_EQ(manager.getOptCurSel(), 0);
    // Index 257 is outside the palette, so the pen depends on the background variable, which
    // cannot be read here.
    EXPECT_EQ(manager.NRS_PenColorFromIndexColor(257), 0);
    resbuf value = {};
    EXPECT_EQ(manager.NRS_getvar(L"NOSUCHVAR", &value), RTERROR);
    EXPECT_EQ(manager.NRS_getvar(nullptr, &value), RTERROR);
}

TEST(ITavoConfigDataManager, ColoursComeFromTheBasePalette)
{
    PvSysvarMapsScope maps;
    const CfgSavedRegVars saved({L"BKGCOLOR"});
    ITavoConfigDataManager manager;
    // Red sits in the highest of the three bytes and blue in the lowest. Indexes 0 and 257 have no
    // palette entry and give 0.
    EXPECT_EQ(manager.NRS_RGBFromIndexColor(1), 0xFF0000);
    EXPECT_EQ(manager.NRS_RGBFromIndexColor(5), 0x0000FF);
    EXPECT_EQ(manager.NRS_RGBFromIndexColor(0), 0);
    EXPECT_EQ(manager.NRS_RGBFromIndexColor(257), 0);
    EXPECT_EQ(manager.NRS_PenColorFromIndexColor(1), 0xFF0000);

    // Outside the palette the pen is the inverse of the background: 256 - c, modulo 256.
    struct Case
    {
        std::int64_t background;
        int pen;
    };

    // Background 7 is white, so each channel is 256 - 255 = 1 and the pen is 0x010101. Red gives 1
    // for its full channel, while its empty ones give 256, which wraps to 0. Grey 8 is its own
    // inverse: 256 - 128 = 128. For 0x10007 the result equals that of 7, so the upper bit has no
    // effect.
    const Case cases[] = {
            {7, 0x010101}, {1, 0x010000}, {8, 0x808080}, {0, 0}, {256, 0}, {0x10007, 0x010101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.background);
        ASSERT_TRUE(setBackground(c.background));
        EXPECT_EQ(manager.NRS_PenColorFromIndexColor(257), c.pen);
        EXPECT_EQ(manager.NRS_BrushColorFromIndexColor(-1), c.pen);
    }

    // The colour object: none, a true colour, by block as 7, by layer as the current layer.
    ASSERT_TRUE(setBackground(7));
    EXPECT_EQ(manager.NRS_GetRgbFromPvcolor(nullptr, 0), 0);
    CpvColor color;
    // The colour object keeps red in the lowest byte, the result has it in the highest: 0x302010
    // comes back as 0x102030.
    ASSERT_TRUE(color.SetColor(CpvColor::kTrueColor, 0, 0x302010, nullptr));
    EXPECT_EQ(manager.NRS_GetRgbFromPvcolor(&color, 0), 0x102030);
    ASSERT_TRUE(color.SetColor(CpvColor::kByIndex, 0, 0, nullptr));
    EXPECT_EQ(manager.NRS_GetRgbFromPvcolor(&color, 0), 0xFFFFFF);
    ASSERT_TRUE(color.SetColor(CpvColor::kByIndex, 3, 0, nullptr));
    EXPECT_EQ(manager.NRS_GetRgbFromPvcolor(&color, 1), 0x00FF00);

    // Needed only from here on: a colour by layer is looked up in the current drawing.
    PvSysvarTestDrawing drawing;
    KtDbLayerTableRecord *layer = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(drawing.database()->clayer(), layer, KtDb::kForWrite), Tavo::eOk);
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    layer->setColor(red);
    (void)layer->close();
    // Index 256 means by layer. The current layer was just set to index 1, so the answer is red.
    ASSERT_TRUE(color.SetColor(CpvColor::kByIndex, 256, 0, nullptr));
    EXPECT_EQ(manager.NRS_GetRgbFromPvcolor(&color, 0), 0xFF0000);
    // Neither dialog call yields a choice here: one answers cancel, the other index 0.
    EXPECT_EQ(manager.NRS_GetColorDialog(&color, 0), RTCAN);
    EXPECT_EQ(manager.NRS_GetIndexColorDialog(1, 0), 0);
}

TEST(ITavoConfigDataManager, SaveFormatsInTheirOrder)
{
    ITavoConfigDataManager manager;
    // The stale entry shows that the list is emptied first. With 1 as the second argument it stays
    // empty, yet the call succeeds.
    std::vector<TavoSaveFormatText> formats = {{1, cfgStr(L"stale")}};
    EXPECT_TRUE(manager.getSaveFormatStringArray(formats, 1));
    EXPECT_TRUE(formats.empty());

    EXPECT_TRUE(manager.getSaveFormatStringArray(formats, 0));
    // Must stop the test on another count, because the loop indexes an array of 13 entries.
    ASSERT_EQ(formats.size(), 13u);
    // The codes follow no numeric order, so each position is compared with its own code. The texts
    // at 0, 6 and 12 show the list going from drawings to the template and then to DXF.
    const int order[] = {60, 48, 36, 24, 12, 8, 62, 61, 49, 37, 25, 13, 1};
    for (std::size_t i = 0; i < formats.size(); ++i)
        EXPECT_EQ(formats[i].first, order[i]) << i;
    EXPECT_EQ(formats[0].second, cfgStr(L"2013 Drawing (*.dwg)"));
    EXPECT_EQ(formats[6].second, cfgStr(L"Drawing Template (*.dwt)"));
    EXPECT_EQ(formats[12].second, cfgStr(L"R12 DXF (*.dxf)"));

    // Without a document manager there is no default to read or change.
    EXPECT_EQ(manager.getDefaultFormatForSave(), -1);
    // The write is refused even though 36 is one of the listed formats.
    EXPECT_FALSE(manager.setDefaultFormatForSave(36));
}

TEST(ITavoConfigDataManager, ViewportSettingsOfTheWorkingDrawing)
{
    ITavoConfigDataManager manager;
    // With no drawing open the grid value reads as its default 5 and cannot be changed.
    EXPECT_EQ(manager.getCurGridMajor(), 5);
    EXPECT_FALSE(manager.setCurGridMajor(8));
    // No active view: the default and no change.
    EXPECT_EQ(manager.getZoomPercent(), 1000);
    EXPECT_FALSE(manager.setZoomPercent(500));
    EXPECT_EQ(manager.doLineWeightDialog(0), 2);

    // From here on a drawing exists, so the same calls reach real settings.
    PvSysvarMapsScope maps;
    PvSysvarTestDrawing drawing;
    EXPECT_TRUE(manager.setCurGridMajor(8));
    EXPECT_EQ(manager.getCurGridMajor(), 8);
    // A refused value leaves the earlier 8 in place.
    EXPECT_FALSE(manager.setCurGridMajor(-1));
    EXPECT_EQ(manager.getCurGridMajor(), 8);

    // The line-weight question decides the current line weight.
    const KtDb::LineWeight before = drawing.database()->celweight();
    EXPECT_EQ(manager.doLineWeightDialog(0), 2); // the I/O manager asks nothing
    EXPECT_EQ(drawing.database()->celweight(), before);
    // Replaces the line-weight question with one that picks 25 and accepts. The dialog then
    // answers 1 instead of 2 and stores the choice, which reads as kLnWt025 in the drawing and as
    // 25 through the variable.
    const TavoLineWeightQuestion previous =
            tavoSetLineWeightQuestion([](KtDbDatabase *, int, void *, int &chosen, int) {
                chosen = 25;
                return RTNORM;
            });
    EXPECT_EQ(manager.doLineWeightDialog(0), 1);
    EXPECT_EQ(drawing.database()->celweight(), KtDb::kLnWt025);
    // The question is set outside the manager and would otherwise stay in force for the tests that
    // follow.
    tavoSetLineWeightQuestion(previous);

    resbuf value = {};
    EXPECT_EQ(manager.NRS_getvar(L"celweight", &value), RTNORM);
    EXPECT_EQ(value.resval.rint, 25);
    // A read-only variable is not written by name.
    value = {};
    value.restype = RTSTR;
    // The field takes a non-const pointer; the literal must not be freed, so nothing releases it
    // here.
    value.resval.rstring = const_cast<wchar_t *>(L"someone");
    EXPECT_EQ(manager.NRS_setvar(L"LOGINNAME", &value), RTERROR);
}

TEST(ITavoConfigDataManager, CopiesATextBoundedByItsLength)
{
    ITavoConfigDataManager manager;

    struct Case
    {
        // A negative length copies the whole text, 0 gives an empty one, and a length beyond the
        // end stops at the end.
        int length;
        const wchar_t *copy;
    };

    const Case cases[] = {{-1, L"abcdef"}, {0, L""}, {2, L"ab"}, {6, L"abcdef"}, {99, L"abcdef"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        // The buffer has room for only three characters and a terminator, so the longer copies
        // need a new one. The function may therefore replace the pointer, and the result is
        // released with free, matching this malloc.
        auto *held = static_cast<wchar_t *>(std::malloc(4 * sizeof(wchar_t)));
        std::wcscpy(held, L"old");
        manager.db_astrncpy(&held, L"abcdef", c.length);
        ASSERT_NE(held, nullptr);
        EXPECT_STREQ(held, c.copy);
        std::free(held);
    }
    auto *held = static_cast<wchar_t *>(std::malloc(4 * sizeof(wchar_t)));
    // A null source sets the pointer to null, which leaves nothing to free afterwards.
    manager.db_astrncpy(&held, nullptr, 3);
    EXPECT_EQ(held, nullptr);
    // A null target has no result to compare; the call only has to return.
    manager.db_astrncpy(nullptr, L"x", 1);
}

namespace {
// Roots the platform would give, where it gives none.
class RootedDataManager : public ITavoConfigDataManager
{
public:
    // swprintf gives a negative result when text and terminator do not fit, so a short buffer
    // turns into false.
    bool getRegistryProfilesRoot(wchar_t *buffer, int length) override
    {
        return std::swprintf(buffer, static_cast<std::size_t>(length), L"Root") > 0;
    }

    bool GetCurrentRegistryProfileName(wchar_t *buffer, int length) override
    {
        return std::swprintf(buffer, static_cast<std::size_t>(length), L"Work") > 0;
    }
};
} // namespace

TEST(ITavoConfigDataManager, RegistryRootsAndPlatform)
{
    ITavoConfigDataManager manager;
    wchar_t buffer[16] = L"untouched";
    EXPECT_FALSE(manager.getRegistryORELRoot(buffer, 16));
    // Neither part of the path can be read here, yet the call succeeds and leaves just the
    // separator.
    EXPECT_TRUE(manager.getRegCurrentProfileRoot(buffer, 16));
    EXPECT_STREQ(buffer, L"\\");

    RootedDataManager rooted;
    // "Root", the separator, "Work" and the terminator take 10 characters, which fit in 16.
    EXPECT_TRUE(rooted.getRegCurrentProfileRoot(buffer, 16));
    EXPECT_STREQ(buffer, L"Root\\Work");
    // Five characters hold "Root" and its terminator but not the rest: the call fails and the
    // first part stays in the buffer.
    EXPECT_FALSE(rooted.getRegCurrentProfileRoot(buffer, 5));
    EXPECT_STREQ(buffer, L"Root");
    EXPECT_FALSE(rooted.getRegCurrentProfileRoot(buffer, 0));

    // Without host services there is no roamable folder; the buffer stays.
    wchar_t folder[8] = L"kept";
    EXPECT_EQ(manager.odreGetRoamableRootFolder(folder, 8), 0);
    EXPECT_STREQ(folder, L"kept");

    EXPECT_EQ(manager.getOsVersion(), 0);
    // This is a shared object compared by address, so it is not released here.
    EXPECT_EQ(manager.getUserPreference(), tavoUserPreferenceAccessor());
    // The created profile manager belongs to the caller, and the unique_ptr deletes it.
    std::unique_ptr<CProfileManager> profiles(manager.createCProfileManager());
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(profiles->getDefArgFile(), cfgStr(L"\\defpro.arg"));
}

namespace {
// Graphics whose active view the test sets.
class CfgTestGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override { return view; }

    void repairScreenRect(const KtGsDCRect *rect) override
    {
        ++repairs;
        // A null rectangle stands for the whole screen.
        wholeScreen = rect == nullptr;
        // Records the order of the two calls: true only if a layout update came before this
        // repair.
        repairedAfterLayout = layoutUpdates > 0;
    }

    // Counts the request and answers what the test has chosen.
    bool updateLayout() override
    {
        ++layoutUpdates;
        return layoutUpdated;
    }

    PvGsViewImpl *view = nullptr;
    int repairs = 0;
    bool wholeScreen = false;
    int layoutUpdates = 0;
    bool layoutUpdated = true;
    bool repairedAfterLayout = false;
};

// A drawing view showing the graphics a test gives.
class CfgTestDwgView : public CTavoDwgView
{
public:
    TavoGraphics *GetGraphics() const override { return graphics; }

    TavoGraphics *graphics = nullptr;
};

// The application, with the current drawing view a test gives, for the test's time.
class CfgTestApp : public CTavoApp, public ITavoAppInterface
{
public:
    // Installs itself as the global application and remembers the former one, which the destructor
    // puts back.
    CfgTestApp() : m_former(GetTavoAppInternal()) { SetTavoAppInternal(this); }

    ~CfgTestApp() override { SetTavoAppInternal(m_former); }

    // A copy would put the former application back while this one is still in use.
    CfgTestApp(const CfgTestApp &) = delete;
    CfgTestApp &operator=(const CfgTestApp &) = delete;

    // The object is both the application and its interface; the cast is needed because the method
    // is const but gives out a non-const pointer.
    ITavoAppInterface *GetTavoAppInterface() const override
    {
        return const_cast<CfgTestApp *>(this);
    }

    CTavoDwgView *GetCurrentTavoDwgView() const override { return view; }

    CTavoDwgView *view = nullptr;

private:
    CTavoApp *m_former;
};
} // namespace

// The active graphics rebuilds its layout before the whole screen is repaired; the paper
// request goes to the current drawing view's graphics and answers whether the layout was
// rebuilt.
TEST(ITavoConfigDataManager, LayoutRequestsRebuildTheGraphicsLayout)
{
    ITavoConfigDataManager manager;
    // No graphics is active yet, so the request has nothing to act on and must simply return.
    manager.updateLayout();
    EXPECT_EQ(manager.updateDevicePaperInfo(0), 0) << "no application";

    CfgTestGraphics active;
    PvTestActiveDocument document;
    document.activeGraphics = &active;
    manager.updateLayout();
    EXPECT_EQ(active.layoutUpdates, 1);
    EXPECT_EQ(active.repairs, 1);
    EXPECT_TRUE(active.wholeScreen);
    EXPECT_TRUE(active.repairedAfterLayout);

    // The paper request goes from application to view to graphics. Each step is added in turn, and
    // the answer stays 0 until the last one is there.
    CfgTestApp app;
    EXPECT_EQ(manager.updateDevicePaperInfo(0), 0) << "no view";
    CfgTestDwgView view;
    app.view = &view;
    EXPECT_EQ(manager.updateDevicePaperInfo(0), 0) << "no graphics";
    CfgTestGraphics shown;
    view.graphics = &shown;
    EXPECT_EQ(manager.updateDevicePaperInfo(1), 1);
    shown.layoutUpdated = false;
    EXPECT_EQ(manager.updateDevicePaperInfo(1), 0);
    // Both requests reached the graphics, the one answered with 0 as well.
    EXPECT_EQ(shown.layoutUpdates, 2);
    // Unlike updateLayout, the paper request repairs no part of the screen.
    EXPECT_EQ(shown.repairs, 0);
    EXPECT_EQ(active.layoutUpdates, 1) << "the active graphics is not asked";
}

TEST(ITavoConfigDataManager, ZoomPercentOfTheViewportTheViewShows)
{
    PvSysvarMapsScope maps;
    PvSysvarTestDrawing drawing;
    KtDbDatabase &db = *drawing.database();
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(db.getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbViewportTableRecord;
    ASSERT_EQ(record->setName(L"PvZoom"), Tavo::eOk);
    // The zoom percent is the viewport's number of circle sides. The record has 250, the entity
    // 300 and the fallback is 1000, so each result tells which object was read.
    record->setCircleSides(250);
    KtDbObjectId recordId;
    ASSERT_EQ(table->add(recordId, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();
    auto *entity = new KtDbViewport;
    ASSERT_EQ(entity->setCircleSides(300), Tavo::eOk);
    KtDbObjectId entityId;
    ASSERT_EQ(db.addKtDbObject(entityId, entity), Tavo::eOk);
    (void)entity->close();

    PvFakeGsView view;
    CfgTestGraphics graphics;
    // The manager finds the viewport through the active document, its graphics, their view and the
    // object that view shows.
    graphics.view = &view;
    PvTestActiveDocument document;
    document.activeGraphics = &graphics;
    ITavoConfigDataManager manager;

    struct Case
    {
        const char *name;
        bool tilemode;
        KtDbObjectId shown;
        int sides;
    };

    // With TILEMODE on only a table record counts, with it off only a viewport entity. A mismatch
    // or a null id gives 1000.
    const Case cases[] = {
            {"model space record", true, recordId, 250},
            {"layout viewport", false, entityId, 300},
            {"viewport entity in model space", true, entityId, 1000},
            {"record in a layout", false, recordId, 1000},
            {"no viewport", true, KtDbObjectId(), 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(KtDbSystemInternals::getImpDatabase(&db)->headerVar().setTilemodeOnlyDbValue(
                          c.tilemode, false),
                  Tavo::eOk);
        view.setShownObject(c.shown);
        EXPECT_EQ(manager.getZoomPercent(), c.sides);
    }

    // A write changes only an object of the kind TILEMODE names, and marks the document.
    const std::uint16_t modified = TavoUndoController::kSysvarModifiedBit;
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(&db)->headerVar().setTilemodeOnlyDbValue(true,
                                                                                           false),
              Tavo::eOk);
    // The entity is the wrong kind while TILEMODE is on: the call answers true but changes
    // nothing, as the later read of 300 confirms.
    view.setShownObject(entityId);
    EXPECT_TRUE(manager.setZoomPercent(400));
    view.setShownObject(recordId);
    EXPECT_EQ(manager.getZoomPercent(), 250);
    EXPECT_TRUE(manager.setZoomPercent(400));
    EXPECT_EQ(manager.getZoomPercent(), 400);
    // Only this bit is tested, so other bits may be set as well.
    EXPECT_EQ(document.undo.modifiedBits & modified, modified);
    // Both 0 and 20001 lie outside the accepted range, and the stored 400 survives the refusals.
    EXPECT_FALSE(manager.setZoomPercent(0));
    EXPECT_FALSE(manager.setZoomPercent(20001));
    EXPECT_EQ(manager.getZoomPercent(), 400);
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(&db)->headerVar().setTilemodeOnlyDbValue(false,
                                                                                           false),
              Tavo::eOk);
    view.setShownObject(entityId);
    // Still its first value, so neither write of 400 reached the entity.
    EXPECT_EQ(manager.getZoomPercent(), 300);

    view.setShownObject(KtDbObjectId());
    // With no object shown the write fails, unlike the mismatched kind above.
    EXPECT_FALSE(manager.setZoomPercent(500));
}
