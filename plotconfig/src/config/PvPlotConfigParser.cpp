/*
 * Fills a plot record and its paper list from system printers, the driver's INI files and device
 * contexts. For a record served by driver files, readPapersInfo goes through
 * readPapersInfoFromPc5Driver, which first loads the papers listed by the driver and then applies
 * the changes, additions and removals of the record's pmp file. Which records those are depends on
 * the device name and on printerType, so these must be set before papers are read. Methods that
 * take a record get the one to work on through use and give up when there is none. The INI files
 * are read key by key, with numbered keys such as name0 and name1 for the entries of a list.
 */
#include "PvPlotConfigParser.h"

#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigText.h"
#include "PvProfile.h"
#include "PvProgramPaths.h"

#include <QPrinterInfo>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The Win32 numbers of the device capabilities read here.
constexpr int kHorzRes = 8;
constexpr int kVertRes = 10;
constexpr int kLogPixelsX = 88;
constexpr int kLogPixelsY = 90;
constexpr int kPhysicalWidth = 110;
constexpr int kPhysicalHeight = 111;
constexpr int kPhysicalOffsetX = 112;
constexpr int kPhysicalOffsetY = 113;

constexpr int kPathChars = 1024;
// Room for one INI value with its closing null, so at most 63 characters of a value are read.
constexpr int kValueChars = 64;

/// One INI file read key by key through the profile functions.
class ProfileFile
{
public:
    explicit ProfileFile(std::wstring path) : m_path(std::move(path)) {}

    // A missing key gives the empty text, which number and integer then read as 0.
    CStdStr<wchar_t> text(const wchar_t *section, const std::wstring &key) const
    {
        wchar_t value[kValueChars] = {};
        GetPrivateProfileString(section, key.c_str(), L"", value, kValueChars, m_path.c_str());
        return CStdStr<wchar_t>(value);
    }

    double number(const wchar_t *section, const std::wstring &key) const
    {
        return _wtof(text(section, key));
    }

    int integer(const wchar_t *section, const std::wstring &key) const
    {
        return _wtoi(text(section, key));
    }

    /// A count of entries from the file, bounded by the keys of the section that holds the
    /// entries: a count beyond them would only make empty entries, and a huge one would
    /// exhaust memory.
    int count(const wchar_t *section, const wchar_t *key, const wchar_t *entries) const
    {
        const int wanted = static_cast<int>(GetPrivateProfileInt(section, key, 0, m_path.c_str()));
        if (wanted <= 0)
            return 0;
        // A count of 500 over a section with 20 keys gives 20. An entry usually takes several
        // keys, so this is an upper bound and not the exact number of entries.
        return std::min(wanted, keysIn(entries));
    }

private:
    int keysIn(const wchar_t *section) const
    {
        const std::string path = pvWideToUtf8(m_path);
        struct stat info = {};
        // A missing or empty file has no keys. The upper limit keeps the size plus 2 within int,
        // which the read call below needs.
        if (stat(path.c_str(), &info) != 0 || info.st_size <= 0 || info.st_size >= INT_MAX - 2)
            return 0;
        // The key list is never longer than the file: names followed by a tab each.
        std::vector<char> list(static_cast<std::size_t>(info.st_size) + 2);
        const std::string name = pvWideToUtf8(section);
        // A null key asks for the names of all keys in the section instead of one value. The list
        // starts zero-filled, so the tabs counted afterwards are only those written by this call.
        read_profile_string(name.c_str(), nullptr, "", list.data(), static_cast<int>(list.size()),
                            path.c_str());
        return static_cast<int>(std::count(list.begin(), list.end(), '\t'));
    }

    std::wstring m_path;
};

// The key of entry i, counted from 0: size_x with 3 gives size_x3.
std::wstring indexed(const wchar_t *key, int i)
{
    return key + std::to_wstring(i);
}

/// Tenths of a length, truncated toward zero; 0 for what no integer holds.
int tenths(double value)
{
    const double scaled = value * 10.0;
    // Written as a negated range test so that a NaN, which fails every comparison, also gives 0.
    // The limits lie one outside the int range because truncation brings values such as
    // 2147483647.5 back into it. As an example, 21.59 becomes 215.9 and then 215.
    if (!(scaled > double(INT_MIN) - 1.0 && scaled < double(INT_MAX) + 1.0))
        return 0;
    return static_cast<int>(scaled);
}

bool namesPaper(const CPaperInfo &paper, const CStdStr<wchar_t> &name)
{
    // Trimmed on a copy, so the name in the list keeps its blanks; the name looked for is compared
    // as it was read.
    CStdStr<wchar_t> trimmed = paper.name;
    trimmed.Trim();
    return pvPlotSameNoCase(trimmed, name);
}

// Whether the papers come from the driver's INI files. A name ending in .pc5 does so unless
// printerType is 1, the value getDataFromSystemPrinter sets; any other name does so only with
// printerType 3.
bool readsDriverFiles(const PvPlotConfigData &record)
{
    const bool pc5 = pvPlotIsPc5Name(record.plotConfig);
    return (pc5 && record.printerType != 1) || (!pc5 && record.printerType == 3);
}

// The corners must be set before this call. It also sets hasPrintableArea, without which
// setPaperInfoToPc5Data would not take the corners over.
void setPrintableFromCorners(CPaperInfo &paper)
{
    paper.printableWidth = paper.urx - paper.llx;
    paper.printableHeight = paper.ury - paper.lly;
    paper.printableArea = paper.printableWidth * paper.printableHeight;
    paper.hasPrintableArea = true;
}

/// A device length in dots as millimetres at resolution dots per inch; 0 without resolution.
double dotsToMillimetres(int dots, int resolution)
{
    // The product with 25.4 is formed first and is a double, so no fraction is lost: 600 dots at
    // 300 dots per inch give 50.8.
    return resolution ? dots * 25.4 / resolution : 0.0;
}

} // namespace

PvPlotConfigParser::PvPlotConfigParser(PvPlotConfigData *record) : m_record(record) {}

// PvPlotConfigContext deletes its record before its parser, so nothing here may touch m_record.
PvPlotConfigParser::~PvPlotConfigParser() = default;

// Sets the record to a fixed A4 PDF device and answers whether path exists. The fields are filled
// before the path is tested, so the record has changed even when the answer is false.
bool PvPlotConfigParser::readPc5File(const wchar_t *path, PvPlotConfigData *record)
{
    PvPlotConfigData *data = use(record);
    if (!data)
        return false;
    data->printerType = 2;
    data->auxInt = 0;
    data->paperSize = L"PDF_A4(210.00_x_297.00_MM)";
    data->paperSizeX = 210;
    data->paperSizeY = 297;
    data->leftMarginX = 5;
    data->leftMarginY = 10;
    // The right margin fields are the upper right corner, so width, height and area below follow
    // from the corners: 205 - 5 = 200, 287 - 10 = 277 and 200 * 277 = 55400. Change them together.
    data->rightMarginX = 205;
    data->rightMarginY = 287;
    data->physicalOffsetX = 0;
    data->physicalOffsetY = 0;
    data->printableWidth = 200;
    data->printableHeight = 277;
    data->printableArea = 55400;
    data->plotPaperUnits = 0;
    data->auxName.Empty();
    // Split over four fields in this order: three values to deviceCaps, one each to dpiX and dpiY,
    // and the last ten to deviceCapsMore.
    const int caps[15] = {0, 32, 16777216, 72, 72, 2, 1, 6, 6, 50, 0, 0, 1, 0, 1};
    std::copy(caps, caps + 3, data->deviceCaps);
    data->dpiX = caps[3];
    data->dpiY = caps[4];
    std::copy(caps + 5, caps + 15, data->deviceCapsMore);
    data->plotDevice = L"PDF";
    data->deviceFolder.Empty();
    data->auxText3.Empty();
    data->deviceDescription.Empty();
    data->driverName = L"PvQPrinterDriver.dll";
    data->driverCfgFile = L"PDF.ini";
    data->portName = L"FILE:";
    data->plotToFile = 1;
    data->auxInt2 = 0;
    data->auxText4.Empty();
    // The first three values go to named fields and the last five to printerModeMore.
    const int mode[8] = {1, 0, 1, 100, 1, 0, 0, 0};
    data->orientation = mode[0];
    data->printerMode = mode[1];
    data->copies = mode[2];
    std::copy(mode + 3, mode + 8, data->printerModeMore);
    data->auxText5.Empty();
    // Mode 0 asks only whether the file exists, not whether it can be read.
    return path && _waccess(path, 0) == 0;
}

bool PvPlotConfigParser::writePc5File(const wchar_t *, const PvPlotConfigData *)
{
    return true;
}

// Makes the record stand for an installed printer. Every failure is found before the first field
// is written, so on false the record is unchanged.
bool PvPlotConfigParser::getDataFromSystemPrinter(const wchar_t *printerName,
                                                  PvPlotConfigData *record, DEVMODEW *)
{
    PvPlotConfigData *data = use(record);
    if (!data || !printerName || !*printerName)
        return false;
    // A name the print server does not list (a network path among them) is not a printer; the
    // caller then tries the name's last part.
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromWCharArray(printerName));
    if (info.isNull())
        return false;
    data->plotDevice = printerName;
    // With type 1 even a name ending in .pc5 no longer takes its papers from the driver files.
    data->printerType = 1;
    data->driverName = L"PvQPrinterDriver.dll";
    const QString location = info.location();
    data->portName = location.toStdWString().c_str();
    // The printer's location serves as the port; FILE: in any mix of cases means that the plot
    // goes to a file.
    data->plotToFile = location.compare(QLatin1String("FILE:"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    return true;
}

// A record that is not served by driver files keeps its paper list as it is, and the answer is
// still true.
bool PvPlotConfigParser::readPapersInfo(PvPlotConfigData *record)
{
    PvPlotConfigData *data = use(record);
    if (!data)
        return false;
    if (readsDriverFiles(*data))
        return readPapersInfoFromPc5Driver(data);
    return true;
}

// Rebuilds the paper list. An empty device name or None is refused before the old list is dropped.
bool PvPlotConfigParser::readPapersInfoFromPc5Driver(PvPlotConfigData *record)
{
    PvPlotConfigData *data = use(record);
    if (!data || data->plotConfig.IsEmpty() || pvPlotSameNoCase(data->plotConfig, L"None"))
        return false;
    data->papers = PvVector<CPaperInfo>();
    // The driver's papers have to be in the list before the pmp file is applied, since that file
    // refers to them by name. Neither result is passed on, so true does not mean that papers were
    // found.
    if (readsDriverFiles(*data))
        (void)readPapersInfoFromDriverCfg(data);
    if (!data->pmpFile.IsEmpty())
        (void)updatePapersInfoFromPmpFile(data);
    return true;
}

bool PvPlotConfigParser::readPapersInfoFromSystemPrinter(PvPlotConfigData *, int)
{
    return true;
}

void PvPlotConfigParser::prasePaperInfoMethod0(DEVMODEW *, void *, PvPlotConfigData *) {}

void PvPlotConfigParser::prasePaperInfoForQueryPaper(DEVMODEW *, void *, PvPlotConfigData *) {}

// Applies the pmp file to the list in three passes: changed papers, added papers, hidden papers.
// The order matters, because a paper added by the second pass can be hidden by the third.
bool PvPlotConfigParser::updatePapersInfoFromPmpFile(PvPlotConfigData *record)
{
    PvPlotConfigData *data = use(record);
    if (!data || data->pmpFile.IsEmpty())
        return false;
    const ProfileFile file(data->pmpFile.toStdWString());

    // Taken before papers are added; changes are looked up among these papers only.
    const int listed = data->papers.length();
    const int modified = file.count(L"Meta", L"mod_num", L"mod");
    for (int i = 0; i < modified; ++i) {
        const CStdStr<wchar_t> name = file.text(L"mod", indexed(L"paper_name", i));
        int at = 0;
        while (at < listed && !namesPaper(data->papers[at], name))
            ++at;
        // A change for a paper that is not in the list is skipped.
        if (at == listed)
            continue;
        CPaperInfo &paper = data->papers[at];
        paper.sizeX = file.number(L"mod", indexed(L"size_x", i));
        paper.sizeY = file.number(L"mod", indexed(L"size_y", i));
        paper.llx = file.number(L"mod", indexed(L"llx", i));
        paper.lly = file.number(L"mod", indexed(L"lly", i));
        paper.urx = file.number(L"mod", indexed(L"urx", i));
        paper.ury = file.number(L"mod", indexed(L"ury", i));
        // The printable size and area come from the file as they stand and are not worked out from
        // the corners.
        paper.printableWidth = file.number(L"mod", indexed(L"actual_x", i));
        paper.printableHeight = file.number(L"mod", indexed(L"actual_y", i));
        paper.printableArea = file.number(L"mod", indexed(L"area", i));
        paper.unit = file.integer(L"mod", indexed(L"Unit", i)) != 0 ? 1 : 0;
        paper.hasPrintableArea = true;
    }

    const int added = file.count(L"Meta", L"userdef_num", L"user");
    for (int i = 0; i < added; ++i) {
        // An added paper gets only a name, unit and size; its other fields keep the defaults of
        // CPaperInfo.
        CPaperInfo paper;
        paper.name = file.text(L"user", indexed(L"paper_name", i));
        paper.unit = file.integer(L"user", indexed(L"Unit", i)) != 0 ? 1 : 0;
        paper.sizeX = file.number(L"user", indexed(L"size_x", i));
        paper.sizeY = file.number(L"user", indexed(L"size_y", i));
        data->papers.push_back(paper);
    }

    const int hidden = file.count(L"Meta", L"hide_num", L"hid");
    for (int i = 0; i < hidden; ++i) {
        const CStdStr<wchar_t> name = file.text(L"hid", indexed(L"paper_name", i));
        for (int at = 0; at < data->papers.length(); ++at) {
            if (namesPaper(data->papers[at], name)) {
                // Each entry removes the first paper with that name and stops, so of two papers
                // with the same name the second stays.
                data->papers.removeAt(at);
                break;
            }
        }
    }
    return true;
}

// Loads the paper list in two steps: the driver's configuration file names a second INI file under
// PaperIni, and that one, in the same folder, holds the papers. The old list is replaced even when
// no paper is found.
bool PvPlotConfigParser::readPapersInfoFromDriverCfg(PvPlotConfigData *record)
{
    PvPlotConfigData *data = use(record);
    if (!data)
        return false;
    wchar_t folder[kPathChars] = {};
    getPlotDriverCfgPath(folder, kPathChars);
    const ProfileFile driverCfg(std::wstring(folder) + data->driverCfgFile.toStdWString());
    const ProfileFile papers(std::wstring(folder)
                             + driverCfg.text(L"Standard", L"PaperIni").toStdWString());

    // The largest sheet is kept in tenths, so 297 in the file becomes 2970.
    data->maxPaperWidth = tenths(papers.number(L"DC_PAPERS", L"size_max_x"));
    data->maxPaperHeight = tenths(papers.number(L"DC_PAPERS", L"size_max_y"));

    const int count = papers.count(L"DC_PAPERS", L"papernum", L"DC_PAPERS");
    data->papers = PvVector<CPaperInfo>(count);
    for (int i = 0; i < count; ++i) {
        CPaperInfo paper;
        // The number is the position in the driver's file. It is not renumbered when the pmp file
        // hides papers, so it need not match the index in the list.
        paper.paperId = static_cast<short>(i);
        paper.name = papers.text(L"DC_PAPERS", indexed(L"name", i));
        paper.sizeX = papers.number(L"DC_PAPERS", indexed(L"paper_size_x", i));
        paper.sizeY = papers.number(L"DC_PAPERS", indexed(L"paper_size_y", i));
        paper.llx = papers.number(L"DC_PAPERS", indexed(L"paper_llx", i));
        paper.lly = papers.number(L"DC_PAPERS", indexed(L"paper_lly", i));
        paper.urx = papers.number(L"DC_PAPERS", indexed(L"paper_urx", i));
        paper.ury = papers.number(L"DC_PAPERS", indexed(L"paper_ury", i));
        paper.unit = papers.integer(L"DC_PAPERS", indexed(L"Unit", i)) != 0 ? 1 : 0;
        setPrintableFromCorners(paper);
        data->papers.push_back(paper);
    }
    return true;
}

bool PvPlotConfigParser::getDevNamesMode(void *&, void *&, const PvPlotConfigData *)
{
    return false;
}

// Measures the device's current sheet in millimetres at the device's own resolution. The printable
// area is placed at the left edge and against the top of the sheet; the record follows only when
// apply is set.
bool PvPlotConfigParser::getPapersAreaFromHdcDevice(HDC dc, const DEVMODEW *devMode,
                                                    CPaperInfo &paper, bool apply,
                                                    PvPlotConfigData *record)
{
    const int dpiX = GetDeviceCaps(dc, kLogPixelsX);
    const int dpiY = GetDeviceCaps(dc, kLogPixelsY);
    // Without a named form the paper keeps the size it came with.
    if (devMode && devMode->dmFormName[0] != 0) {
        paper.sizeX = dotsToMillimetres(GetDeviceCaps(dc, kPhysicalWidth), dpiX);
        paper.sizeY = dotsToMillimetres(GetDeviceCaps(dc, kPhysicalHeight), dpiY);
    }
    const double height = dotsToMillimetres(GetDeviceCaps(dc, kVertRes), dpiY);
    paper.llx = 0;
    paper.urx = dotsToMillimetres(GetDeviceCaps(dc, kHorzRes), dpiX);
    // The whole unprintable height is put below the area. At 254 dots per inch, 2970 dots of sheet
    // and 2770 printable dots give 297 and 277, so lly is 20 and ury is 297.
    paper.lly = dotsToMillimetres(GetDeviceCaps(dc, kPhysicalHeight), dpiY) - height;
    paper.ury = paper.lly + height;
    paper.physicalOffsetX = paper.llx;
    paper.physicalOffsetY = dotsToMillimetres(GetDeviceCaps(dc, kPhysicalOffsetY), dpiY);
    setPrintableFromCorners(paper);

    PvPlotConfigData *data = use(record);
    if (data && apply) {
        data->paperSizeX = paper.sizeX;
        data->paperSizeY = paper.sizeY;
        data->leftMarginX = paper.llx;
        data->leftMarginY = paper.lly;
        data->rightMarginX = paper.urx;
        data->rightMarginY = paper.ury;
        data->physicalOffsetX = paper.physicalOffsetX;
        data->physicalOffsetY = paper.physicalOffsetY;
        data->printableWidth = paper.printableWidth;
        data->printableHeight = paper.printableHeight;
        data->printableArea = paper.printableArea;
    }
    return true;
}

// Measures the sheet like getPapersAreaFromHdcDevice, but with the resolution stored in the record
// and with the printable area placed by the device's physical offsets.
bool PvPlotConfigParser::getPapersAreaFromHdcDevice1(HDC dc, CPaperInfo &paper,
                                                     const PvPlotConfigData *record)
{
    const PvPlotConfigData *data = record ? record : m_record;
    // Without a record the resolution is 0, and dotsToMillimetres then makes every length 0.
    const int dpiX = data ? data->dpiX : 0;
    const int dpiY = data ? data->dpiY : 0;
    paper.sizeX = dotsToMillimetres(GetDeviceCaps(dc, kPhysicalWidth), dpiX);
    paper.sizeY = dotsToMillimetres(GetDeviceCaps(dc, kPhysicalHeight), dpiY);
    paper.printableWidth = dotsToMillimetres(GetDeviceCaps(dc, kHorzRes), dpiX);
    paper.printableHeight = dotsToMillimetres(GetDeviceCaps(dc, kVertRes), dpiY);
    paper.llx = dotsToMillimetres(GetDeviceCaps(dc, kPhysicalOffsetX), dpiX);
    // The device counts its offset from the top, the paper's corners count from the bottom. With a
    // sheet of 297, an offset of 10 and a printable height of 277, ury is 287 and lly is 10.
    paper.ury = paper.sizeY - dotsToMillimetres(GetDeviceCaps(dc, kPhysicalOffsetY), dpiY);
    paper.urx = paper.llx + paper.printableWidth;
    paper.lly = paper.ury - paper.printableHeight;
    paper.printableArea = paper.printableWidth * paper.printableHeight;
    paper.unit = 1;
    return true;
}

bool PvPlotConfigParser::getDataByPrinterName(const wchar_t *, PvPlotConfigData *)
{
    return true;
}

// Gives the folder of the driver files for the product's language. The text ends in a slash, so
// callers append a file name directly.
void getPlotDriverCfgPath(wchar_t *buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    wchar_t program[kPathChars] = {};
    GetProgramPath(program, kPathChars);
    std::wstring folder(program);
    // Nothing is put between the two parts, so this relies on the program path ending in a
    // separator.
    folder += L"../Resources/";
    folder += L"support/";
    folder += getProductLocaleIdString();
    folder += L"/drivercfg/";
    (void)wcscpy_s(buffer, static_cast<std::size_t>(size), folder.c_str());
}

// Reads up to eight hexadecimal digits without prefix; null and the empty text give 0 and true.
// Eight digits fill all 32 bits, so FFFFFFFF gives -1.
bool HexToDec(const wchar_t *text, int &result)
{
    const std::size_t length = text ? std::wcslen(text) : 0;
    // A longer text leaves result as it was, while a wrong character further down leaves the
    // digits placed so far.
    if (length > 8)
        return false;
    unsigned value = 0;
    result = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t ch = text[i];
        unsigned digit;
        if (ch >= L'0' && ch <= L'9')
            digit = unsigned(ch - L'0');
        else if (ch >= L'a' && ch <= L'f')
            digit = unsigned(ch - L'a' + 10);
        else if (ch >= L'A' && ch <= L'F')
            digit = unsigned(ch - L'A' + 10);
        else
            return false;
        // Each digit goes straight to its final place: in 1F the 1 is shifted by 4 and the F by 0,
        // which gives 16 + 15 = 31.
        value |= digit << (4 * (length - 1 - i));
        result = static_cast<int>(value);
    }
    return true;
}
