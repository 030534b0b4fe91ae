#include "PvFileTestInput.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoSaveFileHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "CKtUiPathname.h"

namespace {

using Answer = PvFileTestAnswer;

// SAVE with the state a save has reached when its name is asked or when it has been written.
class SaveHelper : public TavoSaveFileHelper
{
public:
    using TavoSaveFileHelper::TavoSaveFileHelper;

    void startedAs(CTavoDwgDoc *document, bool wasNamed, SaveFormat docFormat)
    {
        m_pDocument = document;
        m_wasNamed = wasNamed;
        m_docFormat = docFormat;
        m_ownFile = false;
    }
};

TEST(TavoSaveFileHelperSave, TypedExtensionChoosesTheFormat)
{
    ASSERT_TRUE(pvuiSetCurrentDirPrefix());
    PvFileTestInputScope input;
    PvTestActiveDocument document;

    struct Case
    {
        const char *name;
        KtApDocument::SaveFormat before;
        std::vector<Answer> answers;
        int result;
        const wchar_t *chosen;
        KtApDocument::SaveFormat after;
        int requests;
    };

    const Case cases[] = {
            {"a DXF name asks the DXF options and saves DXF 2013",
             KtAp::k2013Dwg,
             {Answer::typed(L"plan.dxf"), Answer::enter()},
             0,
             L"plan.dxf",
             KtAp::k2013Dxf,
             2},
            {"a DXF version chosen in the options",
             KtAp::k2013Dwg,
             {Answer::typed(L"plan.DXF"), Answer::word(L"Version"), Answer::word(L"R12"),
              Answer::enter()},
             0,
             L"plan.DXF",
             KtAp::kR12Dxf,
             4},
            {"cancelled options keep the name",
             KtAp::k2013Dwg,
             {Answer::typed(L"plan.dxf"), Answer::cancel()},
             0,
             L"plan.dxf",
             KtAp::k2013Dxf,
             2},
            {"a DXF format keeps its version",
             KtAp::k2000Dxf,
             {Answer::typed(L"old.dxf"), Answer::enter()},
             0,
             L"old.dxf",
             KtAp::k2000Dxf,
             2},
            {"a DWG name leaves DXF",
             KtAp::k2010Dxf,
             {Answer::typed(L"plan.dwg")},
             0,
             L"plan.dwg",
             KtAp::k2013Dwg,
             1},
            {"a DWG name keeps a DWG format",
             KtAp::k2004Dwg,
             {Answer::typed(L"plan.dwg")},
             0,
             L"plan.dwg",
             KtAp::k2004Dwg,
             1},
            {"another extension keeps the format",
             KtAp::k2013Dwg,
             {Answer::typed(L"plan.txt")},
             0,
             L"plan.txt",
             KtAp::k2013Dwg,
             1},
            {"cancel asks nothing more",
             KtAp::k2013Dwg,
             {Answer::cancel()},
             -4,
             L"",
             KtAp::k2013Dwg,
             1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        input.script() = PvFileTestScript();
        input.script().answers.assign(c.answers.begin(), c.answers.end());
        SaveHelper helper;
        helper.setSaveFormat(c.before);
        int result = 99;
        EXPECT_TRUE(helper.selectSaveFileByCmdLin(result));
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(helper.chosenName().kwszPtr(), c.chosen);
        EXPECT_EQ(helper.saveFormat(), c.after);
        EXPECT_TRUE(helper.isTypedName());
        EXPECT_EQ(input.script().requests, c.requests);
        ASSERT_FALSE(input.script().sizes.empty());
        EXPECT_EQ(input.script().sizes[0], 1025);
    }
}

class TavoSaveFileHelperSaveTest : public ::testing::Test
{
protected:
    PvTestAppShell shell;
};

TEST_F(TavoSaveFileHelperSaveTest, NamedDrawingKeepsItsSaveFormat)
{
    PvTestDwgDoc *doc = shell.addDocument();

    struct Case
    {
        const char *name;
        bool wasNamed;
        int after;
    };

    const Case cases[] = {
            {"named: the document format comes back", true, KtAp::k2010Dwg},
            {"unnamed: the saved format stays", false, KtAp::k2013Dxf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        doc->document()->setFormatForSave(KtAp::k2013Dxf);
        SaveHelper helper;
        helper.startedAs(doc, c.wasNamed, KtAp::k2010Dwg);
        EXPECT_TRUE(helper.processDocSaveEnd(false));
        EXPECT_EQ(int(doc->document()->formatForSave()), c.after);
    }
}

} // namespace
