// The application object as the function interface keeps and reaches it, posting to the main
// window, the small utilities beside it, the colour dialogs, the drawing-unit names, and the
// display colours of indexed colours on a background.

#include "KtCmColor.h"
#include "KtEdFlatFunctions.h"
#include "PvDbTestHost.h"
#include "PvEditorRecorder.h"
#include "PvTestDocShell.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoPostMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "COrelEditor.h"
#include "CpvColor.h"
#include "TgString.h"

namespace {

/// A second application object that is handed over while the first is kept.
class OtherApp : public CTavoApp
{};

/// Notes the command and xref events it hears, with the database of the xref events.
class FacadeRecorder : public KtEditorReactor
{
public:
    void commandWillStart(const wchar_t *name) override { heard.push_back(L"will:" + text(name)); }

    void commandEnded(const wchar_t *name) override { heard.push_back(L"ended:" + text(name)); }

    void commandCancelled(const wchar_t *name) override
    {
        heard.push_back(L"cancelled:" + text(name));
    }

    void commandFailed(const wchar_t *name) override { heard.push_back(L"failed:" + text(name)); }

    void xrefSubcommandAttachItem(KtDbDatabase *db, int activity, const wchar_t *path) override
    {
        heard.push_back(L"attach:" + std::to_wstring(activity) + L":" + text(path));
        database = db;
    }

    void xrefSubcommandBindItem(KtDbDatabase *db, int activity, KtDbObjectId) override
    {
        heard.push_back(L"bind:" + std::to_wstring(activity));
        database = db;
    }

    // Events in the order they were heard, each with a prefix for its kind, so one comparison
    // checks kind, name and order together.
    std::vector<std::wstring> heard;
    KtDbDatabase *database = nullptr;

private:
    // Building a wide string from a null pointer is undefined, so a null name is noted as empty
    // text.
    static std::wstring text(const wchar_t *t) { return t ? t : L""; }
};

/// Graphics that answer a manager the test names; the manager they made stays theirs.
class NamedManagerGraphics : public TavoGraphics
{
public:
    // Keeps the manager the base class set up and shows the test's own in its place. The one
    // passed in is never freed here.
    explicit NamedManagerGraphics(ITavoGsManager *manager)
    {
        m_own = gsManager;
        gsManager = manager;
    }

    // This runs before the destructor of the base class, which thus meets its own manager again
    // and not the address the test passed in.
    ~NamedManagerGraphics() override { gsManager = m_own; }

private:
    ITavoGsManager *m_own = nullptr;
};

/// Grey g in every channel.
COLORREF grey(int g)
{
    // The three channels are equal, so their order does not matter: 180 gives 0xB4B4B4. The value
    // must lie between 0 and 255, or it spills into the next channel.
    return COLORREF(g | (g << 8) | (g << 16));
}

} // namespace

// The first object set stays, and a second call with another one is ignored. The interface
// pointers are compared after a cast, as the interface part may lie at another address than the
// object itself.
TEST(KtEdFlatApplication, TheFirstApplicationObjectIsKept)
{
    PvTestAppShell shell;
    EXPECT_EQ(GetTavoAppInternal(), &shell);
    OtherApp other;
    SetTavoAppInternal(&other);
    EXPECT_EQ(GetTavoAppInternal(), &shell);
    EXPECT_EQ(GetTavoApplication(), static_cast<ITavoAppInterface *>(&shell));
    EXPECT_EQ(GetTavoAppInterface(), static_cast<ITavoAppInterface *>(&shell));

    (void)shell.addDocument();
    (void)shell.addDocument();
    // Both documents count, but the view comes from the active one.
    EXPECT_EQ(ktedTavoAppDocumentCount(), 2);
    EXPECT_EQ(ktedGetTavoDwgView(), shell.ActiveTavoDocument()->GetDwgView());
    EXPECT_EQ(tavoGetMainFrameHandle(), shell.GetTavoMainFrame());
    EXPECT_EQ(hqsw_tavoMainWnd(), shell.GetTavoMainFrame());
    EXPECT_EQ(tavoGetActiveMDIFrameHandle(), nullptr);
    EXPECT_EQ(tavoGetActiveMDIFramePtr(), nullptr);
    EXPECT_EQ(isValidSymbolName(L"*bad|name", 0), 1);
}

TEST(KtEdFlatApplication, GraphicsManagerIsTheViewsOrTheCurrentDrawingViews)
{
    // The addresses of two integers serve as distinct managers. They are compared and never used,
    // so no real graphics system is needed.
    int shownTag = 0;
    int ownTag = 0;
    auto *shownManager = reinterpret_cast<ITavoGsManager *>(&shownTag);
    auto *ownManager = reinterpret_cast<ITavoGsManager *>(&ownTag);
    PvTestAppShell shell;
    NamedManagerGraphics shown(shownManager);
    NamedManagerGraphics own(ownManager);
    PvTestDwgDoc *doc = shell.addDocument();
    doc->view->graphics = &shown;
    PvTestDwgView bare(doc);
    PvTestDwgView withGraphics(doc);
    withGraphics.graphics = &own;

    // A view with graphics of its own is asked first, even while the application shows another
    // one.
    EXPECT_EQ(ktgsGetGsManager(&withGraphics), ownManager);
    // No view, or a view without graphics: the current drawing view of the application.
    EXPECT_EQ(ktgsGetGsManager(nullptr), shownManager);
    EXPECT_EQ(ktgsGetGsManager(&bare), shownManager);
    // With no graphics anywhere the answer is null. This also takes the pointer out of the view,
    // since the graphics object dies before the shell does.
    doc->view->graphics = nullptr;
    EXPECT_EQ(ktgsGetGsManager(nullptr), nullptr);
}

TEST(KtEdFlatApplication, NoApplicationAnswersNothing)
{
    // The other tests rest on the first object being kept, so one left over from an earlier test
    // would make this one meaningless. It stops at once in that case.
    ASSERT_EQ(GetTavoAppInternal(), nullptr);
    EXPECT_EQ(GetTavoApplication(), nullptr);
    EXPECT_EQ(ktedTavoAppDocumentCount(), 0);
    EXPECT_EQ(tavoGetMainFrameHandle(), nullptr);
    EXPECT_EQ(ktedGetTavoDwgView(), nullptr);
    EXPECT_EQ(tavoPostMessageToWnd(kPostCloseDrawing, 16, 0, 0), nullptr);
    // An application object without interface part has no main frame either.
    OtherApp bare;
    // Accepted because no object is set yet. It has no interface part, so the functions that go
    // through the interface still answer as if there were no application.
    SetTavoAppInternal(&bare);
    EXPECT_EQ(GetTavoApplication(), nullptr);
    EXPECT_EQ(tavoPostMessageToWnd(kPostGivenMessage, 273, 57601, 0), nullptr);
    // Null clears the kept object in spite of the rule that the first one stays. It is needed
    // here, as the local object is about to go.
    SetTavoAppInternal(nullptr);
}

// The close request is translated: message 16 with 5 and 9 arrives as 273 with 10734 and 9, so the
// caller's first parameter is replaced and the second kept. With kPostGivenMessage the message
// passes as it was given.
TEST(KtEdFlatApplication, PostingToTheMainWindow)
{
    PvTestAppShell shell;
    EXPECT_EQ(tavoPostMessageToWnd(kPostCloseDrawing, 16, 5, 9), shell.GetTavoMainFrame());
    EXPECT_EQ(tavoPostMessageToWnd(kPostGivenMessage, 273, 57601, 0), shell.GetTavoMainFrame());
    ASSERT_EQ(shell.posted.size(), 2u);
    EXPECT_EQ(shell.posted[0].message, 273u);
    EXPECT_EQ(shell.posted[0].wParam, 10734u);
    EXPECT_EQ(shell.posted[0].lParam, 9);
    EXPECT_EQ(shell.posted[1].message, 273u);
    EXPECT_EQ(shell.posted[1].wParam, 57601u);

    // Without a main frame nothing is posted.
    shell.withMainFrame = false;
    EXPECT_EQ(tavoPostMessageToWnd(kPostCloseDrawing, 16, 0, 0), nullptr);
    EXPECT_EQ(shell.posted.size(), 2u);
}

namespace {

// A shell whose main window takes no message, as when its queue is full.
class FlatRefusingPostShell : public PvTestAppShell
{
public:
    // Records the message through the base class before refusing it, so a test can tell a refused
    // message from one that was never sent.
    bool PostMainWndMessage(unsigned int message, std::uintptr_t wParam,
                            std::intptr_t lParam) override
    {
        (void)PvTestAppShell::PostMainWndMessage(message, wParam, lParam);
        return false;
    }
};

} // namespace

// The window handle is answered for a message that was taken, not merely because a window exists.
// Both calls did try, as the count shows.
TEST(KtEdFlatApplication, AMessageNotPostedAnswersNull)
{
    FlatRefusingPostShell shell;
    ASSERT_NE(shell.GetTavoMainFrame(), nullptr);
    EXPECT_EQ(tavoPostMessageToWnd(kPostCloseDrawing, 16, 5, 9), nullptr);
    EXPECT_EQ(tavoPostMessageToWnd(kPostGivenMessage, 273, 57601, 0), nullptr);
    EXPECT_EQ(shell.posted.size(), 2u);
}

// The text is cut at the first comment character, and blanks and tabs before the cut are removed
// as well. The result is the new length: "LINE ; draws a line" leaves 4.
TEST(KtEdFlatApplication, CommentStripping)
{
    struct Case
    {
        const wchar_t *text;
        wchar_t comment;
        const wchar_t *left;
    };

    const Case cases[] = {
            {L"LINE ; draws a line", L';', L"LINE"},
            {L"ZOOM E \t ", L';', L"ZOOM E"},
            {L";all comment", L';', L""},
            {L"  ", L';', L""},
            {L"a;b;c", L';', L"a"},
    };
    for (const Case &c : cases) {
        // Works on a copy, because the function writes a terminator into the text and the literals
        // in the table must not be written to.
        std::wstring text(c.text);
        EXPECT_EQ(commstrip(&text[0], c.comment), int(std::wcslen(c.left)));
        // Compared as C text: the wide string still has its old size, and the terminator written
        // inside it marks the new end.
        EXPECT_STREQ(text.c_str(), c.left);
    }
    EXPECT_EQ(commstrip(nullptr, L';'), 0);
}

// The answer depends on the command on top of the stack. An apostrophe before its name marks it as
// transparent; with a plain command, no command or no application the answer is true.
TEST(KtEdFlatApplication, TransparentRegenerationTest)
{
    EXPECT_TRUE(noTransparentRegen());
    PvTestAppShell shell;
    (void)shell.addDocument();
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(noTransparentRegen());
    data->pushActiveCommand(L"LINE");
    EXPECT_TRUE(noTransparentRegen());
    data->pushActiveCommand(L"'ZOOM");
    EXPECT_FALSE(noTransparentRegen());
    // Two pops for the two pushes, so the document's data is left without an active command.
    data->popActiveCommand();
    data->popActiveCommand();
}

TEST(KtEdFlatApplication, LineweightPixels)
{
    struct Case
    {
        int lineweight;
        int pixels;
    };

    // The rows fit a tenth of the weight, rounded down: 211 gives 21 and 26 gives 2. The result is
    // at least 1, as for 9 and the negative weights, and at most 23, as for 300. Weight 25 is the
    // exception and gives 1.
    const Case cases[] = {{25, 1}, {50, 5}, {211, 21}, {300, 23}, {-1, 1},
                          {0, 1},  {-3, 1}, {26, 2},   {9, 1},    {230, 23}};
    for (const Case &c : cases)
        EXPECT_EQ(convertLWtoPixel(c.lineweight), c.pixels) << c.lineweight;

    // The factor of the global settings scales the width.
    PvTestAppShell shell;
    TavoGlobalVars *globals = tavoGetGlobalVars();
    ASSERT_NE(globals, nullptr);
    const short kept = globals->lineWeightDisplayScale();
    // With 20 the widths are twice those in the table above: 50 gives 10 where it gave 5. The
    // setting is put back afterwards because later tests count on it.
    globals->setLineWeightDisplayScale(20);
    EXPECT_EQ(convertLWtoPixel(25), 2);
    EXPECT_EQ(convertLWtoPixel(50), 10);
    globals->setLineWeightDisplayScale(kept);
}

TEST(KtEdFlatApplication, ColourDialogsGoThroughTheColourLibrarysDialog)
{
    // What the dialog was last opened with. The values start at -1, so an index of 0 cannot be
    // confused with a dialog that never opened.
    struct Shown
    {
        int initial = -1;
        int layer = -1;
        int options = -1;
        int tabs = -1;
        int count = 0;
    } shown;

    bool accept = true;
    // Takes the place of the dialog and answers at once. It holds references to the locals of this
    // test, so it has to be taken out again before the test ends.
    ktedColorDialogHook() = [&](const CpvColor &initial, const CpvColor &, const CpvColor &layer,
                                int options, CpvColor *result, int tabs) {
        // The right side is built in full before it is assigned, so the old count is still there
        // to be raised.
        shown = {initial.GetColorIndex(), layer.GetColorIndex(), options, tabs, shown.count + 1};
        if (!accept)
            return false;
        // Picks index 42, which none of the calls starts from, so a result copied back is easy to
        // tell from an unchanged one.
        return result->SetColor(CpvColor::kByIndex, 42, 0, nullptr);
    };

    int index = 3;
    ASSERT_TRUE(ktedSetColorDialog(index, true, 5));
    EXPECT_EQ(index, 42);
    EXPECT_EQ(shown.initial, 3);
    EXPECT_EQ(shown.layer, 5);
    // With true as the second argument the options are 0; the call with false further down gives
    // 4.
    EXPECT_EQ(shown.options, 0);
    EXPECT_EQ(shown.tabs, 1);
    index = 7;
    // A dialog left without a choice answers false and must not touch the caller's index.
    accept = false;
    EXPECT_FALSE(ktedSetColorDialog(index, false, 1));
    EXPECT_EQ(index, 7);
    EXPECT_EQ(shown.options, 4);
    // Indexes outside 0 to 256 show nothing.
    const int before = shown.count;
    index = 257;
    EXPECT_FALSE(ktedSetColorDialog(index, true, 1));
    index = -1;
    EXPECT_FALSE(ktedSetColorDialog(index, true, 1));
    // Comparing the count shows that the calls were refused before the dialog, not after it.
    EXPECT_EQ(shown.count, before);

    accept = true;
    KtCmColor color;
    ASSERT_EQ(color.setColorIndex(2), Tavo::eOk);
    KtCmColor layer;
    ASSERT_EQ(layer.setColorIndex(6), Tavo::eOk);
    // The same path with colour objects: the indexes of the colour and the layer reach the dialog,
    // the last argument arrives as the tabs, and the choice is written back to the colour.
    ASSERT_TRUE(ktedSetColorDialogTrueColor(color, true, layer, 3));
    EXPECT_EQ(color.colorIndex(), 42);
    EXPECT_EQ(shown.initial, 2);
    EXPECT_EQ(shown.layer, 6);
    EXPECT_EQ(shown.tabs, 3);
    ktedColorDialogHook() = nullptr;

    // Without a widget application the colour library shows nothing and answers false.
    index = 3;
    EXPECT_FALSE(ktedSetColorDialog(index, true, 1));
    EXPECT_EQ(index, 3);
}

// The list covers 0 to 20. One step beyond either end gives null, so a caller has to check before
// using the text.
TEST(KtEdFlatApplication, DrawingUnitNames)
{
    ASSERT_NE(ktedGetUnitsValueString(0), nullptr);
    EXPECT_STREQ(ktedGetUnitsValueString(0), L"Unitless");
    EXPECT_STREQ(ktedGetUnitsValueString(4), L"Millimeters");
    EXPECT_STREQ(ktedGetUnitsValueString(20), L"Parsecs");
    EXPECT_EQ(ktedGetUnitsValueString(21), nullptr);
    EXPECT_EQ(ktedGetUnitsValueString(-1), nullptr);
    // The list is kept: the same text each time.
    EXPECT_EQ(ktedGetUnitsValueString(20), ktedGetUnitsValueString(20));
}

// A COLORREF holds red in its lowest byte, so 0x0000FF is red and 0xFF0000 blue. For greys the
// border between dark and light lies between 180 and 181.
TEST(KtEdFlatApplication, BackgroundClasses)
{
    EXPECT_TRUE(IsDarkBg(grey(180)));
    EXPECT_FALSE(IsDarkBg(grey(181)));
    EXPECT_TRUE(IsDarkBg(0));
    EXPECT_FALSE(IsDarkBg(0x0000FF));
    // In these three rows a largest channel of 20 or more is lowered by 20: 0x14 gives 0 and 0xFF
    // gives 235. Below that it stays, as 0x13 gives 19.
    EXPECT_EQ(getMaxOfRgb(0x000013), 19);
    EXPECT_EQ(getMaxOfRgb(0x001400), 0);
    EXPECT_EQ(getMaxOfRgb(0xFF0010), 235);
    EXPECT_EQ(getHueBgColor(0x0000FF), 1);
    EXPECT_EQ(getHueBgColor(0xFFFF00), 2);
    EXPECT_EQ(getHueBgColor(0xFF0000), 1);
    EXPECT_EQ(getHueBgColor(0xFFFFFF), 1);
}

TEST(KtEdFlatApplication, DisplayColoursStayVisible)
{
    // It matters here that the handle is not null: index 7 on black gives white with it and 0
    // without it, as checked after the loop.
    HDC dc = reinterpret_cast<HDC>(1);

    struct Case
    {
        int index;
        COLORREF background;
        COLORREF shown;
    };

    // The colour depends on the background. Red stays red on pure black, but turns grey on
    // 0x000004. Index 7 is white on black and black on white, and index 0 is the background
    // itself. Indexes outside the table, here 256 and -1, give 0.
    const Case cases[] = {
            {1, 0x0000FF, 0xC8C8C8}, // red on red turns light grey
            {1, 0x000000, 0x0000FF},  {1, 0x000004, 0xC8C8C8},  {3, 0x000000, 0x00FF00},
            {6, 0xFFFFFF, 0xFF00FF},  {7, 0x000000, 0xFFFFFF},  {7, 0xFFFFFF, 0x000000},
            {0, 0x123456, 0x123456},  {8, 0x000000, 0x808080},  {9, 0x0000FF, 0x000000},
            {10, 0x000000, 0x008080}, {15, 0x000000, 0xC8C8C8}, {15, 0xFFFFFF, 0xFFFFFF},
            {256, 0x000000, 0},       {-1, 0x000000, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getColorOfVga(c.index, c.background, dc), c.shown)
                << c.index << " on " << std::hex << c.background;
    EXPECT_EQ(getColorOfVga(7, 0, nullptr), 0u);
    EXPECT_EQ(getHdcColorSize(nullptr), 256);
    EXPECT_EQ(ktedGetRGB(1), 0);
}

// The expected values follow from fractions of 255 with the remainder cut off, so a change from
// cutting to rounding would shift several of them by one.
TEST(KtEdFlatApplication, ColourWheel)
{
    EXPECT_EQ(getRGBFromHsv(10, 0), 0x0000FFu);
    EXPECT_EQ(getRGBFromHsv(11, 0), 0x7F7FFFu);
    EXPECT_EQ(getRGBFromHsv(3, 0xFFFFFF), 0x00FF00u);
    EXPECT_EQ(getRGBFromHsv(250, 0xFFFFFF), 0u);
    // 0.9 of 255 is 229.5, which is cut to 229.
    EXPECT_EQ(getRGBFromHsv(255, 0xFFFFFF), grey(229));
    // On black the greys start at 0.2 of white.
    EXPECT_EQ(getRGBFromHsv(250, 0), grey(51));
    // Index 30: hue step 2, half way through the first sector; index 50 ends it in yellow.
    EXPECT_EQ(getHighLvColor(30, 0x808080), COLORREF(0x0000FF | (127 << 8)));
    // Hue step 4 of the four in this sector: green has risen to 255 beside the full red.
    EXPECT_EQ(getHighLvColor(50, 0x808080), 0x00FFFFu);
    // The darker rows: index 12 on grey is 0.65 of red.
    EXPECT_EQ(getHighLvColor(12, 0x808080), COLORREF(165));
    // The same index on a black background is 0.8 of red, and 0.8 of 255 is 204, so the background
    // changes the brightness.
    EXPECT_EQ(getHighLvColor(12, 0), COLORREF(204));
}

TEST(KtEdFlatApplication, EditorFacadeFiresTheEditorsEvents)
{
    // Declared first and therefore destroyed last: the database, the editor and the recorder below
    // all go before the host does.
    PvDbTestHostScopeWith<PvDbTestHost> host;
    pvDbTestStartRuntime();
    KtDbDatabase db(true, true);
    // The xref calls of the facade take no database. They report the working one, so it has to be
    // set before they are made.
    host.host.setWorkingDatabase(&db);
    PvTestEditorScope scope;
    FacadeRecorder recorder;
    scope.editor()->addReactor(&recorder);

    COrelEditor facade;
    EXPECT_EQ(facade.commandWillStart(TgString(L"LINE")), Tavo::eOk);
    EXPECT_EQ(facade.commandEnded(TgString(L"LINE")), Tavo::eOk);
    EXPECT_EQ(facade.commandCancelled(TgString(L"ZOOM")), Tavo::eOk);
    EXPECT_EQ(facade.commandFailed(TgString(L"PAN")), Tavo::eOk);
    EXPECT_EQ(facade.xrefSubcommandAttachItem(3, TgString(L"/d/x.dwg")), Tavo::eOk);
    EXPECT_EQ(recorder.database, &db);
    // Cleared between the two calls, so the second check cannot pass on the pointer left by the
    // first.
    recorder.database = nullptr;
    EXPECT_EQ(facade.xrefSubcommandBindItem(1, KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(recorder.database, &db);
    const std::vector<std::wstring> expected = {L"will:LINE",         L"ended:LINE",
                                                L"cancelled:ZOOM",    L"failed:PAN",
                                                L"attach:3:/d/x.dwg", L"bind:1"};
    EXPECT_EQ(recorder.heard, expected);
    // The recorder is destroyed before the editor's scope, so it must be taken out here or the
    // editor would keep a dangling pointer.
    scope.editor()->removeReactor(&recorder);
    // The database is a local that goes before the host, which must not be left pointing to it.
    host.host.setWorkingDatabase(nullptr);
}
