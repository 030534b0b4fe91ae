#pragma once

// A drawing for the tests of associative updates: the dimension test drawing with a host whose
// internal services hand out a command watcher the test owns, so that the test plays the
// editor and ends commands itself, and helpers that tie dimension points to lines.

#include "KtDbDimAssoc.h"
#include "KtDbDimAssocImp.h"
#include "KtDbDimAssocUtil.h"
#include "KtDbFullSubentPath.h"
#include "KtDbLine.h"
#include "KtDbPointRef.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "PvDimensionTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

/// Internal services that answer the test's command watcher.
class PvDimAssocHostInternal : public PvDbTestInternalServices
{
public:
    KtEditorReactor *getCurDimAssocReactor() override { return reactor; }

    KtEditorReactor *reactor = nullptr;
};

class PvDimAssocHostTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        m_assocHost.setWorkingDatabase(db.get());
        m_assocHost.internal.reactor = &watcher;
        s_pServices = &m_assocHost;
    }

    void TearDown() override
    {
        s_pServices = &m_host;
        m_assocHost.setWorkingDatabase(nullptr);
        PvDimensionTest::TearDown();
    }

    KtDbObjectId addLine(const KtGePoint3d &from, const KtGePoint3d &to)
    {
        return appendToModelSpace(new KtDbLine(from, to));
    }

    /// A viewport in model space of the given height that shows viewHeight of the drawing.
    void addViewport(double height, double viewHeight, KtDbObjectId &id)
    {
        auto *viewport = new KtDbViewport;
        ASSERT_EQ(viewport->setHeight(height), Tavo::eOk);
        ASSERT_EQ(viewport->setViewHeight(viewHeight), Tavo::eOk);
        id = appendToModelSpace(viewport);
    }

    static KtDbFullSubentPath pathOf(std::vector<KtDbObjectId> ids)
    {
        KtDbObjectIdArray array;
        for (const KtDbObjectId &id : ids)
            array.append(id);
        return KtDbFullSubentPath(array, KtDbSubentId());
    }

    static KtArray<KtDbObjectId> idsOf(std::vector<KtDbObjectId> ids)
    {
        KtArray<KtDbObjectId> array;
        for (const KtDbObjectId &id : ids)
            array.append(id);
        return array;
    }

    static KtArray<KtGePoint3d> pointsOf(std::vector<KtGePoint3d> points)
    {
        KtArray<KtGePoint3d> array;
        for (const KtGePoint3d &point : points)
            array.append(point);
        return array;
    }

    /// A reference to the start point of the last entity of the path.
    static KtDbOsnapPointRef *startOf(std::vector<KtDbObjectId> ids)
    {
        auto *ref = new KtDbOsnapPointRef;
        EXPECT_EQ(ref->setOsnapType(KtDbPointRef::kSnapStartpoint), Tavo::eOk);
        EXPECT_EQ(ref->setIdPath(pathOf(std::move(ids))), Tavo::eOk);
        return ref;
    }

    /// Posts a new association of dimId whose slot holds the start point of lineId, with its
    /// reactors; the association's id.
    KtDbObjectId tie(const KtDbObjectId &dimId, const KtDbObjectId &lineId, int slot = 0)
    {
        auto *assoc = new KtDbDimAssoc;
        EXPECT_EQ(assoc->setDimObjId(dimId), Tavo::eOk);
        KtDbOsnapPointRef *ref = startOf({lineId});
        if (assoc->setPointRef(slot, ref) != Tavo::eOk)
            delete ref;
        KtDbObjectId id;
        EXPECT_EQ(ktdbPostDimAssoc(dimId, assoc, id, true), Tavo::eOk);
        return id;
    }

    static KtDbDimAssocImp *impOf(KtDbDimAssoc *assoc)
    {
        return static_cast<KtDbDimAssocImp *>(KtDbSystemInternals::getImpObject(assoc));
    }

    /// Whether the dimension still has an association.
    static bool isTied(const KtDbObjectId &dimId)
    {
        KtDbObjectId assocId;
        return ktdbGetDimAssocId(dimId, assocId) == Tavo::eOk && !assocId.isErased();
    }

    void eraseObject(const KtDbObjectId &id)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(object->erase(true), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    KtDimAssocReactor watcher;
    PvDbTestHostWith<PvDimAssocHostInternal> m_assocHost;
};
