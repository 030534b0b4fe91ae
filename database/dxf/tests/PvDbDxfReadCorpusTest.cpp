// Whole files through the DXF reader: the drawing corpus with its versions, the hostile files
// and the fuzz seeds.
#include "PvDbDxfReadFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string corpusDir()
{
    // A worktree may sit elsewhere than beside the corpus; the environment can point at it.
    if (const char *dir = std::getenv("PV_CORPUS_DIR"))
        return dir;
    return pvCorpusDir();
}

std::vector<std::uint8_t> bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PvDbDxfReadFuzz::Outcome readFile(const std::string &path)
{
    const std::vector<std::uint8_t> bytes = bytesOf(path);
    return PvDbDxfReadFuzz::readAll(bytes.data(), bytes.size());
}

} // namespace

TEST(PvDbDxfRead, EveryCorpusFileReadsWithItsVersion)
{
    const std::string dir = corpusDir();
    std::ifstream index(dir + "/INDEX.tsv");
    if (!index)
        GTEST_SKIP() << "no corpus at " << dir;
    const std::map<std::string, int> versions = {
            {"no header", 16}, {"AC2.10", 5},  {"AC1003", 10}, {"AC1004", 11}, {"AC1006", 13},
            {"AC1009", 16},    {"AC1012", 19}, {"AC1014", 21}, {"AC1015", 23}, {"AC1018", 25},
            {"AC1021", 27},    {"AC1024", 29}, {"AC1027", 31}, {"AC1032", -1},
    };
    std::string line;
    int files = 0;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string path, kind, version;
        std::getline(fields, path, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, version, '\t');
        if (kind != "dxf")
            continue;
        if (version.rfind("binary ", 0) == 0)
            version = version.substr(7);
        SCOPED_TRACE(path + " " + version);
        ASSERT_EQ(versions.count(version), 1u);
        const int expected = versions.at(version);
        const PvDbDxfReadFuzz::Outcome out = readFile(dir + "/" + path);
        ++files;
        if (expected < 0) {
            EXPECT_EQ(out.preParse, Tavo::eUnknownDxfFileFormat);
            continue;
        }
        // One file without a header is no group file at all ("EXTENTS,1" lines): its first group
        // does not decode, which the pre-parse reports.
        if (version == "no header" && out.preParse == Tavo::eInvalidDxfCode
            && path.find("r1.4") != std::string::npos)
            continue;
        EXPECT_EQ(out.preParse, Tavo::eOk);
        EXPECT_EQ(out.version, expected);
        if (out.preParse != Tavo::eOk)
            continue;
        // Read to the end, or stopped by a status.
        EXPECT_TRUE(out.sawEof || out.status != Tavo::eOk);
        EXPECT_GT(out.groups, 0);
    }
    EXPECT_GT(files, 100);
}

TEST(PvDbDxfRead, HostileFilesEndWithAStatusWithinASecond)
{
    const std::filesystem::path dir = corpusDir() + "/hostile/dxf";
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no corpus at " << dir;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto start = std::chrono::steady_clock::now();
        const PvDbDxfReadFuzz::Outcome out = readFile(entry.path().string());
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(out.sawEof || out.status != Tavo::eOk || out.preParse != Tavo::eOk);
        EXPECT_LT(took, std::chrono::seconds(1));
    }
}

TEST(PvDbDxfRead, FuzzSeedsReplay)
{
    const std::filesystem::path dir =
            std::filesystem::path(PV_TEST_SOURCE_DIR) / "../../fuzz/corpus/dxf-read";
    int seeds = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<std::uint8_t> bytes = bytesOf(entry.path().string());
        EXPECT_EQ(pvFuzzDxfRead(bytes.data(), bytes.size()), 0);
        ++seeds;
    }
    EXPECT_GE(seeds, 5);
    // Hostile shapes: nothing, a bare sentinel, a code with no value, a lead byte at the end.
    for (const std::string &bytes : {std::string(), std::string("AutoCAD Binary DXF"),
                                     std::string("0"), std::string("  0\nSECTION\n  1\n\x81"),
                                     std::string("AutoCAD Binary DXF\r\n\x1a\0\0", 24)})
        EXPECT_EQ(pvFuzzDxfRead(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()),
                  0);
}
