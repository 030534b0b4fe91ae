// The system-variable service of the internal interface layer.
#pragma once

#include "IOrelSysvarManager.h"

/// Reads through the system-variable table and writes through the flat interface's write, so
/// that every write is range-checked, recorded for undo and announced. Keeps no state.
class PVAPPBASE_EXPORT OrelSysvarManager : public IOrelSysvarManager
{
public:
    OrelSysvarManager();
    ~OrelSysvarManager() override;
    OrelSysvarManager(const OrelSysvarManager &) = delete;
    OrelSysvarManager &operator=(const OrelSysvarManager &) = delete;

    int getVar(const OrelString &name, int &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, bool &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, double &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, OrelString &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, KtGePoint3d &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, KtGePoint2d &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, KtGeVector3d &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, KtGeVector2d &value, const KtDbDatabase *database) override;
    int getVar(const OrelString &name, KtCmColor &value, const KtDbDatabase *database) override;
    int getAngVar(const OrelString &name, double &value, const KtDbDatabase *database) override;

    int getVar(const wchar_t *name, int &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, bool &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, double &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, OrelString &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtGePoint3d &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtGePoint2d &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtGeVector3d &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtGeVector2d &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtCmColor &value, const KtDbDatabase *database) override;
    int getAngVar(const wchar_t *name, double &value, const KtDbDatabase *database) override;

    int setVar(const OrelString &name, int value, KtDbDatabase *database, bool flag) override;
    int setVar(const OrelString &name, bool value, KtDbDatabase *database, bool flag) override;
    int setVar(const OrelString &name, double value, KtDbDatabase *database, bool flag) override;
    int setVar(const OrelString &name, const OrelString &value, KtDbDatabase *database,
               bool flag) override;
    int setVar(const OrelString &name, KtGePoint3d value, KtDbDatabase *database,
               bool flag) override;
    int setVar(const OrelString &name, KtGePoint2d value, KtDbDatabase *database,
               bool flag) override;
    int setVar(const OrelString &name, KtGeVector3d value, KtDbDatabase *database,
               bool flag) override;
    int setVar(const OrelString &name, KtGeVector2d value, KtDbDatabase *database,
               bool flag) override;
    int setVar(const OrelString &name, KtCmColor value, KtDbDatabase *database, bool flag) override;

    int getVarType(const OrelString &name, const KtDbDatabase *database) override;
    bool getVarRange(const OrelString &name, double &minimum, double &maximum,
                     const KtDbDatabase *database) override;
    int numberOfSysVars() override;
    bool hasSysvar(const OrelString &name, KtSysVarInfo &info) override;
    void validateDWG(const KtDbDatabase *database, KtDbDatabase *&result) override;

    int getVar(const OrelString &name, KtDbObjectId &value, const KtDbDatabase *database) override;
    int getVar(const wchar_t *name, KtDbObjectId &value, const KtDbDatabase *database) override;
    int setVar(const OrelString &name, KtDbObjectId value, KtDbDatabase *database,
               bool flag) override;

    bool isReadOnly(const OrelString &name) override;
    bool isHidden(const OrelString &name) override;

    /// Null: there is no default drawing.
    KtDbDatabase *getDefaultDrawing() const;
};
