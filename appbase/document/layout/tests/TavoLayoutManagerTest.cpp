// The database-side layout manager: default and copy names, the switch of the drawing on screen
// with its notifications, activating, cloning and importing layouts.

#include "TavoLayoutManager.h"

#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManagerImp.h"
#include "KtEditorImp.h"
#include "PvDbTestHost.h"
#include "PvHeap.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoImpInternalServices.h"
#include "TavoLayoutNameFuzzDriver.h"
#include "TavoLayoutTestDrawing.h"
#include "TavoLayoutUtil.h"
#include "TavoPickfirstProc.h"
#include "TavoUndoController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "IPvFileFactory.h"

namespace {

// Hears every change the layout manager tells of, as lines.
class RecordingReactor : public KtDbLayoutManagerReactor
{
public:
    void layoutSwitched(const wchar_t *name, const KtDbObjectId &id) override
    {
        heard.push_back(L"switched " + std::wstring(name));
        switchedBlock = id;
    }

    void layoutToBeCopied(const wchar_t *name, const KtDbObjectId &) override
    {
        heard.push_back(L"toBeCopied " + std::wstring(name));
    }

    void layoutCopied(const wchar_t *oldName, const KtDbObjectId &, const wchar_t *newName,
                      const KtDbObjectId &newId) override
    {
        heard.push_back(L"copied " + std::wstring(oldName) + L">" + std::wstring(newName));
        copyId = newId;
    }

    void abortLayoutCopied(const wchar_t *name, const KtDbObjectId &) override
    {
        heard.push_back(L"abortCopy " + std::wstring(name));
    }

    std::vector<std::wstring> heard;
    KtDbObjectId switchedBlock;
    KtDbObjectId copyId;
};

// The editor's layout events, as lines.
class RecordingEditor : public KtEditorImp
{
public:
    RecordingEditor() { KtEditorImp::setKtEditorObj(this); }

    ~RecordingEditor() override { KtEditorImp::setKtEditorObj(nullptr); }

    void fire_layoutToBeSwitched(const wchar_t *oldName, const wchar_t *newName) override
    {
        heard.push_back(L"toBeSwitched " + std::wstring(oldName) + L">" + std::wstring(newName));
    }

    void fire_layoutSwitched(const wchar_t *name) override
    {
        heard.push_back(L"switched " + std::wstring(name));
    }

    std::vector<std::wstring> heard;
};

class RecordingPickfirst : public TavoPickfirstProc
{
public:
    bool doAction(int action) override
    {
        actions.push_back(action);
        return true;
    }

    std::vector<int> actions;
};

class RecordingGraphics : public TavoGraphics
{
public:
    bool updateLayout() override
    {
        calls.push_back("updateLayout");
        return true;
    }

    void repairScreenRect(const KtGsDCRect *rect) override
    {
        calls.push_back(rect ? "repair rect" : "repair all");
    }

    std::vector<std::string> calls;
};

// The active document answers with the controller the test gives it.
class ControllerDocument : public PvTestActiveDocument
{
public:
    TavoUndoController *undoController() override { return controller; }

    TavoUndoController *controller = nullptr;
};

// A new metric drawing ("Model", "Layout1" as paper space and "Layout2") as the working
// database of a host whose internal services are the application's.
class TavoLayoutManagerTest : public TavoLayoutManagersTestDrawing
{
protected:
    void TearDown() override
    {
        TavoLayoutTestDrawing::TearDown();
        TavoLayoutManager::destroyInstance();
        KtApLayoutManagerImp::releaseInstance();
    }

    TavoLayoutManager *manager() { return TavoLayoutManager::getInstance(); }

    void rename(const wchar_t *from, const wchar_t *to)
    {
        ASSERT_EQ(manager()->renameLayout(from, to), Tavo::eOk);
    }

    static int entityCount(KtDbObjectId blockId)
    {
        KtDbBlockTableRecord *block = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(blockId, block, KtDb::kForRead), Tavo::eOk);
        if (!block)
            return -1;
        int count = 0;
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(block->newIterator(it), Tavo::eOk);
        for (; it && !it->done(); it->step())
            ++count;
        delete it;
        (void)block->close();
        return count;
    }

    static void appendLine(KtDbObjectId blockId)
    {
        append(blockId, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 5, 0)));
    }

    // The entities of every block of db but its model space.
    static int entitiesOutsideModelSpace(KtDbDatabase *db)
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        if (!table)
            return -1;
        const KtDbObjectId modelSpace = table->modelSpaceId();
        int count = 0;
        KtDbBlockTableIterator *it = nullptr;
        EXPECT_EQ(table->newIterator(it), Tavo::eOk);
        for (; it && !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getRecordId(id) == Tavo::eOk && id != modelSpace)
                count += entityCount(id);
        }
        delete it;
        (void)table->close();
        return count;
    }
};

} // namespace

// The default name passes over every layout whose name begins with the candidate, whatever the
// case: an existing "Layout10" takes "Layout1" as well.
TEST_F(TavoLayoutManagerTest, DefaultNameSkipsLayoutsThatBeginWithIt)
{
    rename(L"Layout2", L"layout2");
    ASSERT_NE(manager()->defaultName(), nullptr);
    EXPECT_STREQ(manager()->defaultName(), L"Layout3");

    rename(L"Layout1", L"Layout10");
    rename(L"layout2", L"Plan");
    EXPECT_STREQ(manager()->defaultName(), L"Layout2");

    m_scope.host.setWorkingDatabase(nullptr);
    EXPECT_EQ(manager()->defaultName(), nullptr);
}

TEST_F(TavoLayoutManagerTest, CopyNamesCountOnFromTheNameOrAddANumber)
{
    const std::wstring a251(251, L'a');

    const struct
    {
        std::wstring name;
        std::wstring copy;
    } cases[] = {
            {L"Layout2", L"Layout2 (2)"},
            {L"Layout1 (2)", L"Layout1 (3)"},
            {L"Plan(7)", L"Plan(8)"},
            {L"A(1) B", L"A(1) B (2)"},
            {L"Plan()", L"Plan() (2)"},
            {L"Big(99999999999)", L"Big(99999999999) (2)"},
            // Escapes decode; one that is no character of its code page stays as written.
            {L"\\U+0041bc", L"Abc (2)"},
            {L"\\M+182A0", L"\u3042 (2)"},
            {L"\\M+18220x", L"\\M+18220x (2)"},
            // Cut to 256 characters with the number, an escape counting as one and kept whole.
            {std::wstring(260, L'n'), std::wstring(252, L'n') + L" (2)"},
            {a251 + L"\\M+18220b", a251 + L"\\M+18220 (2)"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(),
                                 c.name.begin() + std::min<std::size_t>(c.name.size(), 20)));
        EXPECT_EQ(takeName(manager()->getLayoutNameFromOldWithDefFormat(c.name.c_str())), c.copy);
    }

    // A copy name in use goes on to the next number.
    rename(L"Layout2", L"Layout1 (2)");
    EXPECT_EQ(takeName(manager()->getLayoutNameFromOldWithDefFormat(L"Layout1")), L"Layout1 (3)");
    EXPECT_EQ(manager()->getLayoutNameFromOldWithDefFormat(nullptr), nullptr);
}

TEST_F(TavoLayoutManagerTest, UpdateLayoutNameRenamesToTheFirstDefaultName)
{
    rename(L"Layout1", L"Plan");
    EXPECT_EQ(manager()->updateLayoutName(layoutId(L"Plan")), Tavo::eOk);
    EXPECT_FALSE(layoutId(L"Layout1").isNull());
}

// Without a drawing document the working database is switched by the database alone; the
// editor and the reactors hear of it all the same.
TEST_F(TavoLayoutManagerTest, SwitchOutsideADocumentIsTheDatabasesOwn)
{
    RecordingEditor editor;
    RecordingReactor reactor;
    manager()->addReactor(&reactor);

    EXPECT_EQ(manager()->setCurrentLayout(L"Nowhere"), Tavo::eSetFailed);
    EXPECT_EQ(manager()->setCurrentLayoutId(KtDbObjectId()), Tavo::eSetFailed);
    EXPECT_TRUE(editor.heard.empty());

    EXPECT_EQ(manager()->setCurrentLayoutId(layoutId(L"Model")), Tavo::eOk);
    EXPECT_TRUE(m_db->tilemode());
    EXPECT_EQ(editor.heard, (std::vector<std::wstring>{L"toBeSwitched Layout1>Model"}));
    EXPECT_EQ(reactor.heard, (std::vector<std::wstring>{L"switched Model"}));
    manager()->removeReactor(&reactor);
}

// A drawing on screen: the switch runs through the application, keeping the viewports, the
// pickfirst set and the screen in step.
class TavoLayoutManagerSwitchTest : public TavoLayoutManagerTest
{
protected:
    void SetUp() override
    {
        TavoLayoutManagerTest::SetUp();
        m_shell = std::make_unique<PvTestAppShell>();
        m_doc = m_shell->addDocument();
        m_doc->SetDatabase(m_db.get());
        m_doc->view->graphics = &graphics;
        m_doc->GetTavoDocContext()->setPickfirstProc(pickfirst);
        m_scope.host.setWorkingDatabase(m_db.get());
    }

    void TearDown() override
    {
        m_shell.reset();
        TavoLayoutManagerTest::TearDown();
    }

    RecordingGraphics graphics;
    RecordingPickfirst *pickfirst = new RecordingPickfirst; // the document context's
    std::unique_ptr<PvTestAppShell> m_shell;
    PvTestDwgDoc *m_doc = nullptr;
};

TEST_F(TavoLayoutManagerSwitchTest, SwitchingLayoutsMovesBlocksTilemodeAndViewports)
{
    ASSERT_EQ(m_shell->manager()->curDocument(), m_doc->document());
    RecordingEditor editor;
    RecordingReactor reactor;
    manager()->addReactor(&reactor);
    sizePaper(L"Layout2", 100, 50);
    const KtDbObjectId layout2Block = blockOf(L"Layout2");

    // Another paper layout: its block becomes the paper space and it gets its viewports.
    ASSERT_EQ(manager()->setCurrentLayout(L"Layout2"), Tavo::eOk);
    EXPECT_FALSE(m_db->tilemode());
    EXPECT_EQ(header().paperSpace(), layout2Block);
    EXPECT_EQ(entityCount(layout2Block), 2);
    EXPECT_STREQ(manager()->currentLayoutName(), L"Layout2");
    EXPECT_EQ(manager()->currentLayoutId(), layoutId(L"Layout2"));
    EXPECT_EQ(reactor.switchedBlock, layout2Block);

    // Model space: TILEMODE on; the layout left keeps its active viewport in the header.
    ASSERT_EQ(manager()->setCurrentLayout(L"Model"), Tavo::eOk);
    EXPECT_TRUE(m_db->tilemode());
    EXPECT_STREQ(manager()->currentLayoutName(), L"Model");
    EXPECT_EQ(reactor.switchedBlock, blockOf(L"Model"));

    // Back to the paper layout that is the paper space already.
    ASSERT_EQ(manager()->setCurrentLayout(L"Layout2"), Tavo::eOk);
    EXPECT_FALSE(m_db->tilemode());
    EXPECT_EQ(header().paperSpace(), layout2Block);
    EXPECT_EQ(entityCount(layout2Block), 2);

    // Switching to the current layout still goes through every step.
    ASSERT_EQ(manager()->setCurrentLayout(L"Layout2"), Tavo::eOk);

    EXPECT_EQ(editor.heard,
              (std::vector<std::wstring>{L"toBeSwitched Layout1>Layout2", L"switched Layout1",
                                         L"toBeSwitched Layout2>Model", L"switched Layout2",
                                         L"toBeSwitched Model>Layout2", L"switched Model",
                                         L"toBeSwitched Layout2>Layout2", L"switched Layout2"}));
    EXPECT_EQ(reactor.heard, (std::vector<std::wstring>{L"switched Layout1", L"switched Layout2",
                                                        L"switched Model", L"switched Layout2"}));
    EXPECT_EQ(pickfirst->actions, (std::vector<int>(4, TavoPickfirstProc::kClear)));
    ASSERT_EQ(graphics.calls.size(), 8u);
    EXPECT_EQ(graphics.calls[6], "updateLayout");
    EXPECT_EQ(graphics.calls[7], "repair all");
    manager()->removeReactor(&reactor);
}

// The base chooses a layout to activate; when none is left, a new one is made with the next
// free name.
TEST_F(TavoLayoutManagerTest, CandidateActivateLayoutMakesOneWhenNoneIsLeft)
{
    KtDbObjectId chosen;
    bool created = true;
    const KtDbObjectId layout1 = layoutId(L"Layout1");
    EXPECT_EQ(manager()->candidateActivateLayout(chosen, created, m_db.get(), &layout1), Tavo::eOk);
    EXPECT_EQ(chosen, layoutId(L"Layout2"));
    EXPECT_FALSE(created);

    ASSERT_EQ(manager()->deleteLayout(L"Layout2"), Tavo::eOk);
    chosen = KtDbObjectId();
    EXPECT_EQ(manager()->candidateActivateLayout(chosen, created, m_db.get(), &layout1), Tavo::eOk);
    EXPECT_TRUE(created);
    EXPECT_EQ(chosen, layoutId(L"Layout2"));
}

TEST_F(TavoLayoutManagerTest, ClonesLayoutsWithinAndAcrossDrawings)
{
    RecordingReactor reactor;
    manager()->addReactor(&reactor);
    appendLine(blockOf(L"Layout1"));
    EXPECT_TRUE(manager()->cloneLayout(m_db.get(), nullptr, L"X", 0).isNull());

    KtDbLayout *layout = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(layoutId(L"Layout1"), layout, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId same = manager()->cloneLayout(m_db.get(), layout, L"Copy", 0);
    // The other drawing has a paper space of that block's name: it is not taken for a copy.
    auto other = std::make_unique<KtDbDatabase>(true, true);
    const int otherLayouts = manager()->countLayouts(other.get());
    EXPECT_TRUE(manager()->cloneLayout(other.get(), layout, L"Far", 0).isNull());
    (void)layout->close();
    EXPECT_EQ(manager()->countLayouts(other.get()), otherLayouts);

    // A layout whose block the other drawing lacks comes over with its line, under a mangled
    // name when the other drawing has a layout of its name.
    KtDbObjectId made, madeBlock;
    ASSERT_EQ(manager()->createLayout(L"Extra", made, madeBlock, m_db.get()), Tavo::eOk);
    ASSERT_EQ(manager()->createLayout(L"Plan", made, madeBlock, m_db.get()), Tavo::eOk);
    appendLine(madeBlock);
    KtDbObjectId theirs, theirBlock;
    ASSERT_EQ(manager()->createLayout(L"Plan", theirs, theirBlock, other.get()), Tavo::eOk);
    ASSERT_EQ(ktdbOpenObjectAs(made, layout, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId across = manager()->cloneLayout(other.get(), layout, L"Far", 0);
    (void)layout->close();

    ASSERT_FALSE(same.isNull());
    ASSERT_FALSE(across.isNull());
    EXPECT_EQ(same.database(), m_db.get());
    EXPECT_EQ(across.database(), other.get());
    EXPECT_NE(across, theirs);
    EXPECT_EQ(manager()->countLayouts(other.get()), otherLayouts + 2);
    EXPECT_EQ(reactor.heard,
              (std::vector<std::wstring>{L"toBeCopied Layout1", L"copied Layout1>Copy",
                                         L"toBeCopied Layout1", L"abortCopy Layout1",
                                         L"toBeCopied Plan", L"copied Plan>Far"}));
    EXPECT_EQ(reactor.copyId, across);
    // Each copy has a block of its own holding the line.
    const std::pair<KtDbObjectId, KtDbObjectId> copies[] = {{same, blockOf(L"Layout1")},
                                                            {across, theirBlock}};
    for (const auto &[copyId, notBlock] : copies) {
        KtDbLayout *copy = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(copyId, copy, KtDb::kForRead), Tavo::eOk);
        const KtDbObjectId block = copy->getBlockTableRecordId();
        (void)copy->close();
        EXPECT_NE(block, notBlock);
        EXPECT_EQ(entityCount(block), 1);
    }
    manager()->removeReactor(&reactor);
}

TEST_F(TavoLayoutManagerTest, ImportBringsTheLayoutsBlockInAsPaperSpace)
{
    auto target = std::make_unique<KtDbDatabase>(true, true);
    appendLine(blockOf(L"Layout1"));
    const int before = entitiesOutsideModelSpace(target.get());
    EXPECT_EQ(manager()->importLayout(layoutId(L"Layout1"), m_db.get(), target.get()), Tavo::eOk);
    EXPECT_EQ(entitiesOutsideModelSpace(target.get()), before + 1);

    // Nothing to import still answers eOk and changes nothing.
    EXPECT_EQ(manager()->importLayout(KtDbObjectId(), m_db.get(), target.get()), Tavo::eOk);
    EXPECT_EQ(manager()->importLayout(layoutId(L"Layout1"), nullptr, target.get()), Tavo::eOk);
    EXPECT_EQ(entitiesOutsideModelSpace(target.get()), before + 1);
}

// A drawing on screen whose controller records undo into its private files.
class TavoLayoutSwitchUndoTest : public TavoLayoutManagerSwitchTest
{
protected:
    void SetUp() override
    {
        TavoLayoutManagerSwitchTest::SetUp();
        PvUnixFileFactory::initialize();
        controller = std::make_unique<TavoUndoController>(nullptr, m_db.get());
        document.controller = controller.get();
    }

    void TearDown() override
    {
        document.controller = nullptr;
        controller.reset();
        TavoLayoutManagerSwitchTest::TearDown();
    }

    // The names of the records on the undo stack, newest first.
    std::vector<std::wstring> undoNames() const
    {
        std::vector<std::wstring> names;
        for (const TavoUndo::Command *record = controller->undoStack().top; record;
             record = record->previous)
            names.push_back(record->globalName ? record->globalName : L"");
        return names;
    }

    ControllerDocument document;
    std::unique_ptr<TavoUndoController> controller;
};

TEST_F(TavoLayoutSwitchUndoTest, EachSwitchIsOneRecordWithoutTheDatabasesOwnChanges)
{
    ASSERT_TRUE(m_db->undoRecording());
    ASSERT_EQ(manager()->setCurrentLayout(L"Layout2"), Tavo::eOk);
    // The current layout again is a switch of its own.
    ASSERT_EQ(manager()->setCurrentLayout(L"Layout2"), Tavo::eOk);
    EXPECT_EQ(undoNames(), (std::vector<std::wstring>{L"Layout switch", L"Layout switch"}));
    EXPECT_EQ(controller->currentRecord(), nullptr);
    EXPECT_TRUE(m_db->undoRecording());

    // Between the two ends of a switch the database records nothing.
    EXPECT_TRUE(BeginLayoutSwitch(L"Layout2", L"Model", nullptr));
    EXPECT_FALSE(m_db->undoRecording());
    EXPECT_NE(controller->currentRecord(), nullptr);
    EndLayoutSwitch(true, nullptr);
    EXPECT_TRUE(m_db->undoRecording());
    EXPECT_EQ(controller->undoStack().count, 3);

    // Without both names nothing is recorded and recording stays on.
    EXPECT_TRUE(BeginLayoutSwitch(nullptr, L"Model", controller.get()));
    EXPECT_TRUE(m_db->undoRecording());
    EndLayoutSwitch(true, controller.get());
    EXPECT_EQ(controller->undoStack().count, 3);
}

TEST_F(TavoLayoutSwitchUndoTest, WithUndoRecordingOffASwitchRecordsNothing)
{
    m_db->disableUndoRecording(true);
    ASSERT_FALSE(m_db->undoRecording());
    EXPECT_FALSE(BeginLayoutSwitch(L"Layout1", L"Layout2", nullptr));
    ASSERT_EQ(manager()->setCurrentLayout(L"Layout2"), Tavo::eOk);
    EXPECT_STREQ(manager()->currentLayoutName(), L"Layout2");
    EXPECT_TRUE(controller->undoStack().empty());
    EXPECT_EQ(controller->currentRecord(), nullptr);
    EXPECT_FALSE(m_db->undoRecording());

    // Without a controller there is nothing to record and the switch goes on.
    document.controller = nullptr;
    EXPECT_TRUE(BeginLayoutSwitch(L"Layout2", L"Layout1", nullptr));
    EndLayoutSwitch(true, nullptr);
}

// Each handler reads both names and makes its own layout current; a damaged record switches
// nothing.
TEST_F(TavoLayoutSwitchUndoTest, HandlersMakeTheirLayoutCurrent)
{
    TavoDwgUndoFiler record(controller.get(), 0x8013);
    ASSERT_EQ(record.writeString(L"Model"), Tavo::eOk);
    ASSERT_EQ(record.writeString(L"Layout2"), Tavo::eOk);

    record.rewind();
    SwitchLayoutRedoHandler(controller.get(), &record);
    EXPECT_STREQ(manager()->currentLayoutName(), L"Layout2");
    record.rewind();
    SwitchLayoutUndoHandler(controller.get(), &record);
    EXPECT_STREQ(manager()->currentLayoutName(), L"Model");
    EXPECT_TRUE(m_db->tilemode());

    TavoDwgUndoFiler damaged(controller.get(), 0x8013);
    ASSERT_EQ(damaged.writeString(L"Layout2"), Tavo::eOk);
    damaged.rewind();
    SwitchLayoutUndoHandler(controller.get(), &damaged);
    SwitchLayoutRedoHandler(controller.get(), nullptr);
    EXPECT_STREQ(manager()->currentLayoutName(), L"Model");
}

// A real drawing: a switch to a paper layout and back, each undone in turn.
TEST_F(TavoLayoutSwitchUndoTest, UndoingSwitchesOfARealDrawingRetracesThem)
{
    const std::string path = pvCorpusPath("dwg/libredwg/test__test-data__example_2000.dwg");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "corpus drawing missing";
    document.controller = nullptr;
    controller.reset();
    auto db = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(db->readDwgFile(pvUtf8ToWide(path.c_str()).c_str()), Tavo::eOk);
    ASSERT_EQ(db->closeInput(true), Tavo::eOk);
    m_scope.host.setWorkingDatabase(db.get());
    m_doc->SetDatabase(db.get());
    controller = std::make_unique<TavoUndoController>(m_doc->document(), db.get());
    document.controller = controller.get();
    ASSERT_STREQ(manager()->currentLayoutName(), L"Model");

    ASSERT_EQ(manager()->setCurrentLayout(L"Layout1"), Tavo::eOk);
    EXPECT_FALSE(db->tilemode());
    ASSERT_EQ(manager()->setCurrentLayout(L"Model"), Tavo::eOk);
    EXPECT_TRUE(db->tilemode());
    EXPECT_EQ(undoNames(), (std::vector<std::wstring>{L"Layout switch", L"Layout switch"}));

    ASSERT_EQ(controller->undo(1, false), Tavo::eOk);
    EXPECT_STREQ(manager()->currentLayoutName(), L"Layout1");
    ASSERT_EQ(controller->undo(1, false), Tavo::eOk);
    EXPECT_STREQ(manager()->currentLayoutName(), L"Model");
    EXPECT_TRUE(db->tilemode());
    // The replays opened no record of their own; both wait to be redone.
    EXPECT_TRUE(controller->undoStack().empty());
    EXPECT_EQ(controller->redoStack().count, 2);
    ASSERT_EQ(controller->redo(1, false), Tavo::eOk);
    EXPECT_STREQ(manager()->currentLayoutName(), L"Layout1");

    document.controller = nullptr;
    controller.reset();
    m_doc->SetDatabase(m_db.get());
    m_scope.host.setWorkingDatabase(m_db.get());
}

// The layout-name fuzzer's seeds hold: names ending in numbers, long names, escapes and text of
// each code page give copy, default and new names that are free and within their cut.
TEST(TavoLayoutManagerFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const fs::directory_entry &entry :
         fs::directory_iterator(fs::path(PV_LAYOUT_TESTDATA_DIR) / "layout-name")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(tavoLayoutNameFuzz(reinterpret_cast<const std::uint8_t *>(data.data()),
                                     data.size()),
                  0)
                << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 3);
}
