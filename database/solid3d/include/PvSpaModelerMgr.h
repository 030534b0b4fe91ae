// The solid modeler's manager: loads the modeler module on first need, counts its users and
// keeps it until the database library shuts down; and the modeler functions that other
// libraries use without the entity classes.
#pragma once

#include "KtDbSubentId.h"
#include "PvDatabaseExport.h"
#include "TavoSpaModeler.h"

class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbObject;

/// The one manager of the process (getSpaModelerMgr).
class PVDATABASE_EXPORT TavoSpaModelerMgr
{
public:
    TavoSpaModelerMgr();
    TavoSpaModelerMgr(const TavoSpaModelerMgr &) = delete;
    TavoSpaModelerMgr &operator=(const TavoSpaModelerMgr &) = delete;
    virtual ~TavoSpaModelerMgr();

    /// True when the module object exists; otherwise loads the module file, makes its object
    /// and initializes it. A file that cannot be loaded, or one without the entry
    /// "createTavoSpaModeler", turns the presence flag false; an entry that answers null leaves
    /// the flag as it was. False when there is still no module object.
    bool start();
    /// The module object, trying start first when there is none; null when it still fails.
    TavoSpaModeler *getTavoSpaModeler();
    TavoSpaModeler *loadSpaModeler();
    /// Counts the process's modeler entities as one user, once: the first call loads the
    /// module; later calls do nothing until endSpaModeler.
    void startSpaModeler();
    /// Gives back the use counted by startSpaModeler. The module stays loaded.
    void endSpaModeler();
    /// One more user; loads the module for the first. The new count, 0 when the module cannot
    /// be had.
    int addSpaModelerCount();
    /// One user less (0 stays 0); the new count. The module stays loaded while entities may
    /// still hold its bodies: it is unloaded by ktdbCleanAcisData only.
    int decrSpaModelerCount();
    /// Calls the module's terminate and unloads it; nothing when there is no module.
    void unload();

    int count() const { return m_count; }

    bool isStarted() const { return m_started; }

    /// Whether the module file is loaded.
    bool isLoaded() const { return m_library != nullptr; }

private:
    friend PVDATABASE_EXPORT TavoSpaModeler *pvInstallSpaModeler(TavoSpaModeler *module);

    TavoSpaModeler *m_module = nullptr;
    void *m_library = nullptr;
    int m_count = 0;
    bool m_started = false;
};

/// The manager, made on the first call.
PVDATABASE_EXPORT TavoSpaModelerMgr *getSpaModelerMgr();
/// Deletes the manager (unloading the module) and forgets it.
PVDATABASE_EXPORT void destroySharedData();

/// Whether the modeler module is present: true until a load of its file fails. DWG and DXF
/// input of modeler entities make placeholders when it is false.
PVDATABASE_EXPORT bool pvHasSpaModeler();
/// Stores the presence flag and answers the old value.
PVDATABASE_EXPORT bool pvSetHasSpaModeler(bool has);

/// The module file the manager loads beside the database library, "PvSpaModeler.dll" unless
/// set otherwise. Tests name a file that does not exist to run without the module; null
/// restores the default. Takes effect at the next load.
PVDATABASE_EXPORT void pvSetSpaModelerFileName(const wchar_t *fileName);
PVDATABASE_EXPORT const wchar_t *pvSpaModelerFileName();

/// For tests: puts module in place of the manager's module object (null: none) and answers
/// the object it held; the loaded file, if any, stays loaded. The caller owns both objects and
/// puts the old one back before the manager is destroyed.
PVDATABASE_EXPORT TavoSpaModeler *pvInstallSpaModeler(TavoSpaModeler *module);

/// One more user of the modeler; the new count, 0 when the module cannot be had.
PVDATABASE_EXPORT int ktdbModelerStart();
/// One user less; the new count.
PVDATABASE_EXPORT int ktdbModelerEnd();
/// Whether the module file is loaded.
PVDATABASE_EXPORT bool ktdbIsModelerStarted();
/// Shut-down: gives back a use, unloads the module, deletes the manager and removes the
/// temporary modeler file.
PVDATABASE_EXPORT void ktdbCleanAcisData();
PVDATABASE_EXPORT void startSpaModeler();
PVDATABASE_EXPORT void endSpaModeler();

/// Writes a DWG modeler-data block holding entity (none when it is null).
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAcisSaveEntityToDwgFiler(KtDbDwgFiler *filer,
                                                                 TavoSpaEntity *entity);
/// Reads a DWG modeler-data block holding at most one entity (the caller owns it).
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAcisRestoreEntityFromDwgFiler(TavoSpaEntity *&entity,
                                                                      KtDbDwgFiler *filer);
/// Writes the DXF modeler-data groups of entity.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAcisSaveEntityToDxfFiler(KtDbDxfFiler *filer,
                                                                 TavoSpaEntity *entity);
/// Reads the DXF modeler-data groups of one entity (the caller owns it).
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAcisRestoreEntityFromDxfFiler(TavoSpaEntity *&entity,
                                                                      KtDbDxfFiler *filer);

PVDATABASE_EXPORT void ktdbAcisSetDeleteBulletins(bool on);
/// False without the module.
PVDATABASE_EXPORT bool ktdbAcisGetDeleteBulletins();
PVDATABASE_EXPORT void ktdbAcisDeleteModelerBulletins();
/// Whether the module can write modeler data of that version; false without the module.
PVDATABASE_EXPORT bool ktdbSetAcisDwgVer(int version);
/// Transforms body by matrix; the integer is not used. eGeneralModelingFailure without the
/// module.
PVDATABASE_EXPORT Tavo::ErrorStatus spaAcisTransformBy(TavoSpaBody *body,
                                                       const KtGeMatrix3d &matrix, int unused);
/// The modeler's length resolution; 0 without the module.
PVDATABASE_EXPORT double spaAcisGetDistCriterion();
/// The sub-entity id of entity in the tables; the null id when either is null or without the
/// module.
PVDATABASE_EXPORT KtDbSubentId spaAcisGetSubEntIdFromEntity(TavoSpaAcisSubEntity *tables,
                                                            TavoSpaEntity *entity);
/// The module's hidden-line image (computeHiddenLines); eGeneralModelingFailure without it.
PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaAcisComputeHiddenLine(
        const TavoSpaEntityList &bodies, const TavoSpaEntityList &curves,
        const std::vector<std::pair<const KtDbEntity *, const KtGeMatrix3d *>> &entities,
        const KtGePoint3d &eye, const KtGePoint3d &target, double deviation, KtGiWorldDraw *draw,
        bool flag);
