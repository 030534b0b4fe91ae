// System variables by name as the internal interface layer offers them.
#pragma once

#include "PvAppBaseExport.h"

class KtCmColor;
class KtDbDatabase;
class KtDbObjectId;
class KtGePoint2d;
class KtGePoint3d;
class KtGeVector2d;
class KtGeVector3d;
class OrelString;

/// What a lookup could tell about a variable; hasSysvar fills nothing in.
struct KtSysVarInfo
{
    int type = 0;
};

/// Reads and writes system variables by name with typed values. Results are RTNORM or RTERROR
/// unless said otherwise; an output is written only on RTNORM.
class PVAPPBASE_EXPORT IOrelSysvarManager
{
public:
    virtual ~IOrelSysvarManager();

    virtual int getVar(const OrelString &name, int &value, const KtDbDatabase *database) = 0;
    virtual int getVar(const OrelString &name, bool &value, const KtDbDatabase *database) = 0;
    virtual int getVar(const OrelString &name, double &value, const KtDbDatabase *database) = 0;
    virtual int getVar(const OrelString &name, OrelString &value, const KtDbDatabase *database) = 0;
    virtual int getVar(const OrelString &name, KtGePoint3d &value,
                       const KtDbDatabase *database) = 0;
    virtual int getVar(const OrelString &name, KtGePoint2d &value,
                       const KtDbDatabase *database) = 0;
    virtual int getVar(const OrelString &name, KtGeVector3d &value,
                       const KtDbDatabase *database) = 0;
    virtual int getVar(const OrelString &name, KtGeVector2d &value,
                       const KtDbDatabase *database) = 0;
    virtual int getVar(const OrelString &name, KtCmColor &value, const KtDbDatabase *database) = 0;
    virtual int getAngVar(const OrelString &name, double &value, const KtDbDatabase *database) = 0;

    /// A 16-bit variable, sign-extended.
    virtual int getVar(const wchar_t *name, int &value, const KtDbDatabase *database) = 0;
    /// A 16-bit variable: true when it is not 0.
    virtual int getVar(const wchar_t *name, bool &value, const KtDbDatabase *database) = 0;
    /// A real variable (not an angle).
    virtual int getVar(const wchar_t *name, double &value, const KtDbDatabase *database) = 0;
    virtual int getVar(const wchar_t *name, OrelString &value, const KtDbDatabase *database) = 0;
    virtual int getVar(const wchar_t *name, KtGePoint3d &value, const KtDbDatabase *database) = 0;
    virtual int getVar(const wchar_t *name, KtGePoint2d &value, const KtDbDatabase *database) = 0;
    virtual int getVar(const wchar_t *name, KtGeVector3d &value, const KtDbDatabase *database) = 0;
    virtual int getVar(const wchar_t *name, KtGeVector2d &value, const KtDbDatabase *database) = 0;
    /// A 16-bit variable holding a colour index.
    virtual int getVar(const wchar_t *name, KtCmColor &value, const KtDbDatabase *database) = 0;
    /// An angle variable, in radians.
    virtual int getAngVar(const wchar_t *name, double &value, const KtDbDatabase *database) = 0;

    // The writes go to the variable as the flat interface's write finds it; the database and
    // the flag are not used.
    /// The value cut to 16 bits.
    virtual int setVar(const OrelString &name, int value, KtDbDatabase *database, bool flag) = 0;
    virtual int setVar(const OrelString &name, bool value, KtDbDatabase *database, bool flag) = 0;
    virtual int setVar(const OrelString &name, double value, KtDbDatabase *database, bool flag) = 0;
    virtual int setVar(const OrelString &name, const OrelString &value, KtDbDatabase *database,
                       bool flag) = 0;
    virtual int setVar(const OrelString &name, KtGePoint3d value, KtDbDatabase *database,
                       bool flag) = 0;
    virtual int setVar(const OrelString &name, KtGePoint2d value, KtDbDatabase *database,
                       bool flag) = 0;
    virtual int setVar(const OrelString &name, KtGeVector3d value, KtDbDatabase *database,
                       bool flag) = 0;
    virtual int setVar(const OrelString &name, KtGeVector2d value, KtDbDatabase *database,
                       bool flag) = 0;
    /// The colour index, to a 16-bit variable only (RTERROR for any other, nothing written).
    virtual int setVar(const OrelString &name, KtCmColor value, KtDbDatabase *database,
                       bool flag) = 0;

    /// The row's type code, or RTNONE (5000) for a name not in the table.
    virtual int getVarType(const OrelString &name, const KtDbDatabase *database) = 0;
    /// False for a name not in the table. The bounds of a 16-bit variable's range, or 0 and 1
    /// for an on/off or yes/no one; otherwise both outputs stay as they were.
    virtual bool getVarRange(const OrelString &name, double &minimum, double &maximum,
                             const KtDbDatabase *database) = 0;
    virtual int numberOfSysVars() = 0;
    /// Whether the name is in the table; info is not filled.
    virtual bool hasSysvar(const OrelString &name, KtSysVarInfo &info) = 0;
    /// Does nothing.
    virtual void validateDWG(const KtDbDatabase *database, KtDbDatabase *&result) = 0;

    // The eight dimension variables that hold object ids, read and written on the given
    // database without the table.
    /// RTERROR with a null id for no name, no database or another name.
    virtual int getVar(const OrelString &name, KtDbObjectId &value,
                       const KtDbDatabase *database) = 0;
    virtual int getVar(const wchar_t *name, KtDbObjectId &value, const KtDbDatabase *database) = 0;
    /// The database's status (eOk on success); RTERROR for an empty name, no database or
    /// another name.
    virtual int setVar(const OrelString &name, KtDbObjectId value, KtDbDatabase *database,
                       bool flag) = 0;

    /// Whether the variable is read-only; false for a name not in the table.
    virtual bool isReadOnly(const OrelString &name) = 0;
    /// False for every name.
    virtual bool isHidden(const OrelString &name) = 0;
};
