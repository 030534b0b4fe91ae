// Queued LISP expressions typed into a document, and the start and end of the LISP command a
// typed expression runs in.
#include "ITavoCoreUserIO.h"
#include "KtEdFlatFunctions.h"
#include "KtEdModule.h"
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxEntryPoint.h"
#include "PvEditorRecorder.h"
#include "PvKernel32.h"
#include "PvSysvarTestSupport.h"
#include "PvTestDocShell.h"
#include "PvTypedInputRecorder.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoExternalLispCmdManager.h"
#include "TavoFDEUserInteraction.h"
#include "TavoImpInternalServices.h"
#include "TavoLispExprInteraction.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::wstring>;

std::vector<std::wstring> unqueueAll(TavoLispExprInput &input)
{
    std::vector<std::wstring> taken;
    while (input.unqueueExpr())
        taken.push_back(input.currentExpr()->kwszPtr());
    return taken;
}

TEST(TavoLispExprInput, ExpressionsComeOutInTheOrderTheyWereQueued)
{
    TavoLispExprInput input;
    EXPECT_FALSE(input.unqueueExpr());
    EXPECT_EQ(input.currentExpr(), nullptr);

    const TavoLispExprItem kept(L"(a)");
    EXPECT_TRUE(input.queueExpr(kept));
    EXPECT_TRUE(input.queueExpr(&kept, true));
    EXPECT_TRUE(input.queueExpr(new TavoLispExprItem(L"(b)"), false)); // owned by the queue
    EXPECT_FALSE(input.queueExpr(nullptr, false));
    EXPECT_EQ(input.count(), 3);
    EXPECT_EQ(unqueueAll(input), (std::vector<std::wstring>{L"(a)", L"(a)", L"(b)"}));
    // The last one stays current until released; the copies left the caller's item alone.
    EXPECT_EQ(input.count(), 0);
    EXPECT_EQ(input.currentExpr(), nullptr);
    EXPECT_EQ(kept.expression().compare(L"(a)"), 0);
    ASSERT_TRUE(input.queueExpr(kept));
    ASSERT_TRUE(input.unqueueExpr());
    input.releaseCurrentExpr();
    EXPECT_EQ(input.currentExpr(), nullptr);
}

TEST(TavoLispExprInteraction, EachTurnTypesTheNextExpressionAndEnter)
{
    TavoLispExprInteraction lisp;
    PvTypedInputRecorder io;
    TavoMiscInteractionContext context(nullptr, &io, nullptr, nullptr);
    lisp.doCoreInput(context);
    EXPECT_FALSE(context.hasQueued());

    TavoLispExprInput *input = lisp.lispExprInput();
    ASSERT_TRUE(input->queueExpr(TavoLispExprItem(L"(setq a 5)")));
    ASSERT_TRUE(input->queueExpr(TavoLispExprItem(L"")));
    ASSERT_TRUE(input->queueExpr(TavoLispExprItem(L"!a")));
    lisp.doCoreInput(context);
    EXPECT_TRUE(context.hasQueued());
    EXPECT_EQ(io.take(), (Pieces{L"(setq a 5)", L"<13>"}));
    EXPECT_EQ(io.kinds, (std::vector<int>{TavoCoreUIO::kLispText, TavoCoreUIO::kLispText}));

    // An empty expression types nothing; the next turn takes the one after it.
    context.reset();
    lisp.doCoreInput(context);
    EXPECT_FALSE(context.hasQueued());
    EXPECT_EQ(io.take(), Pieces{});
    lisp.doCoreInput(context);
    EXPECT_EQ(io.take(), (Pieces{L"!a", L"<13>"}));
    EXPECT_EQ(input->count(), 0);
}

TEST(TavoLispExprInteraction, OneLispCommandAtATime)
{
    TavoLispExprInteraction lisp;
    // Without a drawing no undo record can be opened: that status is the answer, and the
    // command stays begun until it is ended.
    const Tavo::ErrorStatus first = lisp.beginLispCmd(L"(princ)", nullptr);
    EXPECT_NE(first, Tavo::eOk);
    EXPECT_TRUE(lisp.lispCmdActive());
    EXPECT_EQ(lisp.beginLispCmd(L"(princ)", nullptr), Tavo::eCommandWasInProgress);

    // The pump's turn ends it before it types anything.
    PvTypedInputRecorder io;
    TavoMiscInteractionContext context(nullptr, &io, nullptr, nullptr);
    lisp.doCoreInput(context);
    EXPECT_FALSE(lisp.lispCmdActive());
    EXPECT_EQ(lisp.beginLispCmd(L"(princ)", nullptr), first);
    lisp.endLispCmd(nullptr);
    EXPECT_FALSE(lisp.lispCmdActive());
}

// Keeps the LISP command's editor events in the order heard.
class PvLispEventRecorder : public KtEditorReactor
{
public:
    PvLispEventRecorder() { m_scope.editor()->addReactor(this); }

    ~PvLispEventRecorder() override
    {
        if (KtEditorImp *editor = m_scope.editor())
            editor->removeReactor(this);
    }

    void lispWillStart(const wchar_t *expression) override
    {
        events.push_back(L"start:" + std::wstring(expression ? expression : L""));
    }

    void lispEnded() override { events.push_back(L"ended"); }

    void lispCancelled() override { events.push_back(L"cancelled"); }

    std::vector<std::wstring> events;

private:
    PvTestEditorScope m_scope;
};

// A typed expression as the user interaction runs it: begun, evaluated by the stand-in engine
// through the exchange, and ended on the next turn of the pump, with the editor told of each.
TEST(TavoLispExprInteraction, TypedExpressionRunsAsALispCommand)
{
    TavoImpInternalServices internal;
    PvSysvarTestDrawing drawing;
    drawing.host().internal = &internal;
    KtEdModule::initialize();
    {
        PvTestAppShell shell;
        PvTestDwgDoc *doc = shell.addDocument();
        doc->SetDatabase(drawing.database());
        TavoDocContext *context = doc->GetTavoDocContext();
        context->tavoDocDataContext()->setCurrentDatabase(drawing.database());
        TavoFDEUserInteraction *ui = context->userInteraction();
        TavoLispExprInteraction *lisp = ui->tavoLispExprInteraction();
        TavoDocData *data = ktedDocDataByDocContext(context);
        ASSERT_NE(lisp, nullptr);
        ASSERT_NE(data, nullptr);

        static HMODULE module = LoadLibrary(L"PvLisp");
        ASSERT_NE(module, nullptr) << "libPvLisp is not beside the tests";
        auto entry = reinterpret_cast<KtRxEntryPointFunc>(GetProcAddress(module, "ktrxEntryPoint"));
        ASSERT_NE(entry, nullptr);
        KtRxDynLoadModuleProxy engine;
        (void)internal.setCurrentLoadingModule(&engine);
        ASSERT_EQ(entry(KtRx::kInitAppMsg, &engine), KtRx::kRetOK);
        (void)internal.setCurrentLoadingModule(nullptr);

        PvLispEventRecorder recorder;
        PvTypedInputRecorder io;
        TavoMiscInteractionContext turn(nullptr, &io, ui, context);
        for (const wchar_t *typed : {L"(setq a 5)", L"!a"}) {
            SCOPED_TRACE(std::string(typed, typed + std::wcslen(typed)));
            recorder.events.clear();
            ASSERT_EQ(ui->beginLispCmd(typed), Tavo::eOk);
            EXPECT_EQ(recorder.events,
                      (std::vector<std::wstring>{L"start:" + std::wstring(typed)}));
            EXPECT_EQ(ui->beginLispCmd(typed), Tavo::eCommandWasInProgress);

            data->_currentCommand = L"SETQ";
            ui->doExecLispCmd(typed, nullptr);
            // The evaluation waited for nothing: it ended at once.
            EXPECT_FALSE(lisp->endPending());
            EXPECT_EQ(data->_scriptCmdLineState & 0x01u, 0u);
            EXPECT_TRUE(data->_currentCommand.empty());
            EXPECT_EQ(data->_lastCommand, L"SETQ");
            EXPECT_TRUE(lisp->lispCmdActive()) << "the command ends on the next turn";

            turn.reset();
            lisp->doCoreInput(turn);
            EXPECT_FALSE(lisp->lispCmdActive());
            EXPECT_FALSE(turn.hasQueued());
            EXPECT_EQ(recorder.events,
                      (std::vector<std::wstring>{L"start:" + std::wstring(typed), L"ended"}));
        }
        // The engine ran the first expression: the symbol holds its value.
        resbuf *value = nullptr;
        EXPECT_EQ(ktedEvaluateLisp(L"!a", value), RTNORM);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->restype, RTSHORT);
        EXPECT_EQ(value->resval.rint, 5);
        (void)ktutRelRb(value);

        (void)entry(KtRx::kUnloadAppMsg, &engine);
        tavoSetBridgeToLispNamespace(nullptr);
    }
    KtEdModule::unInitialize();
    drawing.host().internal = nullptr;
}

} // namespace
