#include "COrelClipboardManagerSession.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtGeVector3d.h"
#include "PvSysvarTestSupport.h"
#include "TavoNameToRegVarLink.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

using Session = COrelClipboardManagerSession;

/// COPYCLIPFORMATS holds text for the scope, with the name maps built.
class ClipboardFormatsSetting
{
public:
    explicit ClipboardFormatsSetting(const wchar_t *text)
    {
        std::wcsncpy(m_saved, g_regCOPYCLIPFORMATS, kRegVarTextSize);
        std::wcsncpy(g_regCOPYCLIPFORMATS, text, kRegVarTextSize - 1);
    }

    ~ClipboardFormatsSetting() { std::wcsncpy(g_regCOPYCLIPFORMATS, m_saved, kRegVarTextSize); }

private:
    PvSysvarMapsScope m_maps;
    wchar_t m_saved[kRegVarTextSize];
};

/// Appends a line from start to end to db's model space; its id.
KtDbObjectId clipboardAppendLine(KtDbDatabase &db, const KtGePoint3d &start, const KtGePoint3d &end)
{
    KtDbBlockTable *table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId spaceId = table->modelSpaceId();
    (void)table->close();
    KtDbObject *object = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(object, spaceId, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId id;
    auto *line = new KtDbLine(start, end);
    EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, line), Tavo::eOk);
    (void)line->close();
    (void)object->close();
    return id;
}

} // namespace

TEST(COrelClipboardManagerSession, StartsWithSevenFormatsAndNothingSelected)
{
    const Session session;

    const struct
    {
        const wchar_t *name;
        KtDb::KtDbDwgVersion version;
        Session::ClipboardStructureTypes structure;
        Session::PermissionType permission;
    } rows[] = {
            {L"Drawing.r14", KtDb::kDwgAC1014, Session::kStructureR14, Session::kPermission0},
            {L"Drawing.r15", KtDb::kDwgAC1015, Session::kStructureR15, Session::kPermission0},
            {L"Drawing.r16", KtDb::kDwgAC1018, Session::kStructureR15, Session::kPermission0},
            {L"Drawing.r17", KtDb::kDwgAC1021, Session::kStructureR17, Session::kPermission0},
            {L"Drawing.r18", KtDb::kDwgAC1024, Session::kStructureR17, Session::kPermission0},
            {L"Embed Source", KtDb::kDwgAC1027, Session::kStructureEmbedded, Session::kPermission1},
            {L"Drawing.r19", KtDb::kDwgAC1024, Session::kStructureR17, Session::kPermission0},
    };

    ASSERT_EQ(session.formatCount(), 7);
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_STREQ(session.formatName(row).WChar_str(), rows[row].name);
        EXPECT_EQ(session.formatVersion(row), rows[row].version);
        EXPECT_EQ(session.structureType(row), rows[row].structure);
        EXPECT_EQ(session.permission(row), rows[row].permission);
        EXPECT_EQ(session.formatId(row), 0u) << "no clipboard formats on this platform";
    }
    EXPECT_TRUE(session.selectedFormats().empty());
    EXPECT_TRUE(session.isCopyTransactionIdle());
    EXPECT_TRUE(session.cloneTransform().isEqualTo(KtGeMatrix3d::kIdentity));
}

TEST(COrelClipboardManagerSession, SelectsByCopyClipFormats)
{
    const struct
    {
        const wchar_t *setting;
        std::vector<int> rows;
    } cases[] = {
            {L"R19, R18, OLE", {6, 4, 5}},
            {L"AUTO", {}},
            {L"OLE, AUTO", {5}},
            {L"R18,r18, R18", {4}},
            {L"R21, R14", {7, 0}},
            {L"R19,\tR18 ", {6, 4}}, // a tab is a blank as well
            {L"auto", {}},           // "AUTO" only in upper case switches to automatic
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.setting)));
        const ClipboardFormatsSetting setting(c.setting);
        Session session;
        session.addFormat(Session::kUserFormats);
        EXPECT_EQ(session.selectedFormats(), c.rows);
    }
    const ClipboardFormatsSetting setting(L"R21");
    Session session;
    session.supportCADsAccordingUserSetting();
    ASSERT_EQ(session.formatCount(), 8);
    EXPECT_STREQ(session.formatName(7).WChar_str(), L"Drawing.r21");
    EXPECT_EQ(session.formatVersion(7), KtDb::kDwgAC1027);
    EXPECT_EQ(session.structureType(7), Session::kStructureR17);
    EXPECT_EQ(session.permission(7), Session::kPermission1);
}

TEST(COrelClipboardManagerSession, AddFormatCodes)
{
    Session session;
    session.addFormat(3);
    session.addFormat(Session::kAllFormats);
    session.addFormat(Session::kNoFormats);
    session.addFormat(Session::kSpecialFormat);
    session.addFormat(Session::kSpecialFormat);
    // Row numbers outside the table name no format.
    session.addFormat(7);
    session.addFormat(-1);
    session.addFormat(L"auto");
    session.addFormat(L"ole");
    session.addFormat(nullptr);
    EXPECT_EQ(session.selectedFormats(),
              (std::vector<int>{3, 0, 1, 2, 4, 5, 6, Session::kSpecialFormat}));
}

TEST(COrelClipboardManagerSession, CopyTransaction)
{
    Session session;
    EXPECT_EQ(session.startCopyTransaction(nullptr), 0);
    EXPECT_EQ(session.startCopyTransaction(nullptr), 1);
    EXPECT_FALSE(session.isCopyTransactionIdle());
    // Without a pending copy the copy event leaves the transaction running.
    session.onCopyEvent();
    EXPECT_FALSE(session.isCopyTransactionIdle());
    session.copyRequest().set(new KtDbDatabase(false, true), KtGePoint3d(1, 2, 3));
    session.onCopyEvent();
    EXPECT_TRUE(session.isCopyTransactionIdle());
    EXPECT_FALSE(session.copyRequest().isEmpty());

    EXPECT_EQ(session.startCopyTransaction(nullptr), 0);
    session.abortCopyTransaction();
    EXPECT_TRUE(session.isCopyTransactionIdle());
    EXPECT_TRUE(session.copyRequest().isEmpty());
    EXPECT_EQ(session.copyRequest().database(), nullptr);
    session.endCopyTransaction();
    EXPECT_TRUE(session.isCopyTransactionIdle());

    // A session that ends with a pending copy frees its database.
    Session pending;
    pending.copyRequest().set(new KtDbDatabase(false, true), KtGePoint3d());
}

TEST(COrelClipboardManagerSession, CopyAndPasteTransferNothing)
{
    Session session;
    KtArray<KtDbObjectId> ids;
    KtArray<KtGePoint3d> points;
    EXPECT_EQ(session.copy(nullptr, ids, points), RTNORM);
    Session::SourceInfo source;
    source.source = 42;
    EXPECT_EQ(session.paste(ids, points, source), nullptr);
    EXPECT_EQ(source.source, 0);
    EXPECT_TRUE(session.pasteRequest().isEmpty());
    EXPECT_EQ(ids.length(), 0);
}

TEST(COrelClipboardManagerSession, ModelSpaceObjectsAndClonedEntities)
{
    const PvSysvarTestDrawing drawing;
    KtDbDatabase &db = *drawing.database();
    const KtDbObjectId first = clipboardAppendLine(db, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId erased = clipboardAppendLine(db, KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0));
    const KtDbObjectId last = clipboardAppendLine(db, KtGePoint3d(0, 2, 0), KtGePoint3d(1, 2, 0));
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, erased, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(object->erase(), Tavo::eOk);
        (void)object->close();
    }
    Session session;
    KtArray<KtDbObjectId> ids;
    session.getObjectsFromModelSpace(&db, ids);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], first);
    EXPECT_EQ(ids[1], last);
    session.getObjectsFromModelSpace(nullptr, ids);
    EXPECT_EQ(ids.length(), 2);

    KtGeMatrix3d move;
    move.setTranslation(KtGeVector3d(10, 20, 30));
    session.setCloneTransform(move);
    session.entityWasCloned(first, last, false);
    session.entityWasCloned(first, KtDbObjectId(), false);
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenKtDbEntity(entity, last, KtDb::kForRead), Tavo::eOk);
    const KtGePoint3d start = KtDbLine::cast(entity)->startPoint();
    (void)entity->close();
    EXPECT_NEAR(start.x, 10.0, 1e-12);
    EXPECT_NEAR(start.y, 22.0, 1e-12);
    EXPECT_NEAR(start.z, 30.0, 1e-12);
}

TEST(COrelClipboardManagerSession, ChangeExtension)
{
    const struct
    {
        const wchar_t *text;
        int size;
        bool changed;
        const wchar_t *result;
    } cases[] = {
            {L"copy.part.tmp", 32, true, L"copy.part.dwg"},
            {L"noextension", 32, false, L"noextension"},
            {L"/tmp/a.d/name", 32, false, L"/tmp/a.d/name"},
            {L"a.b", 6, true, L"a.dwg"},
            {L"a.b", 5, false, L"a.b"}, // "a.dwg" and its terminator need six
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        wchar_t buffer[32];
        std::wcscpy(buffer, c.text);
        EXPECT_EQ(changeExtension(buffer, c.size, L"dwg"), c.changed);
        EXPECT_STREQ(buffer, c.result);
    }
}
