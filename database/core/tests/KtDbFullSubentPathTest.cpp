// Full subentity paths: value semantics and their DWG form through the in-memory filer.
#include "KtDbFullSubentPath.h"

#include "KtDbDwgFilerBase.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PathFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    int filerType() const override { return KtDb::kCopyFiler; }

    void rewind() { (void)buffer().setPosition(0); }
};

// Ids compare by stub address and are never opened: distinct addresses serve as ids.
KtDbObjectId fakeId(int n)
{
    static char stubs[8];
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(&stubs[n]));
}

KtRxClass *someClass()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    return KtRxObject::desc();
}

} // namespace

TEST(KtDbFullSubentPath, CopiesAreDeepAndSized)
{
    KtDbObjectIdArray ids(20, 4);
    ids.append(fakeId(1));
    ids.append(fakeId(2));
    const KtDbFullSubentPath given(ids, KtDbSubentId(5, 7, someClass()));
    EXPECT_EQ(given.objectIds().physicalLength(), 20);
    EXPECT_EQ(given.objectIds().growLength(), 4);

    KtDbFullSubentPath copy(given);
    EXPECT_EQ(copy, given);
    EXPECT_EQ(copy.objectIds().physicalLength(), 2);
    EXPECT_EQ(copy.objectIds().growLength(), 8);
    copy.objectIds()[0] = fakeId(3);
    EXPECT_EQ(given.objectIds()[0], fakeId(1));

    // Assignment keeps a buffer with room and replaces one without.
    KtDbFullSubentPath roomy(given);
    roomy = KtDbFullSubentPath(fakeId(4), 1, 2);
    EXPECT_EQ(roomy.objectIds().physicalLength(), 2);
    EXPECT_EQ(roomy.objectIds().length(), 1);
    KtDbFullSubentPath small(fakeId(4), 1, 2);
    small = given;
    EXPECT_EQ(small.objectIds().physicalLength(), 2);
    EXPECT_EQ(small, given);
    small = small;
    EXPECT_EQ(small, given);
}

TEST(KtDbFullSubentPath, EqualityNeedsOrderAndTheWholeSubentId)
{
    KtDbObjectIdArray forward;
    forward.append(fakeId(1));
    forward.append(fakeId(2));
    KtDbObjectIdArray backward;
    backward.append(fakeId(2));
    backward.append(fakeId(1));
    const KtDbSubentId subent(5, 3, someClass());
    EXPECT_NE(KtDbFullSubentPath(forward, subent), KtDbFullSubentPath(backward, subent));
    EXPECT_NE(KtDbFullSubentPath(forward, subent),
              KtDbFullSubentPath(forward, KtDbSubentId(5, 3, nullptr)));
    EXPECT_EQ(KtDbFullSubentPath(forward, subent), KtDbFullSubentPath(forward, subent));
}

TEST(KtDbFullSubentPath, DwgFormRoundTrip)
{
    KtDbObjectIdArray ids;
    ids.append(fakeId(1));
    ids.append(fakeId(2));
    KtDbHandleArray handles;
    handles.append(KtDbHandle(0x2A));
    handles.append(KtDbHandle(0xBEEF));

    struct Case
    {
        std::int64_t index;
        bool writeHandles;
        std::int64_t readIndex;
        int readHandles;
    };

    // The index goes as its low 32 bits, read back sign-extended; the flag off writes M = 0.
    const Case cases[] = {{(std::int64_t(1) << 32) + 5, true, 5, 2}, {-1, false, -1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        PathFiler filer;
        ASSERT_EQ(dwgOutForKtDbFullSubentPath(ids, KtDbSubentId(3, c.index), handles,
                                              c.writeHandles, &filer),
                  Tavo::eOk);
        filer.rewind();
        // The ids read come after those the path already has; type 3 clears the class.
        KtDbFullSubentPath path(fakeId(7), KtDbSubentId(5, 0, someClass()));
        KtDbHandleArray read;
        ASSERT_EQ(dwgInForKtDbFullSubentPath(path, read, &filer), Tavo::eOk);
        ASSERT_EQ(path.objectIds().length(), 3);
        EXPECT_EQ(path.objectIds()[0], fakeId(7));
        EXPECT_EQ(path.objectIds()[2], fakeId(2));
        EXPECT_EQ(path.subentId(), KtDbSubentId(3, c.readIndex, nullptr));
        ASSERT_EQ(read.length(), c.readHandles);
        if (c.readHandles) {
            EXPECT_EQ(read[1], KtDbHandle(0xBEEF));
        }
    }
}

TEST(KtDbFullSubentPath, DwgFormEdges)
{
    // No ids: one Int32 0, and reading it changes nothing.
    PathFiler empty;
    KtDbHandleArray none;
    ASSERT_EQ(dwgOutForKtDbFullSubentPath(KtDbObjectIdArray(), KtDbSubentId(5, 9), none, true,
                                          &empty),
              Tavo::eOk);
    empty.rewind();
    int n = -1;
    ASSERT_EQ(empty.readInt32(&n), Tavo::eOk);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(empty.readInt32(&n), Tavo::eEndOfFile);
    empty.resetFilerStatus();
    empty.rewind();
    KtDbFullSubentPath path(fakeId(1), KtDbSubentId(5, 4, someClass()));
    const KtDbFullSubentPath before(path);
    ASSERT_EQ(dwgInForKtDbFullSubentPath(path, none, &empty), Tavo::eOk);
    EXPECT_EQ(path, before);

    // Type 5 keeps the class; an empty handle text is not kept.
    PathFiler typed;
    (void)typed.writeInt32(1);
    (void)typed.writeSoftPointerId(fakeId(2));
    (void)typed.writeUInt32(5);
    (void)typed.writeInt32(8);
    (void)typed.writeInt32(2);
    (void)typed.writeString(L"");
    (void)typed.writeString(L"1F");
    typed.rewind();
    KtDbHandleArray handles;
    ASSERT_EQ(dwgInForKtDbFullSubentPath(path, handles, &typed), Tavo::eOk);
    EXPECT_EQ(path.subentId(), KtDbSubentId(5, 8, someClass()));
    ASSERT_EQ(handles.length(), 1);
    EXPECT_EQ(handles[0], KtDbHandle(0x1F));

    // Counts beyond the data: reading stops at the first failure and reports it.
    for (const bool idsShort : {true, false}) {
        PathFiler shortData;
        (void)shortData.writeInt32(idsShort ? 0x7FFFFFFF : 1);
        (void)shortData.writeSoftPointerId(fakeId(3));
        if (!idsShort) {
            (void)shortData.writeUInt32(2);
            (void)shortData.writeInt32(0);
            (void)shortData.writeInt32(0x7FFFFFFF);
            (void)shortData.writeString(L"A");
        }
        shortData.rewind();
        KtDbFullSubentPath target;
        KtDbHandleArray got;
        EXPECT_EQ(dwgInForKtDbFullSubentPath(target, got, &shortData), Tavo::eEndOfFile);
        EXPECT_EQ(target.objectIds().length(), 1);
        EXPECT_EQ(target.subentId().type(), idsShort ? 0u : 2u);
        EXPECT_EQ(got.length(), idsShort ? 0 : 1);
    }
}
