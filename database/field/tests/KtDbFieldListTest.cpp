// The field list: each field once in insertion order, and its DWG and DXF forms.

#include "KtDbFieldList.h"

#include "KtDbDatabase.h"
#include "KtDbHandleTable.h"
#include "KtDbStub.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestFiler.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A field list is checked through its own calls, then through a DWG record and DXF groups. The
// members are plain closed objects from fieldListMember, since the list works with ids, and
// fieldListIds copies the list out so that order and content are compared in one step. The filing
// tests add b before a, against the order in which the objects were made. Several loads go into
// lists that already hold an entry, which shows whether that entry is replaced or kept.
class KtDbFieldListTest : public PvXrecDbTest
{
protected:
    /// A plain object of the database, closed.
    KtDbObjectId fieldListMember()
    {
        KtDbObject *object = added(new KtDbObject);
        const KtDbObjectId id = object->objectId();
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    static std::vector<KtDbObjectId> fieldListIds(const KtDbFieldList &list)
    {
        std::vector<KtDbObjectId> ids;
        for (int i = 0; i < list.fieldCount(); ++i)
            ids.push_back(list.getFieldAt(i));
        return ids;
    }

    static std::string fieldListHandle(KtDbObjectId id)
    {
        std::string text;
        const KtString wide(id.handle());
        for (const wchar_t *at = wide.kwszPtr(); *at; ++at)
            text += static_cast<char>(*at);
        return text;
    }
};

TEST_F(KtDbFieldListTest, ListsEachFieldOnceAndRemovesTheFirstEntry)
{
    const KtDbObjectId a = fieldListMember();
    const KtDbObjectId b = fieldListMember();
    const KtDbObjectId c = fieldListMember();
    KtDbFieldList list;
    list.addField(a);
    list.addField(b);
    // The second a is ignored and does not move the first: a, b, a, c lists as a, b, c.
    list.addField(a);
    list.addField(c);
    EXPECT_EQ(fieldListIds(list), (std::vector<KtDbObjectId>{a, b, c}));
    // With three entries, the indexes -1 and 3 lie just outside and answer a null id.
    EXPECT_TRUE(list.getFieldAt(-1).isNull());
    EXPECT_TRUE(list.getFieldAt(3).isNull());

    // Removing an id that is not listed succeeds and changes nothing.
    EXPECT_EQ(list.removeField(fieldListMember()), Tavo::eOk);
    EXPECT_EQ(list.fieldCount(), 3);
    // Through the object protocol, as a caller that knows only KtDbObject removes a field.
    KtDbObject &asObject = list;
    EXPECT_EQ(asObject.removeField(a), Tavo::eOk);
    EXPECT_EQ(fieldListIds(list), (std::vector<KtDbObjectId>{b, c}));
}

TEST_F(KtDbFieldListTest, DwgCarriesCountFlagAndLiveIds)
{
    const KtDbObjectId a = fieldListMember();
    const KtDbObjectId b = fieldListMember();
    // The id of a field that was erased and purged since: its stub is free.
    KtDbHandleTable table(nullptr);
    KtDbHandle handle;
    // The list below gets an id that points at this stub, so table has to stay alive as long as
    // that id is used.
    KtDbStub *freed = table.allocStub(handle);
    ASSERT_NE(freed, nullptr);
    table.freeStub(freed);

    KtDbFieldList list;
    list.addField(b);
    list.addField(KtDbObjectId(freed));
    list.addField(a);
    PvXrecTestFiler filer;
    ASSERT_EQ(list.dwgOutFields(&filer), Tavo::eOk);

    // After the common data: the count, then the flag, then the ids.
    filer.rewindForRead();
    KtDbObject plain;
    ASSERT_EQ(plain.dwgInFields(&filer), Tavo::eOk);
    int count = 0;
    // Starts true, so the false expected below must come from the record.
    bool flag = true;
    EXPECT_EQ(filer.readInt32(&count), Tavo::eOk);
    EXPECT_EQ(filer.readBoolean(&flag), Tavo::eOk);
    // The freed entry is counted on writing and dropped on reading, so three entries written come
    // back as two.
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(flag);

    filer.rewindForRead();
    KtDbFieldList back;
    // If the load merely added to the list, this a would stay in front and the result would be a,
    // b.
    back.addField(a);
    ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(fieldListIds(back), (std::vector<KtDbObjectId>{b, a}));
}

TEST_F(KtDbFieldListTest, FalseDwgCountsFailWithoutReadingOn)
{
    for (const int count : {-1, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        PvXrecTestFiler filer;
        KtDbObject plain;
        // Writes the common object data, so that the reader meets the false count where it expects
        // the real one.
        ASSERT_EQ(plain.dwgOutFields(&filer), Tavo::eOk);
        (void)filer.writeInt32(count);
        (void)filer.writeBoolean(true);
        filer.rewindForRead();
        KtDbFieldList list;
        EXPECT_NE(list.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(list.fieldCount(), 0);
    }
}

TEST_F(KtDbFieldListTest, DxfKeepsTheOrderOfTheIds)
{
    const KtDbObjectId a = fieldListMember();
    const KtDbObjectId b = fieldListMember();
    auto *list = static_cast<KtDbFieldList *>(added(new KtDbFieldList));
    list->addField(b);
    list->addField(a);
    PvXrecDxfRecorder out;
    ASSERT_EQ(list->dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(list->close(), Tavo::eOk);
    std::vector<short> codes = out.codes();
    // Skips the groups of the common object data; the first group 100 opens the list's own part.
    const auto marker = std::find(codes.begin(), codes.end(), short(100));
    ASSERT_NE(marker, codes.end());
    EXPECT_EQ(std::vector<short>(marker, codes.end()),
              (std::vector<short>{100, 90, 330, 330, 100}));
    const std::size_t at = marker - codes.begin();
    EXPECT_EQ(out.groups[at].text, L"AcDbIdSet");
    EXPECT_EQ(out.groups[at + 1].integer, 2);
    EXPECT_EQ(out.groups[at + 2].id, b);
    EXPECT_EQ(out.groups[at + 3].id, a);
    EXPECT_EQ(out.groups[at + 4].text, L"AcDbFieldList");

    // A count that disagrees is passed over: the 330 groups are the list. Without the marker
    // nothing is read and the list stays as it was.
    PvXrecDxfObjects in(db, "0\nFIELDLIST\n5\n2A\n330\n0\n100\nAcDbIdSet\n90\n7\n330\n"
                                    + fieldListHandle(b) + "\n330\n" + fieldListHandle(a)
                                    + "\n100\nAcDbFieldList\n"
                                      "0\nFIELDLIST\n5\n2B\n330\n0\n100\nAcDbOther\n330\n"
                                    + fieldListHandle(a) + "\n");
    KtDbFieldList first;
    first.addField(a);
    ASSERT_EQ(first.dxfIn(in.filer.get()), Tavo::eOk);
    EXPECT_EQ(fieldListIds(first), (std::vector<KtDbObjectId>{b, a}));
    // Reads on in the same filer, so it gets the second object because first has already taken the
    // one before it.
    KtDbFieldList second;
    second.addField(b);
    (void)second.dxfIn(in.filer.get());
    EXPECT_EQ(fieldListIds(second), (std::vector<KtDbObjectId>{b}));
}

} // namespace
