/*
 * Runs the plot configuration parser against small hand-written files and compares the record it
 * fills field by field. The fixture binds one record to one parser, so a test sets fields of the
 * record, calls the parser and reads the results back from the same record. Driver and paper files
 * must lie in the folder the parser itself looks in, while .pc5 and .pmp files go into the test's
 * temporary folder. Paper tests follow the chain from device name to driver file to paper file,
 * and then to the modification file that edits the list. The plain tests at the end need no such
 * files and call the parser or its free functions directly.
 */
#include "PvPlotConfigParser.h"

#include "PvPlotConfigData.h"
#include "PvPlotConfigParserFuzzDriver.h"
#include "PvPlotConfigTestSupport.h"
#include "PvTestSupport.h"

#include <QPrinterInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The path ends in a slash, so callers append a bare file name to it.
std::string driverCfgFolder()
{
    wchar_t folder[1024] = {};
    getPlotDriverCfgPath(folder, 1024);
    return pvWideToUtf8(folder);
}

/// Driver configuration and paper files in the driver configuration folder, which the parser
/// finds beside the program; each test's files carry the process id and go with the test.
class PvPlotConfigParserTest : public PvTempDirTest
{
protected:
    // The base set-up runs first, and a fatal failure in it ends this one too. An existing folder
    // is no error: create_directories then answers false but leaves ec clear, which is why ec is
    // checked and not the result.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        std::error_code ec;
        std::filesystem::create_directories(driverCfgFolder(), ec);
        ASSERT_FALSE(ec) << ec.message();
    }

    void TearDown() override
    {
        // The result of remove is ignored, so a name recorded twice, as when a test calls
        // useDevice in a loop, does no harm the second time.
        for (const std::string &name : m_driverFiles)
            std::remove((driverCfgFolder() + name).c_str());
    }

    /// Writes a file into the driver configuration folder and answers its name there.
    std::wstring writeDriverFile(const std::string &leaf, const std::string &content)
    {
        // The process id keeps test programs running at the same time from overwriting each
        // other's files in this shared folder. Within one test, the same leaf gives the same file,
        // and the later content replaces the earlier.
        const std::string name = "pvtest-" + std::to_string(getpid()) + "-" + leaf;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the parser opens it.
        std::ofstream(driverCfgFolder() + name, std::ios::binary) << content;
        m_driverFiles.push_back(name);
        return pvWiden(name);
    }

    /// A ".pc5" device whose driver file names a paper file with content.
    void useDevice(const std::string &papers)
    {
        // The paper file comes first because its generated name has to be written into the driver
        // file's PaperIni key.
        const std::wstring paperFile = writeDriverFile("papers.ini", papers);
        data.driverCfgFile = writeDriverFile(
                "drv.ini", "[Standard]\nPaperIni=" + pvWideToUtf8(paperFile) + "\n");
        // The upper-case ending also checks that the device file's extension is matched without
        // regard to case.
        data.plotConfig = L"Office.PC5";
        data.printerType = 2;
    }

    // Must stay declared before the parser, which is constructed with its address; members are
    // built in declaration order.
    PvPlotConfigData data;
    PvPlotConfigParser parser{&data};

private:
    std::vector<std::string> m_driverFiles;
};

// Paper 0 is complete, paper 1 has only a padded name and a size, and paper 2 has no key in this
// section, since name2 stands under [Other]. The [DC_PAPERS] section holds 14 keys, a number the
// paper count test relies on, so adding or removing a key here changes that test's expected
// result.
const char kThreePapers[] = "[DC_PAPERS]\n"
                            "size_max_x=431.8\n"
                            "size_max_y=-0.05\n"
                            "papernum=3\n"
                            "name0=ISO_A4\n"
                            "paper_size_x0=210\n"
                            "paper_size_y0=297\n"
                            "paper_llx0=5\n"
                            "paper_lly0=10\n"
                            "paper_urx0=205\n"
                            "paper_ury0=287\n"
                            "Unit0=1\n"
                            "name1=  a4  \n"
                            "paper_size_x1=8.5\n"
                            "paper_size_y1=11\n"
                            "[Other]\n"
                            "name2=NotThisOne\n";

} // namespace

// The fixed device values are filled in even when the file is missing and the call answers false.
// The values set beforehand tell the two groups of fields apart: dpiX goes from 300 to 72, while
// the names and the paper list survive.
TEST_F(PvPlotConfigParserTest, Pc5FileStandsForTheFixedPdfDevice)
{
    data.plotConfig = L"Office.pc5";
    data.pmpFile = L"office.pmp";
    data.papers.push_back(CPaperInfo());
    data.dpiX = 300;

    EXPECT_FALSE(parser.readPc5File(wpath("missing.pc5").c_str(), nullptr));
    EXPECT_EQ(str(data.paperSize), L"PDF_A4(210.00_x_297.00_MM)");
    EXPECT_EQ(data.printerType, 2);
    EXPECT_DOUBLE_EQ(data.printableWidth, 200);
    EXPECT_DOUBLE_EQ(data.printableHeight, 277);
    EXPECT_DOUBLE_EQ(data.printableArea, 55400);
    EXPECT_DOUBLE_EQ(data.rightMarginY, 287);
    EXPECT_EQ(data.dpiX, 72);
    EXPECT_EQ(data.dpiY, 72);
    EXPECT_EQ(data.deviceCaps[2], 16777216);
    EXPECT_EQ(data.deviceCapsMore[9], 1);
    EXPECT_EQ(str(data.plotDevice), L"PDF");
    EXPECT_EQ(str(data.driverName), L"PvQPrinterDriver.dll");
    EXPECT_EQ(str(data.driverCfgFile), L"PDF.ini");
    EXPECT_EQ(str(data.portName), L"FILE:");
    EXPECT_EQ(data.plotToFile, 1);
    EXPECT_EQ(data.printerMode, 0);
    EXPECT_EQ(data.printerModeMore[0], 100);
    // What names the device and its papers stays.
    EXPECT_EQ(str(data.plotConfig), L"Office.pc5");
    EXPECT_EQ(str(data.pmpFile), L"office.pmp");
    EXPECT_EQ(data.papers.length(), 1);

    // Any content will do: the answer is true because the file exists, not because of what it
    // holds. Writing likewise answers true yet creates no file.
    ASSERT_TRUE(writeFile("office.pc5", "anything"));
    EXPECT_TRUE(parser.readPc5File(wpath("office.pc5").c_str(), nullptr));
    EXPECT_TRUE(parser.writePc5File(wpath("out.pc5").c_str(), &data));
    EXPECT_FALSE(std::filesystem::exists(path("out.pc5")));
}

TEST_F(PvPlotConfigParserTest, PaperFileGivesTheListAndTheLargestPaper)
{
    useDevice(kThreePapers);
    ASSERT_TRUE(parser.readPapersInfo(nullptr));
    // The maximum sizes are kept as whole numbers at ten times the written value, so 431.8 becomes
    // 4318; the small negative height ends as 0.
    EXPECT_EQ(data.maxPaperWidth, 4318);
    EXPECT_EQ(data.maxPaperHeight, 0);
    ASSERT_EQ(data.papers.length(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(data.papers[i].paperId, i);
    const CPaperInfo &a4 = data.papers[0];
    EXPECT_EQ(str(a4.name), L"ISO_A4");
    EXPECT_TRUE(a4.hasPrintableArea);
    EXPECT_EQ(a4.unit, 1);
    // The printable size comes from the corners: 205 - 5 = 200 wide and 287 - 10 = 277 high.
    EXPECT_DOUBLE_EQ(a4.printableWidth, 200);
    EXPECT_DOUBLE_EQ(a4.printableArea, 200 * 277);
    EXPECT_EQ(data.papers[1].unit, 0);
    EXPECT_DOUBLE_EQ(data.papers[1].sizeY, 11);
    // The count of 3 still makes a third paper, but without keys in its own section it stays
    // blank; the name under [Other] is not picked up.
    EXPECT_TRUE(data.papers[2].name.IsEmpty());
    EXPECT_DOUBLE_EQ(data.papers[2].sizeX, 0);
}

TEST_F(PvPlotConfigParserTest, PaperCountsStopAtTheKeysTheirSectionHolds)
{
    struct Case
    {
        const char *name;
        const char *count;
        int papers;
    };

    const Case cases[] = {
            {"negative", "-1", 0},
            {"zero", "0", 0},
            // The section holds 14 keys: a count beyond them makes no more papers.
            {"huge", "2147483647", 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string papers = kThreePapers;
        // Ten is the length of "papernum=3", so the whole entry is replaced and the number of keys
        // in the section stays 14.
        papers.replace(papers.find("papernum=3"), 10, std::string("papernum=") + c.count);
        useDevice(papers);
        ASSERT_TRUE(parser.readPapersInfoFromDriverCfg(nullptr));
        EXPECT_EQ(data.papers.length(), c.papers);
    }

    // A driver file without paper file reads the folder itself: nothing.
    data.driverCfgFile = writeDriverFile("bare.ini", "[Standard]\n");
    // A value other than 0, so that the check below shows the maximum being reset and not merely
    // left alone. The list still holds 14 papers from the last case, so its emptiness is a real
    // change as well.
    data.maxPaperWidth = 7;
    ASSERT_TRUE(parser.readPapersInfoFromDriverCfg(nullptr));
    EXPECT_TRUE(data.papers.isEmpty());
    EXPECT_EQ(data.maxPaperWidth, 0);
}

TEST_F(PvPlotConfigParserTest, OnlyDeviceFilesAndTheDefaultPlotterReadPapers)
{
    struct Case
    {
        const char *name;
        const wchar_t *plotConfig;
        int printerType;
        bool result;
        int papers; // -1: the list stays
    };

    // The driver file stays the same for all rows, so only the name and the printer type decide. A
    // true result does not mean that papers were read: a system printer answers true and keeps its
    // list. The bare name "pc5" has no dot and does not count as a device file.
    const Case cases[] = {
            {"device file", L"a.Pc5", 2, true, 3},
            {"device file of a system printer", L"a.pc5", 1, true, -1},
            {"default plotter", L"defaultplot", 3, true, 3},
            {"system printer", L"Laser", 1, true, -1},
            {"short name", L"pc5", 2, true, -1},
            {"none", L"nONe", 3, false, -1},
            {"no name", L"", 3, false, -1},
    };
    useDevice(kThreePapers);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from one blank paper, because the row before may have left three. A
        // length of 1 then means the list was not touched, and 3 that it was read.
        data.papers = PvVector<CPaperInfo>();
        data.papers.push_back(CPaperInfo());
        data.plotConfig = c.plotConfig;
        data.printerType = c.printerType;
        EXPECT_EQ(parser.readPapersInfo(nullptr), c.result);
        EXPECT_EQ(data.papers.length(), c.papers < 0 ? 1 : c.papers);
    }
    PvPlotConfigParser unbound(nullptr);
    EXPECT_FALSE(unbound.readPapersInfo(nullptr));
}

// Covers the three sections of a modification file: [mod] changes a listed paper, [user] adds
// papers and [hid] removes them, each with its own count under [Meta].
TEST_F(PvPlotConfigParserTest, ModificationFileChangesAddsAndHidesPapers)
{
    useDevice(kThreePapers);
    ASSERT_TRUE(writeFile("office.pmp", "[Meta]\nmod_num=2\nuserdef_num=3\nhide_num=3\n"
                                        "[mod]\npaper_name0=A4\nsize_x0=216\nsize_y0=280\n"
                                        "llx0=1\nlly0=2\nurx0=3\nury0=4\nactual_x0=50\n"
                                        "actual_y0=60\narea0=7\nUnit0=1\n"
                                        "paper_name1=Unknown\nsize_x1=1\n"
                                        "[user]\npaper_name0=Mine\nsize_x0=100\nsize_y0=50\n"
                                        "Unit0=1\npaper_name1=Twice\npaper_name2=twice\n"
                                        "[hid]\npaper_name0=TWICE\npaper_name1=Twice\n"
                                        "paper_name2=Nothing\n"));
    data.pmpFile = pvWiden(path("office.pmp"));
    ASSERT_TRUE(parser.readPapersInfo(nullptr));
    // Three papers from the driver file plus "Mine" make 4. "Unknown" matches no paper and is not
    // added, both spellings of "Twice" are gone after hiding, and hiding "Nothing" has no effect.
    EXPECT_EQ(data.papers.length(), 4);

    // A paper is found by its name without the blanks around it.
    data.papers = PvVector<CPaperInfo>();
    for (const wchar_t *name : {L"Letter", L"  a4  ", L"A4"}) {
        CPaperInfo paper;
        paper.name = name;
        paper.paperId = static_cast<short>(data.papers.length());
        data.papers.push_back(paper);
    }
    // Called directly, this edits the list built above instead of reading the driver file's papers
    // first, so the order and spelling of the names are under the test's control.
    ASSERT_TRUE(parser.updatePapersInfoFromPmpFile(nullptr));

    ASSERT_EQ(data.papers.length(), 4);
    const CPaperInfo &a4 = data.papers[1]; // listed as "  a4  "
    EXPECT_EQ(str(a4.name), L"  a4  ");
    EXPECT_EQ(a4.paperId, 1);
    EXPECT_DOUBLE_EQ(a4.sizeX, 216);
    EXPECT_DOUBLE_EQ(data.papers[2].sizeX, 0); // the first match only
    EXPECT_DOUBLE_EQ(a4.ury, 4);
    // Computed from the corners the width would be 3 - 1 = 2, so 50 can only come from actual_x0.
    EXPECT_DOUBLE_EQ(a4.printableWidth, 50); // taken as written, not computed
    EXPECT_DOUBLE_EQ(a4.printableArea, 7);
    EXPECT_EQ(a4.unit, 1);
    EXPECT_TRUE(a4.hasPrintableArea);
    const CPaperInfo &mine = data.papers[3];
    EXPECT_EQ(str(mine.name), L"Mine");
    // Papers added by the user have no position in the device's list and carry -1 as their id.
    EXPECT_EQ(mine.paperId, -1);
    EXPECT_EQ(mine.unit, 1);
    EXPECT_DOUBLE_EQ(mine.sizeY, 50);
    EXPECT_FALSE(mine.hasPrintableArea);

    // Counts beyond the keys of their sections do not run on.
    ASSERT_TRUE(writeFile("huge.pmp", "[Meta]\nmod_num=2000000000\nuserdef_num=2000000000\n"
                                      "hide_num=2000000000\n[user]\npaper_name0=Extra\n"));
    data.pmpFile = pvWiden(path("huge.pmp"));
    ASSERT_TRUE(parser.readPapersInfo(nullptr));
    // The driver file's three papers are read afresh, so "Mine" is gone and the single key under
    // [user] adds just one paper, 3 + 1 = 4.
    ASSERT_EQ(data.papers.length(), 4);
    EXPECT_EQ(str(data.papers[3].name), L"Extra");

    data.pmpFile.Empty();
    EXPECT_FALSE(parser.updatePapersInfoFromPmpFile(nullptr));
}

// A name the print server does not list, such as a printer's network path, is no printer: the
// plot device then falls back to the name's last part.
TEST(PvPlotConfigParserSystemPrinter, NamesThePrintServerDoesNotListAreRefused)
{
    // The record starts with recognisable values, so a refused name that changed the device or the
    // type would show up below.
    PvPlotConfigData record;
    record.plotDevice = L"kept";
    record.printerType = 3;
    PvPlotConfigParser parser(&record);
    for (const wchar_t *name : {L"\\\\srv\\Laser", L"pv-no-such-printer", L""}) {
        SCOPED_TRACE(pvWideToUtf8(name));
        EXPECT_FALSE(parser.getDataFromSystemPrinter(name, nullptr, nullptr));
    }
    EXPECT_FALSE(parser.getDataFromSystemPrinter(nullptr, nullptr, nullptr));
    EXPECT_EQ(std::wstring(record.plotDevice.c_str()), L"kept");
    EXPECT_EQ(record.printerType, 3);

    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // The accepting half needs an installed printer; on a machine without one the test ends here
    // and passes.
    if (printers.isEmpty())
        return;
    const std::wstring name = printers.first().toStdWString();
    ASSERT_TRUE(parser.getDataFromSystemPrinter(name.c_str(), nullptr, nullptr));
    EXPECT_EQ(std::wstring(record.plotDevice.c_str()), name);
    EXPECT_EQ(record.printerType, 1);
}

TEST(PvPlotConfigParserFunctions, HexToDecShiftsEachDigitIntoPlace)
{
    struct Case
    {
        const wchar_t *text;
        bool ok;
        int result;
    };

    // Digits are placed by their position in the text: "1A" is 1 * 16 + 10 = 26. In "12G4" the
    // digits before the G are already in place, giving 0x1200, and the 4 after it is not added.
    // Eight digits fill all 32 bits, so FFFFFFFF reads as -1.
    const Case cases[] = {
            {L"1A", true, 26},
            {L"ff", true, 255},
            {L"FFFFFFFF", true, -1},
            {L"12G4", false, 0x1200},
            {L"", true, 0},
            {L"123456789", false, 77},
            {L"7fffffff", true, 0x7fffffff},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(pvWideToUtf8(c.text));
        // The start value shows whether the result was written: nine digits are refused with 77
        // left in place, whereas the empty text succeeds and sets 0.
        int result = 77;
        EXPECT_EQ(HexToDec(c.text, result), c.ok);
        EXPECT_EQ(result, c.result);
    }
}

TEST(PvPlotConfigParserFunctions, DriverFolderLiesInTheResourcesBesideTheProgram)
{
    const std::string folder = driverCfgFolder();
    EXPECT_EQ(folder, pvProgramFolder() + "/../Resources/support/en-US/drivercfg/");
    wchar_t small[8] = {L'x'};
    // A buffer too small for the path comes back as an empty string, not as a cut-off path; the
    // 'x' put there first proves that it was written.
    getPlotDriverCfgPath(small, 8);
    EXPECT_EQ(small[0], L'\0');
}

TEST(PvPlotConfigParserFunctions, DeviceCapabilitiesOfNoDeviceGiveAnEmptyArea)
{
    // The platform reports no capability: every length is 0, none a division by 0.
    PvPlotConfigData data;
    data.paperSizeX = 9;
    PvPlotConfigParser parser(&data);
    CPaperInfo paper;
    paper.sizeX = 5;
    // A zeroed mode names no form, so the paper keeps its own size of 5, which then replaces the
    // record's 9.
    DEVMODEW mode = {};
    EXPECT_TRUE(parser.getPapersAreaFromHdcDevice(nullptr, &mode, paper, true, nullptr));
    EXPECT_DOUBLE_EQ(paper.sizeX, 5); // no form: the size stays
    EXPECT_TRUE(paper.hasPrintableArea);
    EXPECT_DOUBLE_EQ(paper.printableArea, 0);
    EXPECT_DOUBLE_EQ(data.paperSizeX, 5);
    EXPECT_DOUBLE_EQ(data.rightMarginX, 0);

    // Even a resolution of 0 must not be divided by. Unlike the call above, this one overwrites
    // the paper's size with what the device reports, here 0.
    data.dpiX = 0;
    EXPECT_TRUE(parser.getPapersAreaFromHdcDevice1(nullptr, paper, nullptr));
    EXPECT_DOUBLE_EQ(paper.sizeX, 0);
    EXPECT_EQ(paper.unit, 1);
}

TEST(PvPlotConfigParserFunctions, FuzzSeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("plot-config-parser");
    // Without this check a missing seed folder would leave the loop empty and the test would pass
    // without having replayed anything.
    ASSERT_FALSE(seeds.empty());
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzPlotConfigParser(seed.bytes.data(), seed.bytes.size()), 0);
    }
}
