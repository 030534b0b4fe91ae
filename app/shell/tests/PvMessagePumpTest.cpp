// The message pump the framework calls while a document waits for input and the activation of
// the document the main frame asks for, over the framework's test shell and its documents.

#include "PvApplicationPrivate.h"
#include "PvTestDocShell.h"
#include "TavoDocContext.h"
#include "TavoScriptInput.h"
#include "TavoUserInteraction.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include "MainWindowPrivate.h"

namespace {

/// Counts the events it receives.
class EventCounter : public QObject
{
public:
    int events = 0;

    bool event(QEvent *) override
    {
        ++events;
        return true;
    }
};

TEST(PvMessagePumpTest, ACancelledInputReturnsAfterOnePass)
{
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    ASSERT_TRUE(GetTavoCtxMgr()->switchDocContextTo(doc->document()));
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    ASSERT_NE(context, nullptr);
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction(context);
    ASSERT_NE(interaction, nullptr);
    interaction->getInputCache()->lastChar = 27;
    ASSERT_TRUE(interaction->wasCanceled());
    // A running script is unhandled input: the idle work would hand control to the document.
    context->scriptInput()->scriptDesc()->setFlags(0);
    ASSERT_TRUE(context->hasUnhandledInput());

    // Not registered (the shell is): only the pump itself is under test.
    PVUI::ApplicationPrivate app;
    EventCounter counter;
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    app.candidateMsgPumper();
    EXPECT_EQ(counter.events, 1);
    // Nothing waits for the next key inside the pump: every call comes back.
    for (int i = 0; i < 3; ++i)
        app.candidateMsgPumper();
    EXPECT_TRUE(interaction->wasCanceled());
    EXPECT_TRUE(context->hasUnhandledInput());
    EXPECT_EQ(GetTavoAppCtxActiveDocContext(), context);
    EXPECT_TRUE(app.MorvaIsInQuiet());
    context->scriptInput()->scriptDesc()->setFlags(TavoScriptDesc::kStopped);
}

TEST(PvMessagePumpTest, TheDocumentAskedForIsActivatedOnceAndTheRequestCleared)
{
    PvTestAppShell shell;
    PvTestDwgDoc *first = shell.addDocument();
    PvTestDwgDoc *second = shell.addDocument();
    ASSERT_TRUE(GetTavoCtxMgr()->switchDocContextTo(first->document()));

    PVUI::ApplicationPrivate app;
    // Without a main frame there is nothing to ask.
    app.ActivateNextDocumentContext();
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), first->document());

    PVUI::MainWindowPrivate frame(nullptr);
    app.SetTavoMainFrame(&frame);
    app.ActivateNextDocumentContext();
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), first->document());

    // The active one asked for again: only the request goes.
    frame.SetNextDoc2BActivate(first->document());
    app.ActivateNextDocumentContext();
    EXPECT_EQ(frame.GetNextDoc2BActivate(), nullptr);
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), first->document());

    frame.SetNextDoc2BActivate(second->document());
    app.ActivateNextDocumentContext();
    EXPECT_EQ(frame.GetNextDoc2BActivate(), nullptr);
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), second->document());
    // The application interface follows the active document to its drawing document and view.
    EXPECT_EQ(app.ActiveTavoDocument(), second);
    EXPECT_EQ(app.GetCurrentTavoDwgView(), second->GetDwgView());
    EXPECT_EQ(app.GetTavoDwgViewOf(static_cast<KtApDocument *>(nullptr)), nullptr);
    EXPECT_EQ(app.GetTavoDwgViewOf(static_cast<CTavoDwgDoc *>(nullptr)), nullptr);
    EXPECT_EQ(app.GetTavoDwgViewOf(static_cast<TavoDocContext *>(nullptr)), nullptr);
    app.SetTavoMainFrame(nullptr);
}

} // namespace
