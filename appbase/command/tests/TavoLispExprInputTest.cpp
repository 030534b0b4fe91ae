// Queued LISP expressions typed into a document, and the start and end of the LISP command a
// typed expression runs in.
#include "ITavoCoreUserIO.h"
#include "PvTypedInputRecorder.h"
#include "TavoLispExprInteraction.h"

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

} // namespace
