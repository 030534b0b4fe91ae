// The internal interface layer's document manager: the current document and the plug-in
// command flag of the active document data.

#include "COrelDocManager.h"

#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoDocContext.h"
#include "TavoScriptInput.h"

#include <gtest/gtest.h>

TEST(COrelDocManager, AnswersNothingWithoutAnActiveDocument)
{
    PvTestAppShell shell;
    OrelDocManager *manager = orelDocManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, orelDocManager());
    EXPECT_EQ(manager->getCurrentDocument(), nullptr);
    EXPECT_FALSE(manager->getScriptActivity());
    EXPECT_FALSE(manager->getLispActivity());
    EXPECT_FALSE(manager->vorUvoRozurivu());
}

TEST(COrelDocManager, FollowsTheActiveDocument)
{
    PvTestAppShell shell;
    PvTestDwgDoc *first = shell.addDocument();
    PvTestDwgDoc *second = shell.addDocument();
    OrelDocManager *manager = orelDocManager();
    EXPECT_EQ(manager->getCurrentDocument(), second->document());
    ASSERT_TRUE(GetTavoCtxMgr()->switchDocContextTo(first->document()));
    EXPECT_EQ(manager->getCurrentDocument(), first->document());
    // No script was started in the document.
    EXPECT_FALSE(manager->getScriptActivity());

    // A script runs in the first document only.
    TavoScriptInput *script = first->GetTavoDocContext()->scriptInput();
    ASSERT_NE(script, nullptr);
    script->scriptDesc()->setFlags(0);
    EXPECT_TRUE(manager->getScriptActivity());
    ASSERT_TRUE(GetTavoCtxMgr()->switchDocContextTo(second->document()));
    EXPECT_FALSE(manager->getScriptActivity());
    // A script handed to the application is no longer the document's.
    ASSERT_TRUE(GetTavoCtxMgr()->switchDocContextTo(first->document()));
    script->scriptDesc()->setFlags(TavoScriptDesc::kHandedToApp);
    EXPECT_FALSE(manager->getScriptActivity());
    script->scriptDesc()->setFlags(TavoScriptDesc::kStopped);
}

TEST(COrelDocManager, PluginActivityIsTheDocumentDataFlag)
{
    PvTestActiveDocument active;
    OrelDocManager *manager = orelDocManager();
    EXPECT_FALSE(manager->vorUvoRozurivu());
    active.data._pluginCommand = 1;
    EXPECT_TRUE(manager->vorUvoRozurivu());
    // The setters do not override what the document reports.
    manager->setScriptActivity(true);
    manager->setLispActivity(true);
    EXPECT_FALSE(manager->getScriptActivity());
    EXPECT_FALSE(manager->getLispActivity());
    active.data._pluginCommand = 0;
    EXPECT_FALSE(manager->vorUvoRozurivu());
}
