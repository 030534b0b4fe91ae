#include "KtDbListOutput.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbMlineStyle.h"
#include "KtDbObject.h"
#include "KtDbSymbolTable.h"
#include "KtDbUcsConversion.h"
#include "KtRxModuleGlobal.h"
#include "PvFormat.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"
#include "TavoFlatUtil.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <dlfcn.h>
#include <vector>

namespace {

// The printing buffer of the flat interface's formatted output.
constexpr int kListLineSize = 2048;

// String ids of the fixed words.
enum : unsigned {
    kListStrRed = 10000,
    kListStrWhite = 10006,
    kListStrDefault = 10007,
    kListStrMillimetres = 10008,
    kListStrInches = 10009,
    kListStrSquare = 10012,
    kListStrPoint = 11011,
    kListStrBaseline = 11330,
    kListStrBottom = 11331,
    kListStrMiddle = 11332,
    kListStrTop = 11333,
    kListStrLeft = 11334,
    kListStrCenter = 11335,
    kListStrRight = 11336,
    kListStrAligned = 11337,
    kListStrFitted = 11338,
    kListStrBackUpsideVertical = 11339,
    kListStrBackVertical = 11340,
    kListStrUpsideVertical = 11341,
    kListStrVertical = 11342,
    kListStrBackUpside = 11343,
    kListStrBackward = 11344,
    kListStrUpside = 11345,
    kListStrNormal = 11346,
};

// The database's string module, found once and kept for the process.
HINSTANCE listResModule()
{
    static HINSTANCE module = [] {
        HINSTANCE found = GetModuleHandle(L"PvDatabaseRes.dll");
        return found ? found : loadResourceDll(L"PvDatabaseRes.dll");
    }();
    return module;
}

KtString listString(unsigned id)
{
    KtString text;
    HINSTANCE module = listResModule();
    if (!module || !text.loadString(module, id))
        text.setEmpty();
    return text;
}

// Formats and shows a line as the flat interface's formatted output does: a leading line feed
// and the transparent-command mark go to the host first.
template <class... Args> void listPrint(const wchar_t *format, Args... args)
{
    (void)ktutPrintf(format, args...);
}

template <class... Args> KtString listFormat(int size, const wchar_t *format, Args... args)
{
    std::vector<wchar_t> buffer(static_cast<std::size_t>(size), L'\0');
    wchar_t *out = buffer.data();
    if (FormatUtil::outputStringWithFormat(out, size, format, args...) < 0)
        out[0] = L'\0';
    return KtString(out);
}

void listLabel(unsigned label)
{
    const KtString text = listString(label);
    if (!text.isEmpty())
        listPrint(L"\n%32s", text.kwszPtr());
}

void listValue(unsigned label, const KtString &value)
{
    listLabel(label);
    listPrint(L"  %s", value.kwszPtr());
}

// A function of the main program, looked up by name; null when it has none.
void *listMainProgramFunction(const char *name)
{
    return dlsym(RTLD_DEFAULT, name);
}

using ListToStringProc = int (*)(double value, int unit, int precision, wchar_t *text);
using ListGetVarProc = int (*)(const wchar_t *name, resbuf *value);

// What the main program's converters may write: a distance or angle text.
constexpr int kListConvertedSize = 64;

KtString listConvertThrough(const char *procName, double value)
{
    if (auto proc = reinterpret_cast<ListToStringProc>(listMainProgramFunction(procName))) {
        wchar_t text[kListConvertedSize * 4] = {};
        // The converter refuses where the program has no drawing to take the units from; its
        // text is then not a value.
        if (proc(value, -1, -1, text) == RS_NORMAL) {
            text[kListConvertedSize * 4 - 1] = L'\0';
            return KtString(text);
        }
    }
    return listFormat(kListConvertedSize, L"%lf", value);
}

} // namespace

void list_printfStr(const wchar_t *value, unsigned label)
{
    listLabel(label);
    if (value)
        listPrint(L"  %s", value);
}

void list_printfStr(unsigned valueString, unsigned label)
{
    list_printfStr(listString(valueString).kwszPtr(), label);
}

void list_printfStrWithDefault(KtString value, unsigned label, unsigned defaultString)
{
    if (!value.isEmpty()) {
        list_printfStr(value.kwszPtr(), label);
        return;
    }
    listPrint(L"%s", listString(defaultString).kwszPtr());
}

void list_printfStrData(unsigned label, bool newLine)
{
    listPrint(newLine ? L"\n%32s" : L"%s", listString(label).kwszPtr());
}

void list_printfInt(int value, unsigned label)
{
    listValue(label, convertIntToStr(value));
}

void list_printfReal(double value, unsigned label)
{
    listValue(label, convertRealToStr(value));
}

void list_printfAngle(double value, unsigned label)
{
    listValue(label, convertAngleToStr(value));
}

void list_printfArea(double area, unsigned label, KtDbDatabase *db)
{
    listLabel(label);
    if (std::fabs(area) <= 1e-10)
        area = 0.0;
    const KtString value = convertRealToStr(area);
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    const short units = db ? db->lunits() : 0;
    if (units == 3 || units == 4) {
        const KtString format = listString(kListStrSquare);
        listPrint(format.kwszPtr(), value.kwszPtr());
        return;
    }
    listPrint(L"  %s", value.kwszPtr());
}

void list_printfPoint3d(KtGePoint3d point, unsigned label)
{
    listLabel(label);
    listPrint(L"%s", convertPoint3dToStr(point).kwszPtr());
}

void list_printfWcsPt3dToUcs(KtGePoint3d point, unsigned label)
{
    const double wcs[3] = {point.x, point.y, point.z};
    double ucs[3] = {0.0, 0.0, 0.0};
    (void)ktdbWcs2Ucs(wcs, ucs, false);
    list_printfPoint3d(KtGePoint3d(ucs[0], ucs[1], ucs[2]), label);
}

void list_printfPoint3d(KtGePoint3d point, KtString label)
{
    if (!label.isEmpty())
        listPrint(L"\n%32s", label.kwszPtr());
    listPrint(L"%s", convertPoint3dToStr(point).kwszPtr());
}

void list_printVertMode(int mode, unsigned label)
{
    listValue(label, converVerticalModeToStr(mode));
}

void list_printHorzMode(int mode, unsigned label)
{
    listValue(label, convertHorizModeToStr(mode));
}

void list_printfDxfName(const wchar_t *name)
{
    const int nameLength = name ? static_cast<int>(std::wcslen(name)) : 0;
    KtString line(L"\n");
    while (line.length() < 32 - nameLength)
        line.append(L'-');
    line.append(L' ');
    if (name)
        line.append(name);
    line.append(L' ');
    while (line.length() <= 67)
        line.append(L'-');
    listPrint(L"%s", line.kwszPtr());
}

KtString convertIntToStr(int value)
{
    return listFormat(32, L"%d", value);
}

KtString convertRealToStr(double value)
{
    return listConvertThrough("ktdbRToS", value);
}

KtString convertAngleToStr(double value)
{
    return listConvertThrough("ktdbAngToS", value);
}

KtString convertPoint3dToStr(KtGePoint3d point)
{
    const KtString format = listString(kListStrPoint);
    const KtString x = convertRealToStr(point.x);
    const KtString y = convertRealToStr(point.y);
    const KtString z = convertRealToStr(point.z);
    return listFormat(kListLineSize, format.kwszPtr(), x.kwszPtr(), y.kwszPtr(), z.kwszPtr());
}

KtString convertColorIndexToStr(KtCmEntityColor color)
{
    if (color.colorMethod() == KtCmEntityColor::kByColor) {
        return listFormat(32, L"%d,%d,%d", int(color.red()), int(color.green()), int(color.blue()));
    }
    const int index = color.colorIndex();
    if (index == 256)
        return KtString(L"BYLAYER");
    if (index == 0)
        return KtString(L"BYBLOCK");
    if (index >= 8 && index <= 256)
        return listFormat(32, L"%d", index);
    const unsigned name =
            index >= 1 && index <= 7 ? kListStrRed + unsigned(index - 1) : kListStrWhite;
    return listFormat(kListLineSize, L"%d (%s)", index, listString(name).kwszPtr());
}

KtString convertLineWeightToStr(KtDb::LineWeight weight)
{
    const int value = static_cast<int>(weight);
    switch (value) {
    case -3:
        return listString(kListStrDefault);
    case -2:
        return KtString(L"BYBLOCK");
    case -1:
        return KtString(L"BYLAYER");
    default:
        break;
    }
    if (value < 0)
        return KtString();
    if (auto getVar = reinterpret_cast<ListGetVarProc>(listMainProgramFunction("ktedGetVar"))) {
        resbuf rb = {};
        if (getVar(L"LWUNITS", &rb) == RS_NORMAL && rb.resval.rint != 1) {
            return listFormat(kListLineSize, L"%.3f%s", value / 2540.0,
                              listString(kListStrInches).kwszPtr());
        }
    }
    return listFormat(kListLineSize, L"%.2f %s", value / 100.0,
                      listString(kListStrMillimetres).kwszPtr());
}

KtString converVerticalModeToStr(int mode)
{
    switch (mode) {
    case 1:
        return listString(kListStrBottom);
    case 2:
        return listString(kListStrMiddle);
    case 3:
        return listString(kListStrTop);
    default:
        return listString(kListStrBaseline);
    }
}

KtString convertHorizModeToStr(int mode)
{
    switch (mode) {
    case 1:
        return listString(kListStrCenter);
    case 2:
        return listString(kListStrRight);
    case 3:
        return listString(kListStrAligned);
    case 4:
        return listString(kListStrMiddle);
    case 5:
        return listString(kListStrFitted);
    default:
        return listString(kListStrLeft);
    }
}

KtString convertTextGenerToStr(short flags, bool vertical)
{
    const bool backward = (flags & 2) != 0;
    const bool upsideDown = (flags & 4) != 0;
    unsigned id;
    if (flags == 0)
        id = vertical ? kListStrVertical : kListStrNormal;
    else if (!backward) // any other flag reads as upside down
        id = vertical ? kListStrUpsideVertical : kListStrUpside;
    else if (upsideDown)
        id = vertical ? kListStrBackUpsideVertical : kListStrBackUpside;
    else
        id = vertical ? kListStrBackVertical : kListStrBackward;
    return listString(id);
}

Tavo::ErrorStatus ktdbAddEntityToCurrentSpace(KtDbEntity *ent, KtDbObjectId &id, KtDbDatabase *db)
{
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    if (!ent)
        return Tavo::eNullObjectPointer;
    if (!ent->objectId().isNull())
        return Tavo::eAlreadyInDb;
    if (db->blockTableId().isNull())
        return Tavo::eMissingSymbolTable;
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (!table)
        return Tavo::eMissingSymbolTable;
    // Which space is current is the host's to say.
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!internal) {
        (void)table->close();
        return Tavo::eMissingSymbolTableRec;
    }
    const bool model = internal->isCurrentModelSpace(nullptr) || db->tilemode();
    KtDbBlockTableRecord *space = nullptr;
    es = table->getAt(model ? L"*Model_Space" : L"*Paper_Space", space, KtDb::kForWrite);
    (void)table->close();
    if (es != Tavo::eOk)
        return es;
    es = space->appendKtDbEntity(id, ent);
    (void)space->close();
    return es;
}

Tavo::ErrorStatus addEntityToCurrentSpace(KtDbEntity *ent, KtDbObjectId &id)
{
    return ktdbAddEntityToCurrentSpace(ent, id, nullptr);
}

Tavo::ErrorStatus createNewMlineStyleTable(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp)
        return Tavo::eNoDatabase;
    // A dictionary already there keeps its styles; "Standard" is made afresh in it.
    return imp->createDefaultMlineTable();
}

Tavo::ErrorStatus addNewMlStyleToDb(KtDbMlineStyle *style, KtDbObjectId &id)
{
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db)
        return Tavo::eNoDatabase;
    if (!style)
        return Tavo::eNullObjectPointer;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, db->mLStyleDictionaryId(), KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    if (!dictionary) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    const wchar_t *name = style->name() ? style->name() : L"";
    KtDbObjectId present;
    es = dictionary->getAt(name, present);
    if (es == Tavo::eKeyNotFound) {
        es = dictionary->setAt(name, style, id);
        if (es == Tavo::eOk)
            (void)style->close();
    } else {
        // A style of that name stays as it is.
        es = Tavo::eOk;
    }
    (void)dictionary->close();
    return es;
}

Tavo::ErrorStatus unLockLayer(KtDbDatabase *db, KtArray<KtDbObjectId> &unlocked)
{
    if (!db)
        return Tavo::eNoDatabase;
    KtDbSymbolTable *table = nullptr;
    Tavo::ErrorStatus es = db->getLayerTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbSymbolTableIterator *iterator = nullptr;
    es = table->newIterator(iterator, true, true);
    (void)table->close();
    if (es != Tavo::eOk)
        return es;
    for (; iterator && !iterator->done(); iterator->step(true, true)) {
        KtDbObjectId layerId;
        KtDbObject *object = nullptr;
        if ((es = iterator->getRecordId(layerId)) != Tavo::eOk
            || (es = ktdbOpenKtDbObject(object, layerId, KtDb::kForWrite)) != Tavo::eOk)
            break;
        if (KtDbLayerTableRecord *layer = KtDbLayerTableRecord::cast(object);
            layer && layer->isLocked()) {
            layer->setIsLocked(false);
            unlocked.append(layerId);
        }
        (void)object->close();
    }
    delete iterator;
    return es;
}

Tavo::ErrorStatus restoreLayer(const KtArray<KtDbObjectId> &unlocked)
{
    for (const KtDbObjectId &layerId : unlocked) {
        KtDbObject *object = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, layerId, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        if (KtDbLayerTableRecord *layer = KtDbLayerTableRecord::cast(object))
            layer->setIsLocked(true);
        (void)object->close();
    }
    return Tavo::eOk;
}
