// The message pump the framework calls while a document waits for input, over the framework's
// test shell: one real document context, made active.

#include "PvApplicationPrivate.h"
#include "PvTestDocShell.h"
#include "TavoDocContext.h"
#include "TavoScriptInput.h"
#include "TavoUserInteraction.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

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

} // namespace
