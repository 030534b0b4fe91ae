// Test support of the graphics tests: the runtime system, the module manager and the graphics
// module bound by name as the application binds it, started for a test and stopped in reverse;
// a drawing document and view for a graphics object to stand behind; GS views of a given number
// and space; and viewports added to paper space.
#pragma once

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "KtRxModuleGlobal.h"
#include "PvGsModuleClasses.h"
#include "PvQtPainterWrapper.h"
#include "TavoDynModuleManager.h"
#include "TavoGraphicSystem.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <memory>

#include "CTavoDwgDoc.h"

/// The name the application binds the graphics module by.
inline constexpr wchar_t kPvViewGraphicsModule[] = L"PvGraphics.dll";

/// Starts the runtime system, unless one runs already, and the module manager.
inline ::testing::AssertionResult pvViewStartModules()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    if (!InitTavoModuleManagementSystem())
        return ::testing::AssertionFailure() << "the module manager did not start";
    return ::testing::AssertionSuccess();
}

/// Starts what pvViewStartModules starts and binds the graphics module.
inline ::testing::AssertionResult pvViewBindGraphicsModule()
{
    ::testing::AssertionResult started = pvViewStartModules();
    if (!started)
        return started;
    if (!TavoGraphicSystem::initialize(kPvViewGraphicsModule))
        return ::testing::AssertionFailure() << "the graphics module did not bind";
    return ::testing::AssertionSuccess();
}

/// Lets the graphics module go and stops the module manager; the runtime system stays for the
/// next test.
inline void pvViewReleaseGraphicsModule()
{
    TavoGraphicSystem::uninitialize();
    ShutdownTavoModuleManagementSystem();
}

/// A fixture with the graphics module bound for each test. A subclass calls SetUp before it
/// makes its graphics objects and takes them down before it calls TearDown.
class PvViewGraphicsModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(pvViewBindGraphicsModule()); }

    void TearDown() override { pvViewReleaseGraphicsModule(); }
};

/// The fixture with a graphics object (a Graphics, made without a view) that has a GS manager of
/// the bound module. A subclass that gave the manager a drawing resets graphics before the
/// drawing goes.
template <class Graphics = TavoGraphics>
class PvViewGraphicsObjectTest : public PvViewGraphicsModuleTest
{
protected:
    void SetUp() override
    {
        PvViewGraphicsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        graphics = std::make_unique<Graphics>();
        ASSERT_NE(graphics->getGsManager(), nullptr);
    }

    void TearDown() override
    {
        graphics.reset();
        PvViewGraphicsModuleTest::TearDown();
    }

    std::unique_ptr<Graphics> graphics;
};

/// A drawing document whose database the test gives (or none).
class PvViewTestDoc : public CTavoDwgDoc
{
public:
    explicit PvViewTestDoc(KtDbDatabase *database = nullptr) : database(database) {}

    KtDbDatabase *GetDatabase() const override { return database; }

    KtDbDatabase *database = nullptr;
};

/// A drawing view of the document the test gives (or none), with a client area of width x height
/// pixels, that counts the updates asked of it.
class PvViewTestView : public CTavoDwgView
{
public:
    explicit PvViewTestView(CTavoDwgDoc *document = nullptr, int width = 80, int height = 60)
        : document(document), width(width), height(height)
    {}

    CTavoDwgDoc *GetDocument() const override { return document; }

    void GetClientRect(CRect &rect) const override { rect = CRect{0, 0, width, height}; }

    void update() override { ++updates; }

    CTavoDwgDoc *document = nullptr;
    int width;
    int height;
    int updates = 0;
};

/// A view of the graphics module with the number, viewing space (0 model, 1 paper) and window id
/// the test gives, whose application viewport is its member viewport.
template <class Viewport = TavoViewport> class PvViewNumberedGsView : public PvGsViewImpl
{
public:
    PvViewNumberedGsView(int number, int space, int windowId)
        : PvGsViewImpl(&clientInfo(windowId), false), m_number(number), m_space(space)
    {
        setTavoViewport(&viewport);
    }

    ~PvViewNumberedGsView() override { setTavoViewport(nullptr); }

    int viewNumb() const override { return m_number; }

    int viewingSpace() const override { return m_space; }

    Viewport viewport;

private:
    static const KtGsClientViewInfo &clientInfo(int windowId)
    {
        static KtGsClientViewInfo infos[4];
        infos[windowId].tavoWindowId = windowId;
        return infos[windowId];
    }

    int m_number;
    int m_space;
};

/// Appends viewport (taken over) to the paper space of db and closes both; id is the viewport's.
inline ::testing::AssertionResult pvViewAddToPaperSpace(KtDbDatabase *db, KtDbViewport *viewport,
                                                        KtDbObjectId &id)
{
    KtDbBlockTableRecord *paper = nullptr;
    const KtDbObjectId paperId = ktdbGetSymbolSvc()->blockPaperSpaceId(db);
    if (ktdbOpenObjectAs(paperId, paper, KtDb::kForWrite) != Tavo::eOk)
        return ::testing::AssertionFailure() << "paper space does not open for write";
    const Tavo::ErrorStatus appended = paper->appendKtDbEntity(id, viewport);
    (void)paper->close();
    if (appended != Tavo::eOk)
        return ::testing::AssertionFailure() << "paper space takes no viewport: " << appended;
    if (viewport->close() != Tavo::eOk)
        return ::testing::AssertionFailure() << "the viewport does not close";
    return ::testing::AssertionSuccess();
}
