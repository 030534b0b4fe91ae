#include "PvSysvarValue.h"

#include "KtDbHostApplicationServices.h"
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvSysvarAccess.h"
#include "TavoActiveDocument.h"
#include "TavoNameToRegVarLink.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSysvarUtility.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "TgStringFunctions.h"

namespace {

// The getter of a string variable writes into a buffer of this many characters.
constexpr int kSysvarTextBufferSize = 2049;

// Results of the conversions of a value to the type of a row.
constexpr int kConverted = 0;
constexpr int kOutOfRange = 22;
constexpr int kNotANumber = 87;

bool sysvarIsDrawingRow(const PvSysvarLink *row)
{
    return row->saveLocation == kSysvarSavedInDrawing;
}

bool sysvarIsHeaderRow(const PvSysvarLink *row)
{
    return sysvarIsDrawingRow(row) && !row->getter && !row->storage;
}

bool sysvarHasWorkingDatabase()
{
    return s_pServices && s_pServices->workingDatabase();
}

// A C-heap copy of text into value (an empty text for null); false when it cannot be made.
bool sysvarSetText(resbuf *value, const wchar_t *text)
{
    return ktutBuildRbStringImp(value, text ? text : L"");
}

const PvSysvarLink *sysvarRowNamed(const wchar_t *name)
{
    for (int i = 0; i < sysvarStorageCount; ++i) {
        if (sysvarStorage[i].name && std::wcscmp(sysvarStorage[i].name, name) == 0)
            return &sysvarStorage[i];
    }
    return nullptr;
}

// The row's storage read as nCoords coordinates, kept there one after another.
void sysvarReadCoords(const PvSysvarLink *row, double *coords, int nCoords)
{
    const auto *stored = static_cast<const double *>(row->storage);
    for (int i = 0; i < nCoords; ++i)
        coords[i] = stored[i];
}

bool sysvarReadText(const PvSysvarLink *row, resbuf *value)
{
    if (row->getter && row->name && Tg_stricmp(row->name, L"MORVAPREFIX") == 0) {
        // The search path has no length limit, so it does not go through the getter's buffer.
        return sysvarSetText(value, g_regMORVASEARCHPATH.c_str());
    }
    if (row->getter) {
        wchar_t buffer[kSysvarTextBufferSize];
        std::wmemset(buffer, L'\0', kSysvarTextBufferSize);
        const bool read = row->getter(RTSTR, row, buffer);
        // A getter that fills the whole buffer leaves no terminator: the last character is cut.
        buffer[kSysvarTextBufferSize - 1] = L'\0';
        const bool copied = sysvarSetText(value, buffer);
        return read && copied;
    }
    return sysvarSetText(value, static_cast<const wchar_t *>(row->storage));
}

// What the write of tavoSetSysvarValue hands the setter or the storage: the value converted to
// the row's type.
struct SysvarWriteValue
{
    double real = 0.0;
    double coords[3] = {0.0, 0.0, 0.0};
    short int16 = 0;
    std::int64_t int64 = 0;
    const wchar_t *text = nullptr;
};

// Converts value to the type of row; false when it cannot be.
bool sysvarConvertForWrite(const PvSysvarLink *row, const resbuf *value, SysvarWriteValue &out)
{
    switch (row->type) {
    case RTREAL:
    case RTANG:
        return TavoSysvarUtility::getResbufReal(value, out.real) == kConverted;
    case RTPOINT:
    case RT3DPOINT:
        if (value->restype != RTPOINT && value->restype != RT3DPOINT)
            return false;
        for (int i = 0; i < 3; ++i)
            out.coords[i] = value->resval.rpoint[i];
        if (value->restype == RTPOINT)
            out.coords[2] = 0.0;
        return true;
    case RTSHORT:
        return TavoSysvarUtility::getResbufShort(value, out.int16) == kConverted;
    case RTSTR:
        if (value->restype != RTSTR)
            return false;
        out.text = value->resval.rstring;
        return true;
    case RTLONG:
        // The row's storage holds a 32-bit integer, as its read takes it.
        if (TavoSysvarUtility::getResbufLong(value, out.int64) != kConverted)
            return false;
        return out.int64 >= INT32_MIN && out.int64 <= INT32_MAX;
    default:
        return false;
    }
}

// The first steps of every write: a value for a row, within the row's range and converted to
// its type; false, with nothing done, for a value that fails either.
bool sysvarAcceptValue(const PvSysvarLink *row, const resbuf *value, SysvarWriteValue &out)
{
    if (!row || !value)
        return false;
    if (row->range && TavoSysvarUtility::checkRange(value, row->range) != 0)
        return false;
    return sysvarConvertForWrite(row, value, out);
}

// Whether a write of row's type has somewhere to go.
bool sysvarCanStore(const PvSysvarLink *row)
{
    if (row->setter)
        return true;
    switch (row->type) {
    case RTREAL:
    case RTANG:
    case RTSHORT:
    case RTLONG:
        return row->storage != nullptr;
    default:
        // Points and texts are stored only through a setter.
        return false;
    }
}

bool sysvarWrite(const PvSysvarLink *row, SysvarWriteValue &v)
{
    switch (row->type) {
    case RTREAL:
    case RTANG:
        if (row->setter)
            return row->setter(RTREAL, row, &v.real);
        *static_cast<double *>(row->storage) = v.real;
        return true;
    case RTPOINT:
    case RT3DPOINT:
        return row->setter(row->type, row, v.coords);
    case RTSHORT:
        if (row->setter)
            return row->setter(RTSHORT, row, &v.int16);
        TavoSysvarUtility::setSysVarShort(row, v.int16);
        return true;
    case RTSTR:
        return row->setter(RTSTR, row, const_cast<wchar_t *>(v.text));
    case RTLONG:
        if (row->setter)
            return row->setter(RTLONG, row, &v.int64);
        *static_cast<std::int32_t *>(row->storage) = std::int32_t(v.int64);
        return true;
    default:
        return false;
    }
}

// The header variable of row read through the header map; false when the map has no getter of
// that name, so that a row without a home does not pass for read, and when the getter had
// nothing to deliver.
bool sysvarReadHeader(const PvSysvarLink *row, resbuf *value)
{
    // Angles are read back as reals, as from the rows that keep their own values.
    value->restype = short(row->type == RTANG ? RTREAL : row->type);
    std::memset(&value->resval, 0, sizeof(value->resval));
    const TavoNameToHdrVarFunc *map = TavoNameToHdrVarFunc::GetInstance();
    const auto getter = map ? map->findHdrVarGetAdr(row->name) : nullptr;
    if (!getter)
        return false;
    getter(value);
    return value->restype != RTNONE;
}

} // namespace

int tavoGetSysvar(const PvSysvarLink *row, resbuf *value, bool translate)
{
    if (!row || !value)
        return RTERROR;
    if (sysvarIsDrawingRow(row) && !sysvarHasWorkingDatabase())
        return RTERROR;
    if (sysvarIsHeaderRow(row))
        return sysvarReadHeader(row, value) ? RTNORM : RTERROR;
    g_bXlate = translate;
    return tavoGetSysvarValue(row, value, translate) ? RTNORM : RTERROR;
}

bool tavoGetShortSysvar(const wchar_t *name, short &value)
{
    resbuf rb{};
    if (ktedGetVar(name, &rb) != RTNORMAL)
        return false;
    if (rb.restype != RTSHORT) {
        (void)ktutRelRbItemContent(rb);
        return false;
    }
    value = rb.resval.rint;
    return true;
}

bool tavoGetSysvarValue(const PvSysvarLink *row, resbuf *value, bool, bool)
{
    if (!row || !value)
        return false;
    value->restype = short(row->type == RTANG ? RTREAL : row->type);
    std::memset(&value->resval, 0, sizeof(value->resval));
    const bool getter = row->getter != nullptr;
    if (!getter && !row->storage)
        return false;
    if (row->type == RTSTR)
        return sysvarReadText(row, value);
    switch (row->type) {
    case RTREAL:
    case RTANG:
        if (getter)
            return row->getter(RTREAL, row, &value->resval.rreal);
        value->resval.rreal = *static_cast<const double *>(row->storage);
        return true;
    case RTPOINT:
        if (getter)
            return row->getter(RTPOINT, row, value->resval.rpoint);
        sysvarReadCoords(row, value->resval.rpoint, 2);
        return true;
    case RT3DPOINT:
        if (getter)
            return row->getter(RT3DPOINT, row, value->resval.rpoint);
        sysvarReadCoords(row, value->resval.rpoint, 3);
        return true;
    case RTSHORT:
        if (getter)
            return row->getter(RTSHORT, row, &value->resval.rint);
        value->resval.rint = *static_cast<const short *>(row->storage);
        return true;
    case RTLONG:
        if (getter)
            return row->getter(RTLONG, row, &value->resval.rlong);
        value->resval.rlong = *static_cast<const std::int32_t *>(row->storage);
        return true;
    default:
        return false;
    }
}

bool tavoIsDwgHeaderSysvar(const PvSysvarLink *row)
{
    return row && sysvarIsHeaderRow(row);
}

int tavoSetSysvar(const PvSysvarLink *row, const resbuf *value)
{
    if (!row || !value)
        return RTERROR;
    if (!sysvarIsDrawingRow(row))
        return tavoSetSysvarValue(row, value);
    if (!sysvarHasWorkingDatabase())
        return RTERROR;
    if (sysvarIsHeaderRow(row))
        return tavoSetDwgHeaderVar(row, value);
    return tavoSetSysvarValue(row, value);
}

void tavoGetDwgHeaderVar(const PvSysvarLink *row, resbuf *value)
{
    if (row && value)
        (void)sysvarReadHeader(row, value);
}

int tavoSetDwgHeaderVar(const PvSysvarLink *row, const resbuf *value)
{
    // The header setter reads the value in the row's type: a real handed to a 16-bit variable
    // is converted here, and one that is no whole 16-bit number is refused.
    SysvarWriteValue converted;
    if (!sysvarAcceptValue(row, value, converted))
        return RTERROR;
    resbuf typed{};
    typed.restype = short(row->type == RTANG ? RTREAL : row->type);
    switch (row->type) {
    case RTREAL:
    case RTANG:
        typed.resval.rreal = converted.real;
        break;
    case RTPOINT:
    case RT3DPOINT:
        for (int i = 0; i < 3; ++i)
            typed.resval.rpoint[i] = converted.coords[i];
        break;
    case RTSHORT:
        typed.resval.rint = converted.int16;
        break;
    case RTSTR:
        // Borrowed: the setter copies what it keeps.
        typed.resval.rstring = const_cast<wchar_t *>(converted.text);
        break;
    default:
        typed.resval.rlong = std::int32_t(converted.int64);
        break;
    }
    const TavoNameToHdrVarFunc *map = TavoNameToHdrVarFunc::GetInstance();
    const auto setter = map ? map->findHdrVarSetAdr(row->name) : nullptr;
    if (!setter)
        return RTERROR;
    return setter(&typed) == Tavo::eOk ? RTNORM : RTERROR;
}

int tavoSetSysvarValue(const PvSysvarLink *row, const resbuf *value)
{
    // A value that cannot become the row's type, or a row with nowhere to keep it, is refused
    // before anything is recorded or announced: listeners hear only of writes that can happen.
    SysvarWriteValue converted;
    if (!sysvarAcceptValue(row, value, converted) || !sysvarCanStore(row))
        return RTERROR;
    if (!(row->flags & kSysvarNoUndo)) {
        // A failed record does not stop the write.
        (void)undoRecordSysVar(curDocUndoController(), row);
    }
    const bool notify = !(row->flags & kSysvarNoNotify);
    // Without an editor there is nobody to tell.
    if (KtEditorImp *editor = notify ? KtEditorImp::getKtEditorObj() : nullptr)
        editor->fire_sysVarWillChange(row->name);
    const bool written = sysvarWrite(row, converted);
    // The changed notice follows also a write that the setter refused, and then says so: a
    // listener is not told of a change that did not happen.
    if (KtEditorImp *editor = notify ? KtEditorImp::getKtEditorObj() : nullptr)
        editor->fire_sysVarChanged(row->name, written);
    return written ? RTNORM : RTERROR;
}

int TavoSysvarUtility::getResbufShort(const resbuf *rb, short &value)
{
    if (!rb)
        return kNotANumber;
    switch (rb->restype) {
    case RTREAL: {
        // Test the range before truncating: converting a double outside the integer range is
        // undefined.
        const double real = rb->resval.rreal;
        if (!(real >= -32768.0 && real <= 32767.0) || std::trunc(real) != real)
            return kNotANumber;
        value = short(real);
        return kConverted;
    }
    case RTLONG:
        if (rb->resval.rlong < -32768 || rb->resval.rlong > 32767)
            return kOutOfRange;
        value = short(rb->resval.rlong);
        return kConverted;
    case RTSHORT:
        value = rb->resval.rint;
        return kConverted;
    default:
        return kNotANumber;
    }
}

int TavoSysvarUtility::getResbufLong(const resbuf *rb, std::int64_t &value)
{
    if (!rb)
        return kNotANumber;
    switch (rb->restype) {
    case RTREAL: {
        const double real = rb->resval.rreal;
        if (std::isnan(real))
            return kNotANumber;
        // 2^63 itself is already beyond the largest 64-bit integer.
        constexpr double kLimit = 9223372036854775808.0;
        if (real >= kLimit || real < -kLimit)
            return kOutOfRange;
        if (std::trunc(real) != real)
            return kNotANumber;
        value = std::int64_t(real);
        return kConverted;
    }
    case RTLONG:
        value = rb->resval.rlong;
        return kConverted;
    case RTSHORT:
        value = rb->resval.rint;
        return kConverted;
    default:
        return kNotANumber;
    }
}

int TavoSysvarUtility::getResbufReal(const resbuf *rb, double &value)
{
    if (!rb)
        return kNotANumber;
    switch (rb->restype) {
    case RTREAL:
    case RTANG:
        value = rb->resval.rreal;
        return kConverted;
    case RTLONG:
        value = rb->resval.rlong;
        return kConverted;
    case RTSHORT:
        value = rb->resval.rint;
        return kConverted;
    default:
        return kNotANumber;
    }
}

void TavoSysvarUtility::setSysVarShort(const PvSysvarLink *row, short value)
{
    if (row && row->storage)
        *static_cast<short *>(row->storage) = value;
}

void ktedSetSessionVarDiaState(short state)
{
    static const PvSysvarLink *const diastat = sysvarRowNamed(L"DIASTAT");
    TavoSysvarUtility::setSysVarShort(diastat, state);
}

wchar_t *ktedModeMacroVar()
{
    static const PvSysvarLink *const modemacro = sysvarRowNamed(L"MODEMACRO");
    return modemacro ? static_cast<wchar_t *>(modemacro->storage) : nullptr;
}

namespace {

PvRegisterVarLink *regVarNamed(const wchar_t *name)
{
    if (!name)
        return nullptr;
    const TavoNameToRegVarLink *map = TavoNameToRegVarLink::GetInstance();
    return map ? map->lookupRegVarLink(CStdStr<wchar_t>(name)) : nullptr;
}

// A number of a registry variable read into field of value, as type: through the getter, which
// fills the value field, or from the storage, which holds a Stored.
template <typename Stored, typename Field>
bool regVarReadNumber(const PvRegisterVarLink *link, resbuf *value, short type, Field &field)
{
    value->restype = type;
    if (link->getter)
        (void)link->getter(&value->resval);
    else
        field = Field(*static_cast<const Stored *>(link->storage));
    return true;
}

// A number written to a registry variable: source handed to the setter, or number stored.
template <typename Stored>
bool regVarWriteNumber(const PvRegisterVarLink *link, void *source, Stored number)
{
    if (link->setter)
        (void)link->setter(source);
    else
        *static_cast<Stored *>(link->storage) = number;
    return true;
}

} // namespace

bool tavoGetRegVarValue(const wchar_t *name, resbuf *value)
{
    PvRegisterVarLink *link = value ? regVarNamed(name) : nullptr;
    if (!link || (!link->getter && !link->storage))
        return false;
    switch (link->type) {
    case 1:
        return regVarReadNumber<unsigned char>(link, value, RTSHORT, value->resval.rint);
    case 2:
        return regVarReadNumber<short>(link, value, RTSHORT, value->resval.rint);
    case 3:
        // The low 32 bits of the stored 64-bit number.
        return regVarReadNumber<std::int64_t>(link, value, RTLONG, value->resval.rlong);
    case 4:
        return regVarReadNumber<double>(link, value, RTREAL, value->resval.rreal);
    case 6: {
        value->restype = RTSTR;
        if (!link->getter) {
            (void)sysvarSetText(value, static_cast<const wchar_t *>(link->storage));
            return true;
        }
        wchar_t buffer[kSysvarTextBufferSize];
        std::wmemset(buffer, L'\0', kSysvarTextBufferSize);
        (void)link->getter(buffer);
        buffer[kSysvarTextBufferSize - 1] = L'\0';
        (void)sysvarSetText(value, buffer);
        return true;
    }
    case 7: {
        value->restype = RTSTR;
        if (!link->getter) {
            const auto *text = static_cast<const CStdStr<wchar_t> *>(link->storage);
            (void)sysvarSetText(value, text->c_str());
            return true;
        }
        CStdStr<wchar_t> text;
        (void)link->getter(&text);
        (void)sysvarSetText(value, text.c_str());
        return true;
    }
    default:
        return false;
    }
}

bool tavoSetRegVarValue(const wchar_t *name, const resbuf *value)
{
    PvRegisterVarLink *link = value ? regVarNamed(name) : nullptr;
    if (!link || (!link->setter && !link->storage))
        return false;
    // A text is read through its pointer: only a text value has one.
    if ((link->type == 6 || link->type == 7) && value->restype != RTSTR)
        return false;
    hqs_resval field = value->resval;
    switch (link->type) {
    case 1:
        return regVarWriteNumber<unsigned char>(link, &field, value->resval.rint != 0 ? 1 : 0);
    case 2:
        return regVarWriteNumber<short>(link, &field, value->resval.rint);
    case 3: {
        // The setter takes the 64-bit number as the store keeps it.
        std::int64_t wide = value->resval.rlong;
        return regVarWriteNumber<std::int64_t>(link, &wide, wide);
    }
    case 4:
        return regVarWriteNumber<double>(link, &field, value->resval.rreal);
    case 6: {
        const wchar_t *text = value->resval.rstring ? value->resval.rstring : L"";
        if (link->setter) {
            (void)link->setter(const_cast<wchar_t *>(text));
            return true;
        }
        (void)wcsncpy_s(static_cast<wchar_t *>(link->storage),
                        static_cast<size_t>(regVarTextCapacity(*link)), text, _TRUNCATE);
        return true;
    }
    case 7: {
        CStdStr<wchar_t> text(value->resval.rstring ? value->resval.rstring : L"");
        if (link->setter)
            (void)link->setter(&text);
        else
            *static_cast<CStdStr<wchar_t> *>(link->storage) = text;
        return true;
    }
    default:
        return false;
    }
}
