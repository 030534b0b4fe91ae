// Reactors watching a database while it reads a DXF file hear every object made, opened for
// change and closed, whether they were attached before the load or by another reactor during it.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbEntity.h"
#include "KtDbLine.h"
#include "KtDbObjectReactor.h"
#include "KtDbOpenObjectAs.h"
#include "KtRxClass.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

std::string reactorHandleText(const KtDbObject *object)
{
    KtDbHandle handle;
    object->getKtDbHandle(handle);
    wchar_t text[32] = {};
    handle.getIntoAsciiBuffer(text);
    return std::string(text, text + std::wcslen(text));
}

// Three lines in model space of a new drawing, written as text: the smallest drawing whose
// entities pass the whole path of a load (made, read, attached to their block, closed). The
// lines' handles come back in handles.
std::wstring reactorLoadDrawing(PvTempDir &temp, std::vector<std::string> &handles)
{
    KtDbDatabase db(true, true);
    KtDbBlockTable *blocks = nullptr;
    EXPECT_EQ(db.getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    EXPECT_EQ(blocks->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)blocks->close();
    for (int i = 0; i < 3; ++i) {
        auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, line), Tavo::eOk);
        handles.push_back(reactorHandleText(line));
        (void)line->close();
    }
    (void)model->close();
    const std::wstring path = temp.wpath("in.dxf");
    EXPECT_EQ(db.dxfOut(path.c_str(), 16), Tavo::eOk);
    return path;
}

// What a database reactor hears of the lines, one "call handle" entry each, and how often it
// hears each call of every object.
struct ReactorLoadRecorder : KtDbDatabaseReactor
{
    std::vector<std::string> lines;
    std::map<std::string, int> calls;
    // Attached by this reactor when it hears the first line appended.
    KtDbDatabaseReactor *late = nullptr;
    KtDbObjectReactor *spaceWatcher = nullptr;

    void hear(const char *call, const KtDbObject *object)
    {
        ++calls[call];
        if (!KtDbLine::cast(object) && !KtDbBlockTableRecord::cast(object))
            return;
        lines.push_back(std::string(call) + " " + reactorHandleText(object));
    }

    void objectAppended(const KtDbDatabase *db, const KtDbObject *object) override
    {
        hear("appended", object);
        if (KtDbLine::cast(object) && late) {
            db->addReactor(late);
            late = nullptr;
            if (spaceWatcher) {
                KtDbObject *space = nullptr;
                if (ktdbOpenKtDbObject(space, object->ownerId(), KtDb::kForRead) == Tavo::eOk) {
                    space->addReactor(spaceWatcher);
                    (void)space->close();
                }
            }
        }
    }

    void objectOpenedForModify(const KtDbDatabase *, const KtDbObject *object) override
    {
        hear("openedForModify", object);
    }

    void objectModified(const KtDbDatabase *, const KtDbObject *object) override
    {
        hear("modified", object);
    }

    void objectErased(const KtDbDatabase *, const KtDbObject *object, bool) override
    {
        hear("erased", object);
    }
};

// What an object reactor on the model space record hears.
struct SpaceRecorder : KtDbObjectReactor
{
    std::map<std::string, int> calls;

    void openedForModify(const KtDbObject *) override { ++calls["openedForModify"]; }

    void modified(const KtDbObject *) override { ++calls["modified"]; }

    void objectClosed(KtDbObjectId) override { ++calls["closed"]; }
};

class PvDbDxfLoadReactorTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        m_path = reactorLoadDrawing(m_temp, m_handles);
    }

    const wchar_t *writeDrawing() const { return m_path.c_str(); }

    std::vector<std::string> m_handles;
    std::wstring m_path;

    PvTempDir m_temp{"dxfloadreactor"};
};

} // namespace

// The model space record's handle in db.
std::string reactorModelHandle(KtDbDatabase &db)
{
    KtDbBlockTable *blocks = nullptr;
    EXPECT_EQ(db.getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    EXPECT_EQ(blocks->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
    (void)blocks->close();
    const std::string handle = reactorHandleText(model);
    (void)model->close();
    return handle;
}

TEST_F(PvDbDxfLoadReactorTest, AReactorAttachedBeforeTheLoadHearsEachEntityJoinItsBlockAndClose)
{
    KtDbDatabase db(false, true);
    ReactorLoadRecorder early;
    db.addReactor(&early);
    ASSERT_EQ(db.dxfIn(writeDrawing()), Tavo::eOk);
    db.removeReactor(&early);

    // Each line is taken by the model space record, opened for change and modified, and then
    // closed for the first time, which opens it for change and tells its append and change.
    const std::string model = reactorModelHandle(db);
    std::vector<std::string> expected;
    for (const std::string &handle : m_handles)
        for (const std::string &heard :
             {"openedForModify " + model, "modified " + model, "openedForModify " + handle,
              "appended " + handle, "modified " + handle})
            expected.push_back(heard);
    ASSERT_GE(early.lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(early.lines.end() - expected.size(), early.lines.end()),
              expected);
}

TEST_F(PvDbDxfLoadReactorTest, ReactorsAttachedDuringTheLoadHearWhatFollows)
{
    // The first runs alone, for what a whole load tells.
    std::map<std::string, int> whole;
    {
        KtDbDatabase db(false, true);
        ReactorLoadRecorder alone;
        db.addReactor(&alone);
        ASSERT_EQ(db.dxfIn(writeDrawing()), Tavo::eOk);
        db.removeReactor(&alone);
        whole = alone.calls;
    }

    KtDbDatabase db(false, true);
    ReactorLoadRecorder early;
    ReactorLoadRecorder late;
    SpaceRecorder space;
    early.late = &late;
    early.spaceWatcher = &space;
    db.addReactor(&early);
    ASSERT_EQ(db.dxfIn(writeDrawing()), Tavo::eOk);
    db.removeReactor(&early);
    db.removeReactor(&late);
    EXPECT_EQ(early.calls, whole);

    // The late one came in at the first line's append, which its change follows; the two lines
    // after it pass the whole path.
    const std::string model = reactorModelHandle(db);
    std::vector<std::string> expected = {"modified " + m_handles[0]};
    for (const std::string &handle : {m_handles[1], m_handles[2]})
        for (const std::string &heard :
             {"openedForModify " + model, "modified " + model, "openedForModify " + handle,
              "appended " + handle, "modified " + handle})
            expected.push_back(heard);
    EXPECT_EQ(late.lines, expected);

    // The model space record, watched from the first line on, is opened for change, modified and
    // closed for each of the two lines that join it after.
    const std::map<std::string, int> perLine = {
            {"closed", 2}, {"modified", 2}, {"openedForModify", 2}};
    EXPECT_EQ(space.calls, perLine);
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(db.currentSpaceId(), record, KtDb::kForWrite), Tavo::eOk);
    record->removeReactor(&space);
    (void)record->close();
}

TEST_F(PvDbDxfLoadReactorTest, ABlockRecordNobodyWatchedTellsItsFirstChangeAfterTheLoad)
{
    // Nothing listens while the lines join model space; a reactor attached afterwards hears the
    // record's next change as it hears that of any closed record.
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(writeDrawing()), Tavo::eOk);
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(db.currentSpaceId(), record, KtDb::kForRead), Tavo::eOk);
    std::vector<std::string> listed;
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(record->newIterator(it), Tavo::eOk);
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eOk);
        listed.push_back(reactorHandleText(entity));
        (void)entity->close();
    }
    delete it;
    (void)record->close();
    EXPECT_EQ(listed, m_handles);

    ReactorLoadRecorder after;
    SpaceRecorder space;
    db.addReactor(&after);
    ASSERT_EQ(ktdbOpenObjectAs(db.currentSpaceId(), record, KtDb::kForWrite), Tavo::eOk);
    record->addReactor(&space);
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    KtDbObjectId id;
    ASSERT_EQ(record->appendKtDbEntity(id, line), Tavo::eOk);
    (void)line->close();
    (void)record->close();
    db.removeReactor(&after);

    const std::string model = reactorModelHandle(db);
    EXPECT_EQ(after.lines.front(), "openedForModify " + model);
    EXPECT_EQ(std::count(after.lines.begin(), after.lines.end(), "modified " + model), 1);
    const std::map<std::string, int> once = {
            {"closed", 1}, {"modified", 1}, {"openedForModify", 1}};
    EXPECT_EQ(space.calls, once);
    ASSERT_EQ(ktdbOpenObjectAs(db.currentSpaceId(), record, KtDb::kForWrite), Tavo::eOk);
    record->removeReactor(&space);
    (void)record->close();
}
