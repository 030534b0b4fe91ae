// The 3D faces of the corpus's text DXF files from AC1012 to AC1027: they load as faces, and a
// DXF save and reload gives each its corners and invisible edges back.

#include "KtDbFace.h"
#include "KtDbFaceImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbSaveLoadTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

/// Handle: the corners and the flags of every face of every block.
std::map<std::string, std::string> faceCorpusValues(KtDbDatabase &db)
{
    std::map<std::string, std::string> faces;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return faces;
    pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *) {
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)record->newIterator(it);
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (auto *face = KtDbFace::cast(entity)) {
                std::string text;
                for (unsigned short i = 0; i < 4; ++i) {
                    KtGePoint3d corner;
                    (void)face->getVertexAt(i, corner);
                    char buffer[96];
                    std::snprintf(buffer, sizeof buffer, "(%.17g,%.17g,%.17g)", corner.x, corner.y,
                                  corner.z);
                    text += buffer;
                }
                const auto *imp =
                        static_cast<KtDbFaceImp *>(KtDbSystemInternals::getImpObject(face));
                text += " " + std::to_string(imp->invisibleEdges());
                faces[saveLoadHandle(face->objectId())] = text;
            }
            (void)entity->close();
        }
        delete it;
    });
    (void)table->close();
    return faces;
}

class KtDbFaceCorpusTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbFaceCorpusTest() : PvDbSaveLoadDrawingTest(true) {}
};

} // namespace

TEST_F(KtDbFaceCorpusTest, FacesOfTheTextCorpusComeBackFromADxfSave)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    int faces = 0;
    int files = 0;
    pvDbForEachCorpusDxf("AC1012", "AC1027", [&](const std::string &path, const std::string &) {
        const std::string full = pvDbCorpusPath() + "/" + path;
        KtDbDatabase source(false, true);
        if (source.dxfIn(std::wstring(full.begin(), full.end()).c_str()) != Tavo::eOk)
            return true;
        const std::map<std::string, std::string> before = faceCorpusValues(source);
        if (before.empty())
            return true;
        faces += static_cast<int>(before.size());
        // A face that kept only its common groups would read as a new one: all at the origin.
        for (const auto &face : before)
            EXPECT_EQ(face.second.find("(0,0,0)(0,0,0)(0,0,0)(0,0,0)"), std::string::npos)
                    << face.first;
        ++files;
        const std::wstring out = tempPath("facecorpus");
        EXPECT_EQ(source.dxfOut(out.c_str()), Tavo::eOk);
        KtDbDatabase read(false, true);
        EXPECT_EQ(read.dxfIn(out.c_str()), Tavo::eOk);
        // PV_KEEP_FACE_DXF names a folder that keeps the files written, for outside readers.
        if (const char *keep = std::getenv("PV_KEEP_FACE_DXF"))
            std::rename(std::string(out.begin(), out.end()).c_str(),
                        (std::string(keep) + "/" + std::to_string(files) + ".dxf").c_str());
        else
            std::remove(std::string(out.begin(), out.end()).c_str());
        EXPECT_EQ(faceCorpusValues(read), before);
        return true;
    });
    EXPECT_EQ(faces, 148);
    EXPECT_EQ(files, 10);
}
