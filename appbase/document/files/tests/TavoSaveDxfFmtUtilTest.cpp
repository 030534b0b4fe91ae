/*
 * Runs the DXF options dialogue of TavoSaveDxfFmtUtil on scripted answers and checks the choices
 * it leaves behind and the questions it asked. A test fills the script of the input scope, calls
 * the utility, then reads the format, the _dxfOut fields of the active document and the recorded
 * prompts. Object selection goes to an executor that the fixture swaps for a fake one. Script and
 * document outlive a table row, so the loops set again what the next row relies on.
 */
#include "PvFileTestInput.h"
#include "PvMorvaResource.h"
#include "PvTestActiveDocument.h"
#include "TavoEntSelectorEx.h"
#include "TavoSelectFileUtility.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A free function cannot see the fixture's members, so the tests steer fakeSelection through this
// global.
bool g_selectSomething = false;
int g_selections = 0;

// Stands in for the interactive selection and checks the request on the way. A result of 0 makes
// the dialogue end with false; 3 lets it go on to question 1093 with bit 0x2 set.
long fakeSelection(const TavoEntSelectorRequest &request, TavoSelectSet &)
{
    ++g_selections;
    EXPECT_EQ(request.modeFlags, 1);
    EXPECT_EQ(request.disabledMask, 1);
    EXPECT_EQ(request.exclusionOptions, 768);
    EXPECT_EQ(request.queryFlags, 0x800);
    EXPECT_FALSE(request.hasPrompt || request.hasAddPrompt || request.hasKeywords);
    return g_selectSomething ? 3 : 0;
}

class TavoSaveDxfFmtUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_selections = 0;
        g_selectSomething = false;
        // setExecutor hands back the executor it replaces; TearDown needs it so that the fake does
        // not reach tests outside this fixture.
        m_formerExecutor = TavoEntSelectorEx::setExecutor(fakeSelection);
    }

    void TearDown() override { (void)TavoEntSelectorEx::setExecutor(m_formerExecutor); }

    PvFileTestInputScope input;
    PvTestActiveDocument document;

private:
    TavoEntSelectorEx::Executor m_formerExecutor = nullptr;
};

using Answer = PvFileTestAnswer;

TEST_F(TavoSaveDxfFmtUtilTest, AnswersSetTheOptionsAndEndTheDialogue)
{
    struct Case
    {
        const char *name;
        std::vector<Answer> answers;
        // Bits as the rows show them: 0x1 binary, 0x2 selected objects, 0x4 preview.
        unsigned char flagsBefore;
        bool selects;
        bool result;
        KtApDocument::SaveFormat format;
        unsigned char flags;
        int precision;
        // Resource ids in the order asked, without the settings line before them. Version, R12,
        // Enter gives 1092, 1094, 1092, because a version answer leads back to the question it was
        // chosen from.
        std::vector<unsigned> promptIds;
    };

    const Case cases[] = {
            {"Enter takes precision 16 in text format",
             {Answer::enter()},
             0x1,
             false,
             true,
             KtAp::k2013Dxf,
             0x0,
             16,
             {1092}},
            {"a number is the precision",
             {Answer::integer(6)},
             0x1,
             false,
             true,
             KtAp::k2013Dxf,
             0x0,
             6,
             {1092}},
            {"Binary",
             {Answer::word(L"Binary")},
             0x0,
             false,
             true,
             KtAp::k2013Dxf,
             0x1,
             16,
             {1092}},
            {"Version R12 goes back to the first question",
             {Answer::word(L"Version"), Answer::word(L"R12"), Answer::enter()},
             0x2,
             false,
             true,
             KtAp::kR12Dxf,
             0x0,
             16,
             {1092, 1094, 1092}},
            {"an unknown version keeps the format",
             {Answer::word(L"Version"), Answer::word(L"R14"), Answer::enter()},
             0x0,
             false,
             true,
             KtAp::k2013Dxf,
             0x0,
             16,
             {1092, 1094, 1092}},
            {"cancel at the preview question leaves the preview bit set",
             {Answer::word(L"Preview"), Answer::cancel()},
             0x0,
             false,
             false,
             KtAp::k2013Dxf,
             0x4,
             16,
             {1092, 1095}},
            {"No at the preview question clears it",
             {Answer::word(L"Preview"), Answer::word(L"No"), Answer::integer(3)},
             0x4,
             false,
             true,
             KtAp::k2013Dxf,
             0x0,
             3,
             {1092, 1095, 1092}},
            {"cancel at the first question clears the objects bit",
             {Answer::cancel()},
             0x3,
             false,
             false,
             KtAp::k2013Dxf,
             0x1,
             16,
             {1092}},
            {"objects with nothing selected end without an answer",
             {Answer::word(L"Objects")},
             0x0,
             false,
             false,
             KtAp::k2013Dxf,
             0x0,
             16,
             {1092}},
            {"selected objects then Binary",
             {Answer::word(L"Entities"), Answer::word(L"Binary")},
             0x0,
             true,
             true,
             KtAp::k2013Dxf,
             0x3,
             16,
             {1092, 1093}},
            {"after objects the version returns to the objects' question",
             {Answer::word(L"Objects"), Answer::word(L"Version"), Answer::word(L"2004"),
              Answer::cancel()},
             0x0,
             true,
             false,
             KtAp::k2004Dxf,
             0x2,
             16,
             {1092, 1093, 1094, 1093}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFileTestScript &script = input.script();
        script = PvFileTestScript();
        script.answers.assign(c.answers.begin(), c.answers.end());
        document.data._dxfOutFlags = c.flagsBefore;
        // No row expects 9, so a precision that the dialogue fails to store shows up.
        document.data._dxfOutPrecision = 9;
        g_selectSomething = c.selects;

        TavoSaveDxfFmtUtil options(KtAp::k2013Dxf);
        EXPECT_EQ(options.selectDxfSaveFmt(), c.result);
        EXPECT_EQ(options.format(), c.format);
        EXPECT_EQ(document.data._dxfOutFlags, c.flags);
        // Precision counts only for an accepted dialogue in text format: Enter with flags 0x0 is
        // held to 16, while selected objects then Binary ends with 0x3 and is skipped.
        if (c.result && !(c.flags & 0x1)) {
            EXPECT_EQ(document.data._dxfOutPrecision, c.precision);
        }
        EXPECT_TRUE(script.answers.empty());

        // The settings line first, then one prompt per question, each asked with the options'
        // input flags.
        ASSERT_EQ(script.prompts.size(), c.promptIds.size() + 1);
        // Position 1, because the line opens with a newline. The ASSERT above keeps this index and
        // the i + 1 below inside the vector.
        EXPECT_EQ(script.prompts[0].find(L"Settings of current DXF"), 1u);
        for (std::size_t i = 0; i < c.promptIds.size(); ++i) {
            // Matched by its beginning only; 1094 is just a marker here, and its resource string
            // is not compared.
            if (c.promptIds[i] == 1094) {
                EXPECT_EQ(script.prompts[i + 1].find(L"\nEnter a version"), 0u);
            } else {
                EXPECT_EQ(script.prompts[i + 1],
                          pvGetMorvaResourceString(c.promptIds[i]).kwszPtr());
            }
        }
        for (unsigned flags : script.flags)
            EXPECT_EQ(flags, 0x300030u);
    }
}

// Every row starts from k2010Dxf, so the prompt shows <2010> even when R12 is answered: the label
// is taken before the answer changes the format. The version and maintenance pairs differ from row
// to row, so values left by the previous row cannot pass.
TEST_F(TavoSaveDxfFmtUtilTest, VersionChoiceSetsTheSettingsVersion)
{
    struct Case
    {
        const wchar_t *keyword;
        KtApDocument::SaveFormat format;
        int version;
        int maintenance;
    };

    const Case cases[] = {
            {L"R12", KtAp::kR12Dxf, 16, 126},   {L"2000", KtAp::k2000Dxf, 23, 20},
            {L"2004", KtAp::k2004Dxf, 25, 104}, {L"2007", KtAp::k2007Dxf, 27, 50},
            {L"2010", KtAp::k2010Dxf, 29, 109}, {L"2013", KtAp::k2013Dxf, 31, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.keyword)));
        input.script() = PvFileTestScript();
        input.script().answers = {Answer::word(c.keyword)};
        TavoSaveDxfFmtUtil options(KtAp::k2010Dxf);
        EXPECT_EQ(options.selectDxfSaveFmtForVer(), 1);
        EXPECT_EQ(options.format(), c.format);
        EXPECT_EQ(document.data._dxfOutVersion, c.version);
        EXPECT_EQ(document.data._dxfOutMaintenance, c.maintenance);
        // The prompt offers the label of the format the utility had.
        ASSERT_EQ(input.script().prompts.size(), 1u);
        EXPECT_NE(input.script().prompts[0].find(L"<2010>"), std::wstring::npos);
    }
}

TEST_F(TavoSaveDxfFmtUtilTest, SettingsLineAndVersionLabels)
{
    // 0x5 is 0x1 for binary plus 0x4 for preview, hence BINARY and the text of resource 1083. The
    // precision 7 is printed although binary is set.
    document.data._dxfOutFlags = 0x5;
    document.data._dxfOutPrecision = 7;
    TavoSaveDxfFmtUtil options(KtAp::k2007Dxf);
    options.printfCurSetting();
    ASSERT_EQ(input.script().prompts.size(), 1u);
    EXPECT_EQ(input.script().prompts[0],
              L"\nSettings of current DXF: Accuracy= 7 Format= BINARY Preview= "
                      + std::wstring(pvGetMorvaResourceString(1083).kwszPtr())
                      + L" Version= 2007 \n");

    const struct
    {
        KtApDocument::SaveFormat format;
        const wchar_t *label;
    } labels[] = {{KtAp::kR12Dxf, L"R12"},   {KtAp::k2000Dxf, L"2000"}, {KtAp::k2004Dxf, L"2004"},
                  {KtAp::k2007Dxf, L"2007"}, {KtAp::k2010Dxf, L"2010"}, {KtAp::k2013Dxf, L"2013"},
                  {KtAp::k2013Dwg, L"2013"}};

    // The label follows the release and not the file kind: k2013Dwg and k2013Dxf both give 2013.
    for (const auto &l : labels)
        EXPECT_STREQ(TavoSaveDxfFmtUtil(l.format).getVersionStrFromFmt().kwszPtr(), l.label);
}

// A plain TEST, because the fixture's PvTestActiveDocument member would supply a document. Without
// one the dialogue has to return false before its first question.
TEST(TavoSaveDxfFmtUtil, WithoutActiveDocumentNothingIsAsked)
{
    PvFileTestInputScope input;
    TavoSaveDxfFmtUtil options(KtAp::k2013Dxf);
    EXPECT_FALSE(options.selectDxfSaveFmt());
    EXPECT_EQ(input.script().requests, 0);
}

} // namespace
