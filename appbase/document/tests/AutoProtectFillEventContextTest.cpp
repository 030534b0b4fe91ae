// The guard a document context holds while it fills its event queue from the application's
// message pump.
#include "PvTestDocShell.h"
#include "TavoFDEUserInteraction.h"

#include <gtest/gtest.h>

namespace {

// A drawing document that keeps its read-input-in-the-application-context flag.
class PvReadInputDwgDoc : public PvTestDwgDoc
{
public:
    bool readInputInAppRTContext() const override { return readInApp; }

    void setReadInputInAppRTContext(bool inApp) override { readInApp = inApp; }

    bool readInApp = false;
};

TEST(AutoProtectFillEventContext, ProtectsTheApplicationFiberAndRestoresOnExit)
{
    PvTestAppShell shell;
    ASSERT_TRUE(shell.fibers);
    ASSERT_TRUE(IsInApplicationContext());
    PvReadInputDwgDoc doc;
    TavoGlobalVars *globals = tavoGetGlobalVars();
    ASSERT_NE(globals, nullptr);
    ASSERT_TRUE(globals->multiDocumentActivation());
    {
        AutoProtectFillEventContext guard(doc.GetTavoDocContext());
        EXPECT_TRUE(doc.readInApp);
        EXPECT_FALSE(globals->multiDocumentActivation());
    }
    EXPECT_FALSE(doc.readInApp);
    EXPECT_TRUE(globals->multiDocumentActivation());

    // What was set before is what comes back, whatever changed meanwhile.
    doc.readInApp = true;
    globals->setMultiDocumentActivation(false);
    {
        AutoProtectFillEventContext guard(doc.GetTavoDocContext());
        doc.readInApp = false;
        globals->setMultiDocumentActivation(true);
    }
    EXPECT_TRUE(doc.readInApp);
    EXPECT_FALSE(globals->multiDocumentActivation());

    // No document context: nothing to protect.
    AutoProtectFillEventContext none(nullptr);
}

} // namespace
