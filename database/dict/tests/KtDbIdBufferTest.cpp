// The id buffer: its list and its DWG and DXF forms, where a file drops erased and null ids.

#include "KtDbIdBuffer.h"

#include "KtDbDatabase.h"
#include "PvDwgFileStreamFiler.h"
#include "PvFlatMemBuf.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestFiler.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class KtDbIdBufferTest : public PvXrecDbTest
{
protected:
    /// A plain object of the database, closed; erased when asked.
    KtDbObjectId idBufferMember(bool erased)
    {
        KtDbObject *object = added(new KtDbObject);
        if (erased) {
            EXPECT_EQ(object->erase(), Tavo::eOk);
        }
        const KtDbObjectId id = object->objectId();
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    /// The ids of the 330 groups that buffer writes to DXF.
    static std::vector<KtDbObjectId> idBufferDxfIds(const KtDbIdBuffer &buffer)
    {
        PvXrecDxfRecorder out;
        EXPECT_EQ(buffer.dxfOutFields(&out), Tavo::eOk);
        std::vector<KtDbObjectId> ids;
        bool marker = false;
        for (const PvXrecGroup &group : out.groups) {
            marker = marker || (group.code == 100 && group.text == L"AcDbIdBuffer");
            if (marker && group.code == 330)
                ids.push_back(group.id);
        }
        EXPECT_TRUE(marker);
        return ids;
    }
};

TEST_F(KtDbIdBufferTest, FileDropsErasedAndNullIdsOtherFilersKeepEveryId)
{
    const KtDbObjectId live = idBufferMember(false);
    const KtDbObjectId gone = idBufferMember(true);
    KtDbIdBuffer buffer;
    for (const KtDbObjectId &id : {live, KtDbObjectId(), gone, live})
        ASSERT_EQ(buffer.addId(id), Tavo::eOk);
    EXPECT_EQ(buffer.numIds(), 4);
    EXPECT_EQ(buffer.newIterator(), nullptr);

    // DXF carries the whole list, erased and null ids included.
    const std::vector<KtDbObjectId> dxf = idBufferDxfIds(buffer);
    EXPECT_EQ(dxf, (std::vector<KtDbObjectId>{live, KtDbObjectId(), gone, live}));

    // A copy gives back exactly the list.
    {
        PvXrecTestFiler copy(KtDb::kCopyFiler);
        ASSERT_EQ(buffer.dwgOutFields(&copy), Tavo::eOk);
        copy.rewindForRead();
        KtDbIdBuffer back;
        ASSERT_EQ(back.dwgInFields(&copy), Tavo::eOk);
        EXPECT_EQ(idBufferDxfIds(back), dxf);
    }

    // A file leaves out the erased id on the way out and the null one on the way in.
    auto *stored = static_cast<KtDbIdBuffer *>(added(new KtDbIdBuffer));
    for (const KtDbObjectId &id : dxf)
        ASSERT_EQ(stored->addId(id), Tavo::eOk);
    PvFlatMemBuf buf;
    {
        PvDwgFileStreamFiler writer;
        (void)writer.setDatabase(db);
        (void)writer.setDwgVer(KtDb::kDwgAC1018, KtDb::kMaintenanceReleaseCurrent);
        writer.openW(&buf, nullptr);
        ASSERT_EQ(stored->dwgOutFields(&writer), Tavo::eOk);
        writer.close();
    }
    buf.rewind();
    PvDwgFileStreamFiler reader;
    (void)reader.setDatabase(db);
    (void)reader.setDwgVer(KtDb::kDwgAC1018, KtDb::kMaintenanceReleaseCurrent);
    reader.openR(&buf, nullptr);
    auto *read = static_cast<KtDbIdBuffer *>(added(new KtDbIdBuffer));
    ASSERT_EQ(read->dwgInFields(&reader), Tavo::eOk);
    EXPECT_EQ(idBufferDxfIds(*read), (std::vector<KtDbObjectId>{live, live}));
    EXPECT_EQ(read->close(), Tavo::eOk);
    EXPECT_EQ(stored->close(), Tavo::eOk);

    buffer.removeAll();
    EXPECT_EQ(buffer.numIds(), 0);
}

TEST_F(KtDbIdBufferTest, FalseCountsFailWithoutReadingOn)
{
    for (const int count : {-1, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        PvXrecTestFiler filer(KtDb::kCopyFiler);
        KtDbObject plain;
        ASSERT_EQ(plain.dwgOutFields(&filer), Tavo::eOk);
        (void)filer.writeUInt8(0);
        (void)filer.writeInt32(count);
        filer.rewindForRead();
        KtDbIdBuffer buffer;
        EXPECT_NE(buffer.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(buffer.numIds(), 0);
    }
}

TEST_F(KtDbIdBufferTest, DxfReadAppendsEveryIdAfterTheMarker)
{
    PvXrecDxfObjects in(db, "0\nIDBUFFER\n5\n2A\n330\n0\n100\nAcDbIdBuffer\n"
                            "330\n1F\n330\n1F\n70\n3\n330\n20\n"
                            "0\nIDBUFFER\n5\n2B\n330\n0\n100\nAcDbOther\n330\n1F\n");
    KtDbIdBuffer first;
    ASSERT_EQ(first.dxfIn(in.filer.get()), Tavo::eOk);
    EXPECT_EQ(first.numIds(), 3);
    const std::vector<KtDbObjectId> ids = idBufferDxfIds(first);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[0], ids[2]);

    // Without the marker no group is taken for an id.
    KtDbIdBuffer second;
    (void)second.dxfIn(in.filer.get());
    EXPECT_EQ(second.numIds(), 0);
}

} // namespace
