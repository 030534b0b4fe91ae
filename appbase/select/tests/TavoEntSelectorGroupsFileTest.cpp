// The selection prompt over a drawing file with two selectable groups: 13 lines, five in the
// first group and eight in the second.
#include "KtDbDictionary.h"
#include "KtDbGroup.h"
#include "KtDbLine.h"
#include "PvSelectHarness.h"
#include "PvSysvarValue.h"
#include "PvTestSupport.h"
#include "TavoDoEntSelectContext.h"
#include "TavoEntSelector.h"
#include "TavoResBuf.h"
#include "TavoSelectedEntInfo.h"
#include "TavoSelectorParamsEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Runs the selection loop over lines and groups read from a drawing file instead of entities built
// by the test. SetUp() loads the file into a second database and points both the host and the
// graphics at it; select() then runs one loop on the command fiber and keeps the selected set and
// the number of groups listed. Results are compared by handle, since those are fixed in the file.
// PICKSTYLE is changed by a test and put back in TearDown().
class TavoEntSelectorGroupsFileTest : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        // A failed ASSERT in the base SetUp() returns only from that function, so it has to be
        // looked for here before the harness is used.
        if (HasFatalFailure())
            return;
        const std::string path = pvCorpusPath("dxf/ezdxf/integration_tests__data__groups.dxf");
        if (!std::ifstream(path).good())
            GTEST_SKIP() << "no corpus file " << path;
        // The file goes into a database of its own, which becomes the working one.
        m_file = std::make_unique<KtDbDatabase>(false, true);
        ASSERT_EQ(m_file->dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
        drawing.host().setWorkingDatabase(m_file.get());
        // Host and graphics must name the same database, or a pick could be looked up in a drawing
        // other than the one the command works on.
        graphics.database = m_file.get();
        m_formerPickstyle = pickstyle();
    }

    void TearDown() override
    {
        // gtest also calls TearDown() after a skipped SetUp(). The value is then still -1 and
        // there is nothing to restore.
        if (m_formerPickstyle >= 0)
            setPickstyle(m_formerPickstyle);
        PvSelectHarness::TearDown();
        // m_file is freed with the fixture after this function, so the host must let go of it
        // first.
        drawing.host().setWorkingDatabase(db());
    }

    // Gives -1 if the variable cannot be read, the same mark as for a value never read.
    static short pickstyle()
    {
        short value = -1;
        return tavoGetShortSysvar(L"PICKSTYLE", value) ? value : short(-1);
    }

    static void setPickstyle(short value)
    {
        resbuf rb;
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(tavoSetSysvar(tavoFindSysvar(L"PICKSTYLE"), &rb), 5100);
    }

    /// The handles of set's entities, sorted.
    static std::vector<std::string> handlesOf(const TavoSelectSet &set)
    {
        std::vector<std::string> handles;
        for (const KtDbObjectId &id : idsOf(set)) {
            wchar_t text[32] = {};
            id.handle().getIntoAsciiBuffer(text);
            handles.push_back(std::string(text, text + wcslen(text)));
        }
        // The order is that of text, not of numbers: "9F" comes before "A0" because digits sort
        // before capital letters. The expected lists below are written in this order.
        std::sort(handles.begin(), handles.end());
        return handles;
    }

    /// Runs one selection loop of request on the command fiber; script types the answers.
    void select(const std::function<void()> &script,
                const TavoEntSelectorRequest &request = TavoEntSelectorRequest())
    {
        // Both results are cleared because a test may call select() several times and compares
        // each run alone.
        m_output.clear();
        m_groupsListed = -1;
        // The request is copied into the fiber's function, but pointers inside it are not
        // followed. Parameters it points to must outlive the loop.
        start([this, request] {
            TavoEntSelector selector;
            (void)selector.doMakeEntSelectSet(m_output, request);
            // The context belongs to the selector, which ends with this function, so the count is
            // copied out now. Without a context it stays at -1.
            if (const TavoDoEntSelectContext *context = selector.selectContext())
                m_groupsListed = const_cast<TavoDoEntSelectContext *>(context)->groupIds().length();
        });
        script();
        // A script may leave the loop waiting for more picks, in which case one Enter ends it. A
        // loop that is already over gets no further key.
        if (!finished())
            enter();
        ASSERT_TRUE(finished());
    }

    std::unique_ptr<KtDbDatabase> m_file;
    TavoSelectSet m_output;
    int m_groupsListed = -1;
    short m_formerPickstyle = -1;
};

// The same pick runs under both settings: with 0 it yields the line alone, with 1 all five lines
// of its group.
TEST_F(TavoEntSelectorGroupsFileTest, APickOnALineOfTheFirstGroupWidensByPickstyle)
{
    // (145, 232) lies 0.16 from line 9C near its start and far from the other lines.
    setPickstyle(0);
    select([this] { press(145, 232); });
    EXPECT_EQ(handlesOf(m_output), std::vector<std::string>{"9C"});

    setPickstyle(1);
    select([this] { press(145, 232); });
    EXPECT_EQ(handlesOf(m_output), (std::vector<std::string>{"9C", "9D", "9E", "9F", "A0"}));
    EXPECT_EQ(m_groupsListed, 1) << "the group is listed once";
    int members = 0;
    for (int i = 0; i < m_output.length(); ++i) {
        const selected_entity *entry = m_output.getAt(i);
        ASSERT_NE(entry, nullptr);
        // An entry may have no info, so that is tested before its kind is read.
        if (entry->info && entry->info->selType == 5)
            ++members;
    }
    EXPECT_EQ(members, 5) << "the picked line and the members it added carry kind 5";
}

// The group name is typed in lower case and yields the eight lines of the second group. ALL then
// takes both groups, 5 + 8 = 13.
TEST_F(TavoEntSelectorGroupsFileTest, GroupAndAllInputs)
{
    select([this] {
        type(L"G");
        enter();
        type(L"g2");
        enter();
    });
    EXPECT_EQ(handlesOf(m_output),
              (std::vector<std::string>{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"}));

    select([this] {
        type(L"ALL");
        enter();
    });
    EXPECT_EQ(m_output.length(), 13);
}

TEST_F(TavoEntSelectorGroupsFileTest, AllWithAStartPointFilterTakesTheOneLine)
{
    // Group code 10 is the start point of a line in DXF, so the filter compares coordinates rather
    // than a type name.
    resbuf *filter = ktutNewRb(10);
    ASSERT_NE(filter, nullptr);
    filter->resval.rpoint[0] = 146.023008603082;
    filter->resval.rpoint[1] = 233.076158940397;
    filter->resval.rpoint[2] = 0.0;
    TavoSelectorParamsEx params(filter, TavoSelUtil::kMarkNone);
    // The filter takes effect only with its rule bit, hence the addition to the flags 0x701. The
    // parameters carry no mode mark, so the prompt still asks and ALL is typed.
    select(
            [this] {
                type(L"ALL");
                enter();
            },
            TavoEntSelectorRequest(1, 1, 0x701 | TavoSelUtil::kExcludeApplyFilter, nullptr, nullptr,
                                   nullptr, &params));
    EXPECT_EQ(handlesOf(m_output), std::vector<std::string>{"9C"});
    // 13 lines less the one that passes leaves 12 filtered out.
    EXPECT_NE(drawing.host().printed.find(L"1 found,Filtered out 12"), std::wstring::npos)
            << std::string(drawing.host().printed.begin(), drawing.host().printed.end());
    (void)ktutRelRb(filter);
}
