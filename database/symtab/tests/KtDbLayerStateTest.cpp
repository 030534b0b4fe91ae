/*
 * Exercises named layer states through a database's layer state manager: saving, restoring with a
 * mask, listing, renaming, deleting, and the trip through state files, DWG and DXF. The fixture
 * registers a reactor and adds the layers Walls and Doors, and the tests alter those layers
 * between a save and a restore to see which properties come back. Its helpers open an object, work
 * on it and close it within the call, so that the manager can open the same layer next. The file
 * tests write into the fixture's folder and read the result into a second database.
 */
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbLayerStateData.h"
#include "KtDbLayerStateManager.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbXrecord.h"
#include "PvDbFolderTestSupport.h"
#include "PvDbTestHost.h"
#include "PvFileSystem.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Hears every notification as one line.
class StateReactor : public KtDbLayerStateManagerReactor
{
public:
    // The name is noted as the caller of the save spelled it, not as the state is stored: saving
    // "PLAN" over "Plan" is heard as "created PLAN".
    void layerStateCreated(const wchar_t *name, const KtDbObjectId &) override
    {
        heard.push_back(L"created " + std::wstring(name));
    }

    void layerStateToBeRestored(const wchar_t *name, const KtDbObjectId &) override
    {
        heard.push_back(L"toBeRestored " + std::wstring(name));
    }

    void layerStateRestored(const wchar_t *name, const KtDbObjectId &) override
    {
        heard.push_back(L"restored " + std::wstring(name));
    }

    void layerStateToBeDeleted(const wchar_t *name, const KtDbObjectId &) override
    {
        heard.push_back(L"toBeDeleted " + std::wstring(name));
    }

    void layerStateDeleted(const wchar_t *name) override
    {
        heard.push_back(L"deleted " + std::wstring(name));
    }

    // The new name may be null here and is then noted as empty text, so the line ends at the ">".
    void layerStateToBeRenamed(const wchar_t *from, const wchar_t *to) override
    {
        heard.push_back(L"toBeRenamed " + std::wstring(from) + L">" + (to ? to : L""));
    }

    // Both names have to be non-null: they go into the string unchecked.
    void layerStateRenamed(const wchar_t *from, const wchar_t *to) override
    {
        heard.push_back(L"renamed " + std::wstring(from) + L">" + to);
    }

    void abortLayerStateRename(const wchar_t *from, const wchar_t *to) override
    {
        heard.push_back(L"abortRename " + std::wstring(from) + L">" + (to ? to : L""));
    }

    // Lines stand in order of arrival. Tests compare the whole list, so they clear it first where
    // the saves that prepare the test would add lines of their own.
    std::vector<std::wstring> heard;
};

// Runs against a fresh database per test, with the reactor attached for the length of the test.
// The reactor is a member registered by address, so it has to be taken off before the fixture
// goes.
class LayerStateTest : public PvDbFolderDatabaseTest<PvDbTestHost>
{
protected:
    // The base set-up comes first because the manager is taken from db. A failed ASSERT in here
    // makes gtest skip the test body.
    void SetUp() override
    {
        PvDbFolderDatabaseTest<PvDbTestHost>::SetUp();
        manager = db->getLayerStateManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->getDatabase(), db);
        ASSERT_TRUE(manager->addReactor(&reactor));
        walls = addLayer(db, L"Walls");
        doors = addLayer(db, L"Doors");
    }

    // The reactor is removed before the base tear-down, while the manager can still be reached
    // through the database.
    void TearDown() override
    {
        (void)manager->removeReactor(&reactor);
        PvDbFolderDatabaseTest<PvDbTestHost>::TearDown();
    }

    // Adds a layer that has nothing but a name set and returns its id. The record and the table
    // are both closed on return, so later calls can open them by id or by name.
    static KtDbObjectId addLayer(KtDbDatabase *in, const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(in->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        // Once added, the record belongs to the database, which is why it is closed here and not
        // deleted.
        auto *layer = new KtDbLayerTableRecord;
        (void)layer->setName(name);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Tavo::eOk);
        (void)layer->close();
        (void)table->close();
        return id;
    }

    // The status of the lookup is dropped on purpose: a name the table lacks leaves the id null,
    // and callers test for that.
    static KtDbObjectId layerId(KtDbDatabase *in, const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(in->getLayerTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        (void)table->getAt(name, id);
        (void)table->close();
        return id;
    }

    // A failed ASSERT leaves this helper but not the calling test. The edit runs before the call
    // returns, so a lambda may capture locals by reference.
    static void change(KtDbObjectId id, const std::function<void(KtDbLayerTableRecord &)> &edit)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        edit(*KtDbLayerTableRecord::cast(object));
        (void)object->close();
    }

    // Fetches one value from a layer opened for read. EXPECT is used for the open because gtest's
    // ASSERT macros need a function returning void.
    template <class T>
    static T read(KtDbObjectId id, const std::function<T(KtDbLayerTableRecord &)> &get)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        // The value is taken into a local before the close, as the record must not be used after
        // it.
        const T value = get(*KtDbLayerTableRecord::cast(object));
        (void)object->close();
        return value;
    }

    static bool isOff(KtDbObjectId id)
    {
        return read<bool>(id, [](KtDbLayerTableRecord &l) { return l.isOff(); });
    }

    // Expects eOk from the manager, so it does not fit a database in which no state has been saved
    // yet: there the query answers eNotInitializedYet.
    std::vector<std::wstring> names(bool hidden)
    {
        KtArray<KtString> found;
        EXPECT_EQ(manager->getLayerStateNames(found, hidden), Tavo::eOk);
        std::vector<std::wstring> out;
        for (int i = 0; i < found.length(); ++i)
            out.push_back(found[i].kwszPtr());
        return out;
    }

    // Replaces the state's xrecord items with chain.
    void setItems(const wchar_t *name, resbuf *chain)
    {
        KtDbXrecord *xrecord = layerState(db, KtString(name), false);
        ASSERT_NE(xrecord, nullptr);
        ASSERT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);
        (void)xrecord->close();
        // The helper takes over the list and frees it, so a caller passes a freshly built one and
        // does not release it again.
        ktutRelRb(chain);
    }

    KtDbLayerStateManager *manager = nullptr;
    StateReactor reactor;
    KtDbObjectId walls, doors;
};

} // namespace

// State names match without regard to case. The second save finds "Plan" through "PLAN", keeps the
// stored spelling, and replaces the mask and the description.
TEST_F(LayerStateTest, SavingUnderACaseVariantReplacesTheStateAndEmptiesItsDescription)
{
    // Before the first save the query reports eNotInitializedYet rather than eOk with an empty
    // list.
    KtArray<KtString> none;
    EXPECT_EQ(manager->getLayerStateNames(none, true), Tavo::eNotInitializedYet);
    ASSERT_EQ(manager->saveLayerState(L"Plan", KtDbLayerStateManager::kAll), Tavo::eOk);
    ASSERT_EQ(manager->setLayerStateDescription(L"Plan", L"first floor"), Tavo::eOk);
    // The description comes back in a buffer of its own.
    wchar_t *text = nullptr;
    ASSERT_EQ(manager->getLayerStateDescription(L"plan", text), Tavo::eOk);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"first floor");
    // ktutDelBuffer takes a reference to a void pointer, so the text pointer is copied into one
    // first. The caller owns the buffer and has to free it after each successful query.
    void *buffer = text;
    ktutDelBuffer(buffer);

    change(walls, [](KtDbLayerTableRecord &l) { l.setIsOff(true); });
    ASSERT_EQ(manager->saveLayerState(L"PLAN", KtDbLayerStateManager::kOn), Tavo::eOk);
    EXPECT_EQ(names(true), std::vector<std::wstring>{L"Plan"});
    ASSERT_EQ(manager->getLayerStateDescription(L"Plan", text), Tavo::eOk);
    // The description is now empty text, not null, and its buffer still has to be freed.
    EXPECT_STREQ(text, L"");
    buffer = text;
    ktutDelBuffer(buffer);
    std::uint32_t mask = 0;
    ASSERT_EQ(manager->getLayerStateMask(L"Plan", mask), Tavo::eOk);
    // The mask is that of the second save, kOn, with nothing left over from kAll.
    EXPECT_EQ(mask, 0x1u);
    // Replacing a state is announced as a creation too, and no deletion is heard for the old one.
    EXPECT_EQ(reactor.heard, (std::vector<std::wstring>{L"created Plan", L"created PLAN"}));

    // A missing state: the caught members answer eNotApplicable, the viewport query throws.
    EXPECT_EQ(manager->getLayerStateMask(L"None", mask), Tavo::eNotApplicable);
    EXPECT_EQ(manager->getLayerStateDescription(L"None", text), Tavo::eNotApplicable);
    // The pointer still held the address of the buffer freed above, so a null here shows that the
    // query resets its output even when it fails.
    EXPECT_EQ(text, nullptr);
    EXPECT_THROW(manager->layerStateHasViewportData(L"None"), Tavo::ErrorStatus);
    EXPECT_FALSE(manager->layerStateHasViewportData(L"Plan"));
    EXPECT_EQ(manager->saveLayerState(nullptr, 0), Tavo::eInvalidInput);
    EXPECT_EQ(manager->importLayerStateFromDb(L"Plan", db), Tavo::eNotImplementedYet);
}

TEST_F(LayerStateTest, HiddenStatesAreListedOnlyOnRequest)
{
    ASSERT_EQ(manager->saveLayerState(L"Shown", KtDbLayerStateManager::kAll), Tavo::eOk);
    // Being hidden is a bit of the mask given to the save, stored along with the property bits.
    ASSERT_EQ(manager->saveLayerState(L"Hidden", KtDbLayerStateManager::kHidden | 0x1), Tavo::eOk);
    EXPECT_EQ(names(false), std::vector<std::wstring>{L"Shown"});
    // "Hidden" comes first although it was saved second: the names come back in name order, not in
    // order of saving.
    EXPECT_EQ(names(true), (std::vector<std::wstring>{L"Hidden", L"Shown"}));
}

// The state holds Walls as current and Doors as locked with colour 1. The test then makes Doors
// current, unlocks it and gives it colour 3, so whatever a restore brings back can be told from
// what it leaves alone.
TEST_F(LayerStateTest, RestoringAppliesTheMaskAndAlwaysTheCurrentLayer)
{
    ASSERT_EQ(db->setClayer(walls), Tavo::eOk);
    change(doors, [](KtDbLayerTableRecord &l) {
        l.setIsLocked(true);
        KtCmColor red;
        (void)red.setColorIndex(1);
        l.setColor(red);
    });
    ASSERT_EQ(manager->saveLayerState(L"S", KtDbLayerStateManager::kAll), Tavo::eOk);
    // This layer is unknown to the state, and it is turned off so that a restore touching it would
    // show.
    const KtDbObjectId later = addLayer(db, L"Later");
    change(later, [](KtDbLayerTableRecord &l) { l.setIsOff(true); });
    change(doors, [](KtDbLayerTableRecord &l) {
        l.setIsLocked(false);
        KtCmColor green;
        (void)green.setColorIndex(3);
        l.setColor(green);
    });
    ASSERT_EQ(db->setClayer(doors), Tavo::eOk);

    // Mask 0: only the current layer comes back.
    const std::uint32_t none = 0;
    // The mask goes in by address: a pointer to 0 means no properties, while leaving the argument
    // out uses the mask stored with the state.
    ASSERT_EQ(manager->restoreLayerState(L"S", KtDbObjectId(), 0, &none), Tavo::eOk);
    EXPECT_EQ(db->clayer(), walls);
    EXPECT_FALSE(read<bool>(doors, [](KtDbLayerTableRecord &l) { return l.isLocked(); }));

    const std::uint32_t locks = KtDbLayerStateManager::kLocked;
    // With the lock bit alone, the lock returns and the colour stays at 3.
    ASSERT_EQ(manager->restoreLayerState(L"S", KtDbObjectId(), 0, &locks), Tavo::eOk);
    EXPECT_TRUE(read<bool>(doors, [](KtDbLayerTableRecord &l) { return l.isLocked(); }));
    EXPECT_EQ(read<int>(doors, [](KtDbLayerTableRecord &l) { return l.color().colorIndex(); }), 3);
    // The stored mask restores the colour; a layer made after the save keeps its properties.
    ASSERT_EQ(manager->restoreLayerState(L"S"), Tavo::eOk);
    EXPECT_EQ(read<int>(doors, [](KtDbLayerTableRecord &l) { return l.color().colorIndex(); }), 1);
    EXPECT_TRUE(isOff(later));

    KtString last;
    KtDbObjectId id;
    ASSERT_EQ(manager->getLastRestoredLayerState(last, id), Tavo::eOk);
    EXPECT_STREQ(last.kwszPtr(), L"S");
    EXPECT_FALSE(id.isNull());
    // Restoring an unknown name answers eKeyNotFound, unlike the mask and description queries,
    // which answer eNotApplicable.
    EXPECT_EQ(manager->restoreLayerState(L"Missing"), Tavo::eKeyNotFound);
}

// Saves Walls with the linetype DASHED, erases that linetype and restores. The restore still
// succeeds and puts the database's continuous linetype in place of the lost one.
TEST_F(LayerStateTest, AMissingLinetypeRestoresAsContinuous)
{
    KtDbLinetypeTable *linetypes = nullptr;
    ASSERT_EQ(db->getLinetypeTable(linetypes, KtDb::kForWrite), Tavo::eOk);
    auto *dashed = new KtDbLinetypeTableRecord;
    (void)dashed->setName(L"DASHED");
    KtDbObjectId dashedId;
    ASSERT_EQ(linetypes->add(dashedId, dashed), Tavo::eOk);
    (void)dashed->close();
    (void)linetypes->close();
    change(walls, [dashedId](KtDbLayerTableRecord &l) { l.setLinetypeObjectId(dashedId); });
    // The mask holds the linetype bit alone, so nothing else takes part in the restore.
    ASSERT_EQ(manager->saveLayerState(L"S", KtDbLayerStateManager::kLineType), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, dashedId, KtDb::kForWrite), Tavo::eOk);
    // The state names the linetype by its id: an erased linetype no longer opens.
    ASSERT_EQ(object->erase(), Tavo::eOk);
    (void)object->close();
    ASSERT_EQ(manager->restoreLayerState(L"S"), Tavo::eOk);
    EXPECT_EQ(
            read<KtDbObjectId>(walls, [](KtDbLayerTableRecord &l) { return l.linetypeObjectId(); }),
            db->continuousLinetype());
}

TEST_F(LayerStateTest, ExportedStatesImportOnceIntoAnotherDrawing)
{
    KtCmColor named;
    // The colour carries an RGB value as well as a colour name and a book name, so the test can
    // tell whether each of the three gets through the file.
    ASSERT_EQ(named.setRGB(10, 20, 30), Tavo::eOk);
    ASSERT_EQ(named.setNames(L"Teal", L"Book"), Tavo::eOk);
    change(walls, [&named](KtDbLayerTableRecord &l) {
        l.setColor(named);
        l.setIsLocked(true);
    });
    ASSERT_EQ(manager->saveLayerState(L"Plan", KtDbLayerStateManager::kAll), Tavo::eOk);
    ASSERT_EQ(manager->setLayerStateDescription(L"Plan", L"Grundriß"), Tavo::eOk);
    const std::wstring file = wide(folder / "plan.las");
    ASSERT_EQ(manager->exportLayerState(L"Plan", file.c_str()), Tavo::eOk);
    // The path is that of the good export, so the import below also shows that a failed export
    // leaves the existing file usable.
    EXPECT_EQ(manager->exportLayerState(L"None", file.c_str()), Tavo::eNotApplicable);

    KtDbDatabase other(true, true);
    KtString name;
    // Starts at the value not expected, so an import that forgot to set the result would fail the
    // check.
    KtDbLayerState::ImportResult result = KtDbLayerState::kAlreadyExists;
    ASSERT_EQ(importLayerState(&other, file.c_str(), name, result), Tavo::eOk);
    EXPECT_EQ(result, KtDbLayerState::kImported);
    EXPECT_STREQ(name.kwszPtr(), L"Plan");
    // A second import is no error: the status is eOk again, and the result alone tells that the
    // state was there already.
    ASSERT_EQ(importLayerState(&other, file.c_str(), name, result), Tavo::eOk);
    EXPECT_EQ(result, KtDbLayerState::kAlreadyExists);

    // The missing layers are made, and the state restores there with its true colour.
    const KtDbObjectId there = layerId(&other, L"Walls");
    ASSERT_FALSE(there.isNull());
    // Doors was left unchanged before the save, yet it is made as well: the state covers the
    // layers of the drawing, not just the edited ones.
    EXPECT_FALSE(layerId(&other, L"Doors").isNull());
    KtDbLayerStateManager *otherManager = other.getLayerStateManager();
    wchar_t *text = nullptr;
    ASSERT_EQ(otherManager->getLayerStateDescription(L"Plan", text), Tavo::eOk);
    EXPECT_STREQ(text, L"Grundriß");
    void *buffer = text;
    ktutDelBuffer(buffer);
    ASSERT_EQ(otherManager->restoreLayerState(L"Plan"), Tavo::eOk);
    const KtCmColor back =
            read<KtCmColor>(there, [](KtDbLayerTableRecord &l) { return l.color(); });
    EXPECT_EQ(back.color(), named.color());
    EXPECT_STREQ(back.colorName(), L"Teal");
    EXPECT_STREQ(back.bookName(), L"Book");
    EXPECT_TRUE(read<bool>(there, [](KtDbLayerTableRecord &l) { return l.isLocked(); }));
}

// In the file a control character becomes a caret and the letter 64 codes above it: line feed 10
// gives ^J, carriage return 13 gives ^M, tab 9 gives ^I. A caret in the text itself is written
// with a space after it, so that it cannot be taken for such a pair.
TEST_F(LayerStateTest, TextsWithLineBreaksAndCaretsTravelThroughAFile)
{
    ASSERT_EQ(manager->saveLayerState(L"Two^Lines", KtDbLayerStateManager::kAll), Tavo::eOk);
    // Mixes real control characters with a typed "^J" and a caret at the very end, the two places
    // where decoding could go wrong.
    const wchar_t *const description = L"Ground\nfloor\r\n\tand ^J ^";
    ASSERT_EQ(manager->setLayerStateDescription(L"Two^Lines", description), Tavo::eOk);
    const std::wstring file = wide(folder / "lines.las");
    ASSERT_EQ(manager->exportLayerState(L"Two^Lines", file.c_str()), Tavo::eOk);
    {
        // Opened in binary so that the line ends are seen as written. The block closes the file
        // before the import opens it.
        std::ifstream in(folder / "lines.las", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("\r\nGround^Jfloor^M^J^Iand ^ J ^ \r\n"), std::string::npos);
        // The state's name is encoded by the same rule as its description.
        EXPECT_NE(text.find("\r\nTwo^ Lines\r\n"), std::string::npos);
    }
    KtDbDatabase other(true, true);
    KtString name;
    KtDbLayerState::ImportResult result = KtDbLayerState::kAlreadyExists;
    ASSERT_EQ(importLayerState(&other, file.c_str(), name, result), Tavo::eOk);
    EXPECT_EQ(result, KtDbLayerState::kImported);
    EXPECT_STREQ(name.kwszPtr(), L"Two^Lines");
    wchar_t *text = nullptr;
    ASSERT_EQ(other.getLayerStateManager()->getLayerStateDescription(L"Two^Lines", text),
              Tavo::eOk);
    // The typed "^J" has to return as two characters, not as a line feed.
    EXPECT_STREQ(text, description);
    void *buffer = text;
    ktutDelBuffer(buffer);
}

TEST_F(LayerStateTest, BrokenFilesAndStatesAnswerAStatus)
{
    struct Case
    {
        const char *name;
        std::string text;
        // Also decides whether the state X may exist afterwards: it has to be there for eOk and
        // absent otherwise.
        Tavo::ErrorStatus expected;
    };

    // A UTF-8 byte order mark, then pairs of a code line and a value line that open a state named
    // X. The literal is split after the mark because a hex escape takes in all the hex digits that
    // follow, and the text goes on with a 0.
    const std::string head = "\xEF\xBB\xBF"
                             "0\r\nLAYERSTATEDICTIONARY\r\n0\r\nLAYERSTATE\r\n1\r\nX\r\n";
    // The numeric cases go past what the fields hold: 70000 does not fit a 16-bit group code, and
    // 99999999999 does not fit a 32-bit count. The case ending in "91" has a code line with no
    // value line after it.
    const Case cases[] = {
            {"no markers", "0\r\nSECTION\r\n1\r\nX\r\n", Tavo::eInvalidDxfCode},
            {"code not a number", head + "9x1\r\n5\r\n", Tavo::eInvalidDxfCode},
            {"code out of range", head + "70000\r\n5\r\n", Tavo::eInvalidDxfCode},
            {"count too large", head + "90\r\n99999999999\r\n", Tavo::eInvalidDxfCode},
            {"code without value", head + "91", Tavo::eInvalidDxfCode},
            {"entry not starting with a name", head + "91\r\n1\r\n90\r\n1\r\n8\r\nA\r\n",
             Tavo::eOk},
            {"well formed", head + "91\r\n1\r\n8\r\nA\r\n90\r\n1\r\n", Tavo::eOk},
    };
    for (const Case &c : cases) {
        const std::filesystem::path path = folder / "broken.las";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the import reads it.
        std::ofstream(path, std::ios::binary) << c.text;
        // A new database for each case, so that a state X imported by one case cannot satisfy
        // another.
        KtDbDatabase other(true, true);
        KtString name;
        KtDbLayerState::ImportResult result = KtDbLayerState::kAlreadyExists;
        EXPECT_EQ(importLayerState(&other, wide(path).c_str(), name, result), c.expected) << c.name;
        EXPECT_EQ(KtDbLayerState::has(&other, KtString(L"X")), c.expected == Tavo::eOk) << c.name;
    }
    KtString name;
    KtDbLayerState::ImportResult result;
    EXPECT_EQ(importLayerState(db, wide(folder / "none.las").c_str(), name, result),
              Tavo::eFileNotFound);

    // An entry that does not start with its layer is refused; a stored entry whose layer no
    // longer opens is dropped.
    {
        const std::filesystem::path path = folder / "entry.las";
        std::ofstream(path, std::ios::binary) << head + "90\r\n1\r\n8\r\nA\r\n";
        KtDbLayerStateFileFiler filer;
        ASSERT_EQ(filer.readGroups(PvFileSystem::createFileBuf(
                          wide(path).c_str(), PvIO::eRead, PvIO::eShareRead, PvIO::eOpenExisting)),
                  Tavo::eOk);
        // Steps over the three groups of the head (0, 0 and 1). The filer then stands at the 90,
        // where an entry should begin with the 8 that carries its layer name.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(filer.readResBuf(nullptr), Tavo::eOk);
        LayerStateData::LayerState entry;
        EXPECT_THROW(entry.dxfIn(&filer), Tavo::ErrorStatus);
    }
    ASSERT_EQ(manager->saveLayerState(L"S", KtDbLayerStateManager::kAll), Tavo::eOk);
    // The state was saved with layers 0, Walls and Doors; with Doors erased the listing falls from
    // three names to two.
    change(doors, [](KtDbLayerTableRecord &l) { ASSERT_EQ(l.erase(), Tavo::eOk); });
    KtArray<KtString> layers;
    ASSERT_EQ(manager->getLayerStateLayers(layers, L"S"), Tavo::eOk);
    EXPECT_EQ(layers.length(), 2) << "0 and Walls";
    // A state without its 91 group: the mask query answers eNotApplicable.
    setItems(L"S", ktutBuildList(301, L"", 0));
    std::uint32_t mask = 0;
    EXPECT_EQ(manager->getLayerStateMask(L"S", mask), Tavo::eNotApplicable);
}

TEST_F(LayerStateTest, LayersOfAStateAreListedAddedAndRemoved)
{
    ASSERT_EQ(manager->saveLayerState(L"S", KtDbLayerStateManager::kAll), Tavo::eOk);
    const KtDbObjectId roof = addLayer(db, L"Roof");
    KtArray<KtString> layers;
    // Shows the two modes of the query: with the last argument true it lists layers the state
    // lacks and appends them after "kept"; without it the list is replaced.
    layers.append(KtString(L"kept"));
    ASSERT_EQ(manager->getLayerStateLayers(layers, L"S", true), Tavo::eOk);
    ASSERT_EQ(layers.length(), 2);
    EXPECT_STREQ(layers[1].kwszPtr(), L"Roof");
    ASSERT_EQ(manager->getLayerStateLayers(layers, L"S"), Tavo::eOk);
    EXPECT_EQ(layers.length(), 3) << "0, Walls, Doors";

    KtArray<KtDbObjectId> ids;
    EXPECT_EQ(manager->addLayerStateLayers(L"Missing", ids), Tavo::eOk) << "empty: not looked up";
    ids.append(roof);
    ids.append(walls);
    // The same missing state is an error as soon as there is an id to add.
    EXPECT_EQ(manager->addLayerStateLayers(L"Missing", ids), Tavo::eInvalidKey);
    change(walls, [](KtDbLayerTableRecord &l) { l.setIsOff(true); });
    ASSERT_EQ(manager->addLayerStateLayers(L"S", ids), Tavo::eOk);
    ASSERT_EQ(manager->getLayerStateLayers(layers, L"S"), Tavo::eOk);
    // Adding does not look for an entry already there: three layers plus Roof plus Walls again
    // gives five.
    EXPECT_EQ(layers.length(), 5) << "Roof, and Walls a second time";

    KtArray<KtString> gone;
    gone.append(KtString(L"Walls"));
    // Differs from "Roof" by case alone and so removes nothing. Of the five entries the two for
    // Walls go, leaving 0, Doors and Roof.
    gone.append(KtString(L"roof"));
    ASSERT_EQ(manager->removeLayerStateLayers(L"S", gone), Tavo::eOk);
    ASSERT_EQ(manager->getLayerStateLayers(layers, L"S"), Tavo::eOk);
    EXPECT_EQ(layers.length(), 3) << "both Walls entries go; names compare with case";
    EXPECT_EQ(manager->removeLayerStateLayers(L"Missing", gone), Tavo::eInvalidKey);
}

TEST_F(LayerStateTest, RenameAndDeleteTellTheReactors)
{
    ASSERT_EQ(manager->saveLayerState(L"A", 0), Tavo::eOk);
    ASSERT_EQ(manager->saveLayerState(L"B", 0), Tavo::eOk);
    reactor.heard.clear();
    // "a" finds the state "A" itself, so a change of case counts as a taken name, just like
    // renaming onto "B". Both refusals answer eKeyNotFound, and the reactors hear the attempt and
    // then its abort.
    EXPECT_EQ(manager->renameLayerState(L"A", L"a"), Tavo::eKeyNotFound);
    EXPECT_EQ(manager->renameLayerState(L"A", L"B"), Tavo::eKeyNotFound);
    EXPECT_EQ(manager->renameLayerState(L"A", L"C"), Tavo::eOk);
    EXPECT_EQ(reactor.heard,
              (std::vector<std::wstring>{L"toBeRenamed A>a", L"abortRename A>a", L"toBeRenamed A>B",
                                         L"abortRename A>B", L"toBeRenamed A>C", L"renamed A>C"}));
    reactor.heard.clear();
    EXPECT_EQ(manager->deleteLayerState(L"A"), Tavo::eKeyNotFound);
    // Deleting an unknown state is silent, whereas a refused rename is heard.
    EXPECT_TRUE(reactor.heard.empty());
    EXPECT_EQ(manager->deleteLayerState(L"C"), Tavo::eOk);
    EXPECT_EQ(reactor.heard, (std::vector<std::wstring>{L"toBeDeleted C", L"deleted C"}));
    EXPECT_FALSE(manager->hasLayerState(L"C"));
    // The set-up has registered this reactor already; a second registration is refused, and so is
    // a null one.
    EXPECT_FALSE(manager->addReactor(&reactor));
    EXPECT_FALSE(manager->addReactor(nullptr));
}

// Writes one drawing as DWG and as DXF, reads each into a database of its own and restores the
// state there.
TEST_F(LayerStateTest, StatesTravelThroughDwgAndDxf)
{
    change(walls, [](KtDbLayerTableRecord &l) { l.setIsOff(true); });
    ASSERT_EQ(manager->saveLayerState(L"Plan", KtDbLayerStateManager::kAll), Tavo::eOk);
    const std::wstring dwg = wide(folder / "states.dwg");
    const std::wstring dxf = wide(folder / "states.dxf");
    ASSERT_EQ(db->saveAs(dwg.c_str(), false, KtDb::kDwgAC1018, nullptr), Tavo::eOk);
    ASSERT_EQ(db->dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1018), Tavo::eOk);
    for (bool fromDwg : {true, false}) {
        // This local hides the fixture's helper of the same name inside the loop, so the layer is
        // checked through isOff.
        KtDbDatabase read(false, true);
        if (fromDwg) {
            ASSERT_EQ(read.readDwgFile(dwg.c_str()), Tavo::eOk);
            ASSERT_EQ(read.closeInput(true), Tavo::eOk);
        } else {
            ASSERT_EQ(read.dxfIn(dxf.c_str()), Tavo::eOk);
        }
        KtDbLayerStateManager *loaded = read.getLayerStateManager();
        ASSERT_TRUE(loaded->hasLayerState(L"Plan")) << fromDwg;
        const KtDbObjectId there = layerId(&read, L"Walls");
        // Turned on first, as the file brings the layer in switched off and the restore would
        // otherwise have nothing to show.
        change(there, [](KtDbLayerTableRecord &l) { l.setIsOff(false); });
        ASSERT_EQ(loaded->restoreLayerState(L"Plan"), Tavo::eOk);
        EXPECT_TRUE(isOff(there)) << fromDwg;
    }
}
