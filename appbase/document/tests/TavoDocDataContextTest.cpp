#include "TavoDocDataContext.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtEditorImp.h"
#include "KtEditorReactorSelectionWatcher.h"
#include "KtRxClass.h"
#include "PvDataTestFakes.h"
#include "PvEditorRecorder.h"
#include "TavoDocData.h"
#include "TavoInputEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two drawings and an installed host for the scope.
class TavoDocDataContextDrawings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        own.reset(new KtDbDatabase(true, true));
        external.reset(new KtDbDatabase(true, true));
        m_saved = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
    }

    void TearDown() override
    {
        host.setWorkingDatabase(nullptr);
        (void)ktdbSetHostApplicationServices(m_saved);
    }

    PvDataContextTestHost host;
    std::unique_ptr<KtDbDatabase> own;
    std::unique_ptr<KtDbDatabase> external;

private:
    KtDbHostApplicationServices *m_saved = nullptr;
};

} // namespace

TEST_F(TavoDocDataContextDrawings, HoldsItsPartsAndRegistersBothReactorsForItsLifetime)
{
    PvTestEditorScope scope;
    KtEditorImp *editor = scope.editor();
    const int before = editor->reactorCount();
    PvDataTestDocument document;
    {
        TavoDocDataContext context(&document);
        EXPECT_EQ(editor->reactorCount(), before + 2);
        EXPECT_EQ(context.document(), &document);
        ASSERT_NE(context.docData(), nullptr);
        EXPECT_EQ(context.docData()->dataContext(), &context);
        EXPECT_EQ(context.cmdLineDataSrc()->editorReactor()->dataContext(), &context);
        ASSERT_NE(context.selectionWatcher(), nullptr);
        EXPECT_EQ(context.selectionWatcher()->dataContext(), &context);
        EXPECT_TRUE(context.selectionSet()->releasesStorageOnClear());
        EXPECT_EQ(context.currentDatabase(), nullptr);
        EXPECT_EQ(context.headerVar(), nullptr);
        EXPECT_EQ(context.cmdContext(), nullptr);
        EXPECT_EQ(context.dynamicInputBox(), nullptr);
        EXPECT_EQ(context.inPlaceInputBox(), nullptr);
        const TavoCoreUIO::InputEditorBlock &block = context.inputEditorBlock();
        EXPECT_EQ(block.state[0], 1);
        EXPECT_EQ(block.state[1], 0);
        EXPECT_EQ(block.handlerTable, static_cast<const void *>(TavoInputEditor::_sHandlerMapper));
        EXPECT_EQ(block.capacity, 256);
        EXPECT_EQ(block.enabled, 1);
        // The watcher is the runtime class its name says, below the editor reactor.
        KtRxClass *watcherClass = context.selectionWatcher()->isA();
        ASSERT_NE(watcherClass, nullptr);
        EXPECT_STREQ(watcherClass->name(), L"KtEditorReactorSelectionWatcher");
        ASSERT_NE(watcherClass->myParent(), nullptr);
        EXPECT_STREQ(watcherClass->myParent()->name(), L"AcEditorReactor");
    }
    EXPECT_EQ(editor->reactorCount(), before);
}

TEST(TavoDocDataContext, GraphicsComeFromTheShellsViewAndAreKept)
{
    PvDataTestDocument document;
    TavoDocDataContext context(&document);
    EXPECT_EQ(context.graphics(), nullptr);
    EXPECT_EQ(context.activeTavoVP(), nullptr);

    PvDataTestViewShell shell;
    PvDataTestGraphics graphics;
    PvDataTestView view;
    view.graphics = &graphics;
    shell.document = &document;
    // No view yet: asked again next time.
    EXPECT_EQ(context.graphics(), nullptr);
    EXPECT_EQ(shell.viewQueries, 1);
    shell.view = &view;
    const TavoDocDataContext &constContext = context;
    EXPECT_EQ(constContext.graphics(), &graphics);
    EXPECT_EQ(context.graphics(), &graphics);
    EXPECT_EQ(shell.viewQueries, 2);
    shell.view = nullptr;
    EXPECT_EQ(context.graphics(), &graphics);
}

TEST(TavoDocDataContext, EachSpaceKeepsItsOwnLastInput)
{
    PvDataTestDocument document;
    TavoDocDataContext context(&document);
    PvDataTestViewShell shell;
    PvDataTestGraphics graphics;
    PvDataTestView view;
    view.graphics = &graphics;
    shell.document = &document;
    shell.view = &view;
    int modelTag = 0, paperTag = 0;
    KtGsView *modelView = reinterpret_cast<KtGsView *>(&modelTag);
    KtGsView *paperView = reinterpret_cast<KtGsView *>(&paperTag);
    graphics.paperView = paperView;
    TavoDocData &data = *context.docData();

    graphics.view = modelView;
    data._currentLastX().lastPoint = KtGePoint3d(1.0, 2.0, 3.0);
    ASSERT_TRUE(data.setInsName(L"MODELBLOCK"));
    graphics.view = paperView;
    EXPECT_EQ(&data._currentLastX(), &data.paperSpaceLastX());
    EXPECT_EQ(data._currentLastX().lastPoint, KtGePoint3d());
    EXPECT_EQ(data._currentLastX().insName, nullptr);
    data._currentLastX().lastPoint = KtGePoint3d(7.0, 8.0, 9.0);
    graphics.view = modelView;
    EXPECT_EQ(data._currentLastX().lastPoint, KtGePoint3d(1.0, 2.0, 3.0));
    EXPECT_STREQ(data._currentLastX().insName, L"MODELBLOCK");
    graphics.view = nullptr;
    EXPECT_EQ(&data._currentLastX(), &data.modelSpaceLastX());

    // A paper-space view keeps its own UCS list; every other view uses the document's.
    TavoUcsSaveList paperList;
    graphics.paperList = &paperList;
    TavoUcsSaveList *documentList = data.ucsSaveList(nullptr);
    EXPECT_EQ(data.ucsSaveList(paperView), &paperList);
    EXPECT_EQ(data.ucsSaveList(modelView), documentList);
    graphics.paperList = nullptr;
    EXPECT_EQ(data.ucsSaveList(paperView), documentList);
}

TEST_F(TavoDocDataContextDrawings, CurrentDatabaseBecomesTheWorkingDatabase)
{
    PvDataTestDocument document;
    document.db = own.get();
    TavoDocDataContext context(&document);
    context.setCurrentDatabase(external.get());
    EXPECT_EQ(context.currentDatabase(), external.get());
    EXPECT_EQ(host.workingDatabase(), external.get());
    EXPECT_NE(context.headerVar(), nullptr);
    context.makeMyselfCurrent();
    EXPECT_EQ(context.currentDatabase(), own.get());
    EXPECT_EQ(host.workingDatabase(), own.get());
    context.setCurrentDatabase(nullptr);
    EXPECT_EQ(context.headerVar(), nullptr);
    EXPECT_EQ(host.workingDatabase(), nullptr);
}

TEST_F(TavoDocDataContextDrawings, SelectionOfADestroyedExternalDrawingIsEmptied)
{
    PvDataTestDocument document;
    document.db = own.get();
    TavoDocDataContext context(&document);
    context.makeMyselfCurrent();
    KtEditorReactorSelectionWatcher *watcher = context.selectionWatcher();
    TavoSelectSet *set = context.selectionSet();

    // Entries of the document's own drawing stay when that drawing goes.
    set->append(own->layerTableId());
    watcher->databaseToBeDestroyed(own.get());
    watcher->databaseToBeDestroyed(external.get());
    watcher->databaseToBeDestroyed(nullptr);
    EXPECT_EQ(set->length(), 1);

    set->clear();
    set->append(external->layerTableId());
    set->append(external->blockTableId());
    watcher->databaseToBeDestroyed(own.get());
    EXPECT_EQ(set->length(), 2);
    watcher->databaseToBeDestroyed(external.get());
    EXPECT_EQ(set->length(), 0);
}
