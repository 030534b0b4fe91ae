// Zoom previous over the view's saved records and the undo stream, the typed zoom scale with
// its X and XP suffixes, and the framing of a view for a preview.

#include "TavoZoomFunctions.h"

#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "PvGsModelTestManager.h"
#include "PvGsModuleClasses.h"
#include "PvSysvarTestSupport.h"
#include "PvTestActiveDocument.h"
#include "PvViewTestSupport.h"
#include "TavoAcquireInput.h"
#include "TavoCommandGlobal.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoPromptStatus.h"
#include "TavoUndoRecords.h"
#include "TavoViewParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// ---- Typed scales -----------------------------------------------------------------------------

/// Answers each distance request with the next scripted code, leaving its text as the typed
/// text of the answer; RTFAILED when the script is done.
class ScriptedScaleInput : public TavoAcquireInput
{
public:
    // One scripted reply. The code is what getDistance returns, the text always lands in the text
    // buffer, and the value reaches the caller only when the code is RTNORMAL. The text must not
    // be null, because it is copied without a check.
    struct Answer
    {
        int code;
        const wchar_t *text;
        double value;
    };

    ScriptedScaleInput() : TavoAcquireInput(static_cast<TavoDocContext *>(nullptr)) {}

    int getDistance(double &value) override
    {
        // Counted before the script is checked, so a request made after the script has run out
        // still shows up in the count.
        ++asked;
        if (answers.empty())
            return Tavo::RTFAILED;
        // Taken by value because the erase on the next line would leave a reference into the
        // vector dangling.
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        type(answer.text);
        // For a text answer the caller's value stays as it was, so a scale typed as "2x" can only
        // come from parsing the buffer; the 0 in such an answer is never handed over.
        if (answer.code == Tavo::RTNORMAL)
            value = answer.value;
        return answer.code;
    }

    // Keeps the flags as they stood before each reported change, so a test can tell which state a
    // change started from.
    void onCtxFlagChange(unsigned oldFlags) override { flagChanges.push_back(oldFlags); }

    void type(const wchar_t *text)
    {
        // wcsncpy writes no terminator when the text fills the whole count, so the last element of
        // the buffer is set by hand below. Longer text is cut to kTextBufferSize - 1 characters.
        std::wcsncpy(textBuffer(), text, kTextBufferSize - 1);
        textBuffer()[kTextBufferSize - 1] = L'\0';
    }

    std::vector<Answer> answers;
    std::vector<unsigned> flagChanges;
    int asked = 0;
};

// One row of the table: context flags and scripted answers go in; code, value, mode and messages
// are the expected results. A value of -1.0 or a mode of 7 means the argument must come back
// untouched, since the loop seeds them with those numbers.
struct ScaleCase
{
    const char *name;
    unsigned flags;
    std::vector<ScriptedScaleInput::Answer> answers;
    int code;
    double value;
    short mode;
    std::vector<std::wstring> messages;
};

} // namespace

TEST(TavoAcquireScaleTimes, SuffixesGiveTheModeAndRefusedValuesAreAskedAgain)
{
    const int kText = Tavo::RTKWORD;
    const unsigned kNoZero = TavoAcquireInput::kNoZero;
    const unsigned kNoNegative = TavoAcquireInput::kNoNegative;
    // Mode 0 is a plain number, 1 the X suffix and 2 the XP suffix. In "zero refused", "0x" parses
    // to 0, kNoZero rejects it with a message, and the second answer "4x" gives 4.0 in mode 1. The
    // "ax" row differs from "abc": both return the text code and leave the value alone, but the X
    // resets the mode to 0 while "abc" leaves it at 7.
    const ScaleCase cases[] = {
            {"X relative to the view", 0, {{kText, L"2x", 0}}, Tavo::RTNORMAL, 2.0, 1, {}},
            {"XP relative to paper", 0, {{kText, L"0.5XP", 0}}, Tavo::RTNORMAL, 0.5, 2, {}},
            {"X_p relative to paper", 0, {{kText, L"0.5X_p", 0}}, Tavo::RTNORMAL, 0.5, 2, {}},
            {"a suffix of nothing known keeps the mode",
             0,
             {{kText, L"2xq", 0}},
             Tavo::RTNORMAL,
             2.0,
             7,
             {}},
            {"a plain number", 0, {{Tavo::RTNORMAL, L"3", 3.0}}, Tavo::RTNORMAL, 3.0, 0, {}},
            {"letters without X are left to the caller",
             0,
             {{kText, L"abc", 0}},
             kText,
             -1.0,
             7,
             {}},
            {"no number before the X", 0, {{kText, L"ax", 0}}, kText, -1.0, 0, {}},
            {"zero refused",
             kNoZero,
             {{kText, L"0x", 0}, {kText, L"4x", 0}},
             Tavo::RTNORMAL,
             4.0,
             1,
             {L"Value needs to be non-zero."}},
            {"negative refused",
             kNoNegative,
             {{kText, L"-2x", 0}, {kText, L"2xp", 0}},
             Tavo::RTNORMAL,
             2.0,
             2,
             {L"Value needs to be positive."}},
            {"zero refused where negatives are",
             kNoZero | kNoNegative,
             {{kText, L"0X", 0}, {Tavo::RTNORMAL, L"", 5.0}},
             Tavo::RTNORMAL,
             5.0,
             0,
             {L"Value needs to be positive and non-zero."}},
            {"a keyword where none is allowed",
             0,
             {{3, L"", 0}, {Tavo::RTNONE, L"", 0}},
             Tavo::RTNONE,
             -1.0,
             7,
             {L"Please input a real value."}},
            {"a keyword where keywords are allowed",
             TavoAcquireInput::kKeywords,
             {{3, L"", 0}},
             3,
             -1.0,
             7,
             {}},
            {"another answer",
             TavoAcquireInput::kKeywords,
             {{Tavo::RTENAME, L"", 0}, {Tavo::RTCANCELLED, L"", 0}},
             Tavo::RTCANCELLED,
             -1.0,
             7,
             {L"Please input a keyword or a real value."}},
            {"an error ends the question",
             0,
             {{Tavo::RTFAILED, L"", 0}},
             Tavo::RTFAILED,
             -1.0,
             7,
             {}},
    };
    for (const ScaleCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedScaleInput input;
        // Text input is already on here, so these rows test the parsing alone; the next test
        // covers a caller that has not set the flag.
        input.setCtxFlags(c.flags | TavoAcquireInput::kAcceptText);
        input.answers = c.answers;
        std::vector<std::wstring> shown;
        short mode = 7;
        double value = -1.0;
        // With false as the second argument the text buffer is not consulted up front, so each
        // scale comes from a scripted answer. The callback collects the refusal messages in the
        // order they are shown.
        EXPECT_EQ(acquireScaleTimes(&input, false, mode, value,
                                    [&shown](const wchar_t *text) { shown.push_back(text); }),
                  c.code);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(shown, c.messages);
        // An answer left over means the call returned too early. A request too many would get
        // RTFAILED from the empty script and so fail the code check in the rows that expect
        // another code.
        EXPECT_TRUE(input.answers.empty()) << "every scripted answer was asked for";
    }
}

TEST(TavoAcquireScaleTimes, TypedTextIsReadFirstAndTextInputIsSwitchedOn)
{
    ScriptedScaleInput input;
    input.setCtxFlags(TavoAcquireInput::kNoZero);
    // Fills the buffer without any request, as if the text had been typed before the scale was
    // asked for.
    input.type(L"2.5");
    short mode = 7;
    double value = 0.0;
    // True makes the call parse the waiting text before asking, which is why the asked count stays
    // 0. The message callback may be null, also in the second call below, where a value is
    // refused.
    EXPECT_EQ(acquireScaleTimes(&input, true, mode, value, nullptr), Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(input.asked, 0);
    EXPECT_TRUE(input.hasCtxFlag(TavoAcquireInput::kAcceptText));
    // One entry is expected: the change that adds kAcceptText, reported with the flags from before
    // it. The setCtxFlags call at the top of the test must therefore not be reported.
    EXPECT_EQ(input.flagChanges, std::vector<unsigned>{TavoAcquireInput::kNoZero});
    EXPECT_EQ(TavoCommandGlobal::getInstance()->inputRequested(), 0);

    // A typed zero refused is not read again: the next value is asked for.
    input.type(L"0");
    input.answers = {{Tavo::RTKWORD, L"3X", 0}};
    // kNoZero is still set from the first call, so the "0" in the buffer is rejected and one
    // request follows. It yields "3X", hence 3.0, mode 1 and a count that goes from 0 to 1.
    EXPECT_EQ(acquireScaleTimes(&input, true, mode, value, nullptr), Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(value, 3.0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(input.asked, 1);

    // A null input is answered with -1 instead of being dereferenced.
    EXPECT_EQ(acquireScaleTimes(nullptr, true, mode, value), -1);
}

namespace {

// ---- Zoom previous ----------------------------------------------------------------------------

/// Counts the invalidations asked of it.
class ZoomTestGraphics : public TavoGraphics
{
public:
    // Only the bits are kept and the base class is not called, so nothing is redrawn and the tests
    // can check both the number and the level of the requests.
    void invalidate(int bits, bool, bool) override { invalidations.push_back(bits); }

    ITavoGsDevice *getDisplayDevice() override { return device; }

    const ITavoGsDevice *getDisplayDevice() const override { return device; }

    KtGsView *activeGsView() const override { return view; }

    std::vector<int> invalidations;
    // The device and the view are borrowed from the fixture. A null view stands for graphics
    // without an active view.
    ITavoGsDevice *device = nullptr;
    KtGsView *view = nullptr;
};

/// The command context of a command that runs in the test's graphics.
class ZoomTestCommandContext : public TavoImpBuildInCommandContext
{
public:
    TavoGraphics *graphics() override { return pGraphics; }

    // Looks the view up through the graphics on each call, so changing graphics.view in a test
    // changes the answer here and in the document's graphics together.
    KtGsView *activeGsView() override { return pGraphics ? pGraphics->activeGsView() : nullptr; }

    TavoGraphics *pGraphics = nullptr;
};

/// A device with one view, viewport number 2, active in the active document's graphics and the
/// running command's context; an undo command is open.
class TavoZoomPreviousTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.activeGraphics = &graphics;
        graphics.device = &device;
        graphics.view = &view;
        context.pGraphics = &graphics;
        // The context is registered globally but is a member of the fixture, so TearDown has to
        // clear it before the fixture is destroyed.
        TavoCommandGlobal::getInstance()->setCurBuildInCmdCtx(&context);
        ASSERT_TRUE(device.add(&view));
        KtGsDCRectDouble rect;
        rect.m_max.x = 100.0;
        rect.m_max.y = 100.0;
        view.setViewport(rect);
        // The starting field height of 8 is what the tests expect to find again after zooming
        // back.
        frame(8.0);
        ASSERT_EQ(document.undo.beginCommand(L"ZOOM", L"ZOOM", false, 0), Tavo::eOk);
        // Opening the command may itself write records. Remembering how many there are lets
        // records() report just those that a test causes.
        m_opening = pvTestUndoRecordTypes(document.undo).size();
    }

    // Runs even when an assertion in SetUp fails. The view is a fixture member, so it is taken off
    // the device here and the device keeps no pointer to it when both are destroyed.
    void TearDown() override
    {
        TavoCommandGlobal::getInstance()->setCurBuildInCmdCtx(nullptr);
        device.eraseAll();
    }

    // Looks straight down on the origin from 10 units above it. The field is square, which matches
    // the 100 by 100 viewport, so one number describes the whole zoom.
    void frame(double height)
    {
        view.setView(KtGePoint3d(0, 0, 10), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, height,
                     height);
    }

    /// The types of the records written since the command opened.
    std::vector<unsigned short> records()
    {
        const std::vector<unsigned short> all = pvTestUndoRecordTypes(document.undo);
        // Skips the first m_opening entries. If the stream held 1 record at the start and holds 3
        // now, the last 2 are returned. std::min keeps the start inside the vector when fewer
        // records are left than at the start, and the result is then empty.
        return std::vector<unsigned short>(all.begin() + long(std::min(m_opening, all.size())),
                                           all.end());
    }

    PvTestActiveDocument document;
    PvViewNumberedGsView<> view{2, 0, 2};
    PvGsDeviceImpl device;
    ZoomTestGraphics graphics;
    ZoomTestCommandContext context;

private:
    std::size_t m_opening = 0;
};

} // namespace

TEST_F(TavoZoomPreviousTest, NothingSavedAnswersFalseAndRecordsNothing)
{
    EXPECT_FALSE(doZoomPrevious());
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(graphics.invalidations.empty());
    EXPECT_DOUBLE_EQ(view.fieldHeight(), 8.0);

    // Takes away both routes to an active view: the command context is gone, and the document's
    // graphics, which remain, have no view to offer.
    TavoCommandGlobal::getInstance()->setCurBuildInCmdCtx(nullptr);
    graphics.view = nullptr;
    EXPECT_FALSE(doZoomPrevious()) << "no view";
}

TEST_F(TavoZoomPreviousTest, SavedViewIsRecordedAndZoomPreviousGoesBackToIt)
{
    // Saves the view at height 8. The change to 20 that follows is not saved, so zoom previous
    // must return to 8 and use up the one saved entry, which brings the count back to 0.
    SaveCurrentViewportParamForPrevious(nullptr); // the active view
    EXPECT_EQ(view.savedViewportParamCount(), 1);
    EXPECT_EQ(records(), std::vector<unsigned short>{TavoUndo::kSaveViewParamRecord});

    frame(20.0);
    ASSERT_TRUE(doZoomPrevious());
    EXPECT_DOUBLE_EQ(view.fieldHeight(), 8.0);
    EXPECT_EQ(view.savedViewportParamCount(), 0);
    EXPECT_EQ(records(), (std::vector<unsigned short>{TavoUndo::kSaveViewParamRecord,
                                                      TavoUndo::kZoomPreviousRecord}));
    ASSERT_EQ(graphics.invalidations.size(), 1u);
    // Either level is accepted, so the test fixes that exactly one invalidation is made without
    // depending on which of the two is chosen.
    EXPECT_TRUE(graphics.invalidations[0] == 2 || graphics.invalidations[0] == 4);

    // The zoom-previous record names the view and holds the parameters restored.
    std::unique_ptr<TavoDwgUndoFiler> record = pvTestTakeNewestUndoRecord(document.undo);
    ASSERT_NE(record, nullptr);
    int number = 0;
    // The filer is read in sequence, so the view number has to be taken out before the parameters;
    // reading them in the other order would decode the wrong data.
    ASSERT_EQ(record->readInt32(&number), Tavo::eOk);
    EXPECT_EQ(number, 2);
    TavoViewParam param;
    ASSERT_EQ(param.dwgIn(record.get()), Tavo::eOk);
    EXPECT_DOUBLE_EQ(param.m_fieldHeight, 8.0);

    // Without an undo controller the view is still saved.
    document.withController = false;
    SaveCurrentViewportParamForPrevious(&view);
    // The count was 0 after the zoom, so 1 means that this save added an entry although no undo
    // record could be written.
    EXPECT_EQ(view.savedViewportParamCount(), 1);
}

namespace {

// ---- Preview framing --------------------------------------------------------------------------

/// Display coordinates are world coordinates.
class PreviewViewport : public TavoViewport
{
public:
    // With an identity matrix the box from (0, 0) to (100, 50) is the same in display coordinates,
    // so the expected centre and sizes can be worked out by hand.
    const KtGeMatrix3d &wcs2dcsMtx() const override { return KtGeMatrix3d::kIdentity; }
};

} // namespace

TEST(TavoPreviewFraming, ExtentsAreFramedWithAThreePixelMarginAtTheViewsProportions)
{
    PvViewNumberedGsView<PreviewViewport> view{3, 0, 3};
    KtGsDCRectDouble rect;
    rect.m_max.x = 600.0;
    rect.m_max.y = 300.0;
    view.setViewport(rect);
    view.setView(KtGePoint3d(0, 0, 1), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, 4.0, 2.0);
    // The margin is three pixels converted to drawing units through this height, so the numbers
    // below hold only when it is 300.
    ASSERT_EQ(view.getYDots(), 300);

    const KtDbExtents extents(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 50, 0));
    KtGePoint2d centre;
    double height = 0.0;
    double width = 0.0;
    // Gives the bare box without a margin: the centre is (100 / 2, 50 / 2), the height 50 and the
    // width 100.
    ASSERT_TRUE(tavoCalcZoomFactorsByExtents(extents, &view, centre, height, width));
    EXPECT_TRUE(centre.isEqualTo(KtGePoint2d(50, 25)));
    EXPECT_DOUBLE_EQ(height, 50.0);
    EXPECT_DOUBLE_EQ(width, 100.0);

    // pad = 3 * 50 / 300 = 0.5: H = max(101 / 2, 51) = 51, W = 102.
    EXPECT_TRUE(tavoAdjustGsViewForPreview(&view, extents));
    EXPECT_NEAR(view.fieldHeight(), 51.0, 1e-9);
    EXPECT_NEAR(view.fieldWidth(), 102.0, 1e-9);
    EXPECT_TRUE(view.target().isEqualTo(KtGePoint3d(50, 25, 0)));
    // The eye moves along with the target and keeps its offset of 1 above it, so the viewing
    // direction does not change.
    EXPECT_TRUE(view.position().isEqualTo(KtGePoint3d(50, 25, 1)));

    // An empty box frames nothing; the view keeps its proportions at height 1.
    EXPECT_FALSE(tavoCalcZoomFactorsByExtents(KtDbExtents(), &view, centre, height, width));
    // The adjustment still answers true for an empty box, although the calculation answers false.
    // The 600 by 300 viewport turns height 1 into width 2.
    EXPECT_TRUE(tavoAdjustGsViewForPreview(&view, KtDbExtents()));
    EXPECT_NEAR(view.fieldHeight(), 1.0, 1e-9);
    EXPECT_NEAR(view.fieldWidth(), 2.0, 1e-9);
    EXPECT_FALSE(tavoCalcZoomFactorsByExtents(extents, nullptr, centre, height, width));
}

namespace {

// ---- Off-screen device ------------------------------------------------------------------------

/// A manager whose off-screen device is a new device of the graphics system, whose GUI device is
/// the test's, and whose views come from the graphics system's class factory; counts the views
/// it sets up from viewport records.
class OffScreenTestManager : public PvGsModelTestManager
{
public:
    // Hands out a new device on each call, or null when makeDevices is off. The test owns the
    // result and releases it with deleteOffScreenDevice.
    KtGsDevice *createMORVAOffScreenDevice() override
    {
        return makeDevices ? new PvGsDeviceImpl : nullptr;
    }

    KtGsClassFactory *getGSClassFactory() override { return &factory; }

    // Leaves the view as it is and only counts, so the test learns how many records were turned
    // into views without needing their contents applied.
    void initGsViewFromViewportTableRecord(KtGsView *, KtDbViewportTableRecord *) override
    {
        ++fromRecords;
    }

    PvGsClassFactoryImpl factory;
    bool makeDevices = true;
    int fromRecords = 0;
};

/// Graphics whose GS manager is the test's (not owned).
class OffScreenTestGraphics : public TavoGraphics
{
public:
    explicit OffScreenTestGraphics(ITavoGsManager *manager) { gsManager = manager; }

    // Clears the pointer before the base destructor runs, so the base finds no manager to act on;
    // the manager is a local of the test.
    ~OffScreenTestGraphics() override { gsManager = nullptr; }
};

/// A screen view whose clone is a plain view of the same camera (the graphics system's clone
/// needs the manager's own factory).
class ClonedScreenView : public PvViewNumberedGsView<>
{
public:
    using PvViewNumberedGsView::PvViewNumberedGsView;

    // The copy is allocated here and belongs to the caller. It is a PvGsViewImpl, which the casts
    // in the test rely on.
    KtGsView *clone(bool, bool) override
    {
        auto *copy = new PvGsViewImpl;
        copy->setView(position(), target(), upVector(), fieldWidth(), fieldHeight());
        return copy;
    }
};

/// Takes the views off a device made for the test and deletes both.
void deleteOffScreenDevice(KtGsDevice *device)
{
    // Valid only for devices from OffScreenTestManager, which creates PvGsDeviceImpl objects.
    auto *impl = static_cast<PvGsDeviceImpl *>(device);
    std::vector<KtGsView *> views;
    // The views are collected first because eraseAll empties the device, after which they could no
    // longer be reached for deletion.
    for (int i = 0; i < impl->numViews(); ++i)
        views.push_back(impl->viewAt(i));
    impl->eraseAll();
    for (KtGsView *view : views)
        delete view;
    delete impl;
}

} // namespace

TEST(TavoOffScreenDevice, ModelSpaceGetsOneViewPerActiveRecordAndScreenViewsAreCopied)
{
    PvSysvarTestDrawing drawing;
    PvTestActiveDocument document;
    OffScreenTestManager manager;
    OffScreenTestGraphics graphics(&manager);
    document.activeGraphics = &graphics;

    // This system's own manager makes no off-screen device: none, and nothing copied.
    manager.makeDevices = false;
    EXPECT_EQ(createOffScreenDeviec(drawing.database(), true), nullptr);
    EXPECT_EQ(createOffScreenDeviec(drawing.database(), false), nullptr);
    manager.makeDevices = true;

    ASSERT_TRUE(drawing.database()->tilemode());
    // False builds the views from the viewport records of the drawing, while true copies the views
    // of the GUI device.
    KtGsDevice *device = createOffScreenDeviec(drawing.database(), false);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->numViews(), 1) << "the one \"*ACTIVE\" record of a new drawing";
    EXPECT_EQ(manager.fromRecords, 1);
    auto *view = static_cast<PvGsViewImpl *>(device->viewAt(0));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->getTavoViewport(), nullptr);
    // The starting zeros differ from both expected values, so the checks pass only if the border
    // was really set on the view.
    KtGsColor colour = 0;
    int weight = 0;
    view->getViewportBorderProperties(colour, weight);
    EXPECT_EQ(colour, 0xC8C8C8u);
    EXPECT_EQ(weight, 1);

    // The screen's views are cloned from the last to the first.
    PvGsDeviceImpl screen;
    ClonedScreenView first{2, 0, 1};
    ClonedScreenView second{3, 0, 2};
    // The field heights 4 and 9 mark the two views. Copying from last to first puts the 9 at index
    // 0 and the 4 at index 1.
    first.setView(KtGePoint3d(0, 0, 1), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, 4.0, 4.0);
    second.setView(KtGePoint3d(0, 0, 1), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, 9.0, 9.0);
    ASSERT_TRUE(screen.add(&first));
    ASSERT_TRUE(screen.add(&second));
    manager.guiDevice = &screen;
    KtGsDevice *copies = createOffScreenDeviec(drawing.database(), true);
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(copies->numViews(), 2);
    EXPECT_DOUBLE_EQ(static_cast<PvGsViewImpl *>(copies->viewAt(0))->fieldHeight(), 9.0);
    EXPECT_DOUBLE_EQ(static_cast<PvGsViewImpl *>(copies->viewAt(1))->fieldHeight(), 4.0);

    deleteOffScreenDevice(copies);
    deleteOffScreenDevice(device);
    // These views are locals, so they are only taken off the device and not deleted, unlike the
    // cloned ones above. They are destroyed before the screen, which must not still hold them.
    screen.eraseAll();
    EXPECT_TRUE(saveThumbnail(nullptr, false));
}
