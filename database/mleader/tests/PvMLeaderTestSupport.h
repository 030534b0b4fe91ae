#pragma once

// A drawing for the multileader tests: the default contents with the product's object services
// and host services whose working database is the drawing, a multileader style, and helpers
// that build multileaders with MText content and leaders through given points, straight into
// the records so that a test of one family does not hang on the others.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityHostedTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

inline KtDbMLeaderImp *pvMLeaderImp(const KtDbMLeader *mleader)
{
    return static_cast<KtDbMLeaderImp *>(
            const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(mleader)));
}

/// The implementation of the multileader's own context data.
inline KtDbMLeaderObjectContextDataImp *pvMLeaderContextImp(const KtDbMLeader *mleader)
{
    return pvMLeaderImp(mleader)->mleaderContextImp();
}

/// A memory DWG filer of a version; rewind() turns it to read back what was written.
class PvMLeaderDwgFiler : public PvDbMemoryTestFiler
{
public:
    explicit PvMLeaderDwgFiler(KtDb::KtDbDwgVersion version) { m_version = version; }

    void rewind() { rewindForRead(); }
};

/// The recording output filer, keeping the integer, flag, id and scale groups too.
class PvMLeaderDxfOut : public PvDbDxfRecordingOutFiler
{
public:
    using PvDbDxfRecordingOutFiler::PvDbDxfRecordingOutFiler;

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeUInt16(short code, unsigned short value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeBool(short code, bool value) override
    {
        groups.push_back({code, {value ? 1.0 : 0.0}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override
    {
        groups.push_back({code, {}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeScale3d(short code, const KtGeScale3d &s, int) override
    {
        groups.push_back({code, {s.sx, s.sy, s.sz}, {}});
        return Tavo::eOk;
    }

    /// The codes of every group written, in order.
    std::vector<short> codes() const
    {
        std::vector<short> out;
        for (const PvDbDxfGroup &group : groups)
            out.push_back(group.code);
        return out;
    }
};

/// One leader to build: its leader index, its landing point, its dogleg direction and length,
/// and its lines, each given by its leader-line index and its vertices (arrowhead end first).
struct PvMLeaderTestLeader
{
    int leaderIndex = 0;
    KtGePoint3d landing;
    KtGeVector3d dogleg = KtGeVector3d::kXAxis;
    double doglegLength = 0.0;

    struct Line
    {
        int leaderLineIndex = 0;
        std::initializer_list<KtGePoint3d> points;
    };

    std::initializer_list<Line> lines;
};

/// Adds a leader root with its lines to the context data, straight into the records.
inline ML_LeaderRoot *pvMLeaderAddRoot(KtDbMLeaderObjectContextData *context,
                                       const PvMLeaderTestLeader &leader)
{
    auto *root = new ML_LeaderRoot;
    root->leaderIndex = leader.leaderIndex;
    root->setLastLeaderPoint(leader.landing);
    (void)root->setBaseVector(leader.dogleg);
    root->doglegLength = leader.doglegLength;
    for (const PvMLeaderTestLeader::Line &given : leader.lines) {
        auto *line = new ML_Leader(root);
        line->leaderLineIndex = given.leaderLineIndex;
        for (const KtGePoint3d &p : given.points)
            line->points.append(p);
        root->leaderLines.append(line);
    }
    context->LeaderRootPtr()->append(root);
    return root;
}

class PvMLeaderTest : public PvEntityHostedTest
{
protected:
    void SetUp() override
    {
        PvEntityHostedTest::SetUp();
        ASSERT_NE(KtDbMLeader::desc(), nullptr) << "multileaders are registered at start-up";
        m_style = addStyle(L"PvTestStyle");
    }

    /// A new style under name in the "ACAD_MLEADERSTYLE" dictionary.
    KtDbObjectId addStyle(const wchar_t *name)
    {
        KtDbDictionary *dictionary = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(db->mleaderStyleDictionaryId(), dictionary, KtDb::kForWrite),
                  Tavo::eOk);
        if (!dictionary)
            return KtDbObjectId();
        auto *style = new KtDbMLeaderStyle;
        KtDbObjectId id;
        EXPECT_EQ(dictionary->setAt(name, style, id), Tavo::eOk);
        EXPECT_EQ(style->close(), Tavo::eOk);
        EXPECT_EQ(dictionary->close(), Tavo::eOk);
        return id;
    }

    /// A new block table record of that name holding entities, each appended and closed; their
    /// ids go into entityIds when it is given.
    KtDbObjectId addBlock(const wchar_t *name, std::initializer_list<KtDbEntity *> entities = {},
                          std::vector<KtDbObjectId> *entityIds = nullptr)
    {
        KtDbBlockTable *blocks = nullptr;
        EXPECT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
        if (!blocks) {
            for (KtDbEntity *entity : entities)
                delete entity;
            return KtDbObjectId();
        }
        auto *record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(blocks->add(id, record), Tavo::eOk);
        EXPECT_EQ(blocks->close(), Tavo::eOk);
        for (KtDbEntity *entity : entities) {
            KtDbObjectId entityId;
            EXPECT_EQ(record->appendKtDbEntity(entityId, entity), Tavo::eOk);
            EXPECT_EQ(entity->close(), Tavo::eOk);
            if (entityIds)
                entityIds->push_back(entityId);
        }
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }

    /// The style SetUp adds.
    KtDbObjectId testStyle() const { return m_style; }

    /// A new multileader (not in the database) bound to the test style, with MText content of
    /// contents at location (text height 2.5) and the leaders, built into its records.
    KtDbMLeader *makeMLeader(std::initializer_list<PvMLeaderTestLeader> leaders,
                             const wchar_t *contents = L"Multileader text",
                             const KtGePoint3d &location = KtGePoint3d(10.0, 5.0, 0.0))
    {
        auto *mleader = new KtDbMLeader;
        mleader->setDatabaseDefaults(db.get());
        KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
        imp->m_mleaderStyleId = m_style;
        KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
        if (contents) {
            auto *mtext = new KtDbMText;
            EXPECT_EQ(mtext->setContents(contents), Tavo::eOk);
            EXPECT_EQ(mtext->setTextHeight(2.5), Tavo::eOk);
            EXPECT_EQ(mtext->setLocation(location), Tavo::eOk);
            EXPECT_EQ(context->setMtext(mtext), Tavo::eOk);
            EXPECT_EQ(context->setTextHeight(false, 2.5), Tavo::eOk);
            EXPECT_EQ(context->setToleranceLocation(location), Tavo::eOk);
            imp->m_contentType = KtDbMLeaderStyle::kContentMText;
        }
        for (const PvMLeaderTestLeader &leader : leaders)
            pvMLeaderAddRoot(context, leader);
        return mleader;
    }

    /// makeMLeader, posted to model space and closed.
    KtDbObjectId addMLeader(std::initializer_list<PvMLeaderTestLeader> leaders,
                            const wchar_t *contents = L"Multileader text",
                            const KtGePoint3d &location = KtGePoint3d(10.0, 5.0, 0.0))
    {
        return appendToModelSpace(makeMLeader(leaders, contents, location));
    }

    /// One leader on the left of the text with one line of two vertices: leader 0, line 0.
    KtDbObjectId addSimpleMLeader()
    {
        return addMLeader({{0,
                            KtGePoint3d(8.0, 5.0, 0.0),
                            KtGeVector3d::kXAxis,
                            1.0,
                            {{0, {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(4.0, 5.0, 0.0)}}}}});
    }

    KtDbMLeader *openMLeader(const KtDbObjectId &id, KtDb::OpenMode mode)
    {
        KtDbMLeader *mleader = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, mleader, mode), Tavo::eOk);
        return mleader;
    }

private:
    KtDbObjectId m_style;
};
