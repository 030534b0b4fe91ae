// Multileaders saved to older file versions: the round-trip record, the context rewrite, the
// block of pieces, and a drawing that a save leaves as it was.

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbText.h"
#include "KtDbXrecord.h"
#include "PvDbDxfFilerStub.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// One group of a round-trip record: its code and its value as text.
struct RtGroup
{
    int code;
    // Kept as text so that one list can hold integers, reals and strings and be compared as a
    // whole.
    std::wstring value;

    bool operator==(const RtGroup &other) const
    {
        return code == other.code && value == other.value;
    }
};

// Reals come out with six decimals, 0.5 as 0.500000, so the expected groups have to be built with
// std::to_wstring too.
std::wstring rtValue(const resbuf *rb)
{
    // In a record's chain restype is a DXF group code. It is mapped to the kind of value first,
    // because that decides which member of the union may be read.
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
        // Other kinds, such as points, keep their group code in the list, but their values are not
        // told apart.
        return L"?";
    }
}

class KtDbMLeaderRoundTripTest : public PvMLeaderTest
{
protected:
    /// Two leaders on either side of the text: lines 0 and 1 on the left one, line 2 on the
    /// right one.
    KtDbMLeader *makeThreeLineMLeader(const wchar_t *contents = L"Multileader text")
    {
        // The multileader is not in a database yet, so a test can still adjust it freely before it
        // posts it. The doglegs face each other and end at 9 and 19.
        return makeMLeader({{0,
                             KtGePoint3d(8, 5, 0),
                             KtGeVector3d::kXAxis,
                             1.0,
                             {{0, {KtGePoint3d(0, 0, 0)}}, {1, {KtGePoint3d(0, 2, 0)}}}},
                            {1,
                             KtGePoint3d(20, 5, 0),
                             -KtGeVector3d::kXAxis,
                             1.0,
                             {{2, {KtGePoint3d(30, 0, 0)}}}}},
                           contents);
    }

    /// The groups of the multileader's "ACAD_XREC_ROUNDTRIP"; empty without one.
    std::vector<RtGroup> roundTripOf(const KtDbObjectId &id)
    {
        // Walks from the multileader to its extension dictionary and on to the record. A missing
        // link on the way ends in an empty list, which the tests read as no record.
        std::vector<RtGroup> groups;
        KtDbMLeader *mleader = openMLeader(id, KtDb::kForRead);
        if (!mleader)
            return groups;
        // The id is enough for the next step, so the multileader is closed before the dictionary
        // is opened.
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
            // The chain is allocated for the caller and released once its groups are copied.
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
        // A failed assertion in this helper leaves only the helper; the calling test goes on.
        KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
        ASSERT_NE(mleader, nullptr);
        KtDbObject *replaced = nullptr;
        KtDbObjectId replacedId;
        bool exchange = false;
        EXPECT_EQ(pvMLeaderImp(mleader)->decomposeForSave(version, replaced, replacedId, exchange),
                  Tavo::eOk);
        // A caller that passes no pointer states that the version needs no replacement, and one
        // that appears is a failure. A caller that passes one takes over the object.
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
        // A multileader without text content has no MText and gives an empty string.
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
    template <typename Change> KtDbObjectId addChanged(const wchar_t *contents, Change change)
    {
        KtDbMLeader *mleader =
                makeMLeader({{0,
                              KtGePoint3d(8.0, 5.0, 0.0),
                              KtGeVector3d::kXAxis,
                              1.0,
                              {{0, {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(4.0, 5.0, 0.0)}}}}},
                            contents);
        // The change runs before the multileader is posted, so it needs no open and close, and
        // what the database receives is already the finished state.
        change(pvMLeaderImp(mleader), pvMLeaderContextImp(mleader));
        return appendToModelSpace(mleader);
    }

    // The count includes the drawing's standing blocks, so it means something only compared with
    // an earlier count.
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

    // The process id keeps test runs side by side from writing the same file, and the tag keeps
    // the tests apart. The extension is passed with its dot.
    static std::wstring tempPath(const char *tag, const char *extension)
    {
        return (std::filesystem::temp_directory_path()
                / (std::string("pv-mleader-rt-") + tag + "-" + std::to_string(::getpid())
                   + extension))
                .wstring();
    }
};

const std::wstring kNoise = L"?";

/// Every group a multileader writes to DXF, as one line of text each.
class MLeaderRtDxfOut : public PvDbDxfSinkFiler
{
public:
    // Works in the version for which decomposeForSave changes nothing, so the recorded groups are
    // not cut down to an older format.
    MLeaderRtDxfOut() : PvDbDxfSinkFiler(KtDb::kDwgAC1027) {}

    // Kept in the order of writing, so a group that moves counts as a difference too.
    std::vector<std::wstring> lines;

    // With defaults included, a field that slips to its default value still shows as a changed
    // line and not as a missing one.
    bool includesDefaultValues() const override { return true; }

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        // The handle is written and not a memory address, so recordings made at different times
        // can be compared.
        return keep(code, std::to_wstring(id.handle().value()));
    }

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        return keep(code, text ? text : L"");
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return keep(code, text.kwszPtr() ? text.kwszPtr() : L"");
    }

    Tavo::ErrorStatus writeInt8(short code, char value) override { return number(code, value); }

    Tavo::ErrorStatus writeInt16(short code, short value) override { return number(code, value); }

    Tavo::ErrorStatus writeInt32(short code, int value) override { return number(code, value); }

    Tavo::ErrorStatus writeUInt8(short code, unsigned char value) override
    {
        return number(code, value);
    }

    Tavo::ErrorStatus writeUInt16(short code, unsigned short value) override
    {
        return number(code, value);
    }

    Tavo::ErrorStatus writeUInt32(short code, unsigned int value) override
    {
        return number(code, value);
    }

    Tavo::ErrorStatus writeInt(short code, int value) override { return number(code, value); }

    Tavo::ErrorStatus writeBool(short code, bool value) override { return number(code, value); }

    Tavo::ErrorStatus writeBoolean(short code, bool value) override { return number(code, value); }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        // The precision argument is left aside. Six decimals are kept, so a change of 0.0000001
        // does not show in the recording.
        return number(code, value);
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &p, int) override
    {
        // The three coordinates form one line, so a moved point counts as one difference.
        return keep(code, std::to_wstring(p.x) + L"," + std::to_wstring(p.y) + L","
                                  + std::to_wstring(p.z));
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &v, int) override
    {
        return keep(code, std::to_wstring(v.x) + L"," + std::to_wstring(v.y) + L","
                                  + std::to_wstring(v.z));
    }

    Tavo::ErrorStatus writeScale3d(short code, const KtGeScale3d &s, int) override
    {
        return keep(code, std::to_wstring(s.sx) + L"," + std::to_wstring(s.sy) + L","
                                  + std::to_wstring(s.sz));
    }

private:
    template <typename T> Tavo::ErrorStatus number(short code, T value)
    {
        // Types narrower than int are promoted to int here: a char holding 65 is recorded as 65
        // and not as a letter, and true as 1.
        return keep(code, std::to_wstring(value));
    }

    Tavo::ErrorStatus keep(short code, const std::wstring &value)
    {
        // Code 40 with the value 0.5 becomes the line "40 0.500000". Success is always returned,
        // so the writer runs through to its end.
        lines.push_back(std::to_wstring(code) + L" " + value);
        return Tavo::eOk;
    }
};

/// The groups mleader writes to DXF.
std::vector<std::wstring> mleaderRtDxfGroups(KtDbMLeader *mleader)
{
    MLeaderRtDxfOut recorder;
    EXPECT_EQ(pvMLeaderImp(mleader)->dxfOutFields(&recorder), Tavo::eOk);
    return recorder.lines;
}

} // namespace

TEST_F(KtDbMLeaderRoundTripTest, WhatAnOlderVersionHasNoFieldForGoesIntoTheRecord)
{
    using Imp = KtDbMLeaderImp;
    using Context = KtDbMLeaderObjectContextDataImp;
    // A plain multileader keeps no record.
    const KtDbObjectId plain = addChanged(L"Plain", [](Imp *, Context *) {});
    // The decomposition itself must not leave an empty record behind when there is nothing to
    // keep.
    decompose(plain, KtDb::kDwgAC1021);
    EXPECT_TRUE(roundTripOf(plain).empty());

    const KtDbObjectId extended =
            addChanged(L"Plain", [](Imp *imp, Context *) { imp->m_extendLeaderToText = true; });
    // The flag that lets the leader reach the text is kept as group 295 under a header of its own.
    decompose(extended, KtDb::kDwgAC1024);
    EXPECT_EQ(roundTripOf(extended),
              (std::vector<RtGroup>{{102, L"ACAD_ROUNDTRIP_2012_MLEADER"}, {295, L"1"}}));

    // Strikethrough codes leave the saved text; the record keeps the text as it was.
    const KtDbObjectId struck = addChanged(L"\\Kabc\\k", [](Imp *, Context *) {});
    // Both codes are two characters long and vanish from the stored text, leaving abc, while group
    // 1 holds the full original.
    decompose(struck, KtDb::kDwgAC1024);
    EXPECT_EQ(roundTripOf(struck), (std::vector<RtGroup>{{102, L"ACAD_STRIKETHROUGH_RT"},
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
    // Asserted, since the checks below index the list.
    ASSERT_EQ(piecesGroups.size(), 5u);
    EXPECT_EQ(piecesGroups[2].value, longText.substr(0, 250));
    EXPECT_EQ(piecesGroups[3].value, longText.substr(250, 250));
    EXPECT_EQ(piecesGroups[4].value, longText.substr(500));
}

// Lines are counted through all leaders from zero: the left leader has 0 and 1, so the right
// leader's only line is 2 and not 0.
TEST_F(KtDbMLeaderRoundTripTest, ALineOfTheSecondLeaderCountsAmongAllLines)
{
    KtDbMLeader *mleader = makeThreeLineMLeader();
    ML_Leader *line = pvMLeaderContextImp(mleader)->getLeaderLineByLeaderLineIndex(2);
    // The two bits mark the line's own arrow size and leader type as overriding. Together they are
    // 0x11, which group 93 records as 17.
    line->lineOverrideFlags = 0x10 | 0x1;
    line->arrowSize = 0.5;
    line->leaderType = KtDbMLeaderStyle::kLeaderSpline;
    const KtDbObjectId id = appendToModelSpace(mleader);
    decompose(id, KtDb::kDwgAC1021);
    // The 0 in the header is not the line's index; group 91 carries that. Groups 170 and 40 hold
    // the spline type and the arrow size.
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
        // The inner lambda copies top and bottom, because it is run after the outer call has
        // returned.
        return [top, bottom](Imp *imp, Context *context) {
            imp->m_textAttachmentDirection = KtDbMLeaderStyle::kAttachVertical;
            // The direction is kept on the multileader and on the leader root, and the test sets
            // both to make them agree.
            context->m_leaderRoots[0]->attachmentDirection = 1;
            context->m_styleTopAttachment = static_cast<KtDbMLeaderStyle::TextAttachmentType>(top);
            context->m_styleBottomAttachment =
                    static_cast<KtDbMLeaderStyle::TextAttachmentType>(bottom);
            // The gap enters the expected shift of the content in the second case below.
            context->m_landingGap = 0.5;
        };
    };

    // An underlined bottom: the saved context uses left attachment 5.
    const KtDbObjectId underlined = addChanged(L"Text", vertical(9, 10));
    decompose(underlined, KtDb::kDwgAC1021);
    KtDbMLeader *mleader = openMLeader(underlined, KtDb::kForRead);
    const KtDbMLeaderObjectContextDataImp *context = pvMLeaderContextImp(mleader);
    // The older version knows only left and right attachments, so the vertical setting is turned
    // into a pair of these.
    EXPECT_EQ(context->m_styleLeftAttachment, 5);
    EXPECT_EQ(context->m_styleRightAttachment, 0);
    EXPECT_DOUBLE_EQ(context->m_leaderRoots[0]->doglegLength, 0.0);
    // The dogleg is folded into the landing point: 8 plus the length 1 along X gives 9, and the
    // length becomes 0. The leader still ends where it did.
    EXPECT_TRUE(context->m_leaderRoots[0]->lastLeaderPoint.isEqualTo(KtGePoint3d(9, 5, 0)));
    // The rewritten attachments are marked as overrides, so that they hold against what the style
    // says.
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideTextLeftAttachment));
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideTextRightAttachment));
    ASSERT_EQ(mleader->close(), Tavo::eOk);
    const std::vector<RtGroup> groups = roundTripOf(underlined);
    // The order counts as well as the values. Group 40 keeps the dogleg length 1.0 that the
    // rewritten context has lost, group 274 the bottom attachment 10, and group 173 repeats the
    // new left attachment 5.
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
        // Placed above the text so that the top edge is the nearer one. The dogleg length is set
        // to 0 below, which leaves nothing to fold into the landing point.
        context->m_leaderRoots[0]->lastLeaderPoint = KtGePoint3d(10, 8, 0);
        context->m_leaderRoots[0]->doglegLength = 0.0;
    });
    KtArray<KtGePoint3d> box;
    KtGePoint3d base;
    {
        KtDbMLeader *before = openMLeader(overlined, KtDb::kForRead);
        // Read before the decomposition, which moves the content. The block closes the multileader
        // again so that decompose can open it for writing.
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
    // The corners are used as directions: from 0 to 1 along the text, from 0 to 2 across its
    // lines.
    const double width = box[0].distanceTo(box[1]);
    // Half the width plus the gap of 0.5 back along the text, and 1.2 * 2.5 = 3.0 across it. A
    // text 10 wide would move 5.5 back along the line.
    const KtGePoint3d moved = base - (width / 2.0 + 0.5) * (box[1] - box[0]).normal()
                              - 1.2 * 2.5 * (box[2] - box[0]).normal();
    EXPECT_TRUE(context->m_contentBasePoint.isEqualTo(moved));
    ASSERT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderRoundTripTest, TheNewestVersionsChangeNothing)
{
    // Puts together strikethrough, the extended leader and a changed attachment direction, so an
    // empty record afterwards is not for want of something to keep.
    const KtDbObjectId id = addChanged(
            L"\\Kstruck", [](KtDbMLeaderImp *imp, KtDbMLeaderObjectContextDataImp *context) {
                imp->m_extendLeaderToText = true;
                context->m_leaderRoots[0]->attachmentDirection = 1;
            });
    decompose(id, KtDb::kDwgAC1027);
    EXPECT_TRUE(roundTripOf(id).empty());
    EXPECT_EQ(contentsOf(id), L"\\Kstruck");
}

// The writers make no R13 DWG nor R14 DXF file: the decomposition is asked for directly.
TEST_F(KtDbMLeaderRoundTripTest, TheOldestVersionsGetAReferenceToABlockOfThePieces)
{
    // Version and file type decide together: R14 is replaced for DXF, type 1, and left alone for
    // DWG, type 0.
    const struct
    {
        const char *name;
        std::int32_t fileType;
        KtDb::KtDbDwgVersion version;
        bool replaced;
    } cases[] = {
            {"R13 DWG", 0, KtDb::kDwgAC1012, true},
            {"R14 DXF", 1, KtDb::kDwgAC1014, true},
            {"R14 DWG", 0, KtDb::kDwgAC1014, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new multileader for each case, because the decomposition works on the object itself.
        const KtDbObjectId id = addSimpleMLeader();
        const int blocks = blockCount();
        KtDbImpDatabase *saving = KtDbImpDatabase::of(db.get());
        const std::int32_t formerType = saving->saveFileType();
        // decomposeForSave has no argument for the file type, so it is set on the database, as a
        // save would have it.
        saving->setSaveFileType(c.fileType);
        KtDbObject *replacement = nullptr;
        decompose(id, c.version, &replacement);
        // Put back before the first assertion that could leave the test.
        saving->setSaveFileType(formerType);
        auto *reference = KtDbBlockReference::cast(replacement);
        ASSERT_EQ(reference != nullptr, c.replaced);
        // Without a replacement no block may have been made either.
        if (!reference) {
            EXPECT_EQ(blockCount(), blocks);
            continue;
        }
        // The insert stands at the origin, so the pieces in the block keep the coordinates they
        // have in the drawing.
        EXPECT_TRUE(reference->position().isEqualTo(KtGePoint3d::kOrigin));
        EXPECT_EQ(blockCount(), blocks + 1);
        KtDbBlockTableRecord *block = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(reference->blockTableRecord(), block, KtDb::kForRead),
                  Tavo::eOk);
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
            // An MText left in the block would mean that the pieces were taken apart by one step
            // only.
            EXPECT_EQ(KtDbMText::cast(piece), nullptr);
            ++pieces;
            ASSERT_EQ(piece->close(), Tavo::eOk);
        }
        delete it;
        ASSERT_EQ(block->close(), Tavo::eOk);
        EXPECT_TRUE(text);
        // The text and at least one piece of the leader; the exact number is left open.
        EXPECT_GE(pieces, 2);
        // The reference was never added to the database, so the test has to delete it.
        delete reference;
    }
}

namespace {

/// What a save may not change in a multileader.
struct MLeaderState
{
    std::wstring contents;
    KtGePoint3d base;
    std::vector<KtGePoint3d> landings;
    std::vector<double> doglegs;
    // The rewrite for older versions sets override bits, so a bit left behind shows here.
    std::uint32_t overrides = 0;
    double doglegLength = 0.0;
    int left = 0;
    int right = 0;
    // A round-trip record that was not cleared away would leave an extension dictionary on a
    // multileader that had none.
    bool hasDictionary = false;
    bool hasVersionXData = false;
    // The full DXF output catches changes in fields that have no member of their own here.
    std::vector<std::wstring> groups;

    bool operator==(const MLeaderState &o) const
    {
        // Points are compared within the library's tolerance, lengths exactly. The sizes come
        // first, because std::equal takes its count from the first list and would read past the
        // end of a shorter second one.
        return contents == o.contents && base.isEqualTo(o.base)
               && landings.size() == o.landings.size()
               && std::equal(
                       landings.begin(), landings.end(), o.landings.begin(),
                       [](const KtGePoint3d &a, const KtGePoint3d &b) { return a.isEqualTo(b); })
               && doglegs == o.doglegs && overrides == o.overrides && doglegLength == o.doglegLength
               && left == o.left && right == o.right && hasDictionary == o.hasDictionary
               && hasVersionXData == o.hasVersionXData && groups == o.groups;
    }
};

} // namespace

TEST_F(KtDbMLeaderRoundTripTest, ASaveToAnOlderVersionLeavesTheDrawingAsItWas)
{
    // Combines what the older versions rewrite: strikethrough text, an extended leader and a
    // vertical attachment with a special bottom. Each has to be undone after the save.
    const KtDbObjectId id =
            addChanged(L"\\Kstruck\\k text", [](KtDbMLeaderImp *imp,
                                                KtDbMLeaderObjectContextDataImp *context) {
                imp->m_textAttachmentDirection = KtDbMLeaderStyle::kAttachVertical;
                imp->m_extendLeaderToText = true;
                imp->m_doglegLength = 1.0;
                context->m_leaderRoots[0]->attachmentDirection = 1;
                context->m_styleBottomAttachment = KtDbMLeaderStyle::kAttachCenterWithLine;
            });
    // Opens the multileader anew at each call, so it reads what the database holds at that moment
    // under the id.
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
        // The first element of the chain names the application. Only a second one means that there
        // is data.
        state.hasVersionXData = version != nullptr && version->rbnext != nullptr;
        state.groups = mleaderRtDxfGroups(mleader);
        (void)ktutRelRb(version);
        (void)mleader->close();
        // contentsOf opens the multileader itself, so it is called after the close.
        state.contents = contentsOf(id);
        return state;
    };
    const MLeaderState before = stateOf();
    const int blocks = blockCount();

    // The cases share one drawing and run one after another, so a trace left by one save also
    // fails those after it.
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
            // A second save to the oldest version finds the drawing as the first one did.
            {"R12 DXF again", false, KtDb::kDwgAC1009},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath("live", c.dwg ? ".dwg" : ".dxf");
        // Only the drawing in memory matters here. The written file is deleted at once, ahead of
        // the assertion, so a failed save leaves none behind.
        const Tavo::ErrorStatus saved = c.dwg ? db->saveAs(path.c_str(), false, c.version)
                                              : db->dxfOut(path.c_str(), 16, c.version);
        std::remove(std::filesystem::path(path).string().c_str());
        ASSERT_EQ(saved, Tavo::eOk);
        EXPECT_TRUE(stateOf() == before);
        // Blocks made for the file must be gone again; for the oldest version that includes the
        // block of pieces.
        EXPECT_EQ(blockCount(), blocks);
        KtDbObject *object = nullptr;
        // The id must lead to the multileader again and not to the insert that stood in for it in
        // the file.
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        EXPECT_NE(KtDbMLeader::cast(object), nullptr);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
}

TEST_F(KtDbMLeaderRoundTripTest, AnR2007FileGivesBackWhatItsVersionHasNoFieldFor)
{
    for (const bool overlinedTop : {true, false}) {
        SCOPED_TRACE(overlinedTop ? "overlined top" : "underlined bottom");
        KtDbMLeader *made = makeThreeLineMLeader(L"\\Kstruck\\k text");
        KtDbMLeaderImp *madeImp = pvMLeaderImp(made);
        KtDbMLeaderObjectContextDataImp *madeContext = pvMLeaderContextImp(made);
        madeImp->m_extendLeaderToText = true;
        madeImp->m_textAttachmentDirection = KtDbMLeaderStyle::kAttachVertical;
        // Both leaders have to carry the direction, since loading is checked for each of them.
        for (ML_LeaderRoot *root : madeContext->m_leaderRoots)
            root->attachmentDirection = 1;
        // An overlined top that both landings are nearer to than to the bottom edge: the saved
        // content moves along the text and down, loading moves it back. An underlined bottom
        // alone moves it along the text only.
        if (overlinedTop)
            madeContext->m_styleTopAttachment = KtDbMLeaderStyle::kAttachCenterWithLine;
        else
            madeContext->m_styleBottomAttachment = KtDbMLeaderStyle::kAttachCenterWithLine;
        // The overriding line is the only line of the second leader.
        ML_Leader *overriding = madeContext->getLeaderLineByLeaderLineIndex(2);
        overriding->lineOverrideFlags = 0x10 | 0x1;
        overriding->arrowSize = 0.5;
        overriding->leaderType = KtDbMLeaderStyle::kLeaderSpline;
        // Taken from the object as it was made, ahead of any save, since the file holds moved
        // positions that loading has to turn back into these.
        const KtGePoint3d base = madeContext->m_contentBasePoint;
        std::vector<KtGePoint3d> landings;
        for (const ML_LeaderRoot *root : madeContext->m_leaderRoots)
            landings.push_back(root->lastLeaderPoint);
        const KtDbObjectId id = appendToModelSpace(made);

        // Both formats are written from the same live multileader, so the second relies on the
        // first save having left it untouched.
        for (const bool dwg : {true, false}) {
            SCOPED_TRACE(dwg ? "DWG" : "DXF");
            const std::wstring path = tempPath("r2007", dwg ? ".dwg" : ".dxf");
            ASSERT_EQ(dwg ? db->saveAs(path.c_str(), false, KtDb::kDwgAC1021)
                          : db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1021),
                      Tavo::eOk);
            KtDbDatabase read(false, true);
            // The database being read is the working one while it loads and is examined. The
            // test's own takes over again before the read one is destroyed at the end of the pass.
            m_host.setWorkingDatabase(&read);
            const Tavo::ErrorStatus loaded =
                    dwg ? read.readDwgFile(path.c_str(), 32, false, nullptr)
                        : read.dxfIn(path.c_str());
            // A DWG read is finished explicitly, so that nothing is still to be fetched from the
            // file when it is deleted next.
            if (dwg && loaded == Tavo::eOk)
                EXPECT_EQ(KtDbImpDatabase::of(&read)->closeInput(true), Tavo::eOk);
            std::remove(std::filesystem::path(path).string().c_str());
            ASSERT_EQ(loaded, Tavo::eOk);

            KtDbBlockTable *table = nullptr;
            ASSERT_EQ(read.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
            KtDbBlockTableRecord *model = nullptr;
            ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
            ASSERT_EQ(table->close(), Tavo::eOk);
            KtDbBlockTableRecordIterator *it = nullptr;
            ASSERT_EQ(model->newIterator(it), Tavo::eOk);
            // Counted so that the checks in the loop cannot pass merely because no multileader
            // came back.
            int found = 0;
            for (; !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                ASSERT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eOk);
                if (auto *mleader = KtDbMLeader::cast(entity)) {
                    ++found;
                    const KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
                    const KtDbMLeaderObjectContextDataImp *context = pvMLeaderContextImp(mleader);
                    EXPECT_TRUE(imp->m_extendLeaderToText);
                    EXPECT_EQ(imp->m_textAttachmentDirection, KtDbMLeaderStyle::kAttachVertical);
                    EXPECT_EQ(overlinedTop ? context->m_styleTopAttachment
                                           : context->m_styleBottomAttachment,
                              KtDbMLeaderStyle::kAttachCenterWithLine);
                    // Moving the content for the file and back again goes through rounding, so the
                    // position is compared within a distance and not exactly.
                    EXPECT_LE(context->m_contentBasePoint.distanceTo(base), 1e-9);
                    ASSERT_EQ(context->m_leaderRoots.length(), 2);
                    for (int i = 0; i < 2; ++i) {
                        EXPECT_EQ(context->m_leaderRoots[i]->attachmentDirection, 1);
                        // The file holds the dogleg folded into the landing point. Loading must
                        // restore the length 1.0 and draw the landing point back by as much.
                        EXPECT_DOUBLE_EQ(context->m_leaderRoots[i]->doglegLength, 1.0);
                        EXPECT_LE(context->m_leaderRoots[i]->lastLeaderPoint.distanceTo(
                                          landings[static_cast<std::size_t>(i)]),
                                  1e-9);
                    }
                    // The overrides land on their own line, and on no other.
                    for (int index = 0; index < 3; ++index) {
                        const ML_Leader *line = context->getLeaderLineByLeaderLineIndex(index);
                        ASSERT_NE(line, nullptr);
                        EXPECT_EQ(line->lineOverrideFlags, index == 2 ? 0x11u : 0u) << index;
                    }
                    const ML_Leader *line = context->getLeaderLineByLeaderLineIndex(2);
                    EXPECT_DOUBLE_EQ(line->arrowSize, 0.5);
                    EXPECT_EQ(line->leaderType, KtDbMLeaderStyle::kLeaderSpline);
                    wchar_t *contents = context->m_mtext ? context->m_mtext->contents() : nullptr;
                    // The codes were stripped from the text in the file, so they can only have
                    // returned from the record.
                    EXPECT_EQ(std::wstring(contents ? contents : L""), L"\\Kstruck\\k text");
                    void *buffer = contents;
                    ktutDelBuffer(buffer);
                    // Loading takes the record away.
                    EXPECT_TRUE(mleader->extensionDictionary().isNull());
                }
                ASSERT_EQ(entity->close(), Tavo::eOk);
            }
            delete it;
            ASSERT_EQ(model->close(), Tavo::eOk);
            EXPECT_EQ(found, 1);
            m_host.setWorkingDatabase(db.get());
        }
        // Erased so that the next round's file holds one multileader again, as the count above
        // expects.
        KtDbMLeader *erasing = openMLeader(id, KtDb::kForWrite);
        ASSERT_NE(erasing, nullptr);
        ASSERT_EQ(erasing->erase(true), Tavo::eOk);
        ASSERT_EQ(erasing->close(), Tavo::eOk);
    }
}

// The writers make no R13 file: the save's preparation of the drawing and its taking back are
// run as a save runs them around the write.
TEST_F(KtDbMLeaderRoundTripTest, EveryR13SaveFindsTheDrawingAsTheFirstDid)
{
    const KtDbObjectId id = addSimpleMLeader();
    KtDbImpDatabase *saving = KtDbImpDatabase::of(db.get());
    // The DXF groups serve as a fingerprint of the multileader. If the id leads to something else,
    // the assertion fails and the list stays empty.
    auto groupsOf = [&]() {
        std::vector<std::wstring> groups;
        KtDbMLeader *mleader = openMLeader(id, KtDb::kForRead);
        EXPECT_NE(mleader, nullptr);
        if (!mleader)
            return groups;
        groups = mleaderRtDxfGroups(mleader);
        (void)mleader->close();
        return groups;
    };
    const std::vector<std::wstring> before = groupsOf();
    // Guards the comparisons below: two nearly empty recordings would be equal without proving
    // anything.
    ASSERT_GT(before.size(), 20u);
    const int blocks = blockCount();
    // The second pass runs on what the first one restored and is measured against the state before
    // both, so a trace that survives restoring shows.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        // Prepares the drawing itself for the version. Between this call and the restoring one
        // below, the drawing is in the state meant for the file.
        ASSERT_EQ(saving->decomposeAllObject(KtDb::kDwgAC1012), Tavo::eOk);
        // For the file, an insert of a new anonymous block at the origin holds the id.
        KtDbObject *standIn = nullptr;
        // Opened through the multileader's own id, which refers to the insert for the time being.
        ASSERT_EQ(ktdbOpenKtDbObject(standIn, id, KtDb::kForRead), Tavo::eOk);
        const auto *reference = KtDbBlockReference::cast(standIn);
        EXPECT_NE(reference, nullptr);
        if (reference)
            EXPECT_TRUE(reference->position().isEqualTo(KtGePoint3d::kOrigin));
        // Closed before the restoring, which has to put the multileader back under this id.
        ASSERT_EQ(standIn->close(), Tavo::eOk);
        EXPECT_EQ(blockCount(), blocks + 1);
        // Given the same version as the preparation it takes back.
        saving->restoreAfterSave(KtDb::kDwgAC1012);
        EXPECT_EQ(blockCount(), blocks);
        // Reads the id once more: it must give the multileader again, with the same groups in the
        // same order.
        EXPECT_EQ(groupsOf(), before);
    }
}
