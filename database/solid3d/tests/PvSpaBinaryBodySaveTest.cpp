// A region holding binary modeler data that an older file's form cannot hold (text in DXF
// before 2013 and DWG before 2004) is saved with an empty body: the save succeeds, the open
// drawing keeps the data and a later 2013 save still carries it. DWG 2004 to 2010 records hold
// the data as it is, a tab or a 127 too. Text data goes to every version.

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbModelerGeometryImp.h"
#include "KtDbRegion.h"
#include "KtDbSystemInternals.h"
#include "PvCrtShims.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvDwgTestSupport.h"
#include "PvFlatMemBuf.h"
#include "PvSpaModelerMgr.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Binary data of version 700 holding every byte value (a tab and a 127 among them), ending
// with its end marker.
std::string binBodyData()
{
    std::string bytes = "ACIS BinaryFile\xbc\x02\x00\x00"s;
    for (int c = 0; c < 256; ++c)
        bytes.push_back(static_cast<char>(c));
    bytes += "\x0e\x03"
             "End\x0e\x02of\x0e\x04"
             "ACIS\x0d\x04"
             "data";
    return bytes;
}

class PvSpaBinaryBodySaveTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        m_modeler = getSpaModelerMgr()->getTavoSpaModeler();
        ASSERT_NE(m_modeler, nullptr) << "no modeler module";
        ASSERT_TRUE(m_temp.isValid());
    }

    /// The data of a body as the module writes it to a binary file; "<none>" for no body.
    std::string dataOf(void *body)
    {
        if (!body)
            return "<none>";
        TavoSpaEntityList list;
        list.append(static_cast<TavoSpaEntity *>(body));
        const std::string path = m_temp.path("data.bin");
        if (m_modeler->saveEntitiesToFile(list, pvUtf8ToWide(path.c_str()).c_str(), false)
            != Tavo::eOk)
            return "<unwritable>";
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    /// The data of the body of the region of handle in db; "<no region>" when there is none.
    std::string regionData(KtDbDatabase &db, const KtDbHandle &handle)
    {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        if (db.getKtDbObjectId(id, false, handle) != Tavo::eOk
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return "<no region>";
        std::string data = "<no region>";
        auto *imp =
                dynamic_cast<KtDbModelerGeometryImp *>(KtDbSystemInternals::getImpObject(object));
        if (KtDbRegion::cast(object) && imp)
            data = dataOf(imp->entity());
        (void)object->close();
        return data;
    }

    TavoSpaModeler *m_modeler = nullptr;
    PvTempDir m_temp{"pvbinbody"};
};

TEST_F(PvSpaBinaryBodySaveTest, OlderFormsGetAnEmptyBodyAndTheDrawingKeepsItsData)
{
    const std::string source = pvCorpusPath("dxf/libredwg/test__test-data__example_2000.dxf");
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "corpus drawing missing";
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    // The regions of the drawing: the first is given binary data, the others keep their text.
    std::vector<KtDbHandle> regions;
    pvForEachSpaceEntity(pvSpaceId(db), [&](KtDbEntity *entity) {
        if (KtDbRegion::cast(entity))
            regions.push_back(entity->objectId().handle());
    });
    ASSERT_GE(regions.size(), 2u);
    const KtDbHandle binaryRegion = regions[0];
    const KtDbHandle textRegion = regions[1];
    const std::string text = regionData(db, textRegion);
    ASSERT_NE(text.compare(0, 15, "ACIS BinaryFile"), 0);
    ASSERT_NE(text.front(), '<');

    const std::string data = binBodyData();
    {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        ASSERT_EQ(db.getKtDbObjectId(id, false, binaryRegion), Tavo::eOk);
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        PvFlatMemBuf stream;
        stream.writeBytes(data.data(), static_cast<std::uint32_t>(data.size()));
        stream.rewind();
        TavoSpaEntityList made;
        ASSERT_EQ(m_modeler->restoreEntitiesFromStream(made, nullptr, &stream, false), Tavo::eOk);
        ASSERT_EQ(made.length(), 1);
        auto *imp =
                dynamic_cast<KtDbModelerGeometryImp *>(KtDbSystemInternals::getImpObject(object));
        ASSERT_NE(imp, nullptr);
        imp->setEntity(made[0]);
        (void)object->close();
    }
    ASSERT_EQ(regionData(db, binaryRegion), data);

    struct Case
    {
        const char *name;
        bool dxf;
        KtDb::KtDbDwgVersion version;
        bool holdsBinary;
    };

    const Case cases[] = {
            {"DXF 2010", true, KtDb::kDwgAC1024, false},
            {"DWG 2000", false, KtDb::kDwgAC1015, false},
            {"DWG 2007", false, KtDb::kDwgAC1021, true},
            {"DXF 2013", true, KtDb::kDwgAC1027, true},
            {"DWG 2013", false, KtDb::kDwgAC1027, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = m_temp.path(c.dxf ? "saved.dxf" : "saved.dwg");
        const std::wstring wide = std::filesystem::path(saved).wstring();
        ASSERT_EQ(c.dxf ? db.dxfOut(wide.c_str(), 16, c.version)
                        : db.saveAs(wide.c_str(), false, c.version),
                  Tavo::eOk);
        // The open drawing is unchanged.
        EXPECT_EQ(regionData(db, binaryRegion), data);

        KtDbDatabase reread(false, true);
        if (c.dxf)
            ASSERT_EQ(reread.dxfIn(wide.c_str()), Tavo::eOk);
        else
            ASSERT_EQ(pvDwgReadAndClose(reread, saved).read, Tavo::eOk);
        EXPECT_EQ(regionData(reread, binaryRegion), c.holdsBinary ? data : "<none>");
        EXPECT_EQ(regionData(reread, textRegion), text);
    }
}

} // namespace
