/*
 * Takes TavoSaveFileHelper from a typed name to the file on disk. The first two tests run single
 * steps on a SaveHelper put into a chosen state; the last fixture builds a shell with one active
 * drawing and runs a whole save and the asking of a template name. The extension typed steers the
 * format, and a DXF name leads on to the DXF options, so one script holds the answers to both in
 * the order asked.
 */
#include "KtDbDatabase.h"
#include "KtGsView.h"
#include "PvFileTestInput.h"
#include "PvFileTestWriter.h"
#include "PvMessageBoxAnswer.h"
#include "PvMorvaResource.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"
#include "TavoSaveFileHelper.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "CKtUiPathname.h"

namespace {

using Answer = PvFileTestAnswer;

// SAVE with the state a save has reached when its name is asked or when it has been written.
class SaveHelper : public TavoSaveFileHelper
{
public:
    using TavoSaveFileHelper::TavoSaveFileHelper;

    // Sets the state that processDocSaveEnd works from, so that the end of a save can be tested
    // without writing a file first.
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

    // 3 + 1018 + 4 = 1025 characters, one less than the 1026 passed as the request size, and still
    // refused.
    const std::wstring tooLong = L"/d/" + std::wstring(1018, L'n') + L".dwg";

    struct Case
    {
        const char *name;
        KtApDocument::SaveFormat before;
        std::vector<Answer> answers;
        // 0 means that a name was taken, -4 a cancel of the name question. Cancelling the DXF
        // options afterwards still gives 0.
        int result;
        const wchar_t *chosen;
        KtApDocument::SaveFormat after;
        // Name and option questions count alike: plan.DXF, Version, R12 and Enter make 4.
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
            {"a name longer than a typed name may be is asked again",
             KtAp::k2013Dwg,
             {Answer::typed(tooLong.c_str()), Answer::typed(L"plan.dwg")},
             0,
             L"plan.dwg",
             KtAp::k2013Dwg,
             2},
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
        // No row expects 99, so a call that leaves the argument unset fails. The return value is
        // true even for a cancel; only result tells the two apart.
        int result = 99;
        EXPECT_TRUE(helper.selectSaveFileByCmdLin(result));
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(helper.chosenName().kwszPtr(), c.chosen);
        // A DWG name does not carry a DXF release over: k2010Dxf becomes k2013Dwg, while k2004Dwg
        // stays as it is.
        EXPECT_EQ(helper.saveFormat(), c.after);
        EXPECT_TRUE(helper.isTypedName());
        EXPECT_EQ(input.script().requests, c.requests);
        ASSERT_FALSE(input.script().sizes.empty());
        EXPECT_EQ(input.script().sizes[0], 1026);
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
        // Both rows share the document and the first leaves it at k2010Dwg, so the format used by
        // the save has to be set again for the second.
        doc->document()->setFormatForSave(KtAp::k2013Dxf);
        SaveHelper helper;
        helper.startedAs(doc, c.wasNamed, KtAp::k2010Dwg);
        EXPECT_TRUE(helper.processDocSaveEnd(false));
        EXPECT_EQ(int(doc->document()->formatForSave()), c.after);
    }
}

// A graphics whose active view is any non-null object, as a drawing window has.
class SaveWindowGraphics : public TavoGraphics
{
public:
    // The cast is needed because a const method returns a non-const pointer to a member; the
    // pointer is good as long as this graphics lives.
    KtGsView *activeGsView() const override { return const_cast<KtGsView *>(&m_view); }

private:
    KtGsView m_view;
};

// A drawing whose being named the test decides.
class SaveRunDoc : public PvTestDwgDoc
{
public:
    bool IsNamedDrawing() const override { return named; }

    bool named = false;
};

// SAVE of the shell's active drawing, with every name asked on the command line.
class TavoSaveFileHelperSaveRunTest : public PvSaveWriterTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since db, used below, is inherited from it.
        PvSaveWriterTest::SetUp();
        shell.docTemplate.docs.push_back(std::make_unique<SaveRunDoc>());
        // docs owns the drawing; this raw pointer only gives access to the members of SaveRunDoc.
        doc = static_cast<SaveRunDoc *>(shell.docTemplate.docs.back().get());
        shell.mdiDocument = doc;
        doc->view->graphics = &graphics;
        doc->SetDatabase(db.get());
        doc->document()->setFormatForSave(KtAp::k2013Dwg);
        formerFileDia = g_tavoUserPreference.FILEDIA;
        // With 0 the names are asked on the command line instead of in a dialogue. The preference
        // is global, so its former value is stored first and TearDown, which gtest runs even after
        // a failed ASSERT in SetUp, restores it.
        g_tavoUserPreference.FILEDIA = 0;
        // Comparing prompts with empty resource texts would prove nothing, so the test stops here
        // if they are not loaded.
        ASSERT_FALSE(pvGetMorvaResourceString(1057).isEmpty());
    }

    void TearDown() override { g_tavoUserPreference.FILEDIA = formerFileDia; }

    /// The prompt last shown on the drawing's command line.
    std::wstring shownPrompt() const
    {
        // Both the context data and the last prompt are checked for null, as a std::wstring must
        // not be built from a null pointer.
        TavoDocDataContext *data = doc->GetTavoDocContext()->tavoDocDataContext();
        TavoCmdLineDataSrc *line = data ? data->cmdLineDataSrc() : nullptr;
        return line && line->GetLastPrompt() ? line->GetLastPrompt() : L"";
    }

    PvTestAppShell shell;
    SaveWindowGraphics graphics;
    SaveRunDoc *doc = nullptr;
    PvFileTestInputScope input;
    short formerFileDia = 1;
};

TEST_F(TavoSaveFileHelperSaveRunTest, ADxfNameWhileSavingInDwgWritesDxf2013)
{
    input.script().answers = {Answer::typed(dir.wpath("plan.dxf").c_str()), Answer::enter()};
    TavoSaveFileHelper helper(db.get());
    ASSERT_TRUE(helper.doSaveFile());

    EXPECT_EQ(helper.saveFormat(), KtAp::k2013Dxf);
    // The name, then the first DXF question, whose Enter keeps text DXF at 16 digits.
    EXPECT_EQ(input.script().requests, 2);
    const std::string written = dir.readFile("plan.dxf");
    const std::size_t key = written.find("$ACADVER");
    ASSERT_NE(key, std::string::npos);
    // The value follows its variable name in the header, so the search for AC10 starts at key.
    // AC1027 marks the 2013 release.
    EXPECT_EQ(written.substr(written.find("AC10", key), 6), "AC1027");
    EXPECT_TRUE(events.heard(L"complete:"));
    EXPECT_TRUE(namesStartingWith("pvsave").empty());
    // Reading the file into a second database checks it as a whole, beyond the one header value.
    KtDbDatabase again(false, true);
    EXPECT_EQ(again.dxfIn(dir.wpath("plan.dxf").c_str()), Tavo::eOk);
}

TEST_F(TavoSaveFileHelperSaveRunTest, TemplateNameIsAskedAgainForAMissingFolderOrAReadOnlyOwnFile)
{
    input.script().answers = {Answer::typed(dir.wpath("missing/a.dwt").c_str()),
                              Answer::typed(dir.wpath("a.dwt").c_str())};
    TavoSaveFileHelper helper;
    helper.setSaveFormat(KtAp::k2013Dwg);
    const KtString chosen = helper.getSelectFileName(L"Template", nullptr);

    EXPECT_STREQ(chosen.kwszPtr(), dir.wpath("a.dwt").c_str());
    EXPECT_EQ(helper.saveFormat(), KtAp::k2013Template);
    EXPECT_EQ(input.script().requests, 2);
    // The message names the folder alone, without a.dwt.
    EXPECT_NE(host.printed.find(L"Path does not exist: " + dir.wpath("missing")),
              std::wstring::npos);
    // Nothing offered: the name question shows no default.
    EXPECT_EQ(shownPrompt(), pvGetMorvaResourceString(1072).concat(L":").kwszPtr());

    // The own file of a read-only drawing is refused with an alert and another name asked.
    PvMessageBoxAnswer box(IDOK);
    // The typed path counts as the own file of a read-only drawing through the state built here:
    // documentName holds it, it exists on disk, and readOnly and named are set.
    doc->documentName = std::make_unique<CKtUiPathname>();
    ASSERT_EQ(doc->documentName->Parse(dir.wpath("own.dwt").c_str()), 0);
    ASSERT_TRUE(dir.writeFile("own.dwt", "template"));
    doc->readOnly = true;
    doc->named = true;
    input.script() = PvFileTestScript();
    input.script().answers = {Answer::typed(dir.wpath("own.dwt").c_str()),
                              Answer::typed(dir.wpath("b.dwt").c_str())};
    TavoSaveFileHelper readOnly;
    EXPECT_STREQ(readOnly.getSelectFileName(L"Template", nullptr).kwszPtr(),
                 dir.wpath("b.dwt").c_str());
    EXPECT_EQ(box.asked, 1);
    EXPECT_EQ(box.text, std::wstring(pvGetMorvaResourceString(1056).kwszPtr()));
    // The name finally taken is b.dwt, so the refused own file must leave no trace in the helper.
    EXPECT_FALSE(readOnly.isOwnFile());
    doc->named = false;

    // A cancel ends the questions with the name as it stands.
    input.script() = PvFileTestScript();
    // The fresh script holds no answers, which ends the question as a cancel. A new helper has no
    // name yet, so the result is empty.
    TavoSaveFileHelper cancelled;
    EXPECT_TRUE(cancelled.getSelectFileName(L"Template", nullptr).isEmpty());
}

} // namespace
