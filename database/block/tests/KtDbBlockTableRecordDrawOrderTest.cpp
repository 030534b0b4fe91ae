// Block table records and their draw-order table: finding and making it, drawing and iterating
// in draw order, and the audit of the dictionary entry that holds it.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpSortentsTable.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbPlaceHolder.h"
#include "KtDbSortentsTable.h"
#include "KtGiWorldDrawForExtent.h"
#include "PvBlockTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// Notes the ids of the objects drawn nested, under the regeneration type given.
class DrawOrderRecordingDraw : public KtGiWorldDrawForExtent
{
public:
    explicit DrawOrderRecordingDraw(KtGiRegenType type) : m_type(type) {}

    KtGiRegenType regenType() const override { return m_type; }

    bool draw(KtGiDrawable *drawable) const override
    {
        if (const KtDbObject *object = KtDbObject::cast(drawable))
            drawn.push_back(object->objectId());
        return false;
    }

    mutable std::vector<KtDbObjectId> drawn;

private:
    KtGiRegenType m_type;
};

using DrawOrderAuditLog = PvBlockAuditLog;

class KtDbBlockTableRecordDrawOrderTest : public PvBlockDatabaseTest
{
protected:
    void SetUp() override
    {
        PvBlockDatabaseTest::SetUp();
        KtDbBlockTableRecord *record = addRecord(L"B");
        recordId = record->objectId();
        for (int i = 0; i < 3; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            KtDbObjectId id;
            ASSERT_EQ(record->appendKtDbEntity(id, line), Tavo::eOk);
            ASSERT_EQ(line->close(), Tavo::eOk);
            lines.push_back(id);
        }
        ASSERT_EQ(record->close(), Tavo::eOk);
    }

    KtDbBlockTableRecord *open(KtDb::OpenMode mode) const { return openRecord(recordId, mode); }

    /// Appends a line to the record; its id (null when it was not added).
    KtDbObjectId appendLine() const
    {
        KtDbObjectId added;
        KtDbBlockTableRecord *record = open(KtDb::kForWrite);
        if (!record)
            return added;
        auto *line = new KtDbLine(KtGePoint3d(5, 0, 0), KtGePoint3d(5, 1, 0));
        if (record->appendKtDbEntity(added, line) == Tavo::eOk)
            EXPECT_EQ(line->close(), Tavo::eOk);
        else
            delete line;
        EXPECT_EQ(record->close(), Tavo::eOk);
        return added;
    }

    /// Makes the draw-order table and gives entity the sort handle of another entity.
    void sortAs(KtDbObjectId entity, KtDbObjectId as)
    {
        KtDbBlockTableRecord *record = open(KtDb::kForRead);
        KtDbObject *table = nullptr;
        ASSERT_EQ(record->getSortentsTable(table, KtDb::kForWrite, true), Tavo::eOk);
        ASSERT_EQ(record->close(), Tavo::eOk);
        auto *tableImp =
                static_cast<KtDbImpSortentsTable *>(KtDbSystemInternals::getImpObject(table));
        tableImp->updateMapFromHandlePairs();
        tableImp->updateHandleMaps(as.handle(), entity);
        ASSERT_EQ(table->close(), Tavo::eOk);
    }

    std::vector<KtDbObjectId> drawnIn(KtGiRegenType type)
    {
        KtDbBlockTableRecord *record = open(KtDb::kForRead);
        DrawOrderRecordingDraw draw(type);
        EXPECT_TRUE(record->worldDraw(&draw));
        EXPECT_EQ(record->close(), Tavo::eOk);
        return draw.drawn;
    }

    /// The ids the record's iterator walks; from the end backwards, reversed, when fromEnd.
    std::vector<KtDbObjectId> iterated(bool sorted, KtDb::OpenMode mode = KtDb::kForRead,
                                       bool fromEnd = false)
    {
        KtDbBlockTableRecord *record = open(mode);
        KtDbObjectIterator *it = nullptr;
        EXPECT_EQ(recordImp(record)->newIterator(it, !fromEnd, true, sorted), Tavo::eOk);
        std::vector<KtDbObjectId> ids;
        for (; it && !it->done(); it->step(fromEnd))
            ids.push_back(it->objectId());
        if (fromEnd)
            std::reverse(ids.begin(), ids.end());
        delete it;
        EXPECT_EQ(record->close(), Tavo::eOk);
        return ids;
    }

    KtDbObjectId recordId;
    std::vector<KtDbObjectId> lines;
};

TEST_F(KtDbBlockTableRecordDrawOrderTest, TableIsFoundOrMadeOnRequest)
{
    KtDbBlockTableRecord *record = open(KtDb::kForRead);
    KtDbObject *table = record;
    EXPECT_EQ(record->getSortentsTable(table, KtDb::kForRead, false), Tavo::eInvalidExtents);
    EXPECT_EQ(table, nullptr);
    ASSERT_EQ(record->getSortentsTable(table, KtDb::kForRead, true), Tavo::eOk);
    ASSERT_NE(KtDbSortentsTable::cast(table), nullptr);
    EXPECT_EQ(KtDbSortentsTable::cast(table)->blockId(), recordId);
    const KtDbObjectId made = table->objectId();
    ASSERT_EQ(table->close(), Tavo::eOk);
    ASSERT_EQ(record->getSortentsTable(table, KtDb::kForRead, false), Tavo::eOk);
    EXPECT_EQ(table->objectId(), made);
    ASSERT_EQ(table->close(), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordDrawOrderTest, DrawingAndSortedIterationFollowTheTable)
{
    const std::vector<KtDbObjectId> listOrder = lines;
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay), listOrder);

    // The first line takes the last one's sort handle: it draws right after it, on top.
    sortAs(lines[0], lines[2]);
    const std::vector<KtDbObjectId> drawOrder{lines[1], lines[2], lines[0]};
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay), drawOrder);
    EXPECT_EQ(iterated(true), drawOrder);
    // The same walk backwards, and with the record open for write.
    EXPECT_EQ(iterated(true, KtDb::kForRead, true), drawOrder);
    EXPECT_EQ(iterated(true, KtDb::kForWrite), drawOrder);
    // Exploding and unsorted iteration keep the list order.
    EXPECT_EQ(drawnIn(kKtGiForExplode), listOrder);
    EXPECT_EQ(iterated(false), listOrder);

    // Erased entities are left out of both walks.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, lines[2], KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay), (std::vector<KtDbObjectId>{lines[1], lines[0]}));
    EXPECT_EQ(iterated(true), (std::vector<KtDbObjectId>{lines[1], lines[0]}));

    // A line appended later joins the walk, on top under its own handle.
    const KtDbObjectId added = appendLine();
    ASSERT_FALSE(added.isNull());
    EXPECT_EQ(iterated(true), (std::vector<KtDbObjectId>{lines[1], lines[0], added}));
}

// A record keeps the order of its list between draws: each draw must still follow the list and
// the table as they are then, whatever changed between two draws.
TEST_F(KtDbBlockTableRecordDrawOrderTest, EachDrawFollowsWhatChangedSinceTheLastOne)
{
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay), lines);
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay), lines) << "the kept order, unchanged";

    // Appended.
    const KtDbObjectId added = appendLine();
    ASSERT_FALSE(added.isNull());
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay),
              (std::vector<KtDbObjectId>{lines[0], lines[1], lines[2], added}));

    // Erased, then erased no more.
    const auto setErased = [](KtDbObjectId id, bool erasing) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, true), Tavo::eOk);
        ASSERT_EQ(object->erase(erasing), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
    };
    setErased(lines[1], true);
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay),
              (std::vector<KtDbObjectId>{lines[0], lines[2], added}));
    setErased(lines[1], false);
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay),
              (std::vector<KtDbObjectId>{lines[0], lines[1], lines[2], added}));

    // Reordered by the table, and by a later change of the table.
    sortAs(lines[0], added);
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay),
              (std::vector<KtDbObjectId>{lines[1], lines[2], added, lines[0]}));
    // Both now sort under the handle of added, after it and in list order.
    sortAs(lines[2], added);
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay),
              (std::vector<KtDbObjectId>{lines[1], added, lines[0], lines[2]}));
    EXPECT_EQ(drawnIn(kKtGiStandardDisplay), iterated(true));
    EXPECT_EQ(drawnIn(kKtGiForExplode),
              (std::vector<KtDbObjectId>{lines[0], lines[1], lines[2], added}));

    // Moved to another record: its entry is cleared in place, and the other record draws it.
    KtDbBlockTableRecord *other = addRecord(L"Other");
    const KtDbObjectId otherId = other->objectId();
    KtDbObjectIdArray moved;
    moved.append(lines[1]);
    ASSERT_EQ(other->assumeOwnershipOf(moved), Tavo::eOk);
    ASSERT_EQ(other->close(), Tavo::eOk);
    EXPECT_EQ(drawnIn(kKtGiForExplode), (std::vector<KtDbObjectId>{lines[0], lines[2], added}));
    KtDbBlockTableRecord *otherRecord = openRecord(otherId, KtDb::kForRead);
    DrawOrderRecordingDraw draw(kKtGiForExplode);
    EXPECT_TRUE(otherRecord->worldDraw(&draw));
    ASSERT_EQ(otherRecord->close(), Tavo::eOk);
    EXPECT_EQ(draw.drawn, (std::vector<KtDbObjectId>{lines[1]}));
}

TEST_F(KtDbBlockTableRecordDrawOrderTest, AuditRemovesAnEntryThatIsNoTable)
{
    KtDbBlockTableRecord *record = open(KtDb::kForWrite);
    ASSERT_EQ(record->createExtensionDictionary(), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, record->extensionDictionary(), KtDb::kForWrite),
              Tavo::eOk);
    auto *wrong = new KtDbPlaceHolder;
    KtDbObjectId wrongId;
    ASSERT_EQ(KtDbDictionary::cast(object)->setAt(L"ACAD_SORTENTS", wrong, wrongId), Tavo::eOk);
    ASSERT_EQ(wrong->close(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);

    const std::wstring expected = L"ObjectId "
                                  + std::wstring(ktdbGetObjectHNameI(wrongId).kwszPtr())
                                  + L" is not an KtDbSortentsTable object|Invalid|Removed";
    for (const bool fix : {false, true}) {
        SCOPED_TRACE(fix ? "fixing" : "reporting");
        record = open(KtDb::kForRead);
        DrawOrderAuditLog log(fix);
        EXPECT_EQ(record->audit(&log), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        ASSERT_EQ(record->close(), Tavo::eOk);
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines.back(), expected);
    }
    // The entry is gone, the object itself stays.
    record = open(KtDb::kForRead);
    KtDbObject *table = nullptr;
    EXPECT_EQ(record->getSortentsTable(table, KtDb::kForRead, false), Tavo::eInvalidExtents);
    DrawOrderAuditLog again(false);
    (void)record->audit(&again);
    for (const std::wstring &line : again.lines)
        EXPECT_EQ(line.find(L"KtDbSortentsTable"), std::wstring::npos);
    ASSERT_EQ(record->close(), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(object, wrongId, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
}

} // namespace
