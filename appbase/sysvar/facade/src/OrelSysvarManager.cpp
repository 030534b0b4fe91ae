// The system-variable service of the internal interface layer: typed reads through the table,
// writes through the flat interface's rules, and the dimension variables that hold object ids.

#include "OrelSysvarManager.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbObjectId.h"
#include "KtEdFlatFunctions.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoRtCodes.h"
#include "TavoSysvarUtility.h"

#include <cwchar>
#include <wctype.h>

#include "OrelString.h"

namespace {

// The value as the reads leave it in a result buffer: reals for angle rows.
short orelBufferType(short rowType)
{
    return rowType == RTANG ? short(RTREAL) : rowType;
}

bool orelIsHeaderRow(const PvSysvarLink *row)
{
    return row->saveLocation == kSysvarSavedInDrawing && !row->getter && !row->storage;
}

// Reads the variable name of type requiredType into value. RTNORM leaves the value in value
// for the caller to copy out and release; every other answer leaves value empty.
int orelReadVar(const wchar_t *name, short requiredType, const KtDbDatabase *database,
                resbuf &value)
{
    value = resbuf{};
    value.restype = RTNONE;
    const PvSysvarLink *row = name ? tavoFindSysvarData(name) : nullptr;
    if (!row || row->type != requiredType)
        return RTERROR;
    if (!database && !ktdbWorkingDatabase() && row->saveLocation == kSysvarSavedInDrawing)
        return RTERROR;
    if (orelIsHeaderRow(row)) {
        // Header values come from the working drawing whatever database was given: without it,
        // without a getter, or with a getter that delivers nothing (the buffer then holds no
        // value of the row's type) the read fails rather than answer a value never read.
        const TavoNameToHdrVarFunc *map = TavoNameToHdrVarFunc::GetInstance();
        if (!ktdbWorkingDatabase() || !map || !map->findHdrVarGetAdr(row->name))
            return RTERROR;
        tavoGetDwgHeaderVar(row, &value);
    } else if (!tavoGetSysvarValue(row, &value, false)) {
        (void)ktutRelRbItemContent(value);
        value = resbuf{};
        return RTERROR;
    }
    if (value.restype != orelBufferType(row->type)) {
        (void)ktutRelRbItemContent(value);
        value = resbuf{};
        return RTERROR;
    }
    return RTNORM;
}

// Reads the variable name of type requiredType and, on RTNORM, copies the value out of the
// buffer with copy(buffer, value) and releases the buffer's content.
template <typename Value, typename Copy>
int orelReadInto(const wchar_t *name, short requiredType, const KtDbDatabase *database,
                 Value &value, Copy copy)
{
    resbuf rb;
    const int result = orelReadVar(name, requiredType, database, rb);
    if (result != RTNORM)
        return result;
    copy(rb, value);
    (void)ktutRelRbItemContent(rb);
    return RTNORM;
}

void orelCopyShort(const resbuf &rb, int &value)
{
    value = rb.resval.rint;
}

void orelCopyReal(const resbuf &rb, double &value)
{
    value = rb.resval.rreal;
}

void orelCopyText(const resbuf &rb, OrelString &value)
{
    value = rb.resval.rstring ? rb.resval.rstring : L"";
}

// Points and vectors alike take their coordinates with set.
template <typename Coords> void orelCopy3d(const resbuf &rb, Coords &value)
{
    value.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

template <typename Coords> void orelCopy2d(const resbuf &rb, Coords &value)
{
    value.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
}

// Writes value to the variable name through the function interface, whose write checks the
// range, records undo and notifies.
int orelWriteVar(const wchar_t *name, const resbuf &value)
{
    return ktedSetVar(name, &value) == RTNORMAL ? RTNORM : RTERROR;
}

int orelWriteShort(const wchar_t *name, int value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    return orelWriteVar(name, rb);
}

int orelWriteCoords(const wchar_t *name, short type, double x, double y, double z)
{
    resbuf rb{};
    rb.restype = type;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    rb.resval.rpoint[2] = z;
    return orelWriteVar(name, rb);
}

// The dimension variables that hold object ids, read and written on a database directly.
struct OrelIdVariable
{
    const wchar_t *name;
    KtDbObjectId (KtDbDatabase::*read)() const;
    Tavo::ErrorStatus (KtDbDatabase::*write)(KtDbObjectId);
};

const OrelIdVariable kOrelIdVariables[] = {
        {L"DIMBLK", &KtDbDatabase::dimblk, &KtDbDatabase::setDimblk},
        {L"DIMBLK1", &KtDbDatabase::dimblk1, &KtDbDatabase::setDimblk1},
        {L"DIMBLK2", &KtDbDatabase::dimblk2, &KtDbDatabase::setDimblk2},
        {L"DIMLDRBLK", &KtDbDatabase::dimldrblk, &KtDbDatabase::setDimldrblk},
        {L"DIMLTEX1", &KtDbDatabase::dimltex1, &KtDbDatabase::setDimltex1},
        {L"DIMLTEX2", &KtDbDatabase::dimltex2, &KtDbDatabase::setDimltex2},
        {L"DIMLTYPE", &KtDbDatabase::dimltype, &KtDbDatabase::setDimltype},
        {L"DIMTXSTY", &KtDbDatabase::dimtxsty, &KtDbDatabase::setDimtxsty},
};

bool orelSameNameNoCase(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b) {
        if (towupper(static_cast<wint_t>(*a)) != towupper(static_cast<wint_t>(*b)))
            return false;
    }
    return *a == *b;
}

const OrelIdVariable *orelFindIdVariable(const wchar_t *name)
{
    for (const OrelIdVariable &variable : kOrelIdVariables) {
        if (orelSameNameNoCase(name, variable.name))
            return &variable;
    }
    return nullptr;
}

} // namespace

IOrelSysvarManager::~IOrelSysvarManager() = default;

OrelSysvarManager::OrelSysvarManager() = default;

OrelSysvarManager::~OrelSysvarManager() = default;

// Reads by OrelString name go through the interface, so that a subclass's wide form serves both.

int OrelSysvarManager::getVar(const OrelString &name, int &value, const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getVar(const OrelString &name, bool &value, const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getVar(const OrelString &name, double &value, const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getVar(const OrelString &name, OrelString &value,
                              const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getVar(const OrelString &name, KtGePoint3d &value,
                              const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getVar(const OrelString &name, KtGePoint2d &value,
                              const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getVar(const OrelString &name, KtGeVector3d &value,
                              const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getVar(const OrelString &name, KtGeVector2d &value,
                              const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getVar(const OrelString &name, KtCmColor &value,
                              const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getAngVar(const OrelString &name, double &value,
                                 const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getAngVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getVar(const wchar_t *name, int &value, const KtDbDatabase *database)
{
    return orelReadInto(name, RTSHORT, database, value, orelCopyShort);
}

int OrelSysvarManager::getVar(const wchar_t *name, bool &value, const KtDbDatabase *database)
{
    int number = 0;
    const int result = static_cast<IOrelSysvarManager *>(this)->getVar(name, number, database);
    if (result == RTNORM)
        value = number != 0;
    return result;
}

int OrelSysvarManager::getVar(const wchar_t *name, double &value, const KtDbDatabase *database)
{
    return orelReadInto(name, RTREAL, database, value, orelCopyReal);
}

int OrelSysvarManager::getVar(const wchar_t *name, OrelString &value, const KtDbDatabase *database)
{
    return orelReadInto(name, RTSTR, database, value, orelCopyText);
}

int OrelSysvarManager::getVar(const wchar_t *name, KtGePoint3d &value, const KtDbDatabase *database)
{
    return orelReadInto(name, RT3DPOINT, database, value, orelCopy3d<KtGePoint3d>);
}

int OrelSysvarManager::getVar(const wchar_t *name, KtGePoint2d &value, const KtDbDatabase *database)
{
    return orelReadInto(name, RTPOINT, database, value, orelCopy2d<KtGePoint2d>);
}

int OrelSysvarManager::getVar(const wchar_t *name, KtGeVector3d &value,
                              const KtDbDatabase *database)
{
    return orelReadInto(name, RT3DPOINT, database, value, orelCopy3d<KtGeVector3d>);
}

int OrelSysvarManager::getVar(const wchar_t *name, KtGeVector2d &value,
                              const KtDbDatabase *database)
{
    return orelReadInto(name, RTPOINT, database, value, orelCopy2d<KtGeVector2d>);
}

int OrelSysvarManager::getVar(const wchar_t *name, KtCmColor &value, const KtDbDatabase *database)
{
    int index = 0;
    const int result = static_cast<IOrelSysvarManager *>(this)->getVar(name, index, database);
    if (result == RTNORM)
        (void)value.setColorIndex(static_cast<unsigned short>(index));
    return result;
}

int OrelSysvarManager::getAngVar(const wchar_t *name, double &value, const KtDbDatabase *database)
{
    return orelReadInto(name, RTANG, database, value, orelCopyReal);
}

int OrelSysvarManager::setVar(const OrelString &name, int value, KtDbDatabase *, bool)
{
    return orelWriteShort(name.WChar_str(), value);
}

int OrelSysvarManager::setVar(const OrelString &name, bool value, KtDbDatabase *database, bool flag)
{
    return static_cast<IOrelSysvarManager *>(this)->setVar(name, value ? 1 : 0, database, flag);
}

int OrelSysvarManager::setVar(const OrelString &name, double value, KtDbDatabase *, bool)
{
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    return orelWriteVar(name.WChar_str(), rb);
}

int OrelSysvarManager::setVar(const OrelString &name, const OrelString &value, KtDbDatabase *, bool)
{
    resbuf rb{};
    rb.restype = RTSTR;
    // Borrowed for the write, which copies what it keeps.
    rb.resval.rstring = const_cast<wchar_t *>(value.WChar_str());
    return orelWriteVar(name.WChar_str(), rb);
}

int OrelSysvarManager::setVar(const OrelString &name, KtGePoint3d value, KtDbDatabase *, bool)
{
    return orelWriteCoords(name.WChar_str(), RT3DPOINT, value.x, value.y, value.z);
}

int OrelSysvarManager::setVar(const OrelString &name, KtGePoint2d value, KtDbDatabase *, bool)
{
    return orelWriteCoords(name.WChar_str(), RTPOINT, value.x, value.y, 0.0);
}

int OrelSysvarManager::setVar(const OrelString &name, KtGeVector3d value, KtDbDatabase *, bool)
{
    return orelWriteCoords(name.WChar_str(), RT3DPOINT, value.x, value.y, value.z);
}

int OrelSysvarManager::setVar(const OrelString &name, KtGeVector2d value, KtDbDatabase *, bool)
{
    return orelWriteCoords(name.WChar_str(), RTPOINT, value.x, value.y, 0.0);
}

int OrelSysvarManager::setVar(const OrelString &name, KtCmColor value, KtDbDatabase *, bool)
{
    const PvSysvarLink *row = tavoFindSysvarData(name.WChar_str());
    if (!row || row->type != RTSHORT)
        return RTERROR;
    return orelWriteShort(name.WChar_str(), value.colorIndex());
}

int OrelSysvarManager::getVarType(const OrelString &name, const KtDbDatabase *)
{
    const PvSysvarLink *row = tavoFindSysvarData(name.WChar_str());
    return row ? row->type : RTNONE;
}

bool OrelSysvarManager::getVarRange(const OrelString &name, double &minimum, double &maximum,
                                    const KtDbDatabase *)
{
    const PvSysvarLink *row = tavoFindSysvarData(name.WChar_str());
    if (!row)
        return false;
    if (row->type != RTSHORT)
        return true;
    int low = 0;
    int high = 0;
    if (TavoSysvarUtility::getShortRange(row->range, low, high)) {
        minimum = low;
        maximum = high;
    } else if (row->flags & (kSysvarOnOff | kSysvarYesNo)) {
        minimum = 0.0;
        maximum = 1.0;
    }
    return true;
}

int OrelSysvarManager::numberOfSysVars()
{
    return tavoSysvarNum();
}

bool OrelSysvarManager::hasSysvar(const OrelString &name, KtSysVarInfo &)
{
    return tavoFindSysvarData(name.WChar_str()) != nullptr;
}

void OrelSysvarManager::validateDWG(const KtDbDatabase *, KtDbDatabase *&) {}

int OrelSysvarManager::getVar(const OrelString &name, KtDbObjectId &value,
                              const KtDbDatabase *database)
{
    return static_cast<IOrelSysvarManager *>(this)->getVar(name.WChar_str(), value, database);
}

int OrelSysvarManager::getVar(const wchar_t *name, KtDbObjectId &value,
                              const KtDbDatabase *database)
{
    value = KtDbObjectId::kNull;
    if (!name || !database)
        return RTERROR;
    const OrelIdVariable *variable = orelFindIdVariable(name);
    if (!variable)
        return RTERROR;
    value = (database->*variable->read)();
    return RTNORM;
}

int OrelSysvarManager::setVar(const OrelString &name, KtDbObjectId value, KtDbDatabase *database,
                              bool)
{
    const wchar_t *text = name.WChar_str();
    if (!*text || !database)
        return RTERROR;
    const OrelIdVariable *variable = orelFindIdVariable(text);
    if (!variable)
        return RTERROR;
    return static_cast<int>((database->*variable->write)(value));
}

bool OrelSysvarManager::isReadOnly(const OrelString &name)
{
    const PvSysvarLink *row = tavoFindSysvarData(name.WChar_str());
    return row && (row->flags & kSysvarReadOnly);
}

bool OrelSysvarManager::isHidden(const OrelString &)
{
    return false;
}

KtDbDatabase *OrelSysvarManager::getDefaultDrawing() const
{
    return nullptr;
}
