#pragma once

// Annotative objects: the protocol extension that tells whether an object keeps data per
// annotation scale and switches that on or off, and the extended data that marks it.

#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbObject;

/// The annotative-object extension of the classes of annotative objects.
class PVDATABASE_EXPORT KtDbAnnotativeObjectPE : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbAnnotativeObjectPE)
public:
    KtDbAnnotativeObjectPE() = default;
    ~KtDbAnnotativeObjectPE() override = default;

    virtual bool annotative(KtDbObject *object) const = 0;
    virtual Tavo::ErrorStatus setAnnotative(KtDbObject *object, bool annotative) = 0;
    virtual Tavo::ErrorStatus setFromStyle(KtDbObject *object, bool &changed) = 0;
    /// false.
    virtual bool forceAnnoAllVisible(KtDbObject *object) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setForceAnnoAllVisible(KtDbObject *object, bool force) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus resetScaleDependentProperties(KtDbObject *object);
};

/// The extension of the annotative entity kinds, working on the object's "AcadAnnotative" data
/// and its annotation-scale context data.
class PVDATABASE_EXPORT KtDbAnnotativeObjectPEImp : public KtDbAnnotativeObjectPE
{
public:
    KtDbAnnotativeObjectPEImp() = default;
    ~KtDbAnnotativeObjectPEImp() override;

    /// Attaches one extension to each annotative entity class; removeExtensions detaches and
    /// destroys them.
    static void addExtensions();
    static void removeExtensions();

    /// The object's own answer (its "AcadAnnotative" flag for entities).
    bool annotative(KtDbObject *object) const override;
    /// Writes the flag; true gives an object without annotation-scale data the database's
    /// current annotation scale, false drops all of it. A block reference is left alone. eOk;
    /// eNoDatabase for an object outside a database made annotative.
    Tavo::ErrorStatus setAnnotative(KtDbObject *object, bool annotative) override;
    /// changed = false; eNotImplementedYet.
    Tavo::ErrorStatus setFromStyle(KtDbObject *object, bool &changed) override;
    /// Whether the "AcadAnnotative" data holds the force-visible item set to 1.
    bool forceAnnoAllVisible(KtDbObject *object) const override;
    /// Writes the force-visible item of the "AcadAnnotative" data (the object open for write).
    Tavo::ErrorStatus setForceAnnoAllVisible(KtDbObject *object, bool force) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus resetScaleDependentProperties(KtDbObject *object) override;
};

/// The extension of multileaders, which switch their per-scale data themselves. The start-up
/// leaves multileaders with the generic extension; this one is for callers that attach it.
class PVDATABASE_EXPORT KtDbAnnotativeMLeaderPEImp : public KtDbAnnotativeObjectPE
{
public:
    KtDbAnnotativeMLeaderPEImp() = default;
    ~KtDbAnnotativeMLeaderPEImp() override;

    /// The multileader's enableAnnotationScale; false for any other object.
    bool annotative(KtDbObject *object) const override;
    /// The multileader's setEnableAnnotationScale (open for write); eOk, also for any other
    /// object, which is left alone.
    Tavo::ErrorStatus setAnnotative(KtDbObject *object, bool annotative) override;
    /// changed = false; eNotImplementedYet.
    Tavo::ErrorStatus setFromStyle(KtDbObject *object, bool &changed) override;
};

/// Writes the annotative flag into the "AcadAnnotative" data of object, open for write:
/// (1001 "AcadAnnotative", 1000 "AnnotativeData", 1002 "{", 1070 1, 1070 flag[, 1070 force],
/// 1002 "}"). Items that are missing or wrong are rebuilt from the first of them on. The
/// application is registered in the object's database.
PVDATABASE_EXPORT void ktdbSetAnnoXData(KtDbObject *object, bool annotative);
