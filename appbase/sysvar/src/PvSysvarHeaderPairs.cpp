// Header-variable accessors over the database's map of DXF header names: a resbuf's value
// converted to and from the form the map's bindings read and write.
#include "PvSysvarHeaderPairs.h"

#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvHdrFuncMap.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSysvarUtility.h"

#include <cmath>

namespace {

// Null when no host services are set or no drawing is current; both entry points pass that null on
// through headerPairRecord instead of testing for it here.
KtDbDatabase *headerPairDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// Returns the address of the database's own header record, not a copy, so whatever a binding sets
// through it takes effect in the drawing at once.
KtDbHeaderVar *headerPairRecord(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    return imp ? &imp->headerVar() : nullptr;
}

// A binding counts only with both functions present. A name that could be read but not written is
// thus treated as unknown by the getter too.
const HeaderVarFuncInfo *headerPairBinding(const wchar_t *dxfName)
{
    const HeaderVarFuncInfo *info = PvHdrFuncMap::getSingleton().getHdrFuncInfo(dxfName);
    return info && info->getValue && info->setValue ? info : nullptr;
}

// Lists the kinds that travel as whole numbers. The getter and the setter both branch on it, and
// apart from booleans and colours these kinds use intValue, so a kind added here must keep its
// value there.
bool headerPairIsInteger(HeaderVarFuncFlag flag)
{
    switch (flag) {
    case kHdrVarBool:
    case kHdrVarInt32:
    case kHdrVarInt8:
    case kHdrVarInt16:
    case kHdrVarDimInt:
    case kHdrVarInt64:
    case kHdrVarUnits:
    case kHdrVarPlotStyleNameType:
    case kHdrVarMeasurement:
    case kHdrVarLineWeight:
    case kHdrVarEndCaps:
    case kHdrVarJoinStyle:
    case kHdrVarColor:
        return true;
    default:
        return false;
    }
}

// Valid only for the kinds headerPairIsInteger accepts; for others intValue would not be the
// member the binding filled.
long long headerPairInteger(HeaderVarFuncFlag flag, const PvHdrValue &value)
{
    if (flag == kHdrVarBool)
        return value.boolValue ? 1 : 0;
    if (flag == kHdrVarColor)
        return value.color.colorIndex();
    return value.intValue;
}

// The name of the table record the variable names, as a new heap text; null when it does not
// open as a record.
wchar_t *headerPairRecordName(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    // Stays null when the object is no symbol table record. The name must be fetched before the
    // object is closed, and the text passes to the caller.
    wchar_t *name = nullptr;
    if (KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object))
        (void)record->getName(name);
    (void)object->close();
    return name;
}

} // namespace

// The caller sets rb's type before the call, and it chooses the conversion. Nothing is reported
// back, so a caller that must notice a failure has to put a recognisable value into rb first.
void pvSysvarHeaderGet(const wchar_t *dxfName, resbuf *rb)
{
    KtDbHeaderVar *record = headerPairRecord(headerPairDatabase());
    const HeaderVarFuncInfo *info = headerPairBinding(dxfName);
    if (!rb || !record || !info)
        return;
    PvHdrValue value;
    if (info->getValue(*record, value) != Tavo::eOk)
        return;
    const HeaderVarFuncFlag flag = info->flag;
    switch (rb->restype) {
    case RTSHORT:
        // The number is cut to 16 bits: 70000 would arrive as 70000 - 65536 = 4464. Variables that
        // can grow larger need RTLONG.
        if (headerPairIsInteger(flag))
            rb->resval.rint = static_cast<short>(headerPairInteger(flag, value));
        break;
    case RTLONG:
        if (headerPairIsInteger(flag))
            rb->resval.rlong = static_cast<std::int32_t>(headerPairInteger(flag, value));
        break;
    case RTREAL:
    case RTANG:
        if (flag == kHdrVarReal)
            rb->resval.rreal = value.realValue;
        else if (flag == kHdrVarDate)
            rb->resval.rreal = value.date.julianFraction();
        break;
    case RTPOINT:
        // A plain point carries two coordinates, so the height of a 3D point is dropped and z is
        // set to 0 instead of keeping what rb held.
        if (flag == kHdrVarPoint2d) {
            rb->resval.rpoint[0] = value.point2d.x;
            rb->resval.rpoint[1] = value.point2d.y;
            rb->resval.rpoint[2] = 0.0;
        } else if (flag == kHdrVarPoint3d) {
            rb->resval.rpoint[0] = value.point3d.x;
            rb->resval.rpoint[1] = value.point3d.y;
            rb->resval.rpoint[2] = 0.0;
        }
        break;
    case RT3DPOINT:
        if (flag == kHdrVarPoint3d) {
            rb->resval.rpoint[0] = value.point3d.x;
            rb->resval.rpoint[1] = value.point3d.y;
            rb->resval.rpoint[2] = value.point3d.z;
        } else if (flag == kHdrVarVector3d) {
            rb->resval.rpoint[0] = value.vector3d.x;
            rb->resval.rpoint[1] = value.vector3d.y;
            rb->resval.rpoint[2] = value.vector3d.z;
        }
        break;
    case RTSTR: {
        // The text in value dies with this function, so rb gets a heap copy that its owner must
        // free. When no text results, rstring keeps its old pointer.
        wchar_t *text = nullptr;
        if (flag == kHdrVarText)
            (void)ktutNewString(value.text.kwszPtr(), text);
        else if (flag == kHdrVarObjectId)
            text = headerPairRecordName(value.id);
        if (text)
            rb->resval.rstring = text;
        break;
    }
    default:
        break;
    }
}

// The checks run in a fixed order, so a missing database is reported before an unknown name, and
// that before a null rb. Each refusal returns before the binding's setter is called.
Tavo::ErrorStatus pvSysvarHeaderSet(const wchar_t *dxfName, const resbuf *rb)
{
    KtDbHeaderVar *record = headerPairRecord(headerPairDatabase());
    if (!record)
        return Tavo::eNoDatabase;
    const HeaderVarFuncInfo *info = headerPairBinding(dxfName);
    if (!info)
        return Tavo::eKeyNotFound;
    if (!rb)
        return Tavo::eInvalidInput;
    const HeaderVarFuncFlag flag = info->flag;
    PvHdrValue value;
    // Start from the stored value, so that the members the binding does not take keep theirs.
    if (info->getValue(*record, value) != Tavo::eOk)
        return Tavo::eInvalidInput;
    double number = 0.0;
    if (headerPairIsInteger(flag)) {
        // The value passes through a double, so 2.5, infinities and NaN are refused rather than
        // rounded. The limit of 9.2e18 lies just below 2^63, about 9.223e18, which keeps the cast
        // to a 64-bit integer defined.
        if (TavoSysvarUtility::getResbufReal(rb, number) != 0 || !std::isfinite(number)
            || number != std::trunc(number) || std::fabs(number) > 9.2e18)
            return Tavo::eInvalidInput;
        const long long whole = static_cast<long long>(number);
        if (flag == kHdrVarBool)
            value.boolValue = whole != 0;
        else if (flag == kHdrVarColor) {
            // The range must be tested before the cast to 16 bits, where 65537 would otherwise
            // turn into the valid index 1.
            if (whole < 0 || whole > 257)
                return Tavo::eInvalidInput;
            if (value.color.setColorIndex(static_cast<unsigned short>(whole)) != Tavo::eOk)
                return Tavo::eInvalidInput;
        } else
            value.intValue = whole;
        return info->setValue(*record, value);
    }
    switch (flag) {
    case kHdrVarReal:
    case kHdrVarDate:
        if (TavoSysvarUtility::getResbufReal(rb, number) != 0)
            return Tavo::eInvalidInput;
        if (flag == kHdrVarReal)
            value.realValue = number;
        else
            value.date.setJulianFraction(number);
        break;
    case kHdrVarPoint2d:
        if (rb->restype != RTPOINT && rb->restype != RT3DPOINT)
            return Tavo::eInvalidInput;
        value.point2d.set(rb->resval.rpoint[0], rb->resval.rpoint[1]);
        break;
    case kHdrVarPoint3d:
    case kHdrVarVector3d: {
        if (rb->restype != RTPOINT && rb->restype != RT3DPOINT)
            return Tavo::eInvalidInput;
        // A plain point has no height of its own, so it resets the stored one: (1, 2, 5) set from
        // an RTPOINT of (3, 4) becomes (3, 4, 0).
        const double z = rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0.0;
        if (flag == kHdrVarPoint3d)
            value.point3d.set(rb->resval.rpoint[0], rb->resval.rpoint[1], z);
        else
            value.vector3d.set(rb->resval.rpoint[0], rb->resval.rpoint[1], z);
        break;
    }
    case kHdrVarText:
        if (rb->restype != RTSTR)
            return Tavo::eInvalidInput;
        // A null text clears the variable to an empty one and is not an error.
        value.text = KtString(rb->resval.rstring ? rb->resval.rstring : L"");
        break;
    default:
        // Variables that name a table record are written by name through their own accessors.
        return Tavo::eNotApplicable;
    }
    return info->setValue(*record, value);
}
