/*
 * Carries plot configuration data between records, devices and the plot settings in a drawing, and
 * supplies the checks, file lists and file names that plotting needs. Records for a device come
 * from the parser in the active document's plot context; one copy routine then applies a record to
 * a layout or to a named page setup. Other functions find a layout by name or read a whole drawing
 * into memory for a plot. Database objects opened here are closed in the same function. The host
 * services and the working database are shared state, and reading a drawing swaps the latter for a
 * while.
 */
#include "PvPlotUtils.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlotSettings.h"
#include "KtDbPlotSettingsImp.h"
#include "KtDbPlotSettingsValidator.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvCrtShims.h"
#include "PvFileSystem.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"
#include "TavoCmdHostServices.h"
#include "TavoDocContext.h"
#include "TavoLayoutManager.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>

#include "CStringArray.h"

namespace {

constexpr int kMaxNameChars = 255;
constexpr std::size_t kRealTextChars = 512;

bool sameNoCase(const std::wstring &a, const std::wstring &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    }
    return true;
}

bool endsWithNoCase(const std::wstring &text, const wchar_t *ending)
{
    const std::size_t length = std::wcslen(ending);
    // The size test must come first: with a text shorter than the ending, the unsigned subtraction
    // would wrap and substr would throw.
    return text.size() >= length && sameNoCase(text.substr(text.size() - length), ending);
}

KtDbPlotSettingsImp *implementationOf(KtDbPlotSettings *settings)
{
    return static_cast<KtDbPlotSettingsImp *>(KtDbSystemInternals::getImpObject(settings));
}

// Null without an active document, so callers have to test the result.
PvPlotConfigContext *activePlotConfigContext()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->plotConfigContext() : nullptr;
}

/// A record filled from the named device by the context's parser; null when it cannot be read.
std::unique_ptr<PvPlotConfigData> recordOfDevice(PvPlotConfigContext *context,
                                                 const wchar_t *deviceName)
{
    PvPlotConfigParser *parser = context ? context->getPlotConfigParser() : nullptr;
    if (!parser)
        return nullptr;
    auto record = std::make_unique<PvPlotConfigData>();
    if (!parser->getDataByPrinterName(deviceName, record.get()))
        return nullptr;
    return record;
}

// The four ranges cover the ASCII space and punctuation except the underscore and the backquote.
// "Plot_1" passes, "Plot 1" fails at its space, and letters beyond ASCII pass.
bool isForbiddenNameChar(wchar_t ch)
{
    return (ch >= 32 && ch <= 47) || (ch >= 58 && ch <= 64) || (ch >= 91 && ch <= 94)
           || (ch >= 123 && ch <= 126);
}

/// The plot file extension of a configuration name, with its point; null for none.
const wchar_t *extensionOfConfig(const CStdStr<wchar_t> &config)
{
    static const struct
    {
        const wchar_t *config;
        const wchar_t *extension;
    } kTable[] = {{L"DWG To PDF.pc5", L".pdf"}, {L"DWF6 ePlot.pc5", L".dwf"}};

    for (const auto &row : kTable) {
        // The whole name has to match apart from case, so a configuration name with a folder in
        // front finds no row.
        if (sameNoCase(config.toStdWString(), row.config))
            return row.extension;
    }
    return nullptr;
}

// The folder must end with a slash, because names are appended to it directly. The recursion
// passes false for the last argument, so files from subfolders are listed by bare name and only
// those directly in the start folder can carry a path.
void addPc5Files(const QString &folder, PvPlotNameSet &list, bool withFolder)
{
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden
                                                            | QDir::System | QDir::NoDotAndDotDot,
                                                    QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // Tested before the ending, so a folder whose own name ends in .pc5 is walked and not
        // listed.
        if (entry.isDir()) {
            // A link may lead back above this folder; the walk would never end.
            if (!entry.isSymLink() && !name.startsWith(QLatin1Char('.')))
                addPc5Files(folder + name + QLatin1Char('/'), list, false);
            continue;
        }
        if (!name.endsWith(QLatin1String(".pc5"), Qt::CaseInsensitive))
            continue;
        const QString shown = withFolder ? folder + name : name;
        list.insert(CStdStr<wchar_t>(shown.toStdWString().c_str()));
    }
}

} // namespace

// Does nothing unless the record, the settings, the validator and the implementation object are
// all there. Results of the setters are ignored, so one refused value does not stop the rest. The
// record keeps right margins as positions on the paper, while the settings take distances from the
// edge: a paper width of 210 with rightMarginX 204 gives a margin of 6.
void copyPlotDataToPlotSettings(const PvPlotConfigData *record, KtDbPlotSettings *settings)
{
    KtDbPlotSettingsValidator *validator =
            s_pServices ? s_pServices->plotSettingsValidator() : nullptr;
    KtDbPlotSettingsImp *imp = settings ? implementationOf(settings) : nullptr;
    if (!record || !settings || !validator || !imp)
        return;
    const PvPlotConfigData &r = *record;
    // One integer packs the switches, each tested by its own bit below. A value of 0x94, for
    // example, turns on centring (0x4), the standard scale (0x10) and printed lineweights (0x80),
    // and turns the others off.
    const int flags = r.plotLayoutFlag;
    validator->refreshLists(settings);
    (void)imp->setPlotCfgName(r.plotConfig);
    (void)imp->setPlotCfgPath(r.plotConfig);
    (void)validator->setCanonicalMediaName(settings, r.paperSize);
    // Only clears the view name. A name that is not empty is set further down, once the plot type
    // is known.
    if (r.plotView.IsEmpty())
        (void)validator->setPlotViewName(settings, L"");
    // The record spells out a missing style sheet as "None", while the settings take an empty name
    // for it.
    const bool noSheet = r.currentStyleSheet == CStdStr<wchar_t>(L"None");
    (void)validator->setCurrentStyleSheet(settings, noSheet ? L"" : r.currentStyleSheet.c_str());
    (void)settings->setPlotViewportBorders((flags & 0x1) != 0);
    (void)settings->setShowPlotStyles((flags & 0x2) != 0);
    (void)settings->setPlotHidden((flags & 0x8) != 0);
    (void)settings->setPlotPlotStyles((flags & 0x20) != 0);
    (void)settings->setScaleLineweights((flags & 0x40) != 0);
    (void)settings->setPrintLineweights((flags & 0x80) != 0);
    (void)settings->setDrawViewportsFirst((flags & 0x200) != 0);
    (void)imp->setModelType((flags & 0x400) != 0);
    // Asks the settings for their present state; the record's own choice, bit 0x10, is applied
    // further down.
    if (!settings->useStandardScale())
        (void)validator->setCustomPrintScale(settings, r.customScaleNumerator,
                                             r.customScaleDenominator);
    (void)imp->setPaperImageOrigin(r.imageOriginX, r.imageOriginY);
    (void)settings->setShadePlot(static_cast<KtDbPlotSettings::ShadePlotType>(r.shadePlot));
    (void)imp->setPlotPaperSize(r.paperSizeX, r.paperSizeY);
    (void)imp->setPlotPaperMargins(r.leftMarginX, r.leftMarginY, r.paperSizeX - r.rightMarginX,
                                   r.paperSizeY - r.rightMarginY);
    (void)imp->setPaperImageOrigin(r.imageOriginX, r.imageOriginY);
    (void)validator->setPlotWindowArea(settings, r.winMinX, r.winMinY, r.winMaxX, r.winMaxY);
    (void)validator->setPlotCentered(settings, (flags & 0x4) != 0);
    (void)validator->setUseStandardScale(settings, (flags & 0x10) != 0);
    (void)validator->setPlotType(settings, static_cast<KtDbPlotSettings::PlotType>(r.plotType));
    // Comes after the plot type has been set, and for other types the record's view name is not
    // passed on.
    if (r.plotType == 3)
        (void)validator->setPlotViewName(settings, r.plotView);
    // Without bit 0x10 the record's scaleType is ignored: flags 0x4 with scaleType 16 still give
    // 33. The custom ratio is set once more after this, directly on the implementation object.
    const int scale = (flags & 0x10) != 0 ? r.scaleType : 33;
    (void)validator->setStdScaleType(settings, static_cast<KtDbPlotSettings::StdScaleType>(scale));
    (void)validator->setPlotPaperUnits(
            settings, static_cast<KtDbPlotSettings::PlotPaperUnits>(r.plotPaperUnits));
    (void)validator->setPlotRotation(settings,
                                     static_cast<KtDbPlotSettings::PlotRotation>(r.plotRotation));
    (void)imp->setCustomPrintScale(r.customScaleNumerator, r.customScaleDenominator);
    (void)validator->setPlotOrigin(settings, r.offsetX, r.offsetY);
}

// The order decides which source wins: the device's data fills the record first, then the settings
// are applied over it. A device that cannot be read is no error, and the update from the settings
// still runs. Without an active plot context the record is left alone.
void initPlotConfigDataFromPlotSettings(const KtDbPlotSettings *settings, PvPlotConfigData *record)
{
    PvPlotConfigContext *context = activePlotConfigContext();
    if (!context || !settings || !record)
        return;
    const wchar_t *device = nullptr;
    if (settings->getPlotCfgName(device) == Tavo::eOk && device && *device) {
        if (PvPlotConfigParser *parser = context->getPlotConfigParser())
            (void)parser->getDataByPrinterName(device, record);
    }
    (void)record->updateFromPlotSettings(settings);
}

void getPrinterInfoToPlotSettings(const wchar_t *deviceName, KtDbPlotSettings *settings)
{
    const std::unique_ptr<PvPlotConfigData> fresh =
            recordOfDevice(activePlotConfigContext(), deviceName);
    // A device that cannot be read leaves the settings untouched.
    if (fresh)
        copyPlotDataToPlotSettings(fresh.get(), settings);
}

// Updates two places: the current layout, and the stored page setup whose name that layout
// carries. A layout without a setup name ends the work after the first.
void savePlotDataToCurLayout(const PvPlotConfigData *record)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    TavoLayoutManager *manager = tavoGetLayoutManager();
    if (!record || !db || !manager)
        return;
    KtDbLayout *layout = nullptr;
    if (ktdbOpenObjectAs(manager->currentLayoutId(), layout, KtDb::kForWrite) != Tavo::eOk
        || !layout)
        return;
    const wchar_t *setupName = nullptr;
    std::wstring remembered;
    // The pointer came from the layout, so the text is copied out before the layout is overwritten
    // and closed.
    if (layout->getPlotSettingsName(setupName) == Tavo::eOk && setupName)
        remembered = setupName;
    copyPlotDataToPlotSettings(record, layout);
    (void)layout->close();
    if (remembered.empty())
        return;

    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(db->plotSettingsDictionaryId(), dict, KtDb::kForRead) != Tavo::eOk
        || !dict)
        return;
    KtDbDictionaryIterator *it = dict->newIterator();
    // A setup that cannot be opened for write is skipped, and the iterator still advances because
    // continue runs the loop's step. The name must match exactly, including case, and the walk
    // ends with the first match.
    for (bool found = false; it && !it->done() && !found; it->next()) {
        KtDbPlotSettings *setup = nullptr;
        if (ktdbOpenObjectAs(it->objectId(), setup, KtDb::kForWrite) != Tavo::eOk || !setup)
            continue;
        const wchar_t *name = nullptr;
        found = setup->getPlotSettingsName(name) == Tavo::eOk && name && remembered == name;
        if (found)
            copyPlotDataToPlotSettings(record, setup);
        (void)setup->close();
    }
    // The iterator belongs to this function; deleting a null one is harmless.
    delete it;
    (void)dict->close();
}

// Accepts 1 to 255 characters, none of them from the forbidden ranges. Null and empty names are
// refused.
bool isValidname(const wchar_t *name)
{
    if (!name || !*name || name[0] == L' ')
        return false;
    const std::size_t length = std::wcslen(name);
    if (length > kMaxNameChars)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (isForbiddenNameChar(name[i]))
            return false;
    }
    return true;
}

// Accepts digits, at most one point and, if allowed, a minus in front. A plus sign or an exponent
// is refused, so "+3" and "1e5" fail. The value may be null when only the check is wanted; for a
// refused text it is set to 0, but a null text leaves it untouched.
bool strIsValidReal(const wchar_t *text, bool allowMinus, bool trim, double *value)
{
    if (!text)
        return false;
    std::wstring buffer(text, std::min(std::wcslen(text), kRealTextChars - 1));
    if (value)
        *value = 0.0;
    // Removes blanks and tabs everywhere, not just at the ends, so "1 2" is read as 12. Without
    // trimming, a single blank makes the text invalid.
    if (trim) {
        std::wstring kept;
        for (wchar_t ch : buffer) {
            if (ch != L' ' && ch != L'\t')
                kept += ch;
        }
        buffer.swap(kept);
    }
    if (buffer.empty())
        return false;
    bool point = false;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const wchar_t ch = buffer[i];
        if (ch == L'-') {
            // The position is counted after trimming, so " -5" passes when both options are on.
            if (i != 0 || !allowMinus)
                return false;
        } else if (ch == L'.') {
            if (point)
                return false;
            point = true;
        } else if (ch < L'0' || ch > L'9') {
            return false;
        }
    }
    // Digits enough to pass the largest double are no number either.
    const double number = _wtof(buffer.c_str());
    if (!std::isfinite(number))
        return false;
    if (value)
        *value = number;
    return true;
}

void getPc5FileList(const wchar_t *folder, PvPlotNameSet &list, bool withFolder)
{
    if (!folder || !*folder)
        return;
    QString top = QString::fromWCharArray(folder);
    // The walk joins folder and file name without a separator, so "plots" has to become "plots/"
    // first.
    if (!top.endsWith(QLatin1Char('/')))
        top += QLatin1Char('/');
    addPc5Files(top, list, withFolder);
}

// Appends bare file names, sorted by name, and does not clear what the list already holds. The
// database's plot style mode decides between .ctb and .stb files; the two are never mixed.
void getPlotStyleSheetList(CStringArray &list)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return;
    const OrelString path = getPrintstylePath();
    // QDir takes an empty path as the current directory, so without this test the process's
    // working folder would be searched.
    if (!path.WChar_str() || !*path.WChar_str())
        return;
    // The folder comes with backslashes between its levels; the file system wants slashes.
    QString name = QString::fromWCharArray(path.WChar_str());
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir folder(name);
    const QString pattern = db->plotStyleMode() ? QStringLiteral("*.ctb") : QStringLiteral("*.stb");
    const QFileInfoList found = folder.entryInfoList({pattern}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : found)
        (void)list.Add(file.fileName().toStdWString().c_str());
}

// The extension comes with its point, as in ".pdf", and is written only when the configuration is
// known.
bool getPlotFileExtnameByPlotConfig(KtString &extension, const PvPlotConfigData *record)
{
    const wchar_t *found = record ? extensionOfConfig(record->plotConfig) : nullptr;
    if (!found)
        return false;
    extension = found;
    return true;
}

// Here the extension has no point, unlike in getPlotFileExtnameByPlotConfig. Later rules override
// earlier ones: "plt" is the default, one device name changes it to "eps", and printer type 2
// replaces either with the lower-case device text, so "PDF" gives "pdf". Both outputs stay
// unchanged when the result is false.
bool getPlotToFileAndExtnameByPlotterName(CStdStr<wchar_t> deviceName, CStdStr<wchar_t> &extension,
                                          bool &plotToFile)
{
    PvPlotConfigContext *context = activePlotConfigContext();
    if (!context)
        return false;
    const std::unique_ptr<PvPlotConfigData> fresh = recordOfDevice(context, deviceName);
    if (!fresh)
        return false;
    extension = L"plt";
    if (sameNoCase(deviceName.toStdWString(), L"MORVA Virtual Eps Plotter 1.0"))
        extension = L"eps";
    if (fresh->printerType == 2) {
        std::wstring lower = fresh->plotDevice.toStdWString();
        for (wchar_t &ch : lower)
            ch = static_cast<wchar_t>(std::towlower(ch));
        extension = lower.c_str();
    }
    plotToFile = fresh->plotToFile != 0;
    return true;
}

// Creates the folder of the output file when it is absent, even if the name itself needs no
// change, and then adds the configuration's extension to a name that has none.
void validateOutputFileName(KtString &fileName, const PvPlotConfigData *record)
{
    const wchar_t *text = fileName.kwszPtr();
    const std::wstring name = text ? text : L"";
    const std::size_t slash = name.rfind(L'/');
    // Keeps the trailing slash, and the point is searched for in the file part alone. For
    // "out/a.b/plan" the folder is "out/a.b/", so ".b/plan" is not mistaken for an extension.
    const std::wstring folder = slash == std::wstring::npos ? L"" : name.substr(0, slash + 1);
    const std::wstring file = name.substr(folder.size());
    const std::size_t dot = file.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? L"" : file.substr(dot);

    if (!folder.empty() && !PvFileSystem::isDirectory(folder.c_str()))
        (void)PvFileSystem::createDirectory(folder.c_str());

    KtString configExtension;
    // The length includes the point, so "plan.dwg" is left as it is while "plan" and "plan." go
    // on.
    if (extension.size() > 1 || !getPlotFileExtnameByPlotConfig(configExtension, record))
        return;
    // Drops a lone trailing point, so "plan." becomes "plan.pdf" and not "plan..pdf".
    std::wstring completed = extension == L"." ? name.substr(0, name.size() - 1) : name;
    completed += configExtension.kwszPtr();
    fileName = completed.c_str();
}

// Returns a null id when nothing matches or the dictionary cannot be opened. The comparison is
// exact, including case, and a layout that cannot be opened is passed over.
KtDbObjectId getLayoutByName(KtDbDatabase *database, const wchar_t *name)
{
    KtDbObjectId found;
    KtDbDictionary *dict = nullptr;
    if (!database || !name || database->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk
        || !dict)
        return found;
    KtDbDictionaryIterator *it = dict->newIterator();
    for (; it && !it->done() && found.isNull(); it->next()) {
        KtDbLayout *layout = nullptr;
        if (ktdbOpenObjectAs(it->objectId(), layout, KtDb::kForRead) != Tavo::eOk || !layout)
            continue;
        const wchar_t *layoutName = nullptr;
        if (layout->getLayoutName(layoutName) == Tavo::eOk && layoutName
            && std::wcscmp(layoutName, name) == 0)
            found = layout->objectId();
        (void)layout->close();
    }
    delete it;
    (void)dict->close();
    return found;
}

Tavo::ErrorStatus readDbByDocName(CStdStr<wchar_t> fileName, KtDbDatabase *&database)
{
    const std::wstring name = fileName.toStdWString();
    const bool dxf = endsWithNoCase(name, L".dxf");
    if (!dxf && !endsWithNoCase(name, L".dwg") && !endsWithNoCase(name, L".dwt"))
        return Tavo::eInvalidFileExtension;
    if (!database)
        database = new KtDbDatabase(false, false);
    KtDbImpDatabase *imp = KtDbImpDatabase::of(database);
    // A drawing read for a plot is not the user's open: it shows no meter of its own.
    if (dxf && imp)
        imp->setDxfProgress(false);
    const Tavo::ErrorStatus status = dxf ? database->dxfIn(name.c_str(), nullptr)
                                         : database->readDwgFile(name.c_str(), 64, false, nullptr);
    // A read refused before it started leaves the switch as set here.
    if (dxf && imp)
        imp->setDxfProgress(true);
    if (status != Tavo::eOk || !imp)
        return status;

    // The layouts find their viewports through the working database while the table is built.
    KtDbDatabase *previous = s_pServices ? s_pServices->workingDatabase() : nullptr;
    // The working database is shared state, so this must stay paired with the restore below; a
    // return between the two would leave the new database current.
    if (s_pServices)
        s_pServices->setWorkingDatabase(database);
    (void)imp->buildVXTableAssocLayout();
    if (s_pServices)
        s_pServices->setWorkingDatabase(previous);

    // Every object comes into memory, so that a plot never reads from the file while it draws.
    (void)imp->loadAllObjectFromDisk(imp->inputFiler());
    // Reports the read alone, since the results of the table build and of the loading are ignored.
    return Tavo::eOk;
}

void getPrinterList(PvPlotNameSet &) {}

KtPlPlotProgressDialog *ktplCreatePlotProgressDialog(CWnd *, bool, int,
                                                     bool (*)(KtPlPlotProgressDialog *), bool)
{
    return nullptr;
}

bool initPublishPlotInfoFromEntry(KtPlPlotInfo *, KtPlPlotConfig *, KtPlDSDEntry *, KtDbDatabase *)
{
    return true;
}

void ktplPublishExecute(KtPlDSDData *, KtPlPlotConfig *, bool) {}
