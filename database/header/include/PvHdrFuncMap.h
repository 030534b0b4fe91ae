#pragma once

// The DXF names of the drawing header's variables joined to the header record's accessors, and
// the table that fixes the content and order of a DXF file's HEADER section.

#include "KtCmColor.h"
#include "KtDbDate.h"
#include "KtDbDwgVersion.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <map>

class KtDbHeaderVar;

/// The kind of value a header variable holds, which decides the getter's and setter's types.
enum HeaderVarFuncFlag : std::int32_t {
    kHdrVarBool = 0,
    kHdrVarInt32 = 1, ///< no variable uses it; read as kHdrVarDimInt
    kHdrVarInt8 = 2,
    kHdrVarInt16 = 3,
    kHdrVarDimInt = 4, ///< the 32-bit integers of the dimension variables
    kHdrVarInt64 = 5,
    kHdrVarReal = 6,
    kHdrVarPoint2d = 7,
    kHdrVarPoint3d = 8,
    kHdrVarVector3d = 9,
    kHdrVarObjectId = 10,
    kHdrVarText = 11,
    kHdrVarColor = 12,
    kHdrVarDate = 13,
    kHdrVarHandle = 14,
    kHdrVarUnits = 15,
    kHdrVarPlotStyleNameType = 16,
    kHdrVarMeasurement = 17,
    kHdrVarLineWeight = 18,
    kHdrVarEndCaps = 19,
    kHdrVarJoinStyle = 20
};

/// One header value in the form the DXF section code reads and writes: the member that the
/// binding's kind uses is set, the others keep their defaults. Integers of every width and the
/// enumerations travel in intValue.
struct PvHdrValue
{
    bool boolValue = false;
    long long intValue = 0;
    double realValue = 0.0;
    KtGePoint2d point2d;
    KtGePoint3d point3d;
    KtGeVector3d vector3d;
    KtDbObjectId id;
    KtString text;
    KtCmColor color;
    KtDbDate date;
    KtDbHandle handle;
};

/// One variable's binding, owned by the map.
struct HeaderVarFuncInfo
{
    /// The getter and the raw setter held type-erased; cast back to the signature of flag.
    using Getter = void (KtDbHeaderVar::*)();
    using Setter = Tavo::ErrorStatus (KtDbHeaderVar::*)(...);
    /// The same getter and setter called through their exact signatures, the value converted
    /// from or to a PvHdrValue. A text getter's status is the copy's; others answer eOk.
    using GetValue = Tavo::ErrorStatus (*)(const KtDbHeaderVar &record, PvHdrValue &value);
    using SetValue = Tavo::ErrorStatus (*)(KtDbHeaderVar &record, const PvHdrValue &value);

    HeaderVarFuncFlag flag = kHdrVarBool;
    Getter getter = nullptr;
    Setter setter = nullptr;
    GetValue getValue = nullptr;
    SetValue setValue = nullptr;
};

/// One row of the HEADER section.
struct HeaderVarDxfInfo
{
    const wchar_t *name;             ///< "$" and upper-case letters and digits
    KtDb::KtDbDwgVersion minVersion; ///< written from this version on; 0 for no limit
    KtDb::KtDbDwgVersion maxVersion; ///< written below this version; 0 for no limit
    std::int32_t groupCode;          ///< the DXF group code of the value
    std::int32_t flags;              ///< kHdrSixteenDigits: written with 16 digits
};

/// The flag of the rows written with 16 digits of precision.
constexpr std::int32_t kHdrSixteenDigits = 2;

/// The map from the DXF names of the header variables ("$LTSCALE") to their bindings; exact and
/// case-sensitive. One process-wide instance, read only once built.
class PVDATABASE_EXPORT PvHdrFuncMap
{
public:
    /// The one instance, built on the first call.
    static PvHdrFuncMap &getSingleton();

    /// An empty map filled with createHdrFuncMap.
    PvHdrFuncMap();
    PvHdrFuncMap(const PvHdrFuncMap &) = delete;
    PvHdrFuncMap &operator=(const PvHdrFuncMap &) = delete;
    ~PvHdrFuncMap();

    /// Inserts every binding; names already present keep theirs.
    void createHdrFuncMap();
    /// Frees every binding and leaves each name with a null one.
    void destroyHdrFuncMap();

    /// Adds a binding; false (nothing changed) for a null name or one already present.
    bool insert(const wchar_t *name, HeaderVarFuncFlag flag, HeaderVarFuncInfo::Getter getter,
                HeaderVarFuncInfo::Setter setter, HeaderVarFuncInfo::GetValue getValue = nullptr,
                HeaderVarFuncInfo::SetValue setValue = nullptr);
    /// The binding of name; null for a null name or one not present.
    HeaderVarFuncInfo *getHdrFuncInfo(const wchar_t *name) const;

    /// The rows of the HEADER section in their order.
    static const HeaderVarDxfInfo hdrInfoTab[];
    static const std::int32_t hdrInfoTbSize;

private:
    struct KeyLess
    {
        bool operator()(const KtString &a, const KtString &b) const { return a.compare(b) < 0; }
    };

    std::map<KtString, HeaderVarFuncInfo *, KeyLess> m_map;
};
