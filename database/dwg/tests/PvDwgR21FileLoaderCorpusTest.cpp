// Whole 2007 drawings of the corpus through the database's DWG read path: every file of the
// version, cut copies, and the contents of a known drawing.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbImpDatabase.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyInfo.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDwgFileHandle.h"
#include "KtRxClass.h"
#include "PvDbSpaceContents.h"
#include "PvDwgCorpusFixture.h"
#include "PvDwgExampleDrawing.h"
#include "PvDwgR21FileLoader.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// AC1021 is the version string of 2007 drawings. The opening and cutting tests share this list.
std::vector<std::string> r21CorpusFiles(const std::string &dir)
{
    return pvDwgCorpusPaths(dir, "dwg", {"AC1021"});
}

class PvDwgR21LoaderCorpus : public PvDwgCorpusFixture
{};

} // namespace

TEST_F(PvDwgR21LoaderCorpus, EveryFileOpens)
{
    const std::vector<std::string> files = r21CorpusFiles(m_dir);
    // Without this check an empty list would leave nothing to open, and the test could pass
    // without reading a drawing.
    EXPECT_FALSE(files.empty());
    pvDwgExpectFilesOpen(m_dir, files, 2.0);
}

TEST_F(PvDwgR21LoaderCorpus, ExampleDrawingHoldsItsEntities)
{
    KtDbDatabase db(false, true);
    // A failed read ends the test here, since the checks below need a filled database.
    ASSERT_EQ(pvDwgReadAndClose(db, m_dir + "/dwg/libredwg/test__test-data__example_2007.dwg").read,
              Tavo::eOk);
    pvDwgExpectExampleDrawing(db);
    // The writing application's version and maintenance bytes of the file header.
    EXPECT_EQ(db.originalFileSavedByVersion(), 0x21);
    EXPECT_EQ(db.originalFileSavedByMaintenanceVersion(), 0x1D);
}

TEST_F(PvDwgR21LoaderCorpus, CutFilesAnswerAStatus)
{
    pvDwgExpectCutFilesAnswer(m_dir, r21CorpusFiles(m_dir), "r21-", 2.0);
}

TEST_F(PvDwgR21LoaderCorpus, HeaderVariablesAloneLoad)
{
    const std::string bytes =
            pvDwgFileContents(m_dir + "/dwg/libredwg/test__test-data__example_2007.dwg");
    ASSERT_GT(bytes.size(), 0x480u);
    // A fatal assertion inside the helper returns only from the helper; the macro carries the
    // failure up and ends this test too. 27 is the same version number that the next test gives
    // its loader.
    ASSERT_NO_FATAL_FAILURE(pvDwgExpectHeaderAloneLoadsWhole<PvDwgR21FileLoader>(bytes, 27));
}

TEST_F(PvDwgR21LoaderCorpus, AHeaderPageBeyondRepairFindsNoSections)
{
    std::ifstream in(m_dir + "/dwg/libredwg/test__test-data__example_2007.dwg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Also catches a missing file, which reads as an empty string. The loop below writes up to
    // index 0x80 + 764 = 892, well within 0x480 = 1152.
    ASSERT_GT(bytes.size(), 0x480u);
    // Every codeword of the header page loses more bytes than it can correct.
    for (std::size_t i = 0x80; i < 0x80 + 765; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x3C);
    PvFlatMemBuf raw;
    pvDwgFillStream(raw, bytes);
    PvDwgR21FileLoader loader;
    // The loader is driven directly here instead of through readDwgFile, so the test itself must
    // supply the stream and the version before loading starts.
    loader.setStream(&raw);
    loader.setDwgVersion(27);
    KtDbDatabase db(false, true);
    Tavo::ErrorStatus status = Tavo::eOk;
    // The failure may come back as a return value or as a thrown PvErrorStatus. Both end up in
    // status, so the check below holds for either way.
    try {
        status = loader.startDbLoading(&db, nullptr);
    } catch (const PvErrorStatus &error) {
        status = error.errorType();
    }
    EXPECT_EQ(status, Tavo::eDwgNeedsRecovery);
    EXPECT_TRUE(loader.PvDwgR21FileController::sections().empty());
}

TEST_F(PvDwgR21LoaderCorpus, AuxiliaryHeaderIsReadForTheNextSave)
{
    // The same drawing in 2004 and 2007 form: the 2007 copy was saved once more.
    std::uint32_t saves[2] = {};
    const char *names[2] = {"example_2004.dwg", "example_2007.dwg"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        KtDbDatabase db(false, true);
        const std::wstring path =
                std::filesystem::path(m_dir + "/dwg/libredwg/test__test-data__" + names[i])
                        .wstring();
        ASSERT_EQ(db.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
        // The database still holds its input file after the read, and through it the loader with
        // the values it took from the file.
        KtDwgFileHandle *file = KtDbSystemInternals::getImpDatabase(&db)->inputFile();
        ASSERT_NE(file, nullptr);
        const auto *loader = PvDwgFileLoader::cast(file->controller());
        ASSERT_NE(loader, nullptr);
        // Copied out because db, declared inside the loop, is destroyed at the end of each pass.
        saves[i] = loader->auxSaveCount();
    }
    // Rules out a count that was not read from the first file: 0 and 1 would satisfy the next
    // check alone.
    EXPECT_NE(saves[0], 0u);
    EXPECT_EQ(saves[1], saves[0] + 1);
}
