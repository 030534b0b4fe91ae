// VIEWRES at the command line of a scripted document: the fast-zoom question, the percent prompt
// with the viewport's value, the range the requester holds the percent to and the viewport
// record that takes it.
#include "TavoViewResCmd.h"

#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "PvBiCmdsTestSupport.h"
#include "TavoBuildInCmdsResUtil.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoImpInternalServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A view behind a viewport object of the drawing that counts its repaints.
class PercentTestView : public KtGsView
{
public:
    using KtGsView::invalidate;

    void clientViewInfo(KtGsClientViewInfo &info) const override
    {
        info.viewportObjectId = viewportObject;
    }

    void invalidate() override { ++repaints; }

    KtDbObjectId viewportObject;
    int repaints = 0;
};

/// The document's context with the test's view as the active one.
class PercentTestContext : public TavoImpBuildInCommandContext
{
public:
    PercentTestContext(TavoDocContext *doc, KtGsView *view)
        : TavoImpBuildInCommandContext(doc), m_view(view)
    {}

    KtGsView *activeGsView() override { return m_view; }

private:
    KtGsView *m_view;
};

class TavoViewResCmdTest : public PvBiCmdsModuleHarness
{
public:
    void SetUp() override
    {
        PvBiCmdsModuleHarness::SetUp();
        if (HasFatalFailure())
            return;
        KtDbViewportTable *table = nullptr;
        ASSERT_EQ(drawing.database()->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(table->getAt(L"*Active", view.viewportObject), Tavo::eOk);
        (void)table->close();
        // A new drawing starts at 100; 1000 is what most drawings carry and what the graphics
        // take for a view without a viewport object.
        KtDbObject *record = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(record, view.viewportObject, KtDb::kForWrite), Tavo::eOk);
        KtDbViewportTableRecord::cast(record)->setCircleSides(1000);
        (void)record->close();
    }

    /// Starts VIEWRES, answers the fast-zoom question with Enter and types keys at the
    /// percent prompt.
    void runViewRes(const std::wstring &keys)
    {
        start([this] {
            PercentTestContext context(this->context, &view);
            TavoViewResCmd command;
            status = command.execute(&context);
        });
        enter();
        type(keys);
    }

    unsigned short percent() const
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, view.viewportObject, KtDb::kForRead) != Tavo::eOk)
            return 0;
        const unsigned short value = KtDbViewportTableRecord::cast(object)->circleSides();
        (void)object->close();
        return value;
    }

    PercentTestView view;
    int status = 0;
};

} // namespace

TEST_F(TavoViewResCmdTest, PercentPromptShowsTheValueAndTheRangeHoldsTheAnswer)
{
    runViewRes(L"");
    EXPECT_NE(history().find(L"Fast zooms <Yes>: "), std::wstring::npos) << history();
    EXPECT_NE(prompt().find(L"Enter the zoom percent of circle (1-20000) <1000>: "),
              std::wstring::npos)
            << prompt();
    // Out of range and no integer: asked again, nothing written.
    for (const wchar_t *refused : {L"0\r", L"20001\r", L"3.5\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(refused)));
        type(refused);
        EXPECT_FALSE(finished());
        EXPECT_EQ(percent(), 1000);
    }
    type(L"20000\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(percent(), 20000);
    EXPECT_EQ(view.repaints, 1);

    runViewRes(L"1\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(percent(), 1);
}

TEST_F(TavoViewResCmdTest, KeptValueWritesNothingAndEmptyAnswerKeepsTheValue)
{
    runViewRes(L"1000\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(view.repaints, 0);

    runViewRes(L"\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5000);
    EXPECT_EQ(percent(), 1000);
    EXPECT_EQ(view.repaints, 0);
}

TEST_F(TavoViewResCmdTest, CancelAtTheQuestionAsksNothingMore)
{
    start([this] {
        PercentTestContext context(this->context, &view);
        TavoViewResCmd command;
        status = command.execute(&context);
    });
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -5002);
    EXPECT_EQ(takeCommandLine().find(L"zoom percent"), std::wstring::npos);

    // A cancel at the percent changes nothing either.
    runViewRes(L"\x1b");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -5002);
    EXPECT_EQ(percent(), 1000);
    EXPECT_EQ(view.repaints, 0);
}

TEST_F(TavoViewResCmdTest, ViewportThatRefusesTheWriteKeepsItsValue)
{
    // A second reader keeps the command from opening the viewport object for write.
    KtDbObject *held = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(held, view.viewportObject, KtDb::kForRead), Tavo::eOk);
    runViewRes(L"500\r");
    ASSERT_TRUE(finished());
    (void)held->close();
    EXPECT_EQ(status, -5001);
    EXPECT_EQ(percent(), 1000);
    EXPECT_EQ(view.repaints, 0);
}

TEST_F(TavoViewResCmdTest, ViewWithoutViewportObjectEndsBeforeThePercent)
{
    view.viewportObject = KtDbObjectId();
    runViewRes(L"");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -5001);
}
