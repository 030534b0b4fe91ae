// Device, media and style-sheet lists of the plot settings validator, and the papers of system
// printers.

#include "KtDbHostApplicationServices.h"
#include "KtDbPlotSettingsValidatorImp.h"
#include "KtRxModuleGlobal.h"
#include "PvKernel32.h"

#include <algorithm>

namespace {

// Gathers the devices, plot style sheets and papers that plot settings can choose from. Devices
// and style sheets come from file searches below the roamable root folder. Papers take one of two
// routes: a device name ending in ".pc5" gets the built-in PDF rows, and another name is opened as
// a system printer whose names, ids, sizes, margins and types are merged by index into paper rows.
// Printer queries go through one replaceable source shared by the whole process, with Qt's as the
// fallback, so a printer has to be opened and closed under the same source.
constexpr unsigned short kUserPaperId = 256;

/// The roamable root folder with the sub-folder and pattern joined by "/".
KtString validatorPattern(const wchar_t *subFolder, const wchar_t *pattern)
{
    const wchar_t *root = nullptr;
    KtString text;
    if (s_pServices && s_pServices->getRoamableRootFolder(root) == Tavo::eOk && root)
        text = root;
    if (!text.isEmpty()) {
        const wchar_t last = text.kwszPtr()[text.length() - 1];
        if (last != L'/' && last != L'\\')
            text.append(L'/');
    }
    text.append(subFolder);
    text.append(L'/');
    text.append(pattern);
    return text;
}

} // namespace

// Appends bare file names, without their folder, and keeps what the array already holds. A failed
// search and one without matches look the same to the caller, as nothing is added.
void findFilesByPath(const KtString &pattern, KtArray<KtString> &files)
{
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(pattern.kwszPtr(), &data);
    if (find == INVALID_HANDLE_VALUE || !find)
        return;
    // FindFirstFileW has already filled data with the first match, so the body must run before
    // FindNextFileW overwrites it.
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            data.cFileName[MAX_PATH - 1] = L'\0';
            files.append(KtString(data.cFileName));
        }
    } while (FindNextFileW(find, &data));
    (void)FindClose(find);
}

// ---- The lists ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPlotSettingsValidatorPEImp::getDeviceList(KtArray<KtString> &deviceList)
{
    KtArray<KtString> files;
    findFilesByPath(validatorPattern(L"Plotters", L"*.pc5"), files);
    for (const KtString &file : files) {
        // The test runs against the growing list, so it also catches repeats among the files
        // found: once "A3.pc5" is listed, "a3.PC5" is skipped.
        const bool known =
                std::any_of(deviceList.begin(), deviceList.end(),
                            [&](const KtString &d) { return d.compareNoCase(file) == 0; });
        if (!known)
            deviceList.append(file);
    }
    return Tavo::eOk;
}

// Unlike getDeviceList, this has no duplicate check, so passing the same array twice repeats its
// entries.
Tavo::ErrorStatus
KtDbPlotSettingsValidatorPEImp::getPlotStyleSheetList(KtArray<KtString> &styleSheetList)
{
    findFilesByPath(validatorPattern(L"Printstyle", L"*.ctb"), styleSheetList);
    findFilesByPath(validatorPattern(L"Printstyle", L"*.stb"), styleSheetList);
    return Tavo::eOk;
}

void KtDbPlotSettingsValidatorPEImp::getPDFMediaList(KtArray<psvPaperInfo> &mediaList)
{
    appendPaperRows(plotsettings::pdfPapers, plotsettings::kPdfPaperCount, mediaList);
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorPEImp::getMediaList(const KtString &deviceName,
                                                               KtArray<psvPaperInfo> &mediaList)
{
    const int length = deviceName.length();
    // The length test comes first so that the last four characters are only asked of a name that
    // has them; "Plot.PC5" matches because case is ignored.
    if (length >= 4 && deviceName.substrRev(4).compareNoCase(L".pc5") == 0) {
        getPDFMediaList(mediaList);
        return Tavo::eOk;
    }

    CPrinterInfo printer(deviceName);
    // From here to the loop, an error returns before anything is appended, so a failure leaves the
    // caller's list unchanged.
    if (!printer.open())
        return Tavo::eInvalidInput;
    printer.m_driverName = L"CUPS";
    Tavo::ErrorStatus es = printer.getPrinterPortName(printer.m_portName);
    if (es != Tavo::eOk)
        return es;
    KtArray<KtString> names;
    KtArray<unsigned short> ids;
    KtArray<POINT> sizes;
    KtArray<CDoubleRect> margins;
    KtArray<PE_PAPER::kPaperType> types;
    es = printer.getPrinterPaperInfo(names, ids, sizes, margins, types);
    if (es != Tavo::eOk)
        return es;

    // A printer may report fewer ids or sizes than names: only the papers every array describes
    // are taken.
    const int count = std::min(
            {names.length(), ids.length(), sizes.length(), margins.length(), types.length()});
    for (int i = 0; i < count; ++i) {
        psvPaperInfo info;
        info.localeName = names[i];
        info.paperSizeId = ids[i];
        info.canonicalName = PE_PAPER::getCanonicalNameForDevice(ids[i], types[i], names[i]);
        info.units = PE_PAPER::getUnitsForDevice(ids[i]);
        // Sizes arrive in tenths of a millimetre: 2100 becomes 210.0.
        info.width = sizes[i].x / 10.0;
        info.height = sizes[i].y / 10.0;
        info.leftMargin = margins[i].left;
        info.rightMargin = margins[i].right;
        info.topMargin = margins[i].top;
        info.bottomMargin = margins[i].bottom;
        // Units of 0 mean inches: 2159 tenths give 215.9 mm and then 8.5. Margins arrive in
        // millimetres, not tenths, so this is their only division.
        if (info.units == 0) {
            info.width /= 25.4;
            info.height /= 25.4;
            info.leftMargin /= 25.4;
            info.rightMargin /= 25.4;
            info.topMargin /= 25.4;
            info.bottomMargin /= 25.4;
        }
        mediaList.append(info);
    }
    return Tavo::eOk;
}

// ---- System printers ------------------------------------------------------------------------

PvPrinterSource::~PvPrinterSource() = default;

PvPrinterSource *pvQtPrinterSource();

namespace {
PvPrinterSource *g_printerSource = nullptr;
} // namespace

PvPrinterSource *pvPrinterSource()
{
    return g_printerSource ? g_printerSource : pvQtPrinterSource();
}

// Null brings the Qt source back. The result is the source that was in effect, never null, so it
// can be passed back later to restore it. Nothing here deletes a source.
PvPrinterSource *pvSetPrinterSource(PvPrinterSource *source)
{
    PvPrinterSource *former = pvPrinterSource();
    g_printerSource = source;
    return former;
}

AutoClosePrinter::~AutoClosePrinter()
{
    // The handle goes to whichever source is current now, so the source must not be swapped while
    // a printer is open.
    if (m_hPrinter)
        pvPrinterSource()->closePrinter(m_hPrinter);
}

CPrinterInfo::CPrinterInfo(const KtString &printerName) : m_printerName(printerName) {}

bool CPrinterInfo::open()
{
    // Opening again would overwrite the handle, and the first one would never be closed.
    if (m_hPrinter)
        return true;
    m_hPrinter = pvPrinterSource()->openPrinter(m_printerName.kwszPtr());
    return m_hPrinter != nullptr;
}

Tavo::ErrorStatus CPrinterInfo::getPrinterPortName(KtString &portName)
{
    if (!m_hPrinter || !pvPrinterSource()->portName(m_hPrinter, portName))
        return Tavo::eInvalidInput;
    return Tavo::eOk;
}

// The order matters: the margins need the ids, and the media types need both names and ids. The
// first error ends the query, but ids and sizes never cause one.
Tavo::ErrorStatus CPrinterInfo::getPrinterPaperInfo(KtArray<KtString> &names,
                                                    KtArray<unsigned short> &ids,
                                                    KtArray<POINT> &sizes,
                                                    KtArray<CDoubleRect> &margins,
                                                    KtArray<PE_PAPER::kPaperType> &types)
{
    Tavo::ErrorStatus es = getPaperNames(names);
    if (es != Tavo::eOk)
        return es;
    es = getPaperSizeId(ids);
    if (es != Tavo::eOk)
        return es;
    es = getPaperSizes(sizes);
    if (es != Tavo::eOk)
        return es;
    es = getPaperMargins(ids, margins);
    if (es != Tavo::eOk)
        return es;
    return getMediaTypes(names, ids, types);
}

Tavo::ErrorStatus CPrinterInfo::getPaperNames(KtArray<KtString> &names)
{
    // The Qt source appends to the array, so it has to be emptied first.
    names.removeAll();
    if (!m_hPrinter || !pvPrinterSource()->paperNames(m_hPrinter, names))
        return Tavo::eInvalidInput;
    return Tavo::eOk;
}

// Missing ids are no error. The list is emptied again to drop a partial answer, and getMediaList
// then takes no papers, because its count is the shortest length.
Tavo::ErrorStatus CPrinterInfo::getPaperSizeId(KtArray<unsigned short> &ids)
{
    ids.removeAll();
    if (!m_hPrinter || !pvPrinterSource()->paperIds(m_hPrinter, ids))
        ids.removeAll();
    return Tavo::eOk;
}

Tavo::ErrorStatus CPrinterInfo::getPaperSizes(KtArray<POINT> &sizes)
{
    sizes.removeAll();
    if (!m_hPrinter || !pvPrinterSource()->paperSizes(m_hPrinter, sizes))
        sizes.removeAll();
    return Tavo::eOk;
}

Tavo::ErrorStatus CPrinterInfo::getPaperMargins(const KtArray<unsigned short> &ids,
                                                KtArray<CDoubleRect> &margins)
{
    margins.removeAll();
    margins.setLogicalLength(ids.length());
    for (int i = 0; i < ids.length(); ++i) {
        margins[i] = CDoubleRect();
        // A paper with this id keeps zero margins and is not asked about.
        if (ids[i] == kUserPaperId)
            continue;
        if (!m_hPrinter || !pvPrinterSource()->paperMargins(m_hPrinter, i, margins[i])) {
            margins[i] = CDoubleRect();
            // One refused paper fails the whole query, and with it getPrinterPaperInfo and
            // getMediaList.
            return Tavo::eInvalidInput;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus CPrinterInfo::getMediaTypes(const KtArray<KtString> &names,
                                              const KtArray<unsigned short> &ids,
                                              KtArray<PE_PAPER::kPaperType> &types)
{
    KtArray<KtString> forms;
    // With no forms no name can match, so a failed query makes every paper a user-defined one.
    if (m_hPrinter && !pvPrinterSource()->formNames(m_hPrinter, forms))
        forms.removeAll();
    types.removeAll();
    for (int i = 0; i < names.length(); ++i) {
        // A name without an id at its position counts as a paper of unknown id.
        const bool predefinedId = i < ids.length() && ids[i] < PE_PAPER::kPredefinedPaperCount;
        const bool known = std::any_of(forms.begin(), forms.end(),
                                       [&](const KtString &form) { return twice(form, names[i]); });
        types.append(predefinedId && known ? PE_PAPER::kPredefined : PE_PAPER::kUserDefined);
    }
    return Tavo::eOk;
}

bool CPrinterInfo::twice(const KtString &form, const KtString &paperName)
{
    return form.compare(paperName) == 0;
}
