// The fixture the layout tests share: a new drawing as the working database of a host whose
// internal services are the application's, and the look-ups of its layouts.
#pragma once

#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManagerImp.h"
#include "PvDbTestHost.h"
#include "PvHeap.h"
#include "TavoImpInternalServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A new metric drawing ("Model", "Layout1" as paper space and "Layout2"). A test's SetUp calls
// startRuntime, registers what else it needs and then calls openDrawing; TearDown lets the host
// go of the drawing.
class TavoLayoutTestDrawing : public ::testing::Test
{
protected:
    static void startRuntime()
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
    }

    /// Makes the drawing the host's working database, with transactions as its working
    /// transaction manager when given, and paper space current.
    void openDrawing(KtDbTransactionManagerImp *transactions = nullptr)
    {
        m_db = std::make_unique<KtDbDatabase>(true, true);
        m_scope.host.setWorkingDatabase(m_db.get());
        m_scope.host.setWorkingTransactionManager(transactions);
        setTilemode(false);
    }

    void TearDown() override
    {
        m_scope.host.setWorkingTransactionManager(nullptr);
        m_scope.host.setWorkingDatabase(nullptr);
    }

    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(m_db.get())->headerVar(); }

    void setTilemode(bool on) { ASSERT_EQ(header().setTilemodeOnlyDbValue(on, false), Tavo::eOk); }

    /// The layout of that name in db, the drawing by default.
    KtDbObjectId layoutId(const wchar_t *name, KtDbDatabase *db = nullptr)
    {
        KtDbObjectId id;
        EXPECT_EQ(KtDbLayoutUtil::layoutId(id, name, db ? db : m_db.get()), Tavo::eOk);
        return id;
    }

    /// The block of the drawing's layout of that name.
    KtDbObjectId blockOf(const wchar_t *name)
    {
        KtDbObjectId id;
        EXPECT_EQ(KtDbLayoutUtil::layoutBTRId(id, name, m_db.get()), Tavo::eOk);
        return id;
    }

    /// A plot paper of width by height millimetres without margins; 0 by 0 leaves the layout
    /// unsized.
    void sizePaper(const wchar_t *name, double width, double height)
    {
        KtDbLayout *layout = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(layoutId(name), layout, KtDb::kForWrite), Tavo::eOk);
        auto *imp = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
        EXPECT_EQ(imp->setPlotPaperUnits(1), Tavo::eOk);
        EXPECT_EQ(imp->setPlotPaperMargins(0, 0, 0, 0), Tavo::eOk);
        EXPECT_EQ(imp->setPlotPaperSize(width, height), Tavo::eOk);
        (void)layout->close();
    }

    /// Appends entity to the block and closes it.
    static void append(KtDbObjectId blockId, KtDbEntity *entity)
    {
        KtDbBlockTableRecord *block = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(blockId, block, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(block->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)block->close();
    }

    /// The text of a name the callee allocated, which it frees; "<null>" for none.
    static std::wstring takeName(wchar_t *name)
    {
        const std::wstring text = name ? name : L"<null>";
        _pvStrdupFree(name);
        return text;
    }

    PvDbTestHostScopeWith<PvDbTestHostWith<TavoImpInternalServices>> m_scope;
    std::unique_ptr<KtDbDatabase> m_db;
};

// The drawing after the classes of both layout managers, with a transaction manager of its own
// as the host's working one.
class TavoLayoutManagersTestDrawing : public TavoLayoutTestDrawing
{
protected:
    void SetUp() override
    {
        startRuntime();
        KtApLayoutManagerImp::initial();
        openDrawing(&m_transactions);
    }

    KtDbTransactionManagerImp m_transactions{nullptr};
};
