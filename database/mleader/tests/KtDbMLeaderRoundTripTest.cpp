// Multileaders saved to older file versions: the round-trip record, the context rewrite, the
// block of pieces, and a drawing that a save leaves as it was.

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbText.h"
#include "KtDbXrecord.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// One group of a round-trip record: its code and its value as text.
struct RtGroup
{
    int code;
    std::wstring value;

    bool operator==(const RtGroup &other) const
    {
        return code == other.code && value == other.value;
    }
};

std::wstring rtValue(const resbuf *rb)
{
    switch (GetResvalTypeFromDxftype(rb->restype)) {
    case RB_SHORT:
        return std::to_wstring(rb->resval.rint);
    case RB_LONG:
        return std::to_wstring(rb->resval.rlong);
    case RB_REAL:
        return std::to_wstring(rb->resval.rreal);
    case RB_STRING:
        return rb->resval.rstring ? rb->resval.rstring : L"";
    default:
        return L"?";
    }
}

class KtDbMLeaderRoundTripTest : public PvMLeaderTest
{
protected:
    /// The groups of the multileader's "ACAD_XREC_ROUNDTRIP"; empty without one.
    std::vector<RtGroup> roundTripOf(const KtDbObjectId &id)
    {
        std::vector<RtGroup> groups;
        KtDbMLeader *mleader = openMLeader(id, KtDb::kForRead);
        if (!mleader)
            return groups;
        const KtDbObjectId dictionaryId = mleader->extensionDictionary();
        (void)mleader->close();
        KtDbDictionary *dictionary = nullptr;
        if (dictionaryId.isNull()
            || ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForRead) != Tavo::eOk)
            return groups;
        KtDbObjectId recordId;
        KtDbXrecord *record = nullptr;
        if (dictionary->getAt(L"ACAD_XREC_ROUNDTRIP", recordId) == Tavo::eOk
            && ktdbOpenObjectAs(recordId, record, KtDb::kForRead) == Tavo::eOk) {
            resbuf *chain = nullptr;
            EXPECT_EQ(record->rbChain(&chain, db.get()), Tavo::eOk);
            for (const resbuf *rb = chain; rb; rb = rb->rbnext)
                groups.push_back({rb->restype, rtValue(rb)});
            (void)ktutRelRb(chain);
            (void)record->close();
        }
        (void)dictionary->close();
        return groups;
    }

    /// The multileader's decomposeForSave in version, outside a save.
    void decompose(const KtDbObjectId &id, KtDb::KtDbDwgVersion version,
                   KtDbObject **replacement = nullptr)
    {
        KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
        ASSERT_NE(mleader, nullptr);
        KtDbObject *replaced = nullptr;
        KtDbObjectId replacedId;
        bool exchange = false;
        EXPECT_EQ(pvMLeaderImp(mleader)->decomposeForSave(version, replaced, replacedId,
                                                           exchange),
                  Tavo::eOk);
        if (replacement)
            *replacement = replaced;
        else
            EXPECT_EQ(replaced, nullptr);
        EXPECT_EQ(mleader->close(), Tavo::eOk);
    }

    std::wstring contentsOf(const KtDbObjectId &id)
    {
        KtDbMLeader *mleader = openMLeader(id, KtDb::kForRead);
        std::wstring result;
        if (const KtDbMText *text = pvMLeaderContextImp(mleader)->m_mtext) {
            wchar_t *contents = text->contents();
            result = contents ? contents : L"";
            void *buffer = contents;
            ktutDelBuffer(buffer);
        }
        (void)mleader->close();
        return result;
    }

    /// A multileader with one leader on the left of its text; change adjusts it before it is
    /// posted.
    template <typename Change>
    KtDbObjectId addChanged(const wchar_t *contents, Change change)
    {
        KtDbMLeader *mleader = makeMLeader({{0,
                                             KtGePoint3d(8.0, 5.0, 0.0),
                                             KtGeVector3d::kXAxis,
                                             1.0,
                                             {{0, {KtGePoint3d(0.0, 0.0, 0.0),
                                                   KtGePoint3d(4.0, 5.0, 0.0)}}}}},
                                           contents);
        change(pvMLeaderImp(mleader), pvMLeaderContextImp(mleader));
        return appendToModelSpace(mleader);
    }

    int blockCount()
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableIterator *it = nullptr;
        EXPECT_EQ(table->newIterator(it), Tavo::eOk);
        int count = 0;
        for (; it && !it->done(); it->step())
            ++count;
        delete it;
        (void)table->close();
        return count;
    }

    static std::wstring tempPath(const char *tag, const char *extension)
    {
        return (std::filesystem::temp_directory_path()
                / (std::string("pv-mleader-rt-") + tag + "-" + std::to_string(::getpid())
                   + extension))
                .wstring();
    }
};

const std::wstring kNoise = L"?";

} // namespace

TEST_F(KtDbMLeaderRoundTripTest, WhatAnOlderVersionHasNoFieldForGoesIntoTheRecord)
{
    using Imp = KtDbMLeaderImp;
    using Context = KtDbMLeaderObjectContextDataImp;
    // A plain multileader keeps no record.
    const KtDbObjectId plain = addChanged(L"Plain", [](Imp *, Context *) {});
    decompose(plain, KtDb::kDwgAC1021);
    EXPECT_TRUE(roundTripOf(plain).empty());

    const KtDbObjectId extended =
            addChanged(L"Plain", [](Imp *imp, Context *) { imp->m_extendLeaderToText = true; });
    decompose(extended, KtDb::kDwgAC1024);
    EXPECT_EQ(roundTripOf(extended),
              (std::vector<RtGroup>{{102, L"ACAD_ROUNDTRIP_2012_MLEADER"}, {295, L"1"}}));

    // Strikethrough codes leave the saved text; the record keeps the text as it was.
    const KtDbObjectId struck = addChanged(L"\\Kabc\\k", [](Imp *, Context *) {});
    decompose(struck, KtDb::kDwgAC1024);
    EXPECT_EQ(roundTripOf(struck),
              (std::vector<RtGroup>{{102, L"ACAD_STRIKETHROUGH_RT"},
                                    {40, std::to_wstring(590.0)},
                                    {1, L"\\Kabc\\k"}}));
    EXPECT_EQ(contentsOf(struck), L"abc");

    // An escaped backslash before K is text.
    const KtDbObjectId escaped = addChanged(L"a\\\\Kb", [](Imp *, Context *) {});
    decompose(escaped, KtDb::kDwgAC1024);
    EXPECT_TRUE(roundTripOf(escaped).empty());
    EXPECT_EQ(contentsOf(escaped), L"a\\\\Kb");

    // Long contents go in pieces of 250 characters.
    const std::wstring longText = L"\\K" + std::wstring(598, L'x');
    const KtDbObjectId pieces = addChanged(longText.c_str(), [](Imp *, Context *) {});
    decompose(pieces, KtDb::kDwgAC1024);
    const std::vector<RtGroup> piecesGroups = roundTripOf(pieces);
    ASSERT_EQ(piecesGroups.size(), 5u);
    EXPECT_EQ(piecesGroups[2].value, longText.substr(0, 250));
    EXPECT_EQ(piecesGroups[3].value, longText.substr(250, 250));
    EXPECT_EQ(piecesGroups[4].value, longText.substr(500));
}

TEST_F(KtDbMLeaderRoundTripTest, ALineOfTheSecondLeaderCountsAmongAllLines)
{
    KtDbMLeader *mleader = makeMLeader(
            {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0,
              {{0, {KtGePoint3d(0, 0, 0)}}, {1, {KtGePoint3d(0, 2, 0)}}}},
             {1, KtGePoint3d(20, 5, 0), -KtGeVector3d::kXAxis, 1.0,
              {{2, {KtGePoint3d(30, 0, 0)}}}}});
    ML_Leader *line = pvMLeaderContextImp(mleader)->getLeaderLineByLeaderLineIndex(2);
    line->lineOverrideFlags = 0x10 | 0x1;
    line->arrowSize = 0.5;
    line->leaderType = KtDbMLeaderStyle::kLeaderSpline;
    const KtDbObjectId id = appendToModelSpace(mleader);
    decompose(id, KtDb::kDwgAC1021);
    EXPECT_EQ(roundTripOf(id), (std::vector<RtGroup>{{102, L"Leaderline0"},
                                                     {91, L"2"},
                                                     {170, L"2"},
                                                     {40, std::to_wstring(0.5)},
                                                     {93, L"17"}}));
}

TEST_F(KtDbMLeaderRoundTripTest, AVerticalAttachmentIsRewrittenForVersionsWithoutIt)
{
    using Imp = KtDbMLeaderImp;
    using Context = KtDbMLeaderObjectContextDataImp;
    auto vertical = [](int top, int bottom) {
        return [top, bottom](Imp *imp, Context *context) {
            imp->m_textAttachmentDirection = KtDbMLeaderStyle::kAttachVertical;
            context->m_leaderRoots[0]->attachmentDirection = 1;
            context->m_styleTopAttachment = static_cast<KtDbMLeaderStyle::TextAttachmentType>(top);
            context->m_styleBottomAttachment =
                    static_cast<KtDbMLeaderStyle::TextAttachmentType>(bottom);
            context->m_landingGap = 0.5;
        };
    };

    // An underlined bottom: the saved context uses left attachment 5.
    const KtDbObjectId underlined = addChanged(L"Text", vertical(9, 10));
    decompose(underlined, KtDb::kDwgAC1021);
    KtDbMLeader *mleader = openMLeader(underlined, KtDb::kForRead);
    const KtDbMLeaderObjectContextDataImp *context = pvMLeaderContextImp(mleader);
    EXPECT_EQ(context->m_styleLeftAttachment, 5);
    EXPECT_EQ(context->m_styleRightAttachment, 0);
    EXPECT_DOUBLE_EQ(context->m_leaderRoots[0]->doglegLength, 0.0);
    EXPECT_TRUE(context->m_leaderRoots[0]->lastLeaderPoint.isEqualTo(KtGePoint3d(9, 5, 0)));
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideTextLeftAttachment));
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideTextRightAttachment));
    ASSERT_EQ(mleader->close(), Tavo::eOk);
    const std::vector<RtGroup> groups = roundTripOf(underlined);
    const std::vector<RtGroup> expected = {{102, L"ROUNDTRIP_MLCONTEXT"},
                                           {272, L"1"},
                                           {174, L"0"},
                                           {175, L"0"},
                                           {274, L"10"},
                                           {91, L"0"},
                                           {40, std::to_wstring(1.0)},
                                           {102, L"ACAD_ROUNDTRIP_2010_MLEADER"},
                                           {272, L"1"},
                                           {173, L"5"},
                                           {174, L"0"},
                                           {41, std::to_wstring(0.0)},
                                           {273, L"10"}};
    EXPECT_EQ(groups, expected);

    // An overlined top with the landing nearer the top edge: right attachment 6 and the
    // content moved by the text height and the frame margins against the text's down.
    const KtDbObjectId overlined = addChanged(L"Text", [&](Imp *imp, Context *context) {
        vertical(10, 9)(imp, context);
        context->m_leaderRoots[0]->lastLeaderPoint = KtGePoint3d(10, 8, 0);
        context->m_leaderRoots[0]->doglegLength = 0.0;
    });
    KtArray<KtGePoint3d> box;
    KtGePoint3d base;
    {
        KtDbMLeader *before = openMLeader(overlined, KtDb::kForRead);
        pvMLeaderContextImp(before)->m_mtext->getBoundingPoints(box);
        base = pvMLeaderContextImp(before)->m_contentBasePoint;
        ASSERT_EQ(before->close(), Tavo::eOk);
    }
    ASSERT_EQ(box.length(), 4);
    decompose(overlined, KtDb::kDwgAC1021);
    mleader = openMLeader(overlined, KtDb::kForRead);
    context = pvMLeaderContextImp(mleader);
    EXPECT_EQ(context->m_styleLeftAttachment, 4);
    EXPECT_EQ(context->m_styleRightAttachment, 6);
    const double width = box[0].distanceTo(box[1]);
    const KtGePoint3d moved = base - (width / 2.0 + 0.5) * (box[1] - box[0]).normal()
                              - 1.2 * 2.5 * (box[2] - box[0]).normal();
    EXPECT_TRUE(context->m_contentBasePoint.isEqualTo(moved));
    ASSERT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderRoundTripTest, TheNewestVersionsChangeNothing)
{
    const KtDbObjectId id = addChanged(L"\\Kstruck", [](KtDbMLeaderImp *imp,
                                                        KtDbMLeaderObjectContextDataImp *context) {
        imp->m_extendLeaderToText = true;
        context->m_leaderRoots[0]->attachmentDirection = 1;
    });
    decompose(id, KtDb::kDwgAC1027);
    EXPECT_TRUE(roundTripOf(id).empty());
    EXPECT_EQ(contentsOf(id), L"\\Kstruck");
}

TEST_F(KtDbMLeaderRoundTripTest, TheOldestVersionsGetAReferenceToABlockOfThePieces)
{
    const KtDbObjectId id = addSimpleMLeader();
    const int blocks = blockCount();
    KtDbObject *replacement = nullptr;
    decompose(id, KtDb::kDwgAC1012, &replacement);
    auto *reference = KtDbBlockReference::cast(replacement);
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(reference->position().isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_EQ(blockCount(), blocks + 1);
    KtDbBlockTableRecord *block = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(reference->blockTableRecord(), block, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(block->isAnonymous());
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(block->newIterator(it), Tavo::eOk);
    bool text = false;
    int pieces = 0;
    for (; !it->done(); it->step()) {
        KtDbEntity *piece = nullptr;
        ASSERT_EQ(it->getEntity(piece, KtDb::kForRead), Tavo::eOk);
        // The MText goes further, into text.
        text = text || KtDbText::cast(piece) != nullptr;
        EXPECT_EQ(KtDbMText::cast(piece), nullptr);
        ++pieces;
        ASSERT_EQ(piece->close(), Tavo::eOk);
    }
    delete it;
    ASSERT_EQ(block->close(), Tavo::eOk);
    EXPECT_TRUE(text);
    EXPECT_GE(pieces, 2);
    delete reference;
}

namespace {

/// What a save may not change in a multileader.
struct MLeaderState
{
    std::wstring contents;
    KtGePoint3d base;
    std::vector<KtGePoint3d> landings;
    std::vector<double> doglegs;
    std::uint32_t overrides = 0;
    double doglegLength = 0.0;
    int left = 0;
    int right = 0;
    bool hasDictionary = false;
    bool hasVersionXData = false;

    bool operator==(const MLeaderState &o) const
    {
        return contents == o.contents && base.isEqualTo(o.base) && landings.size() == o.landings.size()
               && std::equal(landings.begin(), landings.end(), o.landings.begin(),
                             [](const KtGePoint3d &a, const KtGePoint3d &b) {
                                 return a.isEqualTo(b);
                             })
               && doglegs == o.doglegs && overrides == o.overrides
               && doglegLength == o.doglegLength && left == o.left && right == o.right
               && hasDictionary == o.hasDictionary && hasVersionXData == o.hasVersionXData;
    }
};

} // namespace

TEST_F(KtDbMLeaderRoundTripTest, ASaveToAnOlderVersionLeavesTheDrawingAsItWas)
{
    const KtDbObjectId id = addChanged(L"\\Kstruck\\k text",
                                       [](KtDbMLeaderImp *imp,
                                          KtDbMLeaderObjectContextDataImp *context) {
                                           imp->m_textAttachmentDirection =
                                                   KtDbMLeaderStyle::kAttachVertical;
                                           imp->m_extendLeaderToText = true;
                                           imp->m_doglegLength = 1.0;
                                           context->m_leaderRoots[0]->attachmentDirection = 1;
                                           context->m_styleBottomAttachment =
                                                   KtDbMLeaderStyle::kAttachCenterWithLine;
                                       });
    auto stateOf = [&]() {
        MLeaderState state;
        KtDbMLeader *mleader = openMLeader(id, KtDb::kForRead);
        EXPECT_NE(mleader, nullptr);
        if (!mleader)
            return state;
        const KtDbMLeaderObjectContextDataImp *context = pvMLeaderContextImp(mleader);
        state.base = context->m_contentBasePoint;
        for (const ML_LeaderRoot *root : context->m_leaderRoots) {
            state.landings.push_back(root->lastLeaderPoint);
            state.doglegs.push_back(root->doglegLength);
        }
        state.overrides = pvMLeaderImp(mleader)->m_overrideFlags;
        state.doglegLength = pvMLeaderImp(mleader)->m_doglegLength;
        state.left = context->m_styleLeftAttachment;
        state.right = context->m_styleRightAttachment;
        state.hasDictionary = !mleader->extensionDictionary().isNull();
        resbuf *version = mleader->xData(L"ACAD_MLEADERVER");
        state.hasVersionXData = version != nullptr && version->rbnext != nullptr;
        (void)ktutRelRb(version);
        (void)mleader->close();
        state.contents = contentsOf(id);
        return state;
    };
    const MLeaderState before = stateOf();
    const int blocks = blockCount();

    const struct
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    } cases[] = {
            {"R2007 DWG", true, KtDb::kDwgAC1021},
            {"R14 DWG", true, KtDb::kDwgAC1014},
            {"R2010 DXF", false, KtDb::kDwgAC1024},
            {"R2007 DXF", false, KtDb::kDwgAC1021},
            {"R12 DXF", false, KtDb::kDwgAC1009},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath("live", c.dwg ? ".dwg" : ".dxf");
        const Tavo::ErrorStatus saved = c.dwg ? db->saveAs(path.c_str(), false, c.version)
                                              : db->dxfOut(path.c_str(), 16, c.version);
        std::remove(std::filesystem::path(path).string().c_str());
        ASSERT_EQ(saved, Tavo::eOk);
        EXPECT_TRUE(stateOf() == before);
        EXPECT_EQ(blockCount(), blocks);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        EXPECT_NE(KtDbMLeader::cast(object), nullptr);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
}

// The writers make no R13 DWG nor R14 DXF file; an R12 DXF file takes the same block.
TEST_F(KtDbMLeaderRoundTripTest, AnR12FileHoldsAnInsertOfTheBlockOfPieces)
{
    (void)addSimpleMLeader();
    const struct
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    } cases[] = {
            {"R12 DXF", false, KtDb::kDwgAC1009},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath("r13", c.dwg ? ".dwg" : ".dxf");
        ASSERT_EQ(c.dwg ? db->saveAs(path.c_str(), false, c.version)
                        : db->dxfOut(path.c_str(), 16, c.version),
                  Tavo::eOk);
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        if (std::getenv("PV_KEEP_MLEADER_R12") == nullptr)
            std::remove(std::filesystem::path(path).string().c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(read.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        KtDbBlockTableRecordIterator *it = nullptr;
        ASSERT_EQ(model->newIterator(it), Tavo::eOk);
        int inserts = 0;
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            ASSERT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eOk);
            if (auto *reference = KtDbBlockReference::cast(entity)) {
                ++inserts;
                EXPECT_TRUE(reference->position().isEqualTo(KtGePoint3d::kOrigin));
                KtDbBlockTableRecord *block = nullptr;
                ASSERT_EQ(ktdbOpenObjectAs(reference->blockTableRecord(), block,
                                           KtDb::kForRead),
                          Tavo::eOk);
                EXPECT_TRUE(block->isAnonymous());
                KtDbBlockTableRecordIterator *pieces = nullptr;
                ASSERT_EQ(block->newIterator(pieces), Tavo::eOk);
                int count = 0;
                for (; !pieces->done(); pieces->step())
                    ++count;
                delete pieces;
                EXPECT_GE(count, 2);
                ASSERT_EQ(block->close(), Tavo::eOk);
            }
            ASSERT_EQ(entity->close(), Tavo::eOk);
        }
        delete it;
        ASSERT_EQ(model->close(), Tavo::eOk);
        EXPECT_EQ(inserts, 1);
    }
}
