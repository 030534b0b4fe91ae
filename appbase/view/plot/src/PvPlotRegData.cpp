/*
 * Saves a plot configuration record as text values in the registry, below the current profile's
 * root, and reads it back, with one key for model space and one for layouts. One table of fields
 * drives both directions, so writer and reader agree on value names, order and text form. A
 * transfer opens its key, walks the table until the first registry failure and closes the key. The
 * switch for saving the layout is kept separately, in the key above those two.
 */
#include "PvPlotRegData.h"

#include "PvCrtShims.h"
#include "PvPlotConfigData.h"
#include "TavoMemory.h"

#include <QString>

#include <cstdint>
#include <cwchar>
#include <string>

#include "CRegKey.h"
#include "OrelInterfaceGetters.h"

namespace {

constexpr int kRootChars = 2049;
// Counts the terminating null, so the longest text a read can return is 127 characters.
constexpr DWORD kValueChars = 128;
constexpr DWORD kKeyAccess = 0x2001F;
const HKEY kCurrentUser = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(0x80000001));

// Truncated and Integer are written alike and differ in reading: Truncated parses a real number
// and drops the fraction, so a stored "1e1" gives 10 there and 1 as Integer.
enum class Kind { Text, Integer, Truncated, Fixed4, Fixed6, Switch };

/// One stored value. Doubles, integers, texts and switches each have their member pointer; a
/// pair's first value waits for the second before both reach the record.
struct Field
{
    const wchar_t *name;
    Kind kind;
    // The builders below set one of these four pointers, the one that the kind selects, and leave
    // the others null. Test the kind before using any of them.
    CStdStr<wchar_t> PvPlotConfigData::*text;
    int PvPlotConfigData::*integer;
    double PvPlotConfigData::*real;
    bool PvPlotConfigData::*flag;
    // Tells the reader to hold this value back until the next table row has been read.
    bool pairFirst;
};

using D = PvPlotConfigData;

constexpr Field text(const wchar_t *name, CStdStr<wchar_t> D::*m)
{
    return {name, Kind::Text, m, nullptr, nullptr, nullptr, false};
}

constexpr Field integer(const wchar_t *name, int D::*m, Kind kind = Kind::Integer)
{
    return {name, kind, nullptr, m, nullptr, nullptr, false};
}

constexpr Field real(const wchar_t *name, double D::*m, Kind kind = Kind::Fixed4,
                     bool pairFirst = false)
{
    return {name, kind, nullptr, nullptr, m, nullptr, pairFirst};
}

constexpr Field flag(const wchar_t *name, bool D::*m)
{
    return {name, Kind::Switch, nullptr, nullptr, nullptr, m, false};
}

// Order matters: a row marked as a pair's first must be followed directly by its partner, so such
// a row cannot be the last. A new row also makes settings stored without that value unreadable,
// because the reader stops at a missing value.
const Field kFields[] = {
        text(L"plotConfig", &D::plotConfig),
        text(L"plotDevice", &D::plotDevice),
        integer(L"printerType", &D::printerType, Kind::Truncated),
        text(L"paperSize", &D::paperSize),
        text(L"plotView", &D::plotView),
        text(L"currentStyleSheet", &D::currentStyleSheet),
        real(L"leftMarginX", &D::leftMarginX),
        real(L"leftMarginY", &D::leftMarginY),
        real(L"rightMarginX", &D::rightMarginX),
        real(L"rightMarginY", &D::rightMarginY),
        real(L"paperSizeX", &D::paperSizeX),
        real(L"paperSizeY", &D::paperSizeY),
        real(L"winMinX", &D::winMinX, Kind::Fixed4, true),
        real(L"winMinY", &D::winMinY),
        real(L"winMaxX", &D::winMaxX, Kind::Fixed4, true),
        real(L"winMaxY", &D::winMaxY),
        real(L"customScaleNumerator", &D::customScaleNumerator),
        real(L"customScaleDenominator", &D::customScaleDenominator),
        integer(L"plotLayoutFlag", &D::plotLayoutFlag),
        integer(L"plotPaperUnits", &D::plotPaperUnits),
        integer(L"plotRotation", &D::plotRotation),
        integer(L"plotType", &D::plotType),
        integer(L"scaleType", &D::scaleType),
        real(L"scaleFactor", &D::scaleFactor),
        real(L"imageOriginX", &D::imageOriginX, Kind::Fixed4, true),
        real(L"imageOriginY", &D::imageOriginY),
        integer(L"shadePlot", &D::shadePlot),
        real(L"offsetX", &D::offsetX, Kind::Fixed6, true),
        real(L"offsetY", &D::offsetY, Kind::Fixed6),
        flag(L"portrait", &D::portrait),
        flag(L"reverse", &D::reverse),
};

/// The stored text of a field; numbers always with a point, whatever the process's locale.
std::wstring formatted(const PvPlotConfigData &record, const Field &field)
{
    switch (field.kind) {
    case Kind::Text:
        return (record.*field.text).toStdWString();
    case Kind::Integer:
    case Kind::Truncated:
        return std::to_wstring(record.*field.integer);
    case Kind::Fixed4:
        // The text is rounded, so a round trip is not exact: one third is stored as 0.3333 here
        // and as 0.333333 with six digits.
        return QString::number(record.*field.real, 'f', 4).toStdWString();
    case Kind::Fixed6:
        return QString::number(record.*field.real, 'f', 6).toStdWString();
    case Kind::Switch:
        break;
    }
    return record.*field.flag ? L"1" : L"0";
}

bool query(CRegKey &key, const wchar_t *name, wchar_t (&value)[kValueChars])
{
    DWORD count = kValueChars;
    // Leaves an empty string in the buffer if the call fails without writing to it.
    value[0] = 0;
    return key.QueryValue(value, name, &count) == 0;
}

std::wstring profileRoot()
{
    wchar_t root[kRootChars] = {};
    (void)getRegCurrentProfileRoot(root, kRootChars);
    // The buffer starts zeroed and its last element is forced to null, so the conversion below
    // ends inside the array whatever the getter wrote.
    root[kRootChars - 1] = 0;
    return root;
}

bool openKey(CRegKey &key, const std::wstring &path)
{
    const std::wstring name = profileRoot() + path;
    // Create opens the key or makes it when absent. Reading settings that were never saved
    // therefore succeeds here and fails later, at the first missing value.
    return key.Create(kCurrentUser, name.c_str(), nullptr, 0, kKeyAccess) == 0;
}

const wchar_t kSaveLayoutKey[] = L"\\Config\\Previous plot settings";
const wchar_t kSaveLayoutValue[] = L"IsSaveLayout";

} // namespace

const wchar_t *ktplotRegDataRootLocation(bool modelSpace)
{
    return modelSpace ? L"\\Config\\Previous plot settings\\Model"
                      : L"\\Config\\Previous plot settings\\Layout";
}

bool ktplotRegKey(CRegKey &key, bool modelSpace)
{
    return openKey(key, ktplotRegDataRootLocation(modelSpace));
}

// Closes the key in every case, so the caller cannot go on using it. A failure midway leaves the
// values before it already stored; a null record stores nothing and gives false.
bool writePlotRegData(const PvPlotConfigData *record, CRegKey &key)
{
    bool written = record != nullptr;
    for (const Field &field : kFields) {
        if (!written)
            break;
        const std::wstring value = formatted(*record, field);
        written = key.SetValue(value.c_str(), field.name) == 0;
    }
    (void)key.Close();
    return written;
}

// Fills the record in place, so after a false result the fields before the failing one already
// hold new values. A pair is the exception: if winMinY is missing, winMinX keeps its old value
// too.
bool readPlotRegData(PvPlotConfigData *record, CRegKey &key)
{
    bool read = record != nullptr;
    double pending = 0.0;
    const Field *waiting = nullptr;
    for (const Field &field : kFields) {
        if (!read)
            break;
        wchar_t value[kValueChars];
        read = query(key, field.name, value);
        if (!read)
            break;
        switch (field.kind) {
        case Kind::Text:
            record->*field.text = value;
            break;
        case Kind::Truncated:
            record->*field.integer = static_cast<int>(_wtof(value));
            break;
        case Kind::Integer:
            record->*field.integer = _wtoi(value);
            break;
        case Kind::Switch:
            record->*field.flag = _wtoi(value) != 0;
            break;
        case Kind::Fixed4:
        case Kind::Fixed6:
            if (field.pairFirst) {
                pending = _wtof(value);
                waiting = &field;
                // Skips the release below, which would otherwise store the first value before its
                // partner is known.
                continue;
            }
            record->*field.real = _wtof(value);
            break;
        }
        // The partner is stored by now. With winMinX "1.0000" and winMinY "2.0000", 2.0 goes in
        // first and the held 1.0 follows here.
        if (waiting) {
            record->*waiting->real = pending;
            waiting = nullptr;
        }
    }
    (void)key.Close();
    return read;
}

bool ktplotRegDataRead(PvPlotConfigData *record, bool modelSpace)
{
    CRegKey key;
    return ktplotRegKey(key, modelSpace) && readPlotRegData(record, key);
}

bool ktplotRegDataWrite(const PvPlotConfigData *record, bool modelSpace)
{
    CRegKey key;
    return ktplotRegKey(key, modelSpace) && writePlotRegData(record, key);
}

bool readModelSpacePlotRegData(PvPlotConfigData *record)
{
    return ktplotRegDataRead(record, true);
}

bool writeModelSpacePlotRegData(const PvPlotConfigData *record)
{
    return ktplotRegDataWrite(record, true);
}

bool readPaperSpacePlotRegData(PvPlotConfigData *record)
{
    return ktplotRegDataRead(record, false);
}

bool writePaperSpacePlotRegData(const PvPlotConfigData *record)
{
    return ktplotRegDataWrite(record, false);
}

// The caller's pointer is touched only after the value was read, so it stays as it was when the
// key or the value is not available.
bool ktplotGetPreviousConfigNameFromReg(wchar_t *&name, bool modelSpace)
{
    CRegKey key;
    wchar_t value[kValueChars];
    if (!ktplotRegKey(key, modelSpace) || !query(key, L"plotConfig", value))
        return false;
    return ktutUpdString(value, name) == Tavo::eOk;
}

void writeSaveLayoutRegValue(int saveLayout)
{
    CRegKey key;
    if (openKey(key, kSaveLayoutKey))
        (void)key.SetValue(saveLayout != 0 ? L"1" : L"0", kSaveLayoutValue);
}

// Reading can also write: when the value cannot be queried, "0" is stored as the default and the
// answer is false. Only the exact text "1" counts as set, which is what the writer stores for any
// nonzero argument.
bool readSaveLayoutRegValue()
{
    CRegKey key;
    if (!openKey(key, kSaveLayoutKey))
        return false;
    wchar_t value[kValueChars];
    if (query(key, kSaveLayoutValue, value))
        return std::wcscmp(value, L"1") == 0;
    (void)key.SetValue(L"0", kSaveLayoutValue);
    return false;
}
