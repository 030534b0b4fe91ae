// The HEADER section of a DXF file: the header variables in table order, each as a group 9 with
// its name and its value groups.
#include "KtDbAppSystemVariables.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfCodePage.h"
#include "KtDbDxfFiler.h"
#include "KtDbDxfOutController.h"
#include "KtDbDxfOutStream.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDmUtil.h"
#include "KtRxModuleGlobal.h"
#include "PvHdrFuncMap.h"

#include <cstdint>
#include <cwchar>

namespace {

// Header values go straight to the stream, past the conversion in the filer's writeDouble, so
// angles are turned into degrees here.
constexpr double kDxfHdrDegreesPerRadian = 57.29577951308232;
// The header-variable writer's own kinds of rows.
constexpr int kDxfHdrFirstFilerVersion = 26; // strings in UTF-8 through the filer from here on
// From this version on the summary information follows $DWGCODEPAGE.
constexpr int kDxfHdrSummaryVersion = 24;
// The first version without $HANDLING: 21 can still have it, 22 does not.
constexpr int kDxfHdrLastHandlingVersion = 22;
// From this version on $XCLIPFRAME is a one-byte group 280; before, it goes out as its table row
// says.
constexpr int kDxfHdrXclipByteVersion = 29;

bool dxfHdrIs(const wchar_t *name, const wchar_t *wanted)
{
    return std::wcscmp(name, wanted) == 0;
}

// The variables whose value is an arrowhead block, written as the arrow's name.
bool dxfHdrIsArrowVariable(const wchar_t *name)
{
    return dxfHdrIs(name, L"$DIMBLK") || dxfHdrIs(name, L"$DIMBLK1") || dxfHdrIs(name, L"$DIMBLK2")
           || dxfHdrIs(name, L"$DIMLDRBLK");
}

KtString dxfHdrHandleText(const KtDbHandle &handle)
{
    // Room for the 16 hexadecimal digits of a 64-bit handle and the terminator.
    wchar_t buffer[17];
    handle.getIntoAsciiBuffer(buffer);
    return KtString(buffer);
}

} // namespace

const KtDbHeaderVar &KtDbDxfOutController::headerVar() const
{
    return KtDbSystemInternals::getImpDatabase(m_pDb)->headerVar();
}

// Both have to be asked: many header items are written to the stream directly, and their failure
// never reaches the filer's status.
Tavo::ErrorStatus KtDbDxfOutController::writeStatus() const
{
    const Tavo::ErrorStatus es = m_pFiler->filerStatus();
    if (es != Tavo::eOk)
        return es;
    return m_pStream->writeError();
}

// Section framing uses the filer from version 26 on and the stream before, the same split as for
// the header texts.
Tavo::ErrorStatus KtDbDxfOutController::writeSectionLabel(int code, const char *label)
{
    if (m_version >= kDxfHdrFirstFilerVersion)
        return m_pFiler->writeString(static_cast<short>(code), KtString(label));
    m_pStream->dxfWrSimpleLab(code, label);
    return writeStatus();
}

Tavo::ErrorStatus KtDbDxfOutController::writeHeaderText(int code, const KtString &text)
{
    if (m_version >= kDxfHdrFirstFilerVersion)
        return m_pFiler->writeString(static_cast<short>(code), text);
    // The code and its value are two calls here and must stay in this order with nothing between
    // them.
    m_pStream->dxfWrCode(code);
    m_pStream->dxfWrString(text.kszPtr());
    return writeStatus();
}

// Walks the variable table in its order. Each row is filtered by version, gets its name as group
// 9, then its value from a special case here or from dxfOutHeaderItem. The stream's status is
// checked after each value, so a failed write ends the section early.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutHeaderSection()
{
    if (!m_pDb || !m_pStream || !m_pFiler)
        return Tavo::eNullObjectPointer;
    Tavo::ErrorStatus es = writeSectionLabel(0, "SECTION");
    if (es == Tavo::eOk)
        es = writeSectionLabel(2, "HEADER");
    if (es != Tavo::eOk)
        return es;

    // Taken once, so that $HANDSEED and any other row that holds the seed show the same value.
    const KtString handseed = dxfHdrHandleText(m_pDb->handseed());
    const short precision = m_pStream->precision();
    const PvHdrFuncMap &map = PvHdrFuncMap::getSingleton();
    KtDbImpDatabaseSummaryInfo *summary = KtDbSystemInternals::getImpDatabase(m_pDb)->summaryInfo();
    // Carries the summary over to the next turn of the loop. It is tested before the version
    // filters, so the summary follows $DWGCODEPAGE directly even when the next row is skipped.
    bool summaryDue = false;
    const int version = static_cast<int>(m_version);

    for (int i = 0; i < PvHdrFuncMap::hdrInfoTbSize; ++i) {
        const HeaderVarDxfInfo &row = PvHdrFuncMap::hdrInfoTab[i];
        if (summaryDue) {
            summaryDue = false;
            es = summary->dxfout(m_pFiler);
            if (es != Tavo::eOk)
                return es;
        }
        // The rows from $VIEWCTR on are not header variables of the file; the section is closed
        // normally after the break.
        if (dxfHdrIs(row.name, L"$VIEWCTR"))
            break;
        // A cancelled save leaves without ENDSEC; dxfOutStream takes the status as a failure and
        // writes no further sections.
        if (s_pServices && s_pServices->userBreak())
            return Tavo::eUserBreak;

        // The lower bound is included and the upper one is not, and 0 means no bound. A row with
        // 17 and 22 is written for versions 17 to 21.
        if (row.minVersion != 0 && version < row.minVersion)
            continue;
        if (row.maxVersion != 0 && version >= row.maxVersion)
            continue;
        if (dxfHdrIs(row.name, L"$HANDLING") && version >= kDxfHdrLastHandlingVersion)
            continue;

        // Null for a name the map does not know; the item writers below test for it.
        const HeaderVarFuncInfo *info = map.getHdrFuncInfo(row.name);
        // Set anew for each row, so the 16 digits of one variable do not carry over to the next.
        // Binary files keep their own precision, since the negative value marks that form.
        m_pStream->setPrecision((row.flags & kHdrSixteenDigits) && info && !m_pStream->isBinary()
                                        ? static_cast<short>(16)
                                        : precision);

        const int code = row.groupCode;
        // The id writers put out the name themselves, and only when the id is set.
        if (version >= kDxfHdrFirstFilerVersion) {
            // For these codes the item writer puts out the name after it has seen the id. Written
            // here, the name of an unset id would stand without a value.
            if (!((code >= 345 && code <= 349) || code == 390))
                es = m_pFiler->writeString(9, row.name);
        } else if (code != 390) {
            // The temporary KtString lives until the call returns, so its 8-bit text stays valid
            // for the stream.
            m_pStream->dxfWrSimpleLab(9, KtString(row.name).kszPtr());
            es = writeStatus();
        }
        if (es != Tavo::eOk)
            break;

        if (dxfHdrIs(row.name, L"$ACADVER")) {
            // The version being saved, not a value from the drawing's header.
            es = writeHeaderText(1, KtString(getDwgVerString(m_version)));
        } else if (dxfHdrIs(row.name, L"$ACADMAINTVER")) {
            // dxfWrIVal takes an address, so the variable behind it must have the width of the
            // group: 16 bits for 70, one byte for 280, 64 bits for 160.
            const std::int16_t release = static_cast<std::int16_t>(m_maintenanceRelease);
            m_pStream->dxfWrIVal(70, &release);
        } else if (dxfHdrIs(row.name, L"$DWGCODEPAGE")) {
            // The drawing's code page, which the 8-bit text of the file is written in.
            const code_page_id page = KtDbSystemInternals::getImpDatabase(m_pDb)->drawingCodePage();
            es = writeHeaderText(3, KtString(codePageNameFromId(page)));
            summaryDue = version >= kDxfHdrSummaryVersion && summary != nullptr;
        } else if (dxfHdrIs(row.name, L"$HANDLING")) {
            const std::int16_t handling = 1;
            m_pStream->dxfWrIVal(70, &handling);
        } else if (dxfHdrIs(row.name, L"$OSMODE")) {
            // The object snaps are the application's, not the drawing's.
            std::int16_t osmode = 0;
            // Without host services the value stays 0. The mask keeps the low 12 bits: 0x4025 goes
            // out as 0x025, which is 37.
            if (s_pServices && s_pServices->appSystemVariables())
                osmode = static_cast<std::int16_t>(s_pServices->appSystemVariables()->osmode
                                                   & 0xFFF);
            m_pStream->dxfWrIVal(70, &osmode);
        } else if (dxfHdrIs(row.name, L"$XCLIPFRAME") && version >= kDxfHdrXclipByteVersion) {
            const char frame = static_cast<char>(headerVar().xclipFrame());
            m_pStream->dxfWrIVal(280, &frame);
        } else if (dxfHdrIs(row.name, L"$HANDSEED")) {
            es = dxfOutHeaderHndStringItem(5, handseed);
        } else {
            es = dxfOutHeaderItem(row, info, handseed);
        }
        // The branches that write to the stream leave es at eOk, so this is where their failures
        // show.
        if (es == Tavo::eOk)
            es = writeStatus();
        if (es != Tavo::eOk)
            break;
    }
    m_pStream->setPrecision(precision);
    if (es != Tavo::eOk)
        return es;
    es = writeSectionLabel(0, "ENDSEC");
    if (es != Tavo::eOk)
        return es;
    return writeStatus();
}

// Picks the writer by the row's group code. Some codes in the table only tell the kind of value
// and are changed on the way out: 30 to 39 mark a 3D point and 250 to 259 a date.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutHeaderItem(const HeaderVarDxfInfo &row,
                                                         const HeaderVarFuncInfo *info,
                                                         const KtString &handseed)
{
    const int c = row.groupCode;
    if (c >= 1 && c <= 9)
        return dxfOutHeaderStringItem(row, info, handseed);
    if (c >= 60 && c <= 89)
        return dxfOutHeaderIntItem(c, info);
    if (c >= 290 && c <= 299)
        return dxfOutHeaderBoolItem(c, info);
    if (c >= 340 && c <= 349)
        return dxfOutHeaderHandleItem(row, info);
    if (c >= 390 && c <= 399)
        return dxfOutHeaderPSHandleItem(row, info);

    const bool known = (c >= 10 && c <= 19) || (c >= 30 && c <= 59) || (c >= 160 && c <= 169)
                       || (c >= 250 && c <= 259) || (c >= 280 && c <= 289)
                       || (c >= 370 && c <= 389);
    // Tested before the value is fetched. The error ends the whole header section, so a new kind
    // of row needs its range added to the test above and a branch below.
    if (!known)
        return Tavo::eInvalidDxfCode;
    PvHdrValue value;
    if (info && info->getValue) {
        const Tavo::ErrorStatus es = info->getValue(headerVar(), value);
        if (es != Tavo::eOk)
            return es;
    }
    if (c >= 10 && c <= 19) {
        m_pStream->dxfWrPt(c, value.point2d.x, value.point2d.y);
    } else if (c >= 30 && c <= 39) {
        // Points and vectors are kept in different members of value, and the flag tells which one
        // the getter filled.
        const bool vector = info && info->flag == kHdrVarVector3d;
        const double xyz[3] = {vector ? value.vector3d.x : value.point3d.x,
                               vector ? value.vector3d.y : value.point3d.y,
                               vector ? value.vector3d.z : value.point3d.z};
        // Takes the marker off the code: 30 is written as group 10, 31 as 11.
        m_pStream->dxfWr3Dpt(c - 20, xyz);
    } else if (c >= 40 && c <= 49) {
        m_pStream->dxfWrCode(c);
        m_pStream->dxfWrDouble(value.realValue);
    } else if (c >= 50 && c <= 59) {
        m_pStream->dxfWrCode(c);
        m_pStream->dxfWrDouble(value.realValue * kDxfHdrDegreesPerRadian);
    } else if (c >= 160 && c <= 169) {
        const long long wide = value.intValue;
        m_pStream->dxfWrIVal(c, &wide);
    } else if (c >= 250 && c <= 259) {
        // Dates go out as group 40 whatever the row's code in this range.
        m_pStream->dxfWrDate(40, value.date);
    } else if (c >= 280 && c <= 289) {
        const char byte = static_cast<char>(value.intValue);
        m_pStream->dxfWrIVal(c, &byte);
    } else {
        // What is left is 370 to 389, as 16-bit integers.
        const std::int16_t word = static_cast<std::int16_t>(value.intValue);
        m_pStream->dxfWrIVal(c, &word);
    }
    return writeStatus();
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutHeaderStringItem(const HeaderVarDxfInfo &row,
                                                               const HeaderVarFuncInfo *info,
                                                               const KtString &handseed)
{
    const int code = row.groupCode;
    // A handle row takes the seed text passed in and does not call its getter.
    if (info && info->flag == kHdrVarHandle)
        return dxfOutHeaderHndStringItem(code, handseed);
    PvHdrValue value;
    if (info && info->getValue) {
        const Tavo::ErrorStatus es = info->getValue(headerVar(), value);
        if (es != Tavo::eOk)
            return es;
    }
    if (info && info->flag == kHdrVarObjectId)
        return writeHeaderText(code, dxfOutHeaderObjStringItem(row.name, value.id));
    return writeHeaderText(code, value.text);
}

// Gives the name that stands for an id in the header. A null id or an object that cannot be opened
// gives an empty text, so the variable is still written, with an empty value.
KtString KtDbDxfOutController::dxfOutHeaderObjStringItem(const wchar_t *name,
                                                         const KtDbObjectId &id) const
{
    KtString text;
    if (id.isNull())
        return text;
    if (dxfHdrIsArrowVariable(name))
        return KtDmUtil::globalArrowName(id);
    if (dxfHdrIs(name, L"$CMLSTYLE")) {
        // A multiline style's name is its key in the style dictionary, so the dictionary is opened
        // and searched for the id.
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, headerVar().mlStyleDictionary(), KtDb::kForRead)
            != Tavo::eOk)
            return text;
        if (const KtDbDictionary *dictionary = KtDbDictionary::cast(object))
            (void)dictionary->nameAt(id, text);
        (void)object->close();
        return text;
    }
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return text;
    // The name is read only from a symbol table record; any other object leaves the text empty and
    // is closed all the same.
    if (const KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object))
        (void)record->getName(text);
    (void)object->close();
    return text;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutHeaderHndStringItem(int code,
                                                                  const KtString &handseed)
{
    if (m_version >= kDxfHdrFirstFilerVersion)
        return m_pFiler->writeString(static_cast<short>(code), handseed);
    m_pStream->dxfWrSimpleLab(code, handseed.kszPtr());
    return writeStatus();
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutHeaderIntItem(int code, const HeaderVarFuncInfo *info)
{
    PvHdrValue value;
    if (info && info->getValue) {
        const Tavo::ErrorStatus es = info->getValue(headerVar(), value);
        if (es != Tavo::eOk)
            return es;
    }
    // The flag decides which member holds the number: a colour gives its index, a bool 0 or 1, and
    // the rest intValue.
    long long number = value.intValue;
    if (info && info->flag == kHdrVarColor)
        number = value.color.colorIndex();
    else if (info && info->flag == kHdrVarBool)
        number = value.boolValue ? 1 : 0;
    // 80-89 go out as 70-79 with the value's low byte, 60-79 as 16-bit integers.
    if (code >= 80) {
        // One byte is kept here, so a value of 300 would go out as 44.
        const char byte = static_cast<char>(number);
        m_pStream->dxfWrIVal(code, &byte);
    } else {
        const std::int16_t word = static_cast<std::int16_t>(number);
        m_pStream->dxfWrIVal(code, &word);
    }
    return writeStatus();
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutHeaderBoolItem(int code,
                                                             const HeaderVarFuncInfo *info)
{
    PvHdrValue value;
    if (info && info->getValue) {
        const Tavo::ErrorStatus es = info->getValue(headerVar(), value);
        if (es != Tavo::eOk)
            return es;
    }
    // The condition covers info and the flag together; without info, or for another kind, any
    // nonzero integer counts as true.
    const bool set = info && info->flag == kHdrVarBool ? value.boolValue : value.intValue != 0;
    m_pStream->dxfWrBool(code, set);
    return writeStatus();
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutHeaderHandleItem(const HeaderVarDxfInfo &row,
                                                               const HeaderVarFuncInfo *info)
{
    // Nothing at all is written in these cases, and eOk lets the section go on with the next row.
    if (m_version < kDxfHdrFirstFilerVersion || !info || info->flag != kHdrVarObjectId
        || !info->getValue)
        return Tavo::eOk;
    PvHdrValue value;
    const Tavo::ErrorStatus es = info->getValue(headerVar(), value);
    if (es != Tavo::eOk)
        return es;
    if (value.id.isNull())
        return Tavo::eOk;
    // The name goes out only now that the id is known to be set, and before the handle it belongs
    // to.
    if (m_pFiler->writeString(9, row.name) != Tavo::eOk)
        return m_pFiler->filerStatus();
    return m_pFiler->writeString(static_cast<short>(row.groupCode),
                                 dxfHdrHandleText(value.id.handle()));
}

// Unlike dxfOutHeaderHandleItem, this also writes for versions before 26, then through the stream.
// In both forms a null id leaves out name and value together.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutHeaderPSHandleItem(const HeaderVarDxfInfo &row,
                                                                 const HeaderVarFuncInfo *info)
{
    if (!info || !info->getValue)
        return Tavo::eOk;
    PvHdrValue value;
    const Tavo::ErrorStatus es = info->getValue(headerVar(), value);
    if (es != Tavo::eOk)
        return es;
    if (value.id.isNull())
        return Tavo::eOk;
    const KtString handle = dxfHdrHandleText(value.id.handle());
    if (m_version >= kDxfHdrFirstFilerVersion) {
        if (m_pFiler->writeString(9, row.name) != Tavo::eOk)
            return m_pFiler->filerStatus();
        return m_pFiler->writeString(static_cast<short>(row.groupCode), handle);
    }
    // The name must come directly before its handle; the loop in dxfOutHeaderSection held it back
    // for group 390.
    m_pStream->dxfWrSimpleLab(9, KtString(row.name).kszPtr());
    m_pStream->dxfWrSimpleLab(row.groupCode, handle.kszPtr());
    return writeStatus();
}
