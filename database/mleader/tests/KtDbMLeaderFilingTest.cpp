// The multileader's DWG record and DXF groups in each version, whole drawings through DXF and
// DWG saves, and how a multileader of an older file takes back its round-trip record.

#include "KtDbDictionary.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbMText.h"
#include "KtDbXrecord.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMLeaderFuzzDriver.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbObjectFuzzSupport.h"
#include "PvDwgTestSupport.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// Answers the int32 read that returns `from` (the first such) as `to`.
class MLeaderFileTamperFiler : public PvMLeaderDwgFiler
{
public:
    // `from` has to be a number the record holds nowhere earlier as an int32, because the first
    // match is the one replaced.
    MLeaderFileTamperFiler(KtDb::KtDbDwgVersion version, int from, int to)
        : PvMLeaderDwgFiler(version), m_from(from), m_to(to)
    {}

    // The base filer reads the stored value first, and the swap then touches just the caller's
    // copy, so the record keeps its bytes. With from 3 and to -1, the first int32 that reads as 3
    // is handed on as -1 and later 3s pass unchanged. m_done is not reset by a rewind, so one
    // filer damages one value in its lifetime.
    Tavo::ErrorStatus readInt32(int *value) override
    {
        const Tavo::ErrorStatus es = PvMLeaderDwgFiler::readInt32(value);
        if (!m_done && *value == m_from) {
            *value = m_to;
            m_done = true;
        }
        return es;
    }

private:
    int m_from;
    int m_to;
    bool m_done = false;
};

/// What a corpus or saved drawing's multileader is, for comparing before and after a save.
struct MLeaderFileSummary
{
    // -1 marks a summary that has not been filled from a multileader.
    int contentType = -1;
    int leaders = 0;
    // The points of all lines run together in root, line and point order. The comparison goes
    // index by index, so a reordering of lines counts as a difference even when the points are the
    // same.
    std::vector<KtGePoint3d> vertices;
};

/// Every multileader of model space by handle; proxies counts the proxy entities.
std::map<std::uint64_t, MLeaderFileSummary> mleaderFileSummaries(KtDbDatabase &drawing,
                                                                 int *proxies = nullptr)
{
    // The map stays empty when the block table or model space cannot be opened. Two empty maps
    // compare equal, so callers first assert how many multileaders the starting drawing holds.
    std::map<std::uint64_t, MLeaderFileSummary> out;
    KtDbBlockTable *table = nullptr;
    if (drawing.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return out;
    KtDbBlockTableRecord *space = nullptr;
    (void)table->getAt(L"*Model_Space", space, KtDb::kForRead);
    (void)table->close();
    if (!space)
        return out;
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)space->newIterator(it);
    // A failed newIterator leaves `it` null, which ends the loop at once. The step sits in the
    // loop header, so the `continue` for an entity that does not open still advances.
    for (; it && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        // The count is added to what the caller passed in, so the caller must start it at zero. A
        // multileader that came back as a proxy would be counted here and also be absent from the
        // map, because the cast below then gives null.
        if (proxies && std::wstring(entity->isA()->name()) == L"AcDbProxyEntity")
            ++*proxies;
        if (KtDbMLeader *mleader = KtDbMLeader::cast(entity)) {
            // Handles are stored in the drawing file and survive a save, while object ids belong
            // to one open database. Keying by handle is what lets a saved drawing be matched with
            // its source.
            MLeaderFileSummary &s = out[mleader->objectId().handle().value()];
            KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
            s.contentType = imp->m_contentType;
            KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
            s.leaders = context->numberMLeaders();
            KtArray<ML_LeaderRoot *> *roots = context->LeaderRootPtr();
            for (int r = 0; r < roots->length(); ++r) {
                for (int l = 0; l < (*roots)[r]->leaderLines.length(); ++l) {
                    const ML_Leader *line = (*roots)[r]->leaderLines[l];
                    for (int p = 0; p < line->points.length(); ++p)
                        s.vertices.push_back(line->points[p]);
                }
            }
        }
        (void)entity->close();
    }
    // The iterator belongs to the caller and is deleted while the record it walks is still open.
    delete it;
    (void)space->close();
    return out;
}

// The ASSERT macros need a function returning void. A fatal failure leaves just this helper, and
// the calling test goes on to its next statement.
void mleaderFileExpectSame(const std::map<std::uint64_t, MLeaderFileSummary> &before,
                           const std::map<std::uint64_t, MLeaderFileSummary> &after)
{
    // Equal sizes, together with every earlier handle being found below, mean that both maps hold
    // the same handles. Without this check an extra multileader in the read drawing would go
    // unnoticed.
    ASSERT_EQ(after.size(), before.size());
    for (const auto &[handle, summary] : before) {
        SCOPED_TRACE(handle);
        const auto found = after.find(handle);
        ASSERT_TRUE(found != after.end());
        EXPECT_EQ(found->second.contentType, summary.contentType);
        EXPECT_EQ(found->second.leaders, summary.leaders);
        // Fatal, because the loop below indexes both lists by the length of the earlier one.
        ASSERT_EQ(found->second.vertices.size(), summary.vertices.size());
        for (std::size_t i = 0; i < summary.vertices.size(); ++i)
            EXPECT_LE(found->second.vertices[i].distanceTo(summary.vertices[i]), 1e-9);
    }
}

// Makes a single unlinked item. The caller fills the value member that suits the code, links the
// items through rbnext and frees the whole chain by releasing its head.
resbuf *mleaderFileItem(short code)
{
    return ktutNewRb(code);
}

class KtDbMLeaderFilingTest : public PvMLeaderTest
{
protected:
    // The process id keeps test runs that go on side by side from writing the same file. Only a
    // path is built: callers add the extension, create the file and remove it.
    std::string scratch(const char *tag) const
    {
        return (std::filesystem::temp_directory_path()
                / ("pv-mleader-filing-" + std::to_string(::getpid()) + "-" + tag))
                .string();
    }

    /// A multileader of two leaders, one line each, in model space.
    KtDbObjectId addTwoLeaders()
    {
        // Each entry gives the leader index, landing point, dogleg direction, dogleg length and
        // lines. The left leader lands at (8, 5) and points along x, the right one at (30, 5) and
        // points against x, so the content lies between them. Line indices 0 and 1 are unique
        // across both leaders, which the round-trip test relies on when it looks lines up by
        // index.
        return addMLeader({{0,
                            KtGePoint3d(8, 5, 0),
                            KtGeVector3d::kXAxis,
                            1.0,
                            {{0, {KtGePoint3d(0, 0, 0), KtGePoint3d(8, 5, 0)}}}},
                           {1,
                            KtGePoint3d(30, 5, 0),
                            -KtGeVector3d::kXAxis,
                            1.0,
                            {{1, {KtGePoint3d(40, 0, 0), KtGePoint3d(30, 5, 0)}}}}});
    }

    /// The record of mleader written at version and read into a new multileader.
    std::unique_ptr<KtDbMLeader> dwgRoundTrip(KtDbMLeader *mleader, KtDb::KtDbDwgVersion version)
    {
        // One filer serves both directions, so it must be rewound before the read. The checks are
        // EXPECT because a function that returns a value cannot use ASSERT; a copy is therefore
        // returned even after a failed read. The copy is not added to the database and belongs to
        // the caller.
        PvMLeaderDwgFiler filer(version);
        EXPECT_EQ(mleader->dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        std::unique_ptr<KtDbMLeader> copy(new KtDbMLeader);
        EXPECT_EQ(copy->dwgInFields(&filer), Tavo::eOk);
        return copy;
    }

    /// Hands the groups (after "0 MULTILEADER") of a file of acadVersion to read, at the
    /// multileader's subclass data.
    template <class Read>
    void withGroups(const char *acadVersion, const std::string &groups, Read read)
    {
        // Set inside the callback and checked at the end. If the reader never got as far as the
        // multileader's data, the checks in `read` would be skipped and the test could pass
        // without testing anything. `groups` must not be empty, as its last character is looked
        // at.
        bool reached = false;
        // The groups end without a line break: the file's own follows.
        const std::string text =
                groups.back() == '\n' ? groups.substr(0, groups.size() - 1) : groups;
        PvDbObjectFuzz::readDxfEntity(*db, acadVersion, "MULTILEADER",
                                      reinterpret_cast<const std::uint8_t *>(text.data()),
                                      text.size(), [&](KtDbDxfFiler *filer) {
                                          reached = true;
                                          read(filer);
                                      });
        EXPECT_TRUE(reached);
    }
};

} // namespace

// Writes the entity into a group recorder and checks the order of the groups, then feeds the
// reader a record whose order is broken. Both halves rest on the same rule: from 2010 on, group
// 270 comes before the context.
TEST_F(KtDbMLeaderFilingTest, A2010DxfRecordStartsWithItsVersionThenTheBracketedContext)
{
    KtDbMLeader *mleader = openMLeader(addTwoLeaders(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    // A null arrowhead id and a zero size are set so that groups 342 and 42 can be left out of the
    // entity's own data. The loop below requires that neither appears after the context has
    // closed.
    imp->m_arrowSymbolId = KtDbObjectId();
    imp->m_arrowSize = 0.0;
    PvMLeaderDxfOut out(KtDb::kDwgAC1024);
    ASSERT_EQ(imp->dxfOutFields(&out), Tavo::eOk);
    const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, L"AcDbMLeader");
    // Fatal, since the first two groups are indexed directly below.
    ASSERT_GE(own.size(), 3u);
    EXPECT_EQ(own[0].code, 270);
    EXPECT_EQ(own[0].numbers.front(), 2.0);
    EXPECT_EQ(own[1].code, 300);
    EXPECT_EQ(own[1].text, L"CONTEXT_DATA{");
    // The entity's own groups follow the context's closing bracket (the context has a 42 of
    // its own, the text's rotation).
    bool closed = false;
    int leaders = 0;
    // `closed` is updated after the two checks, so they start with the group that follows the
    // closing bracket. Groups inside the context, such as its own 42, are passed over.
    for (const PvDbDxfGroup &group : own) {
        if (closed) {
            EXPECT_NE(group.code, 342);
            EXPECT_NE(group.code, 42);
        }
        closed = closed || (group.code == 301 && group.text == L"}");
        // Each leader of the context opens with its own 302 group, so two leaders give a count of
        // two.
        leaders += group.code == 302 && group.text == L"LEADER{" ? 1 : 0;
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(leaders, 2);
    (void)mleader->close();

    // Without the version group first a 2010 record is refused.
    Tavo::ErrorStatus es = Tavo::eOk;
    // The record is whole except for the missing 270: the context opens and closes properly. The
    // refusal can thus be put down to the absent version group.
    withGroups("AC1024", "100\nAcDbMLeader\n300\nCONTEXT_DATA{\n301\n}\n",
               [&](KtDbDxfFiler *filer) {
                   KtDbMLeader fresh;
                   es = pvMLeaderImp(&fresh)->dxfInFields(filer);
               });
    EXPECT_EQ(es, Tavo::eInvalidInput);
}

// One source multileader is written in three versions, and each copy is compared with what that
// version can hold. A field the version lacks must come back at the reader's own value, not at the
// source's.
TEST_F(KtDbMLeaderFilingTest, TheDwgRecordCarriesWhatEachVersionHolds)
{
    KtDbMLeader *mleader = openMLeader(addTwoLeaders(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    // Keys 0 and 4 leave a gap on purpose. The AC1021 record gives the entries back numbered in
    // sequence, so the one stored under 4 is looked for under 1 below, recognised by its isDefault
    // of false.
    imp->m_arrowHeads[0] = {true, KtDbObjectId()};
    imp->m_arrowHeads[4] = {false, KtDbObjectId()};
    imp->m_extendLeaderToText = true;
    // A value other than the 2 expected from an AC1021 record. Reading 7 back shows that the
    // number came from the file, and reading 2 shows that the file had no place for it.
    imp->m_version = 7;
    imp->m_textTopAttachmentType = KtDbMLeaderStyle::kAttachCenterWithLine;
    imp->m_enableLanding = false;

    // Read by row: AC1021 keeps the arrowhead list but loses the extend flag, the record version
    // and the top attachment. AC1024 drops the list and gains the last two, and AC1027 adds the
    // extend flag.
    const struct
    {
        KtDb::KtDbDwgVersion version;
        std::size_t arrowHeads;
        bool extend;
        int recordVersion;
        bool top;
    } cases[] = {{KtDb::kDwgAC1021, 2, false, 2, false},
                 {KtDb::kDwgAC1024, 0, false, 7, true},
                 {KtDb::kDwgAC1027, 0, true, 7, true}};

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        std::unique_ptr<KtDbMLeader> copy = dwgRoundTrip(mleader, c.version);
        KtDbMLeaderImp *read = pvMLeaderImp(copy.get());
        EXPECT_EQ(read->m_arrowHeads.size(), c.arrowHeads);
        if (c.arrowHeads)
            EXPECT_TRUE(read->m_arrowHeads.count(1) && !read->m_arrowHeads.at(1).isDefault);
        EXPECT_EQ(read->m_extendLeaderToText, c.extend);
        EXPECT_EQ(read->m_version, c.recordVersion);
        EXPECT_EQ(read->m_textTopAttachmentType == KtDbMLeaderStyle::kAttachCenterWithLine, c.top);
        // From here on the values do not depend on the version: landing flag, number of leaders
        // and style must survive in all three.
        EXPECT_FALSE(read->m_enableLanding);
        EXPECT_EQ(read->getMleaderContextData()->numberMLeaders(), 2);
        EXPECT_EQ(read->m_mleaderStyleId, testStyle());
    }
    (void)mleader->close();
}

// Damages one count at a time in an otherwise good record and expects the read to fail. The same
// record is then read undamaged, to show that the failures came from the count.
TEST_F(KtDbMLeaderFilingTest, DamagedLabelAndArrowheadCountsEndTheRecord)
{
    KtDbMLeader *mleader = openMLeader(addTwoLeaders(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    // Distinct counts to find in the record: three arrowheads, five labels.
    for (int i = 0; i < 3; ++i)
        imp->m_arrowHeads[i] = {false, KtDbObjectId()};
    for (int i = 0; i < 5; ++i) {
        // The label is handed to m_blockLabels and not deleted here. Its text is a fresh copy that
        // goes with it.
        auto *label = new ML_Label;
        (void)ktutNewString(L"v", label->text);
        label->uiIndex = static_cast<short>(i + 1);
        imp->m_blockLabels.append(label);
    }
    for (const int from : {3, 5}) {
        // A negative count and two counts far above the three or five items present. With both
        // lists damaged in turn this makes six reads, and each must end in an error instead of
        // running on past the items.
        for (const int to : {-1, 5001, 0x7fffffff}) {
            SCOPED_TRACE(std::to_string(from) + " " + std::to_string(to));
            // AC1021 is used because its record carries the arrowhead list; a record of AC1024
            // gives none back. The values are swapped during the read, so writing through this
            // filer yields a sound record.
            MLeaderFileTamperFiler filer(KtDb::kDwgAC1021, from, to);
            ASSERT_EQ(mleader->dwgOutFields(&filer), Tavo::eOk);
            filer.rewind();
            // A new multileader for each damaged read, so that what a failed read left behind
            // cannot influence the next one.
            KtDbMLeader copy;
            EXPECT_NE(copy.dwgInFields(&filer), Tavo::eOk);
        }
    }
    // Undamaged, the labels come back and replace what the reader held.
    PvMLeaderDwgFiler filer(KtDb::kDwgAC1021);
    ASSERT_EQ(mleader->dwgOutFields(&filer), Tavo::eOk);
    // The record is read twice into the very multileader that wrote it, which already holds five
    // labels. If the reader appended instead of replacing, there would be ten labels after the
    // first pass and fifteen after the second.
    for (int pass = 0; pass < 2; ++pass) {
        filer.rewind();
        ASSERT_EQ(mleader->dwgInFields(&filer), Tavo::eOk);
    }
    EXPECT_EQ(imp->m_blockLabels.length(), 5);
    EXPECT_EQ(imp->m_arrowHeads.size(), 3u);
    (void)mleader->close();
}

TEST_F(KtDbMLeaderFilingTest, DxfLabelsArrowheadsAndFlagsReadInAnyOrder)
{
    // A 2007 record: three arrowhead pairs, a label whose groups come in another order than
    // written, and the group after the label read as the entity's.
    const std::string groups = "100\nAcDbMLeader\n300\nCONTEXT_DATA{\n40\n1.0\n301\n}\n"
                               "290\n0\n94\n1\n345\n0\n94\n0\n345\n0\n94\n1\n345\n0\n"
                               "330\n0\n302\nLabel\n71\n3\n44\n2.5\n177\n3\n294\n1\n";
    // Starts as an error, so a callback that is never reached cannot pass for a successful read.
    Tavo::ErrorStatus es = Tavo::eNotImplementedYet;
    KtDbMLeader fresh;
    KtDbMLeaderImp *imp = pvMLeaderImp(&fresh);
    withGroups("AC1021", groups, [&](KtDbDxfFiler *filer) { es = imp->dxfInFields(filer); });
    ASSERT_EQ(es, Tavo::eOk);
    EXPECT_FALSE(imp->m_enableLanding);
    // The 94 and 345 groups come in pairs and are numbered by their order in the file. The 94
    // values 1, 0, 1 therefore give isDefault true, false, true under keys 0, 1 and 2.
    ASSERT_EQ(imp->m_arrowHeads.size(), 3u);
    EXPECT_TRUE(imp->m_arrowHeads.at(0).isDefault);
    EXPECT_FALSE(imp->m_arrowHeads.at(1).isDefault);
    EXPECT_TRUE(imp->m_arrowHeads.at(2).isDefault);
    // All label groups must end up in one label although they are not in written order. The 294
    // that follows is no label group: it must close the label and still set the entity's text
    // direction, checked last.
    ASSERT_EQ(imp->m_blockLabels.length(), 1);
    EXPECT_STREQ(imp->m_blockLabels[0]->text, L"Label");
    EXPECT_DOUBLE_EQ(imp->m_blockLabels[0]->width, 2.5);
    EXPECT_EQ(imp->m_blockLabels[0]->uiIndex, 3);
    EXPECT_TRUE(imp->m_textDirectionNegative);
}

// Builds by hand the record that a newer version leaves in an older file, files it in the
// extension dictionary and runs the load step. Each section must restore its own part of the
// multileader, and the record must then be gone.
TEST_F(KtDbMLeaderFilingTest, TheRoundTripRecordGivesBackLinesSectionsAndText)
{
    KtDbMLeader *mleader = openMLeader(addTwoLeaders(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    // The record is looked up in the multileader's extension dictionary, so the dictionary has to
    // exist before anything can be filed.
    ASSERT_EQ(mleader->createExtensionDictionary(), Tavo::eOk);
    // A layer the strikethrough section names: reading a file never erases it.
    KtDbObjectId layerId;
    {
        KtDbLayerTable *layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(L"Kept"), Tavo::eOk);
        ASSERT_EQ(layers->add(layerId, layer), Tavo::eOk);
        (void)layer->close();
        (void)layers->close();
    }
    // contents() hands over a buffer that the caller must free. The checksum is taken from the
    // text as it stands before loading and goes into the last section. It has to match for the
    // stored text to replace the present one.
    wchar_t *contents = imp->getMleaderContextData()->mtext()->contents();
    const double sum = dbmleaderi::computeCheckSum(contents);
    void *buffer = contents;
    ktutDelBuffer(buffer);

    // Sections: a line of each leader (the position counts all lines), the 2010 section, the
    // strikethrough text.
    std::vector<resbuf *> items;
    auto text = [&](short code, const wchar_t *value) {
        resbuf *rb = mleaderFileItem(code);
        (void)ktutNewString(value, rb->resval.rstring);
        items.push_back(rb);
    };
    auto integer = [&](short code, int value) {
        resbuf *rb = mleaderFileItem(code);
        // In DXF the codes 90 to 99 carry 32-bit integers, while 170, 272 and 273 carry 16-bit
        // ones. The value must be put in the member that belongs to its code, or the reader picks
        // up the wrong one.
        if (code >= 90 && code <= 99)
            rb->resval.rlong = value;
        else
            rb->resval.rint = static_cast<short>(value);
        items.push_back(rb);
    };
    auto real = [&](short code, double value) {
        resbuf *rb = mleaderFileItem(code);
        rb->resval.rreal = value;
        items.push_back(rb);
    };
    text(102, L"Leaderline0");
    integer(91, 0);
    real(40, 0.25);
    // The second leader's line is number 1, not number 0 of its own leader, because lines are
    // counted across leaders. Its 0.75 must reach that line and leave the first at 0.25. The 170
    // of 2 comes back below as the spline type.
    text(102, L"Leaderline1");
    integer(91, 1);
    real(40, 0.75);
    integer(170, 2);
    // The three values of this section come back below as a dogleg length of 3.5, a vertical
    // attachment direction and a bottom attachment of centre with line.
    text(102, L"ACAD_ROUNDTRIP_2010_MLEADER");
    real(41, 3.5);
    integer(272, 1);
    integer(273, 10);
    text(102, L"ACAD_STRIKETHROUGH_RT");
    // The text is split over two groups, and the loader must join them in order: "{\K" and
    // "struck}" give "{\Kstruck}".
    text(1, L"{\\K");
    text(1, L"struck}");
    {
        resbuf *rb = mleaderFileItem(340);
        ASSERT_EQ(ktdbGetHqsName(rb->resval.rlname, layerId), Tavo::eOk);
        items.push_back(rb);
    }
    real(40, sum);
    // Links the items in the order they were pushed. The loop stops one short, so the last item
    // keeps the null end it was made with.
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        items[i]->rbnext = items[i + 1];

    KtDbDictionary *dictionary = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(mleader->extensionDictionary(), dictionary, KtDb::kForWrite),
              Tavo::eOk);
    auto *xrecord = new KtDbXrecord;
    KtDbObjectId xrecordId;
    ASSERT_EQ(dictionary->setAt(L"ACAD_XREC_ROUNDTRIP", xrecord, xrecordId), Tavo::eOk);
    // The chain is released a few lines further down while the record is read later, so the record
    // must not depend on the test's items. Record and dictionary are closed first because loading
    // has to open them itself.
    ASSERT_EQ(xrecord->setFromRbChain(*items.front(), db.get()), Tavo::eOk);
    (void)xrecord->close();
    (void)dictionary->close();
    (void)ktutRelRb(items.front());

    // Passing AC1021, a version before 2010, makes the loader look for the record of the newer
    // data.
    ASSERT_EQ(imp->composeForLoad(mleader, 0, KtDb::kDwgAC1021), Tavo::eOk);
    KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
    EXPECT_DOUBLE_EQ(context->getLeaderLineByLeaderLineIndex(0)->arrowSize, 0.25);
    EXPECT_DOUBLE_EQ(context->getLeaderLineByLeaderLineIndex(1)->arrowSize, 0.75);
    EXPECT_EQ(context->getLeaderLineByLeaderLineIndex(1)->leaderType,
              KtDbMLeaderStyle::kLeaderSpline);
    EXPECT_DOUBLE_EQ(imp->m_doglegLength, 3.5);
    EXPECT_EQ(imp->m_textAttachmentDirection, KtDbMLeaderStyle::kAttachVertical);
    EXPECT_EQ(context->styleBottomAttachment(), KtDbMLeaderStyle::kAttachCenterWithLine);
    contents = context->mtext()->contents();
    EXPECT_STREQ(contents, L"{\\Kstruck}");
    buffer = contents;
    ktutDelBuffer(buffer);
    // The record is gone with the dictionary it alone filled; the layer stays.
    EXPECT_TRUE(mleader->extensionDictionary().isNull()
                || mleader->extensionDictionary().isErased());
    EXPECT_FALSE(layerId.isErased());
    (void)mleader->close();
}

// The counterpart of the case above: the text was edited after the record was written. The stored
// text is then out of date and must be dropped, yet the record still has to be used up.
TEST_F(KtDbMLeaderFilingTest, AChecksumThatNoLongerMatchesLeavesTheText)
{
    KtDbMLeader *mleader = openMLeader(addTwoLeaders(), KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    ASSERT_EQ(mleader->createExtensionDictionary(), Tavo::eOk);
    // The shortest strikethrough section: its name, one piece of text and a checksum of 1.0, which
    // does not belong to the present text.
    resbuf *head = mleaderFileItem(102);
    (void)ktutNewString(L"ACAD_STRIKETHROUGH_RT", head->resval.rstring);
    head->rbnext = mleaderFileItem(1);
    (void)ktutNewString(L"other", head->rbnext->resval.rstring);
    head->rbnext->rbnext = mleaderFileItem(40);
    head->rbnext->rbnext->resval.rreal = 1.0;
    KtDbDictionary *dictionary = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(mleader->extensionDictionary(), dictionary, KtDb::kForWrite),
              Tavo::eOk);
    auto *xrecord = new KtDbXrecord;
    KtDbObjectId xrecordId;
    ASSERT_EQ(dictionary->setAt(L"ACAD_XREC_ROUNDTRIP", xrecord, xrecordId), Tavo::eOk);
    ASSERT_EQ(xrecord->setFromRbChain(*head, db.get()), Tavo::eOk);
    (void)xrecord->close();
    (void)dictionary->close();
    (void)ktutRelRb(head);
    ASSERT_EQ(imp->composeForLoad(mleader, 0, KtDb::kDwgAC1015), Tavo::eOk);
    wchar_t *contents = imp->getMleaderContextData()->mtext()->contents();
    EXPECT_STREQ(contents, L"Multileader text");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    // The record is erased even though its text was refused. Left in place, it would be met again
    // at the next load.
    EXPECT_TRUE(xrecordId.isErased());
    (void)mleader->close();
}

TEST_F(KtDbMLeaderFilingTest, ComposingFromR21RecentresOnTheTextWhenTheTopAttachmentIsALine)
{
    // One leader far to the left of the text's lower edge: nearer the first edge's midpoint.
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0,
                          KtGePoint3d(10, 5, 0),
                          KtGeVector3d::kXAxis,
                          2.0,
                          {{0, {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 5, 0)}}}}}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
    // The fields are set on the implementation object directly, so no setter can lay the
    // multileader out again before the step under test.
    auto *ctx =
            static_cast<KtDbMLeaderAnnotContextImp *>(KtDbSystemInternals::getImpObject(context));
    ctx->m_styleTopAttachment = KtDbMLeaderStyle::kAttachCenterWithLine;
    ctx->m_landingGap = 0.5;
    KtArray<KtGePoint3d> corners;
    ctx->m_mtext->getBoundingPoints(corners);
    ASSERT_GE(corners.length(), 3);
    // Corner 0 to corner 1 is the width of the text box and corner 0 to corner 2 its height
    // direction. The expected point is built on these two axes, so it holds for turned text as
    // well.
    const double w = corners[0].distanceTo(corners[1]);
    const KtGePoint3d before = ctx->m_contentBasePoint;
    ASSERT_EQ(imp->composeFromR21(context, 0, 0), Tavo::eOk);
    const KtGeVector3d u = (corners[1] - corners[0]).normal();
    const KtGeVector3d v = (corners[2] - corners[0]).normal();
    // The base point moves by the gap of 0.5 plus half the width along the lower edge, and by 1.2
    // * 2.5 = 3 up the side. For a box 20 wide that is 10.5 along and 3 up.
    const KtGePoint3d expected = before + (0.5 + w / 2.0) * u + 1.2 * 2.5 * v;
    EXPECT_LE(ctx->m_contentBasePoint.distanceTo(expected), 1e-9);
    // The landing point moves back by the dogleg.
    EXPECT_TRUE(ctx->m_leaderRoots[0]->lastLeaderPoint.isEqualTo(KtGePoint3d(8, 5, 0)));
}

// A full save and load in each pass, so the multileader's class, its style and the context all
// have to be found again in a new database.
TEST_F(KtDbMLeaderFilingTest, WholeDrawingsKeepTheirMultileadersThroughDxfAndDwgSaves)
{
    addTwoLeaders();
    const auto before = mleaderFileSummaries(*db);
    ASSERT_EQ(before.size(), 1u);

    const struct
    {
        const char *extension;
        KtDb::KtDbDwgVersion version;
    } saves[] = {{".dxf", KtDb::kDwgAC1027}, {".dxf", KtDb::kDwgAC1024},
                 {".dxf", KtDb::kDwgAC1021}, {".dwg", KtDb::kDwgAC1027},
                 {".dwg", KtDb::kDwgAC1024}, {".dwg", KtDb::kDwgAC1021}};

    for (const auto &save : saves) {
        SCOPED_TRACE(std::string(save.extension) + " "
                     + std::to_string(static_cast<int>(save.version)));
        const std::string out = scratch("whole") + save.extension;
        const std::wstring wide = std::filesystem::path(out).wstring();
        if (std::string(save.extension) == ".dxf")
            ASSERT_EQ(db->dxfOut(wide.c_str(), 16, save.version), Tavo::eOk);
        else
            ASSERT_EQ(db->saveAs(wide.c_str(), false, save.version), Tavo::eOk);
        KtDbDatabase read(false, true);
        // Loading runs with the new database as the working one. It must be switched back before
        // the pass ends, because `read` is destroyed there and the host would keep a pointer to
        // it.
        m_host.setWorkingDatabase(&read);
        if (std::string(save.extension) == ".dxf")
            ASSERT_EQ(read.dxfIn(wide.c_str()), Tavo::eOk);
        else {
            const PvDwgLoad load = pvDwgReadAndClose(read, out);
            ASSERT_EQ(load.read, Tavo::eOk);
        }
        mleaderFileExpectSame(before, mleaderFileSummaries(read));
        m_host.setWorkingDatabase(db.get());
        std::filesystem::remove(out);
    }
}

TEST_F(KtDbMLeaderFilingTest, TheCorpusMultileadersLoadAsTheirClassAndKeepTheirShape)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string path = pvDbCorpusPath() + "/dxf/ezdxf/examples_dxf__uncommon.dxf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path;
    // The drawing is a 2018 file, a version whose DXF files the reader does not take; its
    // multileaders are written as those of 2013, so the file is read as one of 2013 (its header
    // made one of 2013).
    std::ifstream in(path, std::ios::binary);
    // Read in binary and in one piece, so that the searches and replacements below work on the
    // file's exact bytes.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t version = bytes.find("AC1032");
    ASSERT_NE(version, std::string::npos);
    // Both version names are six characters long, so nothing behind them shifts. The first
    // occurrence is the one replaced.
    bytes.replace(version, 6, "AC1027");
    // 2018 writes the maintenance version as a 32-bit group.
    const std::size_t maintenance = bytes.find("$ACADMAINTVER\n 90\n");
    // The variable's name has 13 characters and the line break is one more, so the three
    // characters of the group code start at offset 14. " 90" becomes " 70", the 16-bit code. A
    // file without this group is left as it is.
    if (maintenance != std::string::npos)
        bytes.replace(maintenance + 14, 3, " 70");
    const std::string copy = scratch("uncommon-2013") + ".dxf";
    // The unnamed stream is flushed and closed at the end of this statement, so the reader that
    // follows sees the complete file.
    std::ofstream(copy, std::ios::binary) << bytes;
    KtDbDatabase drawing(false, true);
    m_host.setWorkingDatabase(&drawing);
    ASSERT_EQ(drawing.dxfIn(std::filesystem::path(copy).wstring().c_str()), Tavo::eOk);
    std::filesystem::remove(copy);
    int proxies = 0;
    const auto before = mleaderFileSummaries(drawing, &proxies);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(proxies, 0);
    for (const auto &[handle, summary] : before) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(summary.contentType, KtDbMLeaderStyle::kContentMText);
        EXPECT_GE(summary.leaders, 1);
        EXPECT_FALSE(summary.vertices.empty());
    }

    // Saved as DXF and as DWG of each version that holds multileaders, read back alike.
    const struct
    {
        const char *extension;
        KtDb::KtDbDwgVersion version;
    } saves[] = {{".dxf", KtDb::kDwgAC1027}, {".dxf", KtDb::kDwgAC1024}, {".dxf", KtDb::kDwgAC1021},
                 {".dwg", KtDb::kDwgAC1015}, {".dwg", KtDb::kDwgAC1018}, {".dwg", KtDb::kDwgAC1021},
                 {".dwg", KtDb::kDwgAC1024}, {".dwg", KtDb::kDwgAC1027}};

    for (const auto &save : saves) {
        SCOPED_TRACE(std::string(save.extension) + " "
                     + std::to_string(static_cast<int>(save.version)));
        const bool dxf = std::string(save.extension) == ".dxf";
        const std::string out = scratch("uncommon") + save.extension;
        const std::wstring wide = std::filesystem::path(out).wstring();
        // The pass before left the working database pointing at its own `read`, which no longer
        // exists. It is set to the source drawing again before the save.
        m_host.setWorkingDatabase(&drawing);
        if (dxf)
            ASSERT_EQ(drawing.dxfOut(wide.c_str(), 16, save.version), Tavo::eOk);
        else
            ASSERT_EQ(drawing.saveAs(wide.c_str(), false, save.version), Tavo::eOk);
        KtDbDatabase read(false, true);
        m_host.setWorkingDatabase(&read);
        if (dxf) {
            ASSERT_EQ(read.dxfIn(wide.c_str()), Tavo::eOk);
        } else {
            const PvDwgLoad load = pvDwgReadAndClose(read, out);
            ASSERT_EQ(load.read, Tavo::eOk);
        }
        int readProxies = 0;
        mleaderFileExpectSame(before, mleaderFileSummaries(read, &readProxies));
        EXPECT_EQ(readProxies, 0);
        std::filesystem::remove(out);
    }
    // `drawing` is destroyed when the test returns, so the fixture's database takes its place
    // first.
    m_host.setWorkingDatabase(db.get());
}

TEST(KtDbMLeaderFuzzSeedTest, TheFuzzSeedsReplay)
{
    int seeds = 0;
    for (const auto &entry :
         std::filesystem::directory_iterator(std::filesystem::path(PV_TEST_SOURCE_DIR) / ".." / ".."
                                             / "fuzz" / "corpus" / "mleader")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // The driver returns 0 for any input it gets through. The real check is that no seed
        // crashes it or trips an assertion on the way.
        EXPECT_EQ(pvFuzzDbMLeader(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()),
                  0);
        ++seeds;
    }
    // An empty directory would otherwise let the test pass without a single replay.
    EXPECT_GT(seeds, 0);
}
