// Papers, units, plot areas, views, scales and offsets of the plot data manager.
#include "KtDbDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtGePoint3d.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"
#include "PvPlotDataManager.h"
#include "PvPlotInfo.h"
#include "PvPlotUtils.h"
#include "PvProfile.h"
#include "PvSystemPrinters.h"
#include "PvSysvarAccess.h"
#include "PvSysvarAccessors.h"
#include "TavoRtCodes.h"

#include <QDebug>
#include <QLocale>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <string>
#include <utility>

#include "QPvMessageCenter.h"

namespace {

// The record keeps offsets, margins and paper sizes in millimetres whatever unit is shown; this
// factor is applied only when a text is shown or read in inches, or when dots are converted.
constexpr double kPdmPaperMmPerInch = 25.4;
/// Two scale units closer than this are the same.
constexpr double kPdmPaperScaleTolerance = 0.000001;
/// A denominator smaller than this would divide by zero: it is written as 1.
constexpr double kPdmPaperTinyDenominator = 0.0000001;
/// A fit within this of a whole number is that number.
constexpr double kPdmPaperFitSnap = 0.001;
// Both buffer sizes count wide characters, including the closing null.
constexpr int kPdmPaperPathChars = 4096;
constexpr int kPdmPaperValueChars = 1024;
/// Layout flags of the record.
constexpr int kPdmPaperCentred = 4;
// This bit marks fit to paper. A scale picked from the list also stores scaleType 0, so the bit is
// what tells the two apart when the record is read back.
constexpr int kPdmPaperStandardScale = 16;
constexpr int kPdmPaperScaleLineweights = 64;
// One above the highest type in the table below (33), so a "less than" test separates the listed
// scales from Custom.
constexpr int kPdmPaperCustomScaleType = 34;

/// The standard scales, in the order the scale choice lists them after Custom.
const LweightScaleListItem kPdmPaperScales[] = {
        {L"1:1", 1, 1, 16},
        {L"1:2", 1, 2, 17},
        {L"1:4", 1, 4, 18},
        {L"1:5", 1, 5, 33},
        {L"1:8", 1, 8, 19},
        {L"1:10", 1, 10, 20},
        {L"1:16", 1, 16, 21},
        {L"1:20", 1, 20, 22},
        {L"1:30", 1, 30, 23},
        {L"1:40", 1, 40, 24},
        {L"1:50", 1, 50, 25},
        {L"1:100", 1, 100, 26},
        {L"2:1", 2, 1, 27},
        {L"4:1", 4, 1, 28},
        {L"8:1", 8, 1, 29},
        {L"10:1", 10, 1, 30},
        {L"100:1", 100, 1, 31},
        {L"1/128\" = 1'-0\"", 0.0078125, 12, 1},
        {L"1/64\" = 1'-0\"", 0.015625, 12, 2},
        {L"1/32\" = 1'-0\"", 0.03125, 12, 3},
        {L"1/16\" = 1'-0\"", 0.0625, 12, 4},
        {L"3/32\" = 1'-0\"", 0.09375, 12, 5},
        {L"1/8\" = 1'-0\"", 0.125, 12, 6},
        {L"3/16\" = 1'-0\"", 0.1875, 12, 7},
        {L"1/4\" = 1'-0\"", 0.25, 12, 8},
        {L"3/8\" = 1'-0\"", 0.375, 12, 9},
        {L"1/2\" = 1'-0\"", 0.5, 12, 10},
        {L"3/4\" = 1'-0\"", 0.75, 12, 11},
        {L"1\" = 1'-0\"", 1, 12, 12},
        {L"1-1/2\" = 1'-0\"", 1.5, 12, 32},
        {L"3\" = 1'-0\"", 3, 12, 13},
        {L"6\" = 1'-0\"", 6, 12, 14},
        {L"1'-0\" = 1'-0\"", 12, 12, 15},
};

// Accepts a null context and answers null, so a caller has one pointer to test before it touches
// the record.
PvPlotConfigData *pdmPaperRecord(PvPlotConfigContext *context)
{
    return context ? context->getPlotConfigData() : nullptr;
}

CStdStr<wchar_t> pdmPaperTrimmed(const wchar_t *text)
{
    // A null text counts as an empty one.
    CStdStr<wchar_t> trimmed(text ? text : L"");
    trimmed.Trim();
    return trimmed;
}

QString pdmPaperQString(const CStdStr<wchar_t> &text)
{
    return QString::fromStdWString(text.toStdWString());
}

CStdStr<wchar_t> pdmPaperText(const QString &text)
{
    return CStdStr<wchar_t>(text.toStdWString().c_str());
}

/// value printed with format ("%lf" or "%.4f").
CStdStr<wchar_t> pdmPaperPrinted(const wchar_t *format, double value)
{
    CStdStr<wchar_t> text;
    (void)text.Format(format, value);
    return text;
}

/// The plot-area texts, indexed by plot type.
QString pdmPaperAreaText(int plotType)
{
    // These texts also serve as keys: the area list is filled with them and searched by them, and
    // OnSelChangePrintableArea compares against the same translations. A text changed here has to
    // change there too. An unknown plot type gives an empty string, which the callers read as no
    // area.
    switch (plotType) {
    case 0:
        return QObject::tr("Display");
    case 1:
        return QObject::tr("Extents");
    case 2:
        return QObject::tr("Limits");
    case 3:
        return QObject::tr("View");
    case 4:
        return QObject::tr("Window");
    case 5:
        return QObject::tr("Layout");
    default:
        return QString();
    }
}

/// PLOTOFFSET: 1 when offsets count from the paper's edge, 0 from the printable area.
short pdmPaperPlotOffset()
{
    short value = 0;
    const PvSysvarLink *row = tavoFindSysvarData(L"PLOTOFFSET");
    // A missing variable or a failed read counts as 0, so offsets are then taken from the
    // printable area.
    if (!row || !ktGetPLOTOFFSET(RTSHORT, row, &value))
        return 0;
    return value;
}

bool pdmPaperTurned(const PvPlotConfigData &record)
{
    // Rotations 1 and 3 are the odd quarter turns, where the plot's X axis runs along the paper's
    // Y axis.
    return record.plotRotation == 1 || record.plotRotation == 3;
}

/// The printable area's margins along the plot's X and Y axes, in millimetres.
std::pair<double, double> pdmPaperAxisMargins(const PvPlotConfigData &record)
{
    // On a turned plot the paper's Y margin lies along the plot's X axis. With margins of 5 in X
    // and 12 in Y, rotation 0 gives {5, 12} and rotation 1 gives {12, 5}.
    if (pdmPaperTurned(record))
        return {record.leftMarginY, record.leftMarginX};
    return {record.leftMarginX, record.leftMarginY};
}

/// A count of dots cut to a whole number, held to the range of int.
int pdmPaperDots(double value)
{
    // Only NaN differs from itself. It and the two range checks come before the cast because
    // converting a double that int cannot hold is undefined.
    if (!(value == value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

/// The rotation the orientation code gives when a paper that is not taller than wide counts as
/// wide: the rule of a paper or unit the user just chose.
int pdmPaperChosenRotation(int code, double width, double height, int current)
{
    // Indexed by code minus 1. Code 1 on a 210 x 297 paper gives rotation 0, and on a 297 x 210
    // paper it gives 1. A square paper is not narrower than high, so it uses the wide table. A
    // code outside 1 to 4 keeps the current rotation.
    static const int onUpright[4] = {0, 1, 2, 3};
    static const int onWide[4] = {1, 0, 3, 2};
    if (code < 1 || code > 4)
        return current;
    return width < height ? onUpright[code - 1] : onWide[code - 1];
}

/// Sets the record's rotation from the code by the chosen-paper rule and swaps the offsets (or
/// puts the remembered ones back swapped) when the plot turned by an odd number of quarters.
void pdmPaperTurnWithCode(PvPlotConfigData &record, int code, double rememberedX,
                          double rememberedY)
{
    // Kept before the assignment, since the swap below depends on how far the plot turned.
    const int before = record.plotRotation;
    record.plotRotation =
            pdmPaperChosenRotation(code, record.paperSizeX, record.paperSizeY, before);
    // The difference may be negative, and in C++ -1 % 2 is -1, so the test is against 0 and not 1.
    // A half turn, such as 0 to 2, leaves the offsets as they are. The remembered values come in
    // by value, so a caller may pass the record's own offsets and the swap still works.
    if ((record.plotRotation - before) % 2 != 0) {
        record.offsetX = rememberedY;
        record.offsetY = rememberedX;
    }
}

/// Calls visit with the name of every view of the working database that is not erased and
/// belongs to the space shown (model views in model space, paper-space views in a layout).
template <class Visit> void pdmPaperEachView(KtDbDatabase *db, bool modelSpace, Visit visit)
{
    // Without a database or a readable view table, visit is simply not called, and callers see the
    // same result as for a drawing without views.
    KtDbViewTable *table = nullptr;
    if (!db || db->getViewTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    KtDbViewTableIterator *it = nullptr;
    if (table->newIterator(it, true, true) == Tavo::eOk && it) {
        // The step sits in the loop header, so the continue for a record that cannot be opened
        // still moves on.
        for (; !it->done(); it->step(true, true)) {
            KtDbViewTableRecord *view = nullptr;
            if (it->getRecord(view, KtDb::kForRead) != Tavo::eOk || !view)
                continue;
            // The name is handed to visit while the view is still open. A visitor that needs it
            // later has to copy it, as InitSaveViewCB does by building a QString.
            const wchar_t *name = nullptr;
            // The two flags must differ: with modelSpace true only views that are not paper-space
            // views pass, with false only those that are.
            if (!view->isErased() && view->isPaperspaceView() != modelSpace
                && view->getName(name) == Tavo::eOk && name)
                visit(name);
            (void)view->close();
        }
    }
    // The iterator is deleted before its table is closed. Deleting is harmless when newIterator
    // gave nothing, since it is null then.
    delete it;
    (void)table->close();
}

bool pdmPaperValidExtents(const KtGePoint3d &lower, const KtGePoint3d &upper)
{
    // Equal corners pass, so a flat drawing with the same z in both corners still has extents. One
    // inverted axis is enough to refuse them.
    return upper.x >= lower.x && upper.y >= lower.y && upper.z >= lower.z;
}

/// A plain file name of the driver configuration folder: no folder part, no "." or "..".
bool pdmPaperPlainFileName(const std::wstring &name)
{
    // The name is later appended to the folder of the driver file, so a slash or backslash in it
    // could lead to another folder.
    return !name.empty() && name != L"." && name != L".."
           && name.find_first_of(L"/\\") == std::wstring::npos;
}

/// The key of section in file as a whole number, cut toward zero; fallback when the key is
/// missing or holds no number that can be a paper length (negative, not finite, trailing text).
int pdmPaperIniWhole(const std::wstring &file, const wchar_t *section, const wchar_t *key,
                     double fallback)
{
    // The default is an empty string, so a missing key takes the same path as an unreadable one:
    // wcstod parses nothing, end stays at value and the fallback holds.
    wchar_t value[kPdmPaperValueChars] = {};
    (void)GetPrivateProfileString(section, key, L"", value, kPdmPaperValueChars, file.c_str());
    double number = fallback;
    wchar_t *end = nullptr;
    const double parsed = std::wcstod(value, &end);
    // Blanks after the number are allowed, any other trailing text is not. With a fallback of 210,
    // "297.9 " gives 297, while "297 mm", "-5" and "inf" give 210.
    while (end && (*end == L' ' || *end == L'\t'))
        ++end;
    if (end && end != value && *end == L'\0' && std::isfinite(parsed) && parsed >= 0.0)
        number = parsed;
    // Checked before the cast, which is undefined for a value beyond the range of int.
    if (number >= double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(number);
}

} // namespace

void PvPlotDataManager::initPaperSelect()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record || record->paperSize.IsEmpty())
        return;
    // Name and size are taken before the call, because selectPaper and the printer lookup behind
    // it write these same record fields.
    const CStdStr<wchar_t> paper = record->paperSize;
    const long width = pvPlotWholeMillimetres(record->paperSizeX);
    const long height = pvPlotWholeMillimetres(record->paperSizeY);
    if (selectPaper(true, paper, width, height, true))
        return;
    const wchar_t *question = L"The paper size in the layout is not supported by the \n"
                              L"selected plot device.\n\n"
                              L"Click OK to use the default paper size or Cancel to \n"
                              L"set the None device.";
    if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONSTOP) == IDOK)
        (void)selectPaper(true, paper, width, height, true);
}

// Searches the record's papers by name, then by size in whole millimetres, and then settles for
// the first one if takeFirstWhenMissing is set. A width or height below 1 switches the size search
// off. It returns false, with the record untouched, when there is no record, parser or paper list,
// or when nothing matched and acceptNoMatch is false.
bool PvPlotDataManager::selectPaper(bool takeFirstWhenMissing, const wchar_t *paperName, long width,
                                    long height, bool acceptNoMatch)
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record || !liveConfigContext()->getPlotConfigParser() || record->papers.isEmpty())
        return false;
    const CStdStr<wchar_t> name = pdmPaperTrimmed(paperName);

    // Negative means not found yet. Both loops test it in their condition, so the first match wins
    // and a match by name keeps the size search from running.
    int found = -1;
    for (int i = 0; paperName && i < record->papers.length() && found < 0; ++i) {
        if (pdmPaperTrimmed(record->papers[i].name) == name) {
            found = i;
            record->paperSize = name;
        }
    }
    // Comparing whole millimetres lets papers match whose stored sizes differ only by a small
    // fraction. The record then takes the name of the paper found, which may differ from the name
    // asked for.
    if (found < 0 && width >= 1 && height >= 1) {
        for (int i = 0; i < record->papers.length() && found < 0; ++i) {
            const CPaperInfo &paper = record->papers[i];
            if (pvPlotWholeMillimetres(paper.sizeX) == width
                && pvPlotWholeMillimetres(paper.sizeY) == height) {
                found = i;
                record->paperSize = paper.name;
            }
        }
    }
    if (found < 0 && !acceptNoMatch)
        return false;
    // A value of -1 means that no paper was found and the caller accepts that. The record then
    // keeps its paper name, while its units and printer geometry are still refreshed below.
    const int chosen = found >= 0 ? found : (takeFirstWhenMissing ? 0 : -1);
    // A printer's paper takes its geometry from the printer below; the papers of a device's
    // paper file carry theirs, which the plot is laid out on.
    if (chosen >= 0 && record->printerType != 1) {
        // The name is set aside and put back around setPaperInfoToPc5Data, so whatever that call
        // does to it, the record still holds the name settled by the search.
        const CStdStr<wchar_t> named = record->paperSize;
        record->setPaperInfoToPc5Data(record->papers[chosen]);
        record->paperSize = named;
    }
    // With takeFirstWhenMissing set, chosen cannot be -1: the list was checked to be non-empty and
    // index 0 is the last resort.
    if (takeFirstWhenMissing)
        record->paperSize = pdmPaperTrimmed(record->papers[chosen].name);
    // The two codes run opposite ways: unit index 0 is millimetres and is stored as 1, any other
    // index is inches and is stored as 0.
    record->plotPaperUnits = m_nUnitIndex == 0 ? 1 : 0;
    const CStdStr<wchar_t> chosenName = record->paperSize;
    pvPrint_GetCurPaperInfo(record, chosenName, false);
    return true;
}

// Works in two independent steps: first the largest paper the device takes, then the size and
// margins of the named paper from the printer's own lists. If no listed id matches, the second
// step changes nothing and the record keeps the geometry it had.
void PvPlotDataManager::pvPrint_GetCurPaperInfo(PvPlotConfigData *record, const wchar_t *paperName,
                                                bool)
{
    if (!record || !record->context || !record->context->getPlotConfigParser()
        || record->plotConfig.IsEmpty() || !paperName || !*paperName)
        return;

    if (record->printerType == 1) {
        // Printer type 1 has fixed limits and reads no driver file.
        record->maxPaperWidth = 917;
        record->maxPaperHeight = 15200;
    } else {
        // Folder and file name are joined as they stand, so the separator has to come from one of
        // the two strings.
        wchar_t folder[kPdmPaperPathChars] = {};
        getPlotDriverCfgPath(folder, kPdmPaperPathChars);
        const std::wstring driverFile = std::wstring(folder) + record->driverCfgFile.toStdWString();
        wchar_t paperIni[kPdmPaperValueChars] = {};
        // GetPrivateProfileString returns the buffer size minus one when it had to cut the value,
        // which is what the length test below relies on.
        const DWORD length = GetPrivateProfileString(L"Standard", L"PaperIni", L"", paperIni,
                                                     kPdmPaperValueChars, driverFile.c_str());
        // A name that filled the buffer may have been cut, and one with a folder part would
        // read a file outside the folder: neither names the paper file.
        std::wstring iniName(paperIni);
        if (length >= DWORD(kPdmPaperValueChars - 1) || !pdmPaperPlainFileName(iniName))
            iniName.clear();
        const std::size_t slash = driverFile.rfind(L'/');
        const std::wstring paperFile =
                (slash == std::wstring::npos ? std::wstring() : driverFile.substr(0, slash)) + L"/"
                + iniName;
        qDebug() << "FilePath:" << QString::fromStdWString(paperFile);
        // With no usable paper file the limits are 210 x 297, the same numbers each key falls back
        // to on its own when only that key is missing or unreadable.
        if (iniName.empty()) {
            record->maxPaperWidth = 210;
            record->maxPaperHeight = 297;
        } else {
            record->maxPaperWidth = pdmPaperIniWhole(paperFile, L"DC_PAPERS", L"size_max_x", 210.0);
            record->maxPaperHeight =
                    pdmPaperIniWhole(paperFile, L"DC_PAPERS", L"size_max_y", 297.0);
        }
    }

    // Trimmed and compared without regard to case, so an id that differs only in capitals still
    // finds its geometry.
    const QString wanted = pdmPaperQString(pdmPaperTrimmed(paperName));
    const QStringList ids = getPaperIDs(m_pPrintInfo);
    const QList<QPointF> sizes = getPaperSizesList(m_pPrintInfo);
    const QList<QRect> margins = getPaperMarginsList(m_pPrintInfo);
    // Entry i of the three lists describes one paper. The shortest list sets the bound, so a list
    // with missing entries is not read past its end.
    const int count = std::min({ids.size(), sizes.size(), margins.size()});
    for (int i = 0; i < count; ++i) {
        if (ids.at(i).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const double width = sizes.at(i).x();
        const double height = sizes.at(i).y();
        // The rectangle carries the four margins: x left, y top, width right, height bottom.
        const QRect &m = margins.at(i);
        record->leftMarginX = m.left();
        record->leftMarginY = m.top();
        // The record's right margins are positions measured from the left or top edge, not widths.
        // A paper 210 wide with a left margin of 4 and a right margin of 5 stores rightMarginX as
        // 205, and the printable width becomes 205 - 4 = 201.
        record->rightMarginX = width - m.width();
        record->rightMarginY = height - m.height();
        record->paperSizeX = width;
        record->paperSizeY = height;
        record->printableWidth = record->rightMarginX - record->leftMarginX;
        record->printableHeight = record->rightMarginY - record->leftMarginY;
        return;
    }
}

// Copies the chosen paper into the record, settles the unit, reads the printer's geometry and only
// then turns the plot. The turn compares the paper's width and height, so it has to follow the
// steps that set them.
void PvPlotDataManager::OnSelChangePaper()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record || record->papers.isEmpty())
        return;
    // A paper the printer does not list has no entry in the paper list: the record keeps its
    // paper.
    const int at = getPaperIDs(m_pPrintInfo).indexOf(m_strPaperId);
    // An index found among the printer's ids is used on the record's papers, so both lists must
    // run in the same order. The length test covers a printer that lists more papers than the
    // record holds.
    if (at >= 0 && at < record->papers.length())
        record->setPaperInfoToPc5Data(record->papers[at]);

    // Choosing a paper also resets the unit: millimetres for printer type 1 or a metric locale,
    // inches otherwise, whatever the user had picked before.
    const bool millimetres =
            record->printerType == 1 || QLocale().measurementSystem() == QLocale::MetricSystem;
    record->plotPaperUnits = millimetres ? 1 : 0;
    m_nUnitIndex = millimetres ? 0 : 1;
    // Does nothing unless m_nUnitIndex differs from m_nLastUnitIndex, so the scale is converted
    // only when the new paper really changes the unit. m_nLastUnitIndex must therefore not be
    // updated before this call.
    OnSelChangeUnit();
    m_nLastUnitIndex = millimetres ? 0 : 1;

    // The sizes of -1 turn the size search off, so only the name can match. An unlisted name is
    // accepted and leaves the record's paper name alone.
    const CStdStr<wchar_t> id = pdmPaperTrimmed(pdmPaperText(m_strPaperId));
    (void)selectPaper(false, id, -1, -1, true);
    pdmPaperTurnWithCode(*record, m_nOrientationCode, record->offsetX, record->offsetY);
    updateDlgDisplay();
}

// Shows the record's unit and offsets without converting the scale. Setting both unit indexes to
// the same value keeps a later OnSelChangeUnit from taking this for a change of unit.
void PvPlotDataManager::updateOffsetControl()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return;
    const bool millimetres = record->plotPaperUnits == 1;
    m_nUnitIndex = millimetres ? 0 : 1;
    m_nLastUnitIndex = m_nUnitIndex;
    m_strUnitLabel = millimetres ? QStringLiteral("Millimeter") : QStringLiteral("Inch");
    const double divisor = millimetres ? 1.0 : kPdmPaperMmPerInch;
    // Only the shown text is divided. A stored offset of 50.8 mm is shown as 2 in inches, and the
    // record keeps 50.8.
    CStdStr<wchar_t> x = pdmPaperPrinted(L"%lf", record->offsetX / divisor);
    CStdStr<wchar_t> y = pdmPaperPrinted(L"%lf", record->offsetY / divisor);
    realFilter(x);
    realFilter(y);
    m_strOffsetX = pdmPaperQString(x);
    m_strOffsetY = pdmPaperQString(y);
}

// Converts the scale once for each real change of unit. updateUnitUI leaves the new ratio in the
// scale items, savePlotScaleInfo moves it into the record, and the turn is checked last.
void PvPlotDataManager::OnSelChangeUnit()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record || m_nUnitIndex == m_nLastUnitIndex)
        return;
    // Noted at once, so that a repeated call with the same unit returns above and does not convert
    // the ratio a second time.
    m_nLastUnitIndex = m_nUnitIndex;
    const double offsetX = record->offsetX;
    const double offsetY = record->offsetY;
    updateUnitUI(record, false);
    savePlotScaleInfo();
    pdmPaperTurnWithCode(*record, m_nOrientationCode, offsetX, offsetY);
}

// Expresses the same scale in the other paper unit and renews the texts. The ratio in the record
// is taken to belong to the unit being left, so this must run once per change: after
// savePlotScaleInfo has stored the result, another run would apply the factor again.
void PvPlotDataManager::updateUnitUI(PvPlotConfigData *record, bool fromRecord)
{
    if (!record)
        return;
    const bool inches = fromRecord ? record->plotPaperUnits != 1 : m_nUnitIndex != 0;
    // A zero numerator has no ratio: it counts as one paper unit.
    const double numerator =
            record->customScaleNumerator != 0.0 ? record->customScaleNumerator : 1.0;
    const double ratio = record->customScaleDenominator / numerator;
    // An inch of paper covers 25.4 times as many drawing units as a millimetre. A scale of 1 mm =
    // 2 units becomes 1 inch = 50.8 units, and going back divides 50.8 by 25.4 to give 2.
    const double drawingUnits = inches ? ratio * kPdmPaperMmPerInch : ratio / kPdmPaperMmPerInch;
    const double divisor = inches ? kPdmPaperMmPerInch : 1.0;

    record->plotPaperUnits = inches ? 0 : 1;
    m_strPaperUnits = QStringLiteral("1");
    CStdStr<wchar_t> text = pdmPaperPrinted(L"%.4f", drawingUnits);
    realFilter(text);
    m_strDrawingUnits = pdmPaperQString(text);
    // Besides selecting a matching list entry, this leaves the pair in scale item 0, from which
    // savePlotScaleInfo takes a custom or fitted scale.
    adjustScaleComboBox(1.0, drawingUnits);
    CStdStr<wchar_t> x = pdmPaperPrinted(L"%.4f", record->offsetX / divisor);
    CStdStr<wchar_t> y = pdmPaperPrinted(L"%.4f", record->offsetY / divisor);
    realFilter(x);
    realFilter(y);
    m_strOffsetX = pdmPaperQString(x);
    m_strOffsetY = pdmPaperQString(y);
    m_strUnitLabel = inches ? QStringLiteral("Inch") : QStringLiteral("Millimeter");
}

// Offers only the areas that can be plotted: Extents needs valid extents, View needs at least one
// view, and Limits and Layout belong to one space each. Positions therefore vary from drawing to
// drawing, and an area has to be looked up by its text.
void PvPlotDataManager::initPlotAreaCB()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return;
    // Must run first, because it sets both m_bModelSpace and m_viewList, which decide the entries
    // below.
    InitSaveViewCB();
    m_plotAreaList.clear();
    if (m_bModelSpace) {
        m_plotAreaList << pdmPaperAreaText(4);
        if (pdmPaperValidExtents(db->extmin(), db->extmax()))
            m_plotAreaList << pdmPaperAreaText(1);
        if (!m_viewList.isEmpty())
            m_plotAreaList << pdmPaperAreaText(3);
        m_plotAreaList << pdmPaperAreaText(2) << pdmPaperAreaText(0);
        // Searched for because the optional entries move it: Display is at index 2 without Extents
        // and View, and at index 4 with both.
        m_nPlotAreaIndex = m_plotAreaList.indexOf(pdmPaperAreaText(0));
    } else {
        m_plotAreaList << pdmPaperAreaText(5) << pdmPaperAreaText(4);
        if (pdmPaperValidExtents(db->pextmin(), db->pextmax()))
            m_plotAreaList << pdmPaperAreaText(1);
        if (!m_viewList.isEmpty())
            m_plotAreaList << pdmPaperAreaText(3);
        m_plotAreaList << pdmPaperAreaText(0);
        // Layout is the first entry added in a layout, so its index is fixed.
        m_nPlotAreaIndex = 0;
    }
    m_bViewListShown = false;
    m_bWindowButtonShown = false;
}

void PvPlotDataManager::InitSaveViewCB()
{
    // Cleared before the database is tested, so views of an earlier drawing do not remain when
    // there is no working database.
    m_viewList.clear();
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return;
    m_bModelSpace = db->tilemode();
    pdmPaperEachView(db, m_bModelSpace,
                     [this](const wchar_t *name) { m_viewList << QString::fromWCharArray(name); });
    // With no views the index keeps its old value, so its users check it against the list size.
    if (!m_viewList.isEmpty())
        m_nViewIndex = 0;
}

// Carries the record's settings into the controls. The area, view and scale lists must be filled
// beforehand, since the plot type, view name and scale are turned into positions in them.
void PvPlotDataManager::initControlFromFlag()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return;
    CStdStr<wchar_t> paperUnits = pdmPaperPrinted(L"%lf", record->customScaleNumerator);
    CStdStr<wchar_t> drawingUnits = pdmPaperPrinted(L"%lf", record->customScaleDenominator);
    realFilter(paperUnits);
    realFilter(drawingUnits);
    m_strPaperUnits = pdmPaperQString(paperUnits);
    m_strDrawingUnits = pdmPaperQString(drawingUnits);

    const int flags = record->plotLayoutFlag;
    m_bScaleLineweights = (flags & kPdmPaperScaleLineweights) != 0;
    m_bCenterPlot = (flags & kPdmPaperCentred) != 0;
    // A centred plot gets its offsets from calOffsetPt, so they are not open to typing.
    m_bOffsetEnabled = !m_bCenterPlot;
    adjustScaleComboBox(record->customScaleNumerator, record->customScaleDenominator);

    // Both conditions are needed: scaleType 0 alone also describes a scale picked from the list,
    // for which savePlotScaleInfo clears the bit.
    const bool fitting = record->scaleType == 0 && (flags & kPdmPaperStandardScale) != 0;
    m_bFitToPaper = fitting;
    m_bScaleChoiceEnabled = !fitting;
    m_bUnitNumbersEnabled = !fitting;

    const QString area = pdmPaperAreaText(record->plotType);
    // An index of -1 means that the plot type is unknown or that its area is not offered in this
    // drawing, for example Extents of a drawing without valid ones.
    m_nPlotAreaIndex = area.isEmpty() ? -1 : m_plotAreaList.indexOf(area);
    if (record->plotType == 1 && m_nPlotAreaIndex < 0)
        (void)AfxMessageBox(L"No extents in drawing. Could not set plot area to Extents.", MB_OK);

    m_bViewListShown = false;
    m_bWindowButtonShown = false;
    switch (record->plotType) {
    case 5:
        m_bCenterEnabled = false;
        m_bFitEnabled = false;
        m_bCenterPlot = false;
        m_bFitToPaper = false;
        m_bUnitNumbersEnabled = true;
        m_bUnitChoiceEnabled = true;
        m_bScaleChoiceEnabled = true;
        break;
    case 4:
        m_bWindowButtonShown = true;
        m_bCenterPlot = true;
        m_bFitEnabled = true;
        break;
    case 3: {
        bool named = false;
        pdmPaperEachView(ktdbWorkingDatabase(), m_bModelSpace,
                         [&named](const wchar_t *name) { named = named || *name != L'\0'; });
        // The list is shown only if at least one view of the current space has a name that is not
        // empty.
        m_bViewListShown = named;
        break;
    }
    default:
        break;
    }

    // Selects the record's view when it is listed; a missing or empty name leaves the present
    // choice as it is.
    const int view = m_viewList.indexOf(pdmPaperQString(record->plotView));
    if (!record->plotView.IsEmpty() && view >= 0)
        m_nViewIndex = view;

    if (ktdbWorkingDatabase()) {
        // Only the controls change here. The lineweight bit in plotLayoutFlag stays as it was
        // until OnScaleLineweights runs.
        if (m_bModelSpace) {
            m_bScaleLineweights = false;
            m_bLineweightScalingEnabled = false;
        } else {
            m_bLineweightScalingEnabled = true;
        }
    }
}

void PvPlotDataManager::OnSelChangePrintableArea()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return;
    // An index outside the list gives an empty text, which matches none of the branches, so the
    // record keeps its plot type and only the control states are renewed.
    const QString chosen = m_nPlotAreaIndex >= 0 && m_nPlotAreaIndex < m_plotAreaList.size()
                                   ? m_plotAreaList.at(m_nPlotAreaIndex)
                                   : QString();
    if (chosen == QObject::tr("Window")) {
        // The type is set before the window is asked for, so OnBtChooseWindow already finds the
        // record on Window.
        record->plotType = 4;
        m_bViewListShown = false;
        m_bWindowButtonShown = true;
        OnBtChooseWindow(true);
    } else if (chosen == QObject::tr("Display") || chosen == QObject::tr("Extents")) {
        record->plotType = chosen == QObject::tr("Display") ? 0 : 1;
        m_bViewListShown = false;
        m_bWindowButtonShown = false;
    } else if (chosen == QObject::tr("Layout") || chosen == QObject::tr("Limits")) {
        // Model space has no layout to plot and a layout no limits: each means the other.
        record->plotType = m_bModelSpace ? 2 : 5;
        m_bViewListShown = false;
        m_bWindowButtonShown = false;
    } else if (chosen == QObject::tr("View")) {
        record->plotType = 3;
        m_bViewListShown = true;
        m_bWindowButtonShown = false;
        // Without a view to name the record keeps the view it had.
        if (m_nViewIndex >= 0 && m_nViewIndex < m_viewList.size())
            record->plotView = pdmPaperText(m_viewList.at(m_nViewIndex));
    }

    // Comes last because it decides from record.plotType, which the branches above have just set.
    settlePlotAreaControls(*record);
}

// Plotting a layout excludes fitting and centring, so for plot type 5 both are undone in the
// controls and in the record; other types get both choices back.
void PvPlotDataManager::settlePlotAreaControls(PvPlotConfigData &record)
{
    if (record.plotType == 5) {
        if (m_bFitToPaper) {
            // Cleared before OnSelChangeScale, because savePlotScaleInfo tests it and would
            // otherwise store a fitted scale again. Index 1 is 1:1, the first entry after Custom.
            m_bFitToPaper = false;
            m_nScaleIndex = 1;
            OnSelChangeScale();
        }
        // Control and record are both tested, as either may still say centred. The offsets go back
        // to zero because they held the position computed for centring.
        if (m_bCenterPlot || (record.plotLayoutFlag & kPdmPaperCentred) != 0) {
            m_bCenterPlot = false;
            record.offsetX = 0.0;
            record.offsetY = 0.0;
            record.plotLayoutFlag &= ~kPdmPaperCentred;
            updateDlgDisplay();
        }
        m_bFitEnabled = false;
        m_bCenterEnabled = false;
    } else {
        m_bFitEnabled = true;
        m_bCenterEnabled = true;
    }
    // From here on controls are only switched on. While centring or fitting is active, the
    // dependent controls keep the state they already have.
    if (!m_bCenterPlot)
        m_bOffsetEnabled = true;
    if (!m_bFitToPaper) {
        m_bUnitNumbersEnabled = true;
        m_bUnitChoiceEnabled = true;
        m_bScaleChoiceEnabled = true;
    }
    updateDlgDisplay();
}

void PvPlotDataManager::OnSelChangeView()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return;
    // An index outside the list leaves the record's view name unchanged.
    if (m_nViewIndex >= 0 && m_nViewIndex < m_viewList.size())
        record->plotView = pdmPaperText(m_viewList.at(m_nViewIndex));
    updateDlgDisplay();
}

void PvPlotDataManager::initPlotScaleList()
{
    m_scaleItems.clear();
    m_scaleList.clear();
    // Custom has to stay at index 0: that item doubles as the store for the current pair of
    // numbers, and other methods treat index 0 as "not a listed scale".
    m_scaleItems.append(LweightScaleListItem{L"Custom", 1.0, 1.0, kPdmPaperCustomScaleType});
    for (const LweightScaleListItem &scale : kPdmPaperScales)
        m_scaleItems.append(scale);
    // The names are built in the order of the items, so one index serves both lists.
    for (const LweightScaleListItem &item : m_scaleItems)
        m_scaleList.append(QString::fromWCharArray(item.name));
}

// Selects the listed scale with exactly this pair of numbers, or Custom if there is none. The two
// numbers are compared separately and not as a ratio, so 2 and 100 stays Custom although 1:50
// describes the same scale.
void PvPlotDataManager::adjustScaleComboBox(double paperUnits, double drawingUnits)
{
    m_nScaleIndex = 0;
    // Starts at 1 so that the Custom item, which holds an earlier pair, cannot match.
    for (int i = 1; i < m_scaleItems.size(); ++i) {
        const LweightScaleListItem &item = m_scaleItems.at(i);
        if (std::fabs(item.drawingUnits - drawingUnits) < kPdmPaperScaleTolerance
            && std::fabs(item.paperUnits - paperUnits) < kPdmPaperScaleTolerance) {
            m_nScaleIndex = i;
            break;
        }
    }
    // Written even when a listed scale matched, because a fitted scale is saved from item 0
    // whatever the index says.
    if (!m_scaleItems.isEmpty()) {
        m_scaleItems[0].paperUnits = paperUnits;
        m_scaleItems[0].drawingUnits = drawingUnits;
    }
}

// Stores the chosen scale in the record. Fitting takes precedence over the list choice and uses
// the pair in item 0, a listed scale uses its own pair, and anything else is saved as Custom,
// again from item 0. Callers must have brought m_nScaleIndex and item 0 up to date first.
void PvPlotDataManager::savePlotScaleInfo()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return;
    const LweightScaleListItem custom =
            m_scaleItems.isEmpty() ? LweightScaleListItem{} : m_scaleItems.at(0);
    const bool listed = m_nScaleIndex > 0 && m_nScaleIndex < m_scaleItems.size();
    if (m_bFitToPaper) {
        record->plotLayoutFlag |= kPdmPaperStandardScale;
        record->scaleType = 0;
        record->customScaleNumerator = custom.paperUnits;
        record->customScaleDenominator = custom.drawingUnits;
    } else if (listed && m_scaleItems.at(m_nScaleIndex).stdScaleType < kPdmPaperCustomScaleType) {
        const LweightScaleListItem &item = m_scaleItems.at(m_nScaleIndex);
        record->plotLayoutFlag &= ~kPdmPaperStandardScale;
        record->scaleType = 0;
        record->customScaleNumerator = item.paperUnits;
        record->customScaleDenominator = item.drawingUnits;
    } else {
        record->plotLayoutFlag &= ~kPdmPaperStandardScale;
        record->scaleType = kPdmPaperCustomScaleType;
        record->customScaleNumerator = custom.paperUnits;
        record->customScaleDenominator = custom.drawingUnits;
    }
    // Follows all three branches, so the ratio is kept from dividing by zero wherever the pair
    // came from. A drawing number of 0 is stored as 1.
    if (std::fabs(record->customScaleDenominator) < kPdmPaperTinyDenominator)
        record->customScaleDenominator = 1.0;
    // True only when the fit branch above ran, so for other scales scaleFactor is left alone. A
    // pair of 1 and 50 gives 0.02; a denominator near zero leaves the previous factor in place.
    if ((record->plotLayoutFlag & kPdmPaperStandardScale) != 0) {
        const LweightScaleListItem &item = listed ? m_scaleItems.at(m_nScaleIndex) : custom;
        if (std::fabs(item.drawingUnits) >= kPdmPaperTinyDenominator)
            record->scaleFactor = item.paperUnits / item.drawingUnits;
    }
}

void PvPlotDataManager::OnSelChangeScale()
{
    if (!pdmPaperRecord(liveConfigContext()))
        return;
    // For Custom at index 0 the typed texts and the pair in item 0 are kept and simply saved
    // again.
    if (m_nScaleIndex > 0 && m_nScaleIndex < m_scaleItems.size()) {
        // Taken as a copy, so the writes to m_scaleItems[0] below cannot disturb the values being
        // read.
        const LweightScaleListItem item = m_scaleItems.at(m_nScaleIndex);
        CStdStr<wchar_t> paper = pdmPaperPrinted(L"%.4f", item.paperUnits);
        CStdStr<wchar_t> drawing = pdmPaperPrinted(L"%.4f", item.drawingUnits);
        realFilter(paper);
        realFilter(drawing);
        m_strPaperUnits = pdmPaperQString(paper);
        m_strDrawingUnits = pdmPaperQString(drawing);
        m_scaleItems[0].paperUnits = item.paperUnits;
        m_scaleItems[0].drawingUnits = item.drawingUnits;
    }
    savePlotScaleInfo();
    calOffsetPt();
    updateDlgDisplay();
}

namespace {

/// Takes the scale typed into the paper and drawing edits once the edit left holds a number.
void pdmPaperTakeTypedScale(PvPlotDataManager &manager, bool paperEdited)
{
    if (!pdmPaperRecord(manager.liveConfigContext()))
        return;
    // Happens before the texts are checked, so the choice falls back to Custom even if the typed
    // number is then refused.
    manager.m_nScaleIndex = 0;
    double paper = 0.0;
    double drawing = 0.0;
    if (!strIsValidReal(manager.m_strPaperUnits.toStdWString().c_str(), true, true, &paper))
        paper = 0.0;
    if (!strIsValidReal(manager.m_strDrawingUnits.toStdWString().c_str(), true, true, &drawing))
        drawing = 0.0;
    // Only the edit that was left must hold a usable number; the other may still be on its way.
    if (!((paperEdited ? paper : drawing) > 0.0))
        return;
    // May move the choice from Custom to a listed scale: typing 1 and 50 selects 1:50. If the
    // other edit holds no valid number it counts as 0, and for the drawing side savePlotScaleInfo
    // then stores 1.
    manager.adjustScaleComboBox(paper, drawing);
    manager.savePlotScaleInfo();
    manager.calOffsetPt();
    manager.updateDlgDisplay();
}

} // namespace

void PvPlotDataManager::OnKillfocusEditBaseNum()
{
    // The paper edit was left, so its number is the one that has to be positive.
    pdmPaperTakeTypedScale(*this, true);
}

void PvPlotDataManager::OnKillfocusEditResultNum()
{
    // The drawing edit was left, so its number is the one that has to be positive.
    pdmPaperTakeTypedScale(*this, false);
}

// Works out how many drawing units one paper unit must cover, by measuring the same stretch of
// dots both ways. For 6000 dots at 12 dots per unit and 600 dpi, the drawing side is 500 units and
// the paper side 10 inches, so the result is 1 = 50 in inches, or 500 / 254 = about 1.9685 in
// millimetres.
void PvPlotDataManager::fitScale()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record || !m_bFitToPaper)
        return;
    const double extent = record->printGeometry[PvPlotGeometry::kPrintableX];
    const double dotsPerUnit = record->printGeometry[PvPlotGeometry::kPixelsPerUnit];
    // Nothing to fit before the print values are known.
    if (!(std::fabs(dotsPerUnit) > 0.0) || record->dpiX == 0 || !(std::fabs(extent) > 0.0))
        return;
    const double drawingAcross = extent / dotsPerUnit;
    double paperAcross = extent / record->dpiX;
    if (record->plotPaperUnits == 1)
        paperAcross *= kPdmPaperMmPerInch;
    // Dividing extreme values can still overflow, hence the check for a finite result before
    // anything is stored.
    const double unsnapped = drawingAcross / paperAcross;
    if (!std::isfinite(unsnapped))
        return;
    // Removes small rounding errors in both directions: 50.0004 and 49.9995 both become 50, while
    // 50.01 stays as it is.
    double fit = unsnapped;
    if (unsnapped - std::floor(unsnapped) < kPdmPaperFitSnap)
        fit = std::floor(unsnapped);
    if (std::ceil(unsnapped) - unsnapped < kPdmPaperFitSnap)
        fit = std::ceil(unsnapped);

    CStdStr<wchar_t> text = pdmPaperPrinted(L"%lf", fit);
    realFilter(text);
    m_strDrawingUnits = pdmPaperQString(text);
    m_strPaperUnits = QStringLiteral("1");
    // Saving with index 0 makes savePlotScaleInfo form scaleFactor from the fitted pair. An index
    // left over from an earlier list choice would make it use that entry instead.
    m_nScaleIndex = 0;
    if (!m_scaleItems.isEmpty()) {
        m_scaleItems[0].paperUnits = 1.0;
        m_scaleItems[0].drawingUnits = fit;
    }
    savePlotScaleInfo();
    // Runs after the save, so a listed scale equal to the fit is selected for display without
    // taking part in what was stored.
    adjustScaleComboBox(1.0, fit);
}

void PvPlotDataManager::OnFitPaper()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return;
    // Puts the state of the fit box into the record before the print values are requested.
    // fitScale reads those values, so it has to follow getCurrentPrintInfo; with the box cleared
    // it returns at once and the scale just saved stands.
    savePlotScaleInfo();
    (void)getCurrentPrintInfo(record);
    fitScale();
    calOffsetPt();
    updateDlgDisplay();
}

void PvPlotDataManager::OnScaleLineweights()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return;
    // Only this bit changes; the centring and fit bits share the same field and must survive.
    if (m_bScaleLineweights)
        record->plotLayoutFlag |= kPdmPaperScaleLineweights;
    else
        record->plotLayoutFlag &= ~kPdmPaperScaleLineweights;
}

// Renews the offset texts, and for a centred plot first computes the offsets themselves. The
// record holds offsets from the printable area in millimetres; the unit and the PLOTOFFSET margin
// affect only what is shown.
void PvPlotDataManager::calOffsetPt()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return;
    const bool fromEdge = pdmPaperPlotOffset() == 1;
    std::pair<double, double> margin = pdmPaperAxisMargins(*record);
    const bool millimetres = record->plotPaperUnits == 1;

    double shownX = 0.0;
    double shownY = 0.0;
    if (m_bCenterPlot) {
        record->plotLayoutFlag |= kPdmPaperCentred;
        // Both sizes are in dots along the paper's axes, so they can be subtracted. With 4000
        // printable and 3000 plotted dots at 600 dpi, half the rest is 500 dots, or about 0.833
        // inch and 21.17 mm. A plot larger than the printable area gives a negative offset.
        const std::pair<int, int> printable = GetPrintableSize();
        const std::pair<int, int> plot = GetActualSize();
        // Each axis is counted in its own resolution.
        double inchX = record->dpiX != 0
                               ? double(long((printable.first - plot.first) * 0.5)) / record->dpiX
                               : 0.0;
        double inchY = record->dpiY != 0
                               ? double(long((printable.second - plot.second) * 0.5)) / record->dpiY
                               : 0.0;
        // The differences run along the paper's axes but the offsets along the plot's, so a
        // quarter turn exchanges them.
        if (pdmPaperTurned(*record))
            std::swap(inchX, inchY);
        record->offsetX = inchX * kPdmPaperMmPerInch;
        record->offsetY = inchY * kPdmPaperMmPerInch;
        shownX = millimetres ? record->offsetX : inchX;
        shownY = millimetres ? record->offsetY : inchY;
    } else {
        shownX = millimetres ? record->offsetX : record->offsetX / kPdmPaperMmPerInch;
        shownY = millimetres ? record->offsetY : record->offsetY / kPdmPaperMmPerInch;
    }
    // The margins come in millimetres and must be in the shown unit before they are added.
    if (!millimetres) {
        margin.first /= kPdmPaperMmPerInch;
        margin.second /= kPdmPaperMmPerInch;
    }
    // Added to the text only. With a 5 mm margin, a stored offset of 10 is shown as 15, and the
    // edit handlers below take the 5 off again.
    if (fromEdge) {
        shownX += margin.first;
        shownY += margin.second;
    }
    m_strOffsetX = pdmPaperQString(pdmPaperPrinted(L"%lf", shownX));
    m_strOffsetY = pdmPaperQString(pdmPaperPrinted(L"%lf", shownY));
}

// The reverse of what calOffsetPt shows. A text that is not a valid number leaves the record as it
// was.
void PvPlotDataManager::OnKillfocusXPELS()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    double value = 0.0;
    if (!record || !strIsValidReal(m_strOffsetX.toStdWString().c_str(), true, true, &value))
        return;
    // Converted first, because the margin subtracted next is in millimetres. An entry of 1 inch
    // with a 5 mm margin and offsets counted from the edge is stored as 25.4 - 5 = 20.4.
    if (m_nUnitIndex == 1)
        value *= kPdmPaperMmPerInch;
    if (pdmPaperPlotOffset() == 1)
        value -= pdmPaperAxisMargins(*record).first;
    record->offsetX = value;
    (void)getCurrentPrintInfo(record);
}

void PvPlotDataManager::OnKillfocusYPELS()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    double value = 0.0;
    if (!record || !strIsValidReal(m_strOffsetY.toStdWString().c_str(), true, true, &value))
        return;
    if (m_nUnitIndex == 1)
        value *= kPdmPaperMmPerInch;
    // The second margin belongs to the plot's Y axis, so on a turned plot this is the paper's X
    // margin.
    if (pdmPaperPlotOffset() == 1)
        value -= pdmPaperAxisMargins(*record).second;
    record->offsetY = value;
    (void)getCurrentPrintInfo(record);
}

void PvPlotDataManager::OnCenterCheck()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return;
    // Only the flag is set here; the centred offsets themselves are computed in calOffsetPt.
    if (m_bCenterPlot)
        record->plotLayoutFlag |= kPdmPaperCentred;
    else
        record->plotLayoutFlag &= ~kPdmPaperCentred;
    updateDlgDisplay();
}

// Gives the size of the plot window in dots along the paper's axes, or zeros without a record. A
// window of 100 x 50 units at 12 dots per unit is 1200 x 600, and 600 x 1200 when the plot is
// turned.
std::pair<int, int> PvPlotDataManager::GetActualSize()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return {0, 0};
    const double dotsPerUnit = record->printGeometry[PvPlotGeometry::kPixelsPerUnit];
    // The absolute value makes the order of the window's corners irrelevant.
    int width = pdmPaperDots(std::fabs(record->winMaxX - record->winMinX) * dotsPerUnit);
    int height = pdmPaperDots(std::fabs(record->winMaxY - record->winMinY) * dotsPerUnit);
    if (pdmPaperTurned(*record))
        std::swap(width, height);
    return {width, height};
}

std::pair<int, int> PvPlotDataManager::GetPrintableSize()
{
    PvPlotConfigData *record = pdmPaperRecord(liveConfigContext());
    if (!record)
        return {0, 0};
    // Millimetres become inches and then dots, each axis with its own resolution: 254 mm at 600
    // dpi is 6000 dots. Nothing is exchanged for a turned plot, because these sizes already follow
    // the paper's axes, the ones GetActualSize turns its result to.
    return {pdmPaperDots(record->printableWidth * record->dpiX / kPdmPaperMmPerInch),
            pdmPaperDots(record->printableHeight * record->dpiY / kPdmPaperMmPerInch)};
}
