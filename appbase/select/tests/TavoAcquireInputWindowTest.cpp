// The requester's window, raw-read and colour requests, typed into the document's input object.

#include "KtApDocument.h"
#include "KtCmColor.h"
#include "KtEdInputPointManager.h"
#include "PvInputHarness.h"
#include "PvKernel32.h"
#include "TavoAcquireInput.h"
#include "TavoAlphaWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class TavoAcquireInputWindowTest : public PvInputHarness
{
protected:
    // Everything the command line shows, left in place.
    std::wstring messages() { return history() + prompt() + editText(); }

    // The search covers history, prompt and edit text together, so a match tells that the text was
    // shown, not when or in which of the three.
    bool shows(const wchar_t *text) { return messages().find(text) != std::wstring::npos; }
};

// The harness's graphics with a translucent area of their own: they write down the style each
// window move paints with.
class WindowStyleGraphics : public FakeGraphics
{
public:
    // The accessor is const but callers change the style through the pointer, hence the cast on
    // the member.
    TavoAlphaWindow *alphaWindow() const override { return const_cast<TavoAlphaWindow *>(&area); }

    void updateAlphaWndOppositeCornerPoint(int x, int y) override
    {
        // The style is read before the base class handles the move, so the entry is the style in
        // force when the move arrives.
        painted.push_back(area.style());
        FakeGraphics::updateAlphaWndOppositeCornerPoint(x, y);
    }

    // Receives this while the object is still being built: the FakeGraphics base is complete at
    // that point, painted is not.
    TavoAlphaWindow area{nullptr, this};
    std::vector<AlphaWinStyle> painted;
};

// Writes down the window and colour notifications with their statuses.
class WindowNotifyReactor : public KtEdInputContextReactor
{
public:
    // A null first corner gets its own event text, so an expected plain "beginGetCorner" also
    // checks that the corner was handed to the reactor.
    void beginGetCorner(const KtGePoint3d *first, const wchar_t *, int, const wchar_t *) override
    {
        events.push_back(first ? L"beginGetCorner" : L"beginGetCorner null");
    }

    void endGetCorner(Tavo::PromptStatus status, const KtGePoint3d &,
                      const wchar_t *&keyword) override
    {
        end(L"endGetCorner", status, keyword);
    }

    void beginGetPoint(const KtGePoint3d *, const wchar_t *, int, const wchar_t *) override
    {
        events.push_back(L"beginGetPoint");
    }

    void endGetPoint(Tavo::PromptStatus status, const KtGePoint3d &,
                     const wchar_t *&keyword) override
    {
        end(L"endGetPoint", status, keyword);
    }

    void beginGetColor(const int *, const wchar_t *, int, const wchar_t *) override
    {
        events.push_back(L"beginGetColor");
    }

    void endGetColor(Tavo::PromptStatus status, const int &color, const wchar_t *&keyword) override
    {
        end(L"endGetColor", status, keyword);
        lastColor = color;
    }

    std::vector<std::wstring> events;
    int lastColor = 0;

private:
    // Builds one comparable string from name, numeric status and, if there is one, the keyword:
    // status 5100 without text gives "endGetPoint 5100". An expected string without a suffix
    // therefore also states that the keyword was null.
    void end(const wchar_t *name, Tavo::PromptStatus status, const wchar_t *text)
    {
        events.push_back(std::wstring(name) + L" " + std::to_wstring(int(status))
                         + (text ? L" " + std::wstring(text) : std::wstring()));
    }
};

} // namespace

// The styled graphics are made before the document, as a drawing view makes its graphics before
// the document asks for them: the document keeps the first graphics it is given.
class TavoAcquireInputStyledWindowTest : public TavoAcquireInputWindowTest
{
protected:
    WindowStyleGraphics styled;
};

TEST_F(TavoAcquireInputStyledWindowTest,
       WindowPaintsInTheRequesterStyleAndGivesTheGraphicsTheirsBack)
{
    doc->view->graphics = &styled;
    // Differs from the requester's style below in both colours, in 50 against 80 and in the last
    // two flags, so the comparisons can tell which of the two was in force.
    const AlphaWinStyle own(true, 0x111111, 0x222222, 50, false, false);
    styled.setAlphaWindowStyle(own);
    requester()->setAlphaWindowStyle(true, 0x0000FF, 0x00FF00, 80, true, true);
    const double first[3] = {0.0, 0.0, 0.0};
    double second[3] = {};
    int status = 0;
    // start leaves the request waiting for input, so the move and the Escape that follow reach it
    // while its window is open.
    start([&] { status = requester()->getWindow(first, second, true); });
    move(5, 5);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTCANCELLED);
    // One move gives one painted entry. It must carry the requester's style, and after the cancel
    // the graphics must have their own again.
    ASSERT_EQ(styled.painted.size(), 1u);
    EXPECT_EQ(styled.painted[0], *requester()->getAlphaWindowStyle());
    EXPECT_EQ(*styled.alphaWindowStyle(), own);
    // The view goes back to the harness's graphics, so that it does not keep a pointer to styled
    // after this test.
    doc->view->graphics = &graphics;
}

TEST_F(TavoAcquireInputWindowTest, WindowAndColourRequestsAreToldAroundTheirRun)
{
    KtEdImpInputPointManager *manager = ktedInputPointManagerOf(doc->document());
    ASSERT_NE(manager, nullptr);
    // The reactor lives on the stack while the manager is given its address, so it has to be
    // removed before the test returns.
    WindowNotifyReactor reactor;
    ASSERT_EQ(manager->addInputContextReactor(&reactor), Tavo::eOk);

    const double first[3] = {0.0, 0.0, 0.0};
    double second[3] = {};
    int status = 0;
    // Typed text is no status of the function interface: its point ends as a failure.
    ASSERT_TRUE(run([&] { status = requester()->getWindow(first, second, true); }, L"abc\r3,4\r"));
    EXPECT_EQ(status, Tavo::RTNORMAL);
    // The corner request is announced once around both questions. "abc" ends the first point with
    // -5001 and opens a second point inside the same request; "3,4" ends that point and then the
    // corner with 5100.
    const std::vector<std::wstring> window = {L"beginGetCorner",    L"beginGetPoint",
                                              L"endGetPoint -5001", L"beginGetPoint",
                                              L"endGetPoint 5100",  L"endGetCorner 5100"};
    EXPECT_EQ(reactor.events, window);

    // Cleared so that front and back below belong to the colour request alone. What is reported
    // between them is left open.
    reactor.events.clear();
    KtCmColor colour;
    ASSERT_TRUE(run([&] { status = requester()->getColor(colour, 0); }, L"3\r"));
    EXPECT_EQ(status, Tavo::RTNORMAL);
    // Has to stop the test on an empty list, as front and back of an empty vector are undefined.
    ASSERT_FALSE(reactor.events.empty());
    EXPECT_EQ(reactor.events.front(), L"beginGetColor");
    EXPECT_EQ(reactor.events.back(), L"endGetColor 5100");
    // The reactor receives the colour as a signed int and KtCmColor compares as unsigned, so the
    // cast brings both to the same bit pattern.
    EXPECT_EQ(unsigned(reactor.lastColor), colour.color());
    (void)manager->removeInputContextReactor(&reactor);
}

// Both cases type 10,5,7 and then 2,8,1. Each axis is ordered by itself: x is exchanged to 2 and
// 10, y stays 5 and 8, which gives corners (2, 5) and (10, 8), one that was never typed as a
// point. With kKeepCornerOrder the corners stay as typed.
TEST_F(TavoAcquireInputWindowTest, Window2OrdersTheCornersUnlessAskedToKeepThem)
{
    const struct
    {
        const char *name;
        bool keepOrder;
        double first[2], second[2];
    } cases[] = {
            {"ordered", false, {2, 5}, {10, 8}},
            {"as entered", true, {10, 5}, {2, 8}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        requester()->resetContext();
        if (c.keepOrder)
            requester()->setCtxFlags(requester()->ctxFlags() | TavoAcquireInput::kKeepCornerOrder);
        // Read after kKeepCornerOrder may have been added, since the flags expected at the end are
        // derived from those the request started with.
        const unsigned entry = requester()->ctxFlags();
        (void)takeCommandLine();
        double corner1[3] = {}, corner2[3] = {};
        int status = 0;
        start([&] { status = requester()->getWindow2(corner1, corner2); });
        EXPECT_TRUE(shows(L"Specify the first corner: ")) << messages();
        type(L"10,5,7\r");
        ASSERT_FALSE(finished());
        EXPECT_TRUE(shows(L"Specify opposite corner: ")) << messages();
        type(L"2,8,1\r");
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, Tavo::RTNORMAL);
        EXPECT_DOUBLE_EQ(corner1[0], c.first[0]);
        EXPECT_DOUBLE_EQ(corner1[1], c.first[1]);
        EXPECT_DOUBLE_EQ(corner2[0], c.second[0]);
        EXPECT_DOUBLE_EQ(corner2[1], c.second[1]);
        // z values are never exchanged.
        EXPECT_DOUBLE_EQ(corner1[2], 7.0);
        EXPECT_DOUBLE_EQ(corner2[2], 1.0);
        // The flags after a request are not simply the entry value but what restoredFlags makes of
        // it.
        EXPECT_EQ(requester()->ctxFlags(), TavoAcquireInput::restoredFlags(entry));
        // Each drag window that was begun must also have been ended, however many the request
        // used.
        EXPECT_EQ(graphics.windowBegins, graphics.windowEnds);
    }
}

TEST_F(TavoAcquireInputWindowTest, Window2TakesTheBasePointWithoutAskingAndKeepsLastPoint)
{
    // Saved to show that the typed corner 4,6 does not become the drawing's last point.
    const KtGePoint3d last = data->_currentLastX().lastPoint;
    requester()->setWCSBasePoint(KtGePoint3d(1.0, 1.0, 0.0));
    double corner1[3] = {}, corner2[3] = {};
    int status = 0;
    start([&] { status = requester()->getWindow2(corner1, corner2); });
    // With a base point set, the first question is skipped: the base point itself becomes corner1
    // and the fixed corner of the drag window.
    EXPECT_FALSE(shows(L"Specify the first corner: ")) << messages();
    EXPECT_TRUE(shows(L"Specify opposite corner: ")) << messages();
    EXPECT_EQ(graphics.windowCorner, KtGePoint3d(1.0, 1.0, 0.0));
    type(L"4,6\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(corner1[0], 1.0);
    EXPECT_DOUBLE_EQ(corner2[1], 6.0);
    EXPECT_EQ(data->_currentLastX().lastPoint, last);
}

TEST_F(TavoAcquireInputWindowTest, TypedDistanceGoesFromTheBasePointTowardThePointer)
{
    const KtGePoint3d last = data->_currentLastX().lastPoint;
    const double lastDistance = data->_currentLastX().pointInputValue;
    requester()->setWCSBasePoint(KtGePoint3d(0.0, 0.0, 0.0));
    // Lies well away from the base point, so a distance measured from the first corner instead
    // would give a clearly different result.
    const double first[3] = {100.0, 100.0, 0.0};
    double second[3] = {};
    int status = 0;
    start([&] { status = requester()->getWindow(first, second, true); });
    // The pointer has to be moved before the distance is typed, because it supplies the direction.
    // From (0, 0) to (30, 40) is 50 long, so the unit direction is (0.6, 0.8) and 25 along it
    // gives (15, 20).
    move(30, 40);
    ASSERT_FALSE(finished());
    type(L"25\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    // Compared with a tolerance, since the direction is computed in floating point.
    EXPECT_NEAR(second[0], 15.0, 1e-9);
    EXPECT_NEAR(second[1], 20.0, 1e-9);
    // The answer counts as a typed point although the pointer gave its direction.
    EXPECT_NE(dispatcher()->pointerKind() & TavoUserInteraction::kTypedPointKind, 0u);
    // Neither the last point nor the last distance of the drawing may change through this request.
    EXPECT_EQ(data->_currentLastX().lastPoint, last);
    EXPECT_DOUBLE_EQ(data->_currentLastX().pointInputValue, lastDistance);
}

TEST_F(TavoAcquireInputWindowTest, TextThatIsNoCornerIsReportedAndAskedAgainOrHandedOn)
{
    const double first[3] = {0.0, 0.0, 0.0};
    double second[3] = {};
    int status = 0;
    start([&] { status = requester()->getWindow(first, second, true); });
    type(L"abc\r");
    // Still waiting: without kAcceptText the bad text costs a message and the question is put
    // again.
    ASSERT_FALSE(finished());
    EXPECT_TRUE(shows(L"Invalid window.")) << messages();
    type(L"5,6\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(second[1], 6.0);

    // With kAcceptText the message is still shown and the text ends the request.
    (void)takeCommandLine();
    requester()->setCtxFlags(requester()->ctxFlags() | TavoAcquireInput::kAcceptText);
    start([&] { status = requester()->getWindow(first, second, true); });
    type(L"abc\r");
    ASSERT_TRUE(finished());
    // The text is handed on as RTKWORD and is read from textBuffer, as second receives no corner
    // from it.
    EXPECT_EQ(status, Tavo::RTKWORD);
    EXPECT_TRUE(shows(L"Invalid window.")) << messages();
    EXPECT_EQ(std::wstring(requester()->textBuffer()), L"abc");

    // A keyword of the list gives its index; Escape cancels.
    requester()->resetContext();
    requester()->setKeywordList(L"Fence Last");
    requester()->setCtxFlags(requester()->ctxFlags() | TavoAcquireInput::kKeywords);
    start([&] { status = requester()->getWindow(first, second, true); });
    type(L"L\r");
    ASSERT_TRUE(finished());
    // The index counts from 0, so Fence is 0 and Last is 1. The single letter L is enough to name
    // Last.
    EXPECT_EQ(status, 1);
    start([&] { status = requester()->getWindow(first, second, true); });
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTCANCELLED);

    // A null corner fails at once. No input is typed for these calls, so they must return without
    // asking.
    EXPECT_EQ(requester()->getWindow(nullptr, second, true), Tavo::RTFAILED);
    EXPECT_EQ(requester()->getWindow2(second, nullptr), Tavo::RTFAILED);
}

TEST_F(TavoAcquireInputWindowTest, RawReadReportsPressesKeysAndMovesOnlyWhenTracking)
{
    const unsigned entry = requester()->ctxFlags();
    int status = 0;
    // The first argument of grRead turns move tracking on, the second is the cursor. A press ends
    // the read either way.
    start([&] { status = requester()->grRead(false, 0); });
    move(3, 4); // not reported without tracking
    ASSERT_FALSE(finished());
    press(7, 8);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTPOINT);
    // The input cache tells the two kinds of RTPOINT apart: 2 after a press, 1 after a tracked
    // move further down.
    EXPECT_EQ(requester()->getInputCache()->pointerKind, 2u);

    start([&] { status = requester()->grRead(false, 0); });
    // One key without Enter completes the read, and the character is found in lastChar.
    type(L"q");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTSTRING);
    EXPECT_EQ(requester()->getInputCache()->lastChar, L'q');

    start([&] { status = requester()->grRead(true, 4); });
    // Checked before any input, so the cursor must be set when the read begins and not with the
    // first move.
    EXPECT_EQ(graphics.cursor, 4u);
    move(3, 4);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTPOINT);
    EXPECT_EQ(requester()->getInputCache()->pointerKind, 1u);
    EXPECT_EQ(requester()->ctxFlags(), TavoAcquireInput::restoredFlags(entry));

    start([&] { status = requester()->grRead(false, 0); });
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTCANCELLED);
}

TEST_F(TavoAcquireInputWindowTest, RawReadFailsWhereTheDispatcherCannotWait)
{
    // A polling input with nothing queued has nothing to wait for: the read ends instead of
    // asking again.
    const unsigned entry = requester()->ctxFlags();
    input->enterPolling(1);
    int status = 0;
    start([&] { status = requester()->grRead(true, 3); });
    // Polling is left before the first assertion, so a failing check cannot leave the input in
    // that mode.
    input->leavePolling(1);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTFAILED);
    EXPECT_EQ(requester()->ctxFlags(), TavoAcquireInput::restoredFlags(entry));
}

TEST_F(TavoAcquireInputWindowTest, ColourAnswers)
{
    // Each row is one whole request. Judging by the rows, option 0x1 admits ByBlock, 0x2 ByLayer
    // and 0x4 negative indexes; without its option such an answer is refused with a message and
    // the question is asked again.
    const struct
    {
        const char *name;
        unsigned short options;
        // Only the last answer may end the request; the ones before it are either refused or lead
        // to the next question, as T does for a true colour.
        std::vector<std::wstring> answers; ///< typed one after the other, each with Enter
        const wchar_t *message;            ///< shown on the way, or null
        // ByBlock is index 0 and ByLayer 256, so 0 cannot mark a true colour and -1 does. A
        // permitted -5 comes back as its unsigned 16-bit value, 65536 - 5 = 65531.
        int index;                         ///< the colour index set; -1 for a true colour
        // The typed 10,20,30 becomes 0x0A141E: 0x0A is 10, 0x14 is 20 and 0x1E is 30. Unused, and
        // left 0, where index is set.
        unsigned rgb;                      ///< 0x00RRGGBB of a true colour
    } cases[] = {
            {"index", 0, {L"7"}, nullptr, 7, 0},
            {"zero", 0, {L"0", L"1"}, L"The color index value you input is illegal.", 1, 0},
            {"256", 0, {L"256", L"2"}, L"The color index value you input is illegal.", 2, 0},
            {"-300", 0, {L"-300", L"3"}, L"The color index value you input is illegal.", 3, 0},
            {"negative refused",
             0,
             {L"-5", L"4"},
             L"The color index value you input is illegal.",
             4,
             0},
            {"negative allowed", 0x4, {L"-5"}, nullptr, 65531, 0},
            {"ByLayer refused", 0, {L"BYLayer", L"5"}, L"Invalid color.", 5, 0},
            {"ByLayer allowed", 0x2, {L"BYLayer"}, nullptr, 256, 0},
            {"ByBlock allowed", 0x1, {L"byb"}, nullptr, 0, 0},
            {"minus skipped", 0, {L"-red"}, nullptr, 1, 0},
            {"keyword", 0, {L"Magenta"}, nullptr, 6, 0},
            {"no colour",
             0,
             {L"purple", L"6"},
             L"Please input color index or standard color name.",
             6,
             0},
            {"rgb with spaces",
             0,
             {L"T", L"10, 20, 30"},
             L"Please input Red, Green, Blue: ",
             -1,
             0x0A141E},
            {"rgb", 0, {L"Truecolor", L"10,20,30"}, nullptr, -1, 0x0A141E},
            {"rgb with text after", 0, {L"T", L"1,2,3 and more"}, nullptr, -1, 0x010203},
            {"space before comma",
             0,
             {L"T", L"10 ,20,30", L"1,2,3"},
             L"Invalid color. Please input color components from 0 to 255 separated by commas.",
             -1,
             0x010203},
            {"rgb out of range",
             0,
             {L"T", L"256,0,0", L"-1,0,0", L"", L"4,5,6"},
             L"Invalid color. Please input color components from 0 to 255 separated by commas.",
             -1,
             0x040506},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        requester()->resetContext();
        (void)takeCommandLine();
        KtCmColor colour;
        int status = 0;
        start([&] { status = requester()->getColor(colour, c.options); });
        for (const std::wstring &answer : c.answers) {
            // Checked before each answer, so a request that ends too early fails here and does not
            // leave the remaining answers to be typed into nothing.
            ASSERT_FALSE(finished()) << messages();
            type(answer + L"\r");
        }
        ASSERT_TRUE(finished()) << messages();
        EXPECT_EQ(status, Tavo::RTNORMAL);
        // Without an expected message only the text "Invalid color." is ruled out; other prompts
        // may appear on the way.
        if (c.message)
            EXPECT_TRUE(shows(c.message)) << messages();
        else
            EXPECT_FALSE(shows(L"Invalid color.")) << messages();
        if (c.index >= 0) {
            EXPECT_EQ(colour.colorIndex(), c.index);
        } else {
            EXPECT_TRUE(colour.isByColor());
            EXPECT_EQ((unsigned(colour.red()) << 16) | (unsigned(colour.green()) << 8)
                              | unsigned(colour.blue()),
                      c.rgb);
        }
        // The request leaves the integer range in 16 bits.
        EXPECT_EQ(requester()->intMin(), -32768);
        EXPECT_EQ(requester()->intMax(), 32767);
    }
}

TEST_F(TavoAcquireInputWindowTest, ColourRequestEndsWithTheStatusOfItsQuestions)
{
    const struct
    {
        const char *name;
        // Typed exactly as written, so each entry carries its own Enter. \x1b is Escape and needs
        // none.
        std::vector<std::wstring> keys;
        int status;
    } cases[] = {
            {"null answer", {L"\r"}, Tavo::RTNONE},
            {"cancel", {L"\x1b"}, Tavo::RTCANCELLED},
            {"cancel in true colour", {L"T\r", L"\x1b"}, Tavo::RTCANCELLED},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        requester()->resetContext();
        // Preset to index 9, a value that none of the answers name, to show that a request without
        // a result leaves the caller's colour untouched.
        KtCmColor colour;
        (void)colour.setColorIndex(9);
        int status = 0;
        start([&] { status = requester()->getColor(colour, 0); });
        for (const std::wstring &keys : c.keys)
            type(keys);
        ASSERT_TRUE(finished()) << messages();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(colour.colorIndex(), 9);
    }
}

TEST_F(TavoAcquireInputWindowTest, ColourBookNamesAreFoundWhateverTheirCase)
{
    // The colour library beside the program reads its books from a text file.
    HMODULE library = LoadLibrary(L"PvColor.dll");
    ASSERT_NE(library, nullptr);
    using Load = int (*)(const wchar_t *);
    // The function is looked up by name at run time, so the type written here has to match its
    // real signature; the compiler cannot check it.
    auto load = reinterpret_cast<Load>(GetProcAddress(library, "PvLoadColorBooks"));
    ASSERT_NE(load, nullptr);
    // mkdtemp replaces the trailing X characters in place, so the string must be writable, and
    // folder is copied from it only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "pvcolorbooksXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    const std::filesystem::path file = std::filesystem::path(folder) / "books.txt";
    {
        std::ofstream out(file);
        // The fields are separated by tabs because book and colour names contain spaces. The line
        // starting with # is not counted as a colour.
        out << "# book\tcolour\tred,green,blue\n"
               "Sea Book\tDeep Blue\t10,20,250\n"
               "Sea Book\tFoam\t240,250,255\n";
    }
    // The result counts colours, not books: two entries, both of Sea Book.
    ASSERT_EQ(load(file.wstring().c_str()), 2);

    KtCmColor colour;
    int status = 0;
    start([&] { status = requester()->getColor(colour, 0); });
    // CO leads from the colour question to the colour books, which ask for the book first and then
    // for the colour.
    type(L"CO\r");
    EXPECT_TRUE(shows(L"Enter Color Book name:")) << messages();
    type(L"no such book\r");
    ASSERT_FALSE(finished());
    EXPECT_TRUE(shows(L"Can't find the color book.")) << messages();
    type(L"sea book\r");
    ASSERT_FALSE(finished());
    EXPECT_TRUE(shows(L"Enter color name:")) << messages();
    // An unknown colour repeats only the colour question; the book already found stays chosen, so
    // "deep blue" can follow directly.
    type(L"shallow\r");
    ASSERT_FALSE(finished());
    EXPECT_TRUE(shows(L"Can't find the color.")) << messages();
    type(L"deep blue\r");
    ASSERT_TRUE(finished()) << messages();
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_EQ(colour.red(), 10);
    EXPECT_EQ(colour.blue(), 250);
    // The names come back as the file spells them, not as typed in lower case. The null checks are
    // needed because a std::wstring must not be built from a null pointer.
    EXPECT_EQ(std::wstring(colour.bookName() ? colour.bookName() : L""), L"Sea Book");
    EXPECT_EQ(std::wstring(colour.colorName() ? colour.colorName() : L""), L"Deep Blue");

    // Enter at the book name ends the request.
    start([&] { status = requester()->getColor(colour, 0); });
    type(L"CO\r");
    type(L"\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNONE);

    // load points into the library, so this last call has to come before FreeLibrary.
    EXPECT_EQ(load(nullptr), 0);
    (void)FreeLibrary(library);
    // With an error_code remove_all reports a failure instead of throwing, so trouble in cleaning
    // up does not fail the test.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
