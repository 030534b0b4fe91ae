// Set-up of the entity-list tests: a new drawing as the working database of a host whose
// current space is model space, an active document, and graphics whose active view shows the
// space a test chooses.
#pragma once

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbSymbolUtilities.h"
#include "KtGsView.h"
#include "PvDbTestHost.h"
#include "PvSysvarTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <vector>

/// Graphics whose active view is set by the test and shows paper space when paper is true.
class PvEntityListGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override
    {
        return withView ? const_cast<View *>(&m_view) : nullptr;
    }

    bool isPaperSpaceView(const KtGsView *) const override { return paper; }

    void regenEntity(const KtDbEntity *entity, bool) override { regenerated.push_back(entity); }

    void repairScreenRect(const KtGsDCRect *) override { ++repairs; }

    bool withView = true;
    bool paper = false;
    std::vector<const KtDbEntity *> regenerated;
    int repairs = 0;

private:
    class View : public KtGsView
    {};

    View m_view;
};

/// A list the test owns.
struct PvEntityList
{
    explicit PvEntityList(resbuf *items = nullptr) : head(items) {}

    ~PvEntityList() { (void)ktutRelRb(head); }

    PvEntityList(const PvEntityList &) = delete;
    PvEntityList &operator=(const PvEntityList &) = delete;

    resbuf *head;
};

/// The first group of code in list, or null.
inline const resbuf *pvEntityGroup(const resbuf *list, int code)
{
    for (; list; list = list->rbnext)
        if (list->restype == code)
            return list;
    return nullptr;
}

/// The drawing, the active document with its graphics and the host's internal services.
class PvEntityListTest : public ::testing::Test
{
protected:
    PvEntityListTest()
    {
        drawing.host().internal = &internal;
        document.activeGraphics = &graphics;
    }

    KtDbDatabase *db() const { return drawing.database(); }

    KtDbObjectId modelSpace() const { return ktdbGetSymbolSvc()->blockModelSpaceId(db()); }

    KtDbObjectId paperSpace() const { return ktdbGetSymbolSvc()->blockPaperSpaceId(db()); }

    /// Appends entity to block and closes it; its id.
    KtDbObjectId append(KtDbEntity *entity, KtDbObjectId block = KtDbObjectId())
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(
                ktdbOpenKtDbObject(object, block.isNull() ? modelSpace() : block, KtDb::kForWrite),
                Tavo::eOk);
        auto *record = KtDbBlockTableRecord::cast(object);
        KtDbObjectId id;
        EXPECT_EQ(record->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }

    /// The entity name of id.
    static std::vector<long long> nameOf(KtDbObjectId id)
    {
        std::vector<long long> name(2, 0);
        EXPECT_EQ(ktdbGetHqsName(name.data(), id), Tavo::eOk);
        return name;
    }

    /// The id of name; null for a null name.
    static KtDbObjectId idOf(const long long *name)
    {
        KtDbObjectId id;
        if (name[0] || name[1])
            EXPECT_EQ(ktdbGetObjectId(id, name), Tavo::eOk);
        return id;
    }

    PvSysvarTestDrawing drawing;
    PvDbTestInternalServices internal;
    PvTestActiveDocument document;
    PvEntityListGraphics graphics;
};
