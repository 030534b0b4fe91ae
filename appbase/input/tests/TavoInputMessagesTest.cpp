// Prompts, echo and messages on the active document's command line, the colour prompt, and the
// limits and plane tests of entered points and entities.
#include "TavoInputMessages.h"

#include "ITavoCoreUserIO.h"
#include "KtCmColor.h"
#include "KtDbAttribute.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLeader.h"
#include "KtDbShape.h"
#include "KtDbText.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDataTestFakes.h"
#include "PvInputHarness.h"
#include "PvMorvaResource.h"
#include "PvProgramPaths.h"
#include "PvTestDocShell.h"
#include "TavoActiveDocument.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoResourceManager.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cwchar>
#include <memory>
#include <string>

namespace {

// A viewport whose UCS is turned: its Z axis is the world's X axis, so UCS (x, y, z) is world
// (z, x, y).
class MessagesTurnedViewport : public TavoViewport
{
public:
    Tavo::ErrorStatus getUCS(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                             KtGeVector3d &zAxis) const override
    {
        origin = KtGePoint3d::kOrigin;
        xAxis = KtGeVector3d::kYAxis;
        yAxis = KtGeVector3d::kZAxis;
        zAxis = KtGeVector3d::kXAxis;
        return Tavo::eOk;
    }

    using TavoViewport::ucs2wcs;

    KtGePoint3d ucs2wcs(const KtGePoint3d &p) const override { return KtGePoint3d(p.z, p.x, p.y); }

    bool ucs2wcs(const KtGePoint3d &p, KtGePoint3d &out) const override
    {
        out = ucs2wcs(p);
        return converts;
    }

    // Off: the conversion fails, as without a view to take the UCS from.
    bool converts = true;
};

// The view's graphics: an active view that may be the paper-space one, and a viewport.
class MessagesGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override { return view; }

    bool isPaperSpaceView(const KtGsView *v) const override { return v && v == paperView; }

    TavoViewport *activeTavoViewport() const override { return viewport; }

    KtGsView *view = nullptr;
    KtGsView *paperView = nullptr;
    TavoViewport *viewport = nullptr;
};

std::wstring messagesFormatted(const wchar_t *format, ...)
{
    KtString out(L"unchanged");
    va_list args;
    va_start(args, format);
    tavoFormatVS(out, format, args);
    va_end(args);
    return out.kwszPtr();
}

// The active document of the test shell with a drawing, its command line and graphics.
class TavoInputMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        doc = shell.addDocument();
        context = doc->GetTavoDocContext();
        doc->view->graphics = &graphics;
        graphics.view = &modelTag;
        graphics.paperView = &paperTag;
        db = std::make_unique<KtDbDatabase>(true, true);
        data()->setCurrentDatabase(db.get());
        dispatcher = ktedGetActiveUserInteraction();
        ASSERT_NE(dispatcher, nullptr);
    }

    void TearDown() override
    {
        data()->setCurrentDatabase(nullptr);
        shell.docTemplate.docs.clear();
        db.reset();
        host.setWorkingDatabase(nullptr);
        (void)ktdbSetHostApplicationServices(m_savedHost);
    }

    TavoDocDataContext *data() { return context->tavoDocDataContext(); }

    TavoCmdLineDataSrc *commandLine() { return data()->cmdLineDataSrc(); }

    // Everything the command line shows: history lines, each ended by "|", then the prompt and
    // the typed text of the edit line, "[" and "]" around the prompt. The command line is
    // emptied.
    std::wstring takeCommandLine()
    {
        TavoCmdLineDataSrc *source = commandLine();
        std::wstring text;
        for (int i = 0; i < source->NumberOfHistoryLines(false); ++i) {
            TavoCmdLine *line = source->GetSingalLineAt(i, false);
            text += line ? line->GetText() : L"";
            text += L"|";
        }
        text += L"[";
        text += source->EditorLine()->GetPrompText();
        text += L"]";
        text += source->EditorLine()->GetUserText();
        source->ClearHistory();
        (void)source->EditorLine()->reset(nullptr);
        return text;
    }

    void setLimits(double x0, double y0, double x1, double y1)
    {
        KtDbHeaderVar *header = data()->headerVar();
        ASSERT_NE(header, nullptr);
        ASSERT_EQ(header->setLimcheck(true), Tavo::eOk);
        ASSERT_EQ(header->setLimmin(KtGePoint2d(x0, y0)), Tavo::eOk);
        ASSERT_EQ(header->setLimmax(KtGePoint2d(x1, y1)), Tavo::eOk);
    }

    PvTestAppShell shell;
    PvDataContextTestHost host;
    MessagesGraphics graphics;
    KtGsView modelTag;
    KtGsView paperTag;
    PvTestDwgDoc *doc = nullptr;
    TavoDocContext *context = nullptr;
    std::unique_ptr<KtDbDatabase> db;
    TavoUserInteraction *dispatcher = nullptr;

private:
    KtDbHostApplicationServices *m_savedHost = nullptr;
};

} // namespace

TEST_F(TavoInputMessagesTest, BadInputEndsItsLineOnceAndPromptsAgain)
{
    struct Case
    {
        const char *name;
        bool reprompt;
        const wchar_t *text;
        const wchar_t *shown;
    };

    const Case cases[] = {
            {"line break added", true, L"Abc", L"Specify point: Abc|[Specify point: ]"},
            {"own line break kept", true, L"No tangent possible.\n",
             L"Specify point: No tangent possible.|[Specify point: ]"},
            {"empty text only prompts again", true, L"", L"Specify point: |[Specify point: ]"},
            {"without reprompt the text alone", false, L"Abc", L"[Specify point: ]Abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dispatcher->prompt(L"Specify point: ");
        dispatcher->badInput(c.reprompt, c.text);
        EXPECT_EQ(takeCommandLine(), c.shown);
    }

    // The id forms load the text from the current string module, formatted with the
    // arguments; 2406 takes 64-bit integers.
    HINSTANCE strings = loadResourceDll(L"MORVARes.dll");
    ASSERT_NE(strings, nullptr);
    ASSERT_TRUE(SetCurrentResourceModule(strings));
    dispatcher->prompt(L"Number: ");
    dispatcher->badInput(true, 2406u, 1LL, 5LL);
    EXPECT_EQ(takeCommandLine(), L"Number: Please input a number between 1 and 5.|[Number: ]");
    dispatcher->prompt(L"Point: ");
    dispatcher->badInput(true, 5131u);
    EXPECT_EQ(takeCommandLine(), L"Point: No tangent possible.|[Point: ]");
    // The free form reports through the active document's dispatcher.
    dispatcher->prompt(L"Name: ");
    badInput(true, 5123u, 10);
    EXPECT_EQ(takeCommandLine(), L"Name: Please input a length of string less than 10.|[Name: ]");
    (void)RestorePreviousResource();
    // An id without text writes nothing.
    dispatcher->prompt(L"Name: ");
    dispatcher->badInput(true, 64999u);
    EXPECT_EQ(takeCommandLine(), L"[Name: ]");
}

TEST_F(TavoInputMessagesTest, PrintsAreHistoryLinesAndEchoTypesIntoTheEditLine)
{
    dispatcher->prompt(L"Command: ");
    dispatcher->printF(L"%ls has %d layers", L"Plan 50%", 3);
    dispatcher->print(L"");
    zprint(L"%s", L"second");
    EXPECT_EQ(takeCommandLine(), L"Plan 50% has 3 layers|second|[Command: ]");

    dispatcher->prompt(L"Command: ");
    dispatcher->echo(L'L', 0);
    dispatcher->echo(L'X', 0x8000);
    dispatcher->echo(L"INEZ", 3);
    EXPECT_EQ(dispatcher->_handleInputCharInRNO(L'!', 0), 5100);
    EXPECT_EQ(dispatcher->_handleInputCharInRNO(27, 0), -5002);
    EXPECT_EQ(takeCommandLine(), L"[Command: ]LINE!");

    // A cancel is echoed (it ends the edit line) unless a menu macro typed it before the macro
    // was complete, or a cancel from outside is pending.
    TavoDocData *docData = data()->docData();

    struct CancelCase
    {
        std::uint32_t flags;
        bool echoed;
    };

    const CancelCase cancels[] = {{0x0, true}, {0x8, false}, {0x18, true}, {0x1, false}};
    for (const CancelCase &c : cancels) {
        docData->_scriptCmdLineState = c.flags;
        dispatcher->prompt(L"Command: ");
        dispatcher->echoCancel();
        EXPECT_EQ(commandLine()->NumberOfHistoryLines(false), c.echoed ? 1 : 0) << c.flags;
        (void)takeCommandLine();
    }
    docData->_scriptCmdLineState = 0;
    // The echoed escape closes the edit line as a history line marked as cancelled.
    dispatcher->prompt(L"Command: ");
    dispatcher->echo(L"LI", -1);
    dispatcher->echoCancel();
    EXPECT_EQ(takeCommandLine(), L"Command: LI*cancel*|[]");
    // An echoed Enter closes it as it stands.
    dispatcher->prompt(L"Command: ");
    dispatcher->echo(L"LI", -1);
    dispatcher->echo(L'\r', 0);
    EXPECT_EQ(takeCommandLine(), L"Command: LI|[]");

    // A formatted message keeps at most 511 characters.
    const std::wstring longName(600, L'Q');
    dispatcher->printF(L"%ls", longName.c_str());
    EXPECT_EQ(takeCommandLine(), std::wstring(511, L'Q') + L"|[]");
}

TEST_F(TavoInputMessagesTest, PromptWithDefaultValueShowsItsTextsAsData)
{
    struct Case
    {
        const char *name;
        const wchar_t *prompt;
        const wchar_t *def;
        const wchar_t *shown;
    };

    const Case cases[] = {
            {"default", L"Specify radius", L"10", L"[Specify radius <10>:]"},
            {"percent in the prompt", L"50% scale", L"2", L"[50% scale <2>:]"},
            {"conversions in both", L"%s%d", L"%ls", L"[%s%d <%ls>:]"},
            {"no default", L"Specify radius", nullptr, L"[Specify radius:]"},
            {"empty default", L"Specify radius", L"", L"[Specify radius:]"},
            {"no prompt", L"", L"10", L"[]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        promptWithDefaultValue(c.prompt, c.def);
        EXPECT_EQ(takeCommandLine(), c.shown);
    }
    promptWithDefaultValue(L"Specify height", L"%g", 2.5);
    EXPECT_EQ(takeCommandLine(), L"[Specify height <2.5>:]");
    promptWithDefaultValue(L"Specify height", L"", 2.5);
    EXPECT_EQ(takeCommandLine(), L"[Specify height:]");
    promptWithDefaultValue(L"Number of sides", L"%d", 4);
    EXPECT_EQ(takeCommandLine(), L"[Number of sides <4>:]");

    // The typed text of the input object becomes the prompt; its stored length (which counts
    // the terminator) is checked before it is read.
    ITavoCoreUserIO *io = context->coreUserIO();
    ASSERT_NE(io, nullptr);
    TavoTextEditorBuffer *typed = io->textBuffer();
    ASSERT_NE(typed, nullptr);
    std::wcscpy(typed->text, L"Pick a door");
    typed->length = 5;
    promptIBuf();
    EXPECT_EQ(takeCommandLine(), L"[Pick]");
    for (int length : {0, TavoTextEditorBuffer::kCapacity + 1}) {
        typed->length = length;
        promptf(L"%ls", L"Old");
        promptIBuf();
        const wchar_t *last = commandLine()->GetLastPrompt();
        EXPECT_EQ(std::wstring(last ? last : L""), L"") << length;
        (void)takeCommandLine();
    }
    typed->clear();
}

TEST(TavoInputMessagesFormat, FormatsThroughTheDrawingFormatter)
{
    EXPECT_EQ(messagesFormatted(L"%s <%I64d>", L"wide", -7LL), L"wide <-7>");
    EXPECT_EQ(messagesFormatted(nullptr), L"");
    // A format that fails leaves the text as it was.
    EXPECT_EQ(messagesFormatted(L"%1$d %3$d", 1, 2, 3), L"unchanged");
    EXPECT_EQ(messagesFormatted(L"%ls", std::wstring(700, L'x').c_str()), std::wstring(511, L'x'));
    KtString out(L"old");
    tavoFormat(out, nullptr);
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(TavoInputMessagesTest, ColourPromptNamesTheColour)
{
    const std::wstring options = pvGetMorvaResourceString(502).kwszPtr();
    const std::wstring varies = pvGetMorvaResourceString(503).kwszPtr();
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    KtCmColor index200;
    ASSERT_EQ(index200.setColorIndex(200), Tavo::eOk);
    KtCmColor byLayer;
    ASSERT_EQ(byLayer.setColorMethod(KtCmEntityColor::kByLayer), Tavo::eOk);
    const std::wstring redName = tavoGetGlobalVars()->getStdIndexedColor(2, true);

    KtString out;
    colorPromptStringFormat(out, L"Color", &red, false, true);
    EXPECT_EQ(std::wstring(out.kwszPtr()), L"Color" + options + L"<" + varies + L">: ");
    colorPromptStringFormat(out, L"Color", &index200, true, false);
    EXPECT_EQ(std::wstring(out.kwszPtr()), L"Color<200>: ");
    colorPromptStringFormat(out, L"Color", &red, false, false);
    EXPECT_EQ(std::wstring(out.kwszPtr()), L"Color" + options + L"<1 (" + redName + L")>: ");
    colorPromptStringFormat(out, L"Color", &byLayer, true, false);
    EXPECT_EQ(std::wstring(out.kwszPtr()), L"Color<BYLAYER>: ");
    colorPromptStringFormat(out, L"Color", nullptr, true, false);
    EXPECT_EQ(std::wstring(out.kwszPtr()), L"Color: ");
}

TEST_F(TavoInputMessagesTest, LimitsWidenedByTheirToleranceInTheViewsSpace)
{
    setLimits(0, 0, 100, 100);

    struct Case
    {
        const char *name;
        double x, y;
        bool inside;
    };

    const Case cases[] = {
            {"inside", 50, 50, true},
            {"on the border", 100, 0, true},
            {"within the tolerance", 100.000001, 50, true},
            {"outside", 101, 50, false},
            {"below", 50, -0.001, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double point[3] = {c.x, c.y, 7};
        EXPECT_EQ(checkWCSPointInLimit(point), c.inside);
    }
    const double outside[3] = {101, 50, 0};
    EXPECT_FALSE(checkWCSPointInLimit(nullptr));

    // The paper-space view has limits of its own.
    KtDbHeaderVar *header = data()->headerVar();
    ASSERT_EQ(header->setPlimmax(KtGePoint2d(200, 200)), Tavo::eOk);
    graphics.view = graphics.paperView;
    EXPECT_TRUE(checkWCSPointInLimit(outside));
    graphics.view = nullptr;
    EXPECT_FALSE(checkWCSPointInLimit(outside));
    graphics.view = &modelTag;

    // UCS points are converted first; without a viewport there is no answer.
    const double ucs[3] = {50, 50, 101};
    EXPECT_FALSE(checkUCSPointInLimit(ucs));
    MessagesTurnedViewport turned;
    graphics.viewport = &turned;
    EXPECT_FALSE(checkUCSPointInLimit(ucs));
    const double ucsInside[3] = {50, 7, 50};
    EXPECT_TRUE(checkUCSPointInLimit(ucsInside));
    // A point that cannot be converted is not taken as it was typed.
    turned.converts = false;
    const double insideUnconverted[3] = {50, 50, 0};
    EXPECT_FALSE(checkUCSPointInLimit(insideUnconverted));
    EXPECT_FALSE(checkUCSPointInLimit(ucsInside));
    graphics.viewport = nullptr;

    ASSERT_EQ(header->setLimcheck(false), Tavo::eOk);
    EXPECT_TRUE(checkWCSPointInLimit(outside));
}

TEST_F(TavoInputMessagesTest, EntityPlaneAgainstTheUcs)
{
    KtDbCircle circle;
    KtGeVector3d normal;
    EXPECT_TRUE(normalOfEntity(&circle, normal));
    EXPECT_EQ(normal, KtGeVector3d::kZAxis);
    EXPECT_FALSE(normalOfEntity(nullptr, normal));

    // Without a viewport no plane can be compared.
    EXPECT_FALSE(ecsEqualToAcs(&circle));
    PvWorldUcsViewport world;
    graphics.viewport = &world;
    EXPECT_TRUE(ecsEqualToAcs(&circle));
    MessagesTurnedViewport turned;
    graphics.viewport = &turned;
    EXPECT_FALSE(ecsEqualToAcs(&circle));
    ASSERT_EQ(circle.setNormal(KtGeVector3d::kXAxis), Tavo::eOk);
    EXPECT_TRUE(ecsEqualToAcs(&circle));

    // Classes are recognised exactly: text has a normal, an attribute (a kind of text) has none
    // and so lies in every plane.
    KtDbText text;
    EXPECT_TRUE(normalOfEntity(&text, normal));
    EXPECT_FALSE(ecsEqualToAcs(&text));
    KtDbAttribute attribute;
    EXPECT_FALSE(normalOfEntity(&attribute, normal));
    EXPECT_EQ(normal, KtGeVector3d::kZAxis);
    EXPECT_TRUE(ecsEqualToAcs(&attribute));
    EXPECT_FALSE(ecsEqualToAcs(nullptr));
    EXPECT_FALSE(ecsEqualToAcs(KtDbObjectId()));
    graphics.viewport = nullptr;

    // A leader answers its own normal.
    KtDbLeader leader;
    ASSERT_EQ(leader.setPlane(KtGePlane(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis)), Tavo::eOk);
    EXPECT_TRUE(normalOfEntity(&leader, normal));
    EXPECT_TRUE(normal.isEqualTo(KtGeVector3d::kXAxis));

    // So does a shape: the plane it is drawn in, not a plane asked of it.
    KtDbShape shape;
    ASSERT_EQ(shape.setNormal(KtGeVector3d::kYAxis), Tavo::eOk);
    EXPECT_TRUE(normalOfEntity(&shape, normal));
    EXPECT_TRUE(normal.isEqualTo(KtGeVector3d::kYAxis));
}

TEST_F(TavoInputMessagesTest, SymbolNamesAreTidiedOrEmptied)
{
    KtString name(L"  door  ");
    EXPECT_EQ(validateAndFixCompatibleSymbolName(name, false, false, db.get()), Tavo::eOk);
    EXPECT_NE(std::wstring(name.kwszPtr()), L"  door  ");
    EXPECT_EQ(std::wstring(name.kwszPtr()).find(L' '), std::wstring::npos);

    KtString bad(L"a<b");
    EXPECT_NE(validateAndFixCompatibleSymbolName(bad, false, false, db.get()), Tavo::eOk);
    EXPECT_TRUE(bad.isEmpty());

    KtString empty;
    EXPECT_EQ(validateAndFixCompatibleSymbolName(empty, false, false, db.get()),
              Tavo::eInvalidInput);
}

// Typed through the document's input object during a request: the characters are echoed after
// the prompt as they come, and a refused answer is reported on a line of its own before the
// prompt comes again.
TEST_F(PvInputHarness, MessagesEchoTypedTextAndReportARefusedAnswerOnItsOwnLine)
{
    wchar_t text[4] = {};
    int status = 0;
    start([&] {
        TavoCoreUserInteractionCtx request(context);
        dispatcher()->prompt(L"Name: ");
        status = dispatcher()->getString(text, 4, &request);
    });
    type(L"abcd");
    EXPECT_EQ(prompt(), L"Name: ");
    EXPECT_EQ(editText(), L"abcd");
    enter();
    EXPECT_FALSE(finished());
    EXPECT_EQ(takeCommandLine(),
              L"Name: abcd\nPlease input a length of string less than 4.\nName: ");
    type(L"ab");
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5100);
    EXPECT_STREQ(text, L"ab");
}
