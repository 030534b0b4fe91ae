// Test support of the built-in commands: a command run on the scripted input harness's document,
// with a view that shows the drawing's active viewport record, graphics that keep the
// invalidations asked of them, and a command context that makes the command string module
// current as the module manager would.
#pragma once

#include "ITavoViewport.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeExtents3d.h"
#include "KtGsView.h"
#include "PvInputHarness.h"
#include "PvProgramPaths.h"
#include "TavoCommandGlobal.h"
#include "TavoDynModuleManager.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoImpInternalServices.h"
#include "TavoResourceManager.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

/// A view over the drawing's "*Active" record: its field, pixels and what it shows are the test's.
class PvBiCmdsTestView : public KtGsView
{
public:
    const KtGsView *asViewImpl() const override { return this; }

    double fieldWidth() const override { return width; }

    double fieldHeight() const override { return height; }

    void clientViewInfo(KtGsClientViewInfo &info) const override { info.viewportObjectId = record; }

    KtDbObjectId getDbViewportObjectId() const override { return record; }

    int getYDots() const override { return yDots; }

    int viewNumb() const override { return 2; }

    bool dcsWorldExtend(KtGeExtents3d &extents, bool) const override
    {
        extents = shown;
        return shown.isValidExtents();
    }

    ITavoViewport *getTavoViewport() override { return viewport; }

    const ITavoViewport *getTavoViewport() const override { return viewport; }

    double width = 15.0;
    double height = 10.0;
    int yDots = 300;
    KtDbObjectId record;
    /// What the view shows, in display coordinates; empty: nothing.
    KtGeExtents3d shown;
    /// The view's application viewport; null: it has none.
    ITavoViewport *viewport = &worldViewport;
    PvWorldUcsViewport worldViewport;
};

/// The harness's graphics with the test's view, keeping the bits of each invalidation.
class PvBiCmdsTestGraphics : public FakeGraphics
{
public:
    KtGsView *activeGsView() const override { return const_cast<PvBiCmdsTestView *>(&zoomView); }

    void invalidate(int bits, bool, bool) override { invalidations.push_back(bits); }

    PvBiCmdsTestView zoomView;
    std::vector<int> invalidations;
};

/// The context of a command run on the harness's document: the command string module is made
/// current by loading it, and the pickfirst set is the test's.
class PvBiCmdsTestContext : public TavoImpBuildInCommandContext
{
public:
    explicit PvBiCmdsTestContext(TavoDocContext *doc) : TavoImpBuildInCommandContext(doc) {}

    bool switchResource(const wchar_t *moduleName) override
    {
        HINSTANCE module = loadResourceDll(moduleName);
        return module && SetCurrentResourceModule(module);
    }

    bool restoreResource(bool) override { return RestorePreviousResource() != nullptr; }

    TavoSelectSet *getPickFirstSelectionSet() override { return &pickfirst; }

    /// The drawing view's command target is the test's: each type asked is kept.
    int setActiveCmdTarget(int targetType) override
    {
        targetTypes.push_back(targetType);
        const int previous = activeTarget;
        activeTarget = targetType;
        return previous;
    }

    ITavoCmdTarget *getActiveCmdTarget() const override { return nullptr; }

    TavoSelectSet pickfirst;
    std::vector<int> targetTypes;
    int activeTarget = 0;
};

/// The scripted input harness with the test's graphics in the document's view and the drawing's
/// "*Active" record behind the view. run() runs a command on the document's fiber as the command
/// machinery does: its context is the running one meanwhile.
class PvBiCmdsCommandTest : public PvInputHarness
{
protected:
    void SetUp() override
    {
        PvInputHarness::SetUp();
        if (HasFatalFailure())
            return;
        doc->view->graphics = &zoomGraphics;
        // Texts are looked up in the current string module through the host, as in the program.
        drawing.host().internal = &internalServices;
        KtDbViewportTable *table = nullptr;
        ASSERT_EQ(drawing.database()->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(table->getAt(L"*Active", recordId), Tavo::eOk);
        (void)table->close();
        zoomGraphics.zoomView.record = recordId;
        commandContext = std::make_unique<PvBiCmdsTestContext>(context);
    }

    void TearDown() override
    {
        // A command still asking is cancelled, so that it ends before its context goes.
        for (int i = 0; started && i < 8 && !finished(); ++i)
            escape();
        TavoCommandGlobal::getInstance()->setCurBuildInCmdCtx(nullptr);
        commandContext.reset();
        PvInputHarness::TearDown();
        drawing.host().internal = nullptr;
    }

    /// Starts command with the test's context on the document's fiber, then types keys.
    bool runCommand(const std::function<int(ITavoBuildInCommandContext *)> &command,
                    const std::wstring &keys = std::wstring())
    {
        started = true;
        return run(
                [this, command] {
                    TavoCommandGlobal::getInstance()->setCurBuildInCmdCtx(commandContext.get());
                    result = command(commandContext.get());
                    TavoCommandGlobal::getInstance()->setCurBuildInCmdCtx(nullptr);
                },
                keys);
    }

    /// Sets the view of the "*Active" record.
    void setRecordView(const KtGePoint2d &centre, double height, double width)
    {
        KtDbViewportTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForWrite), Tavo::eOk);
        record->setCenterPoint(centre);
        record->setHeight(height);
        record->setWidth(width);
        (void)record->close();
    }

    struct RecordView
    {
        KtGePoint2d centre;
        double height = 0.0;
        double width = 0.0;
    };

    RecordView recordView()
    {
        RecordView view;
        KtDbViewportTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForRead), Tavo::eOk);
        if (!record)
            return view;
        view.centre = record->centerPoint();
        view.height = record->height();
        view.width = record->width();
        (void)record->close();
        return view;
    }

    /// A viewport entity of the paper space with the given view, made the record behind the
    /// test's view, as in a layout; its id goes to id.
    void showLayoutViewport(const KtGePoint2d &centre, double height, KtDbObjectId &id)
    {
        KtDbBlockTableRecord *paper = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(ktdbGetSymbolSvc()->blockPaperSpaceId(drawing.database()), paper,
                                   KtDb::kForWrite),
                  Tavo::eOk);
        auto *entity = new KtDbViewport;
        ASSERT_EQ(entity->setViewCenter(centre), Tavo::eOk);
        ASSERT_EQ(entity->setViewHeight(height), Tavo::eOk);
        const Tavo::ErrorStatus appended = paper->appendKtDbEntity(id, entity);
        (void)paper->close();
        ASSERT_EQ(appended, Tavo::eOk);
        (void)entity->close();
        zoomGraphics.zoomView.record = id;
    }

    /// Whether the command string module can be loaded (it is built beside the tests).
    static bool commandStringsBuilt() { return loadResourceDll(L"PvBiCmdsRes.dll") != nullptr; }

    TavoImpInternalServices internalServices;
    PvBiCmdsTestGraphics zoomGraphics;
    std::unique_ptr<PvBiCmdsTestContext> commandContext;
    KtDbObjectId recordId;
    int result = -1;
    bool started = false;
};

/// The module manager, which loads the command string module when a command asks for it.
class PvBiCmdsModuleScope
{
public:
    PvBiCmdsModuleScope() : started(InitTavoModuleManagementSystem()) {}

    ~PvBiCmdsModuleScope()
    {
        if (started)
            ShutdownTavoModuleManagementSystem();
    }

    PvBiCmdsModuleScope(const PvBiCmdsModuleScope &) = delete;
    PvBiCmdsModuleScope &operator=(const PvBiCmdsModuleScope &) = delete;

    const bool started;
};

/// The scripted input harness with the module manager running and the internal services behind
/// the host, so that a command's texts come from the command string module as in the program.
class PvBiCmdsModuleHarness : public PvInputHarness
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modules.started);
        PvInputHarness::SetUp();
        if (HasFatalFailure())
            return;
        // The texts are looked up in the string module the internal services make current.
        drawing.host().internal = &internal;
    }

    void TearDown() override
    {
        PvInputHarness::TearDown();
        drawing.host().internal = nullptr;
    }

    PvBiCmdsModuleScope modules;
    TavoImpInternalServices internal;
};
