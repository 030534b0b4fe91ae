// The class descriptor interface and the flat functions that register and link classes.
#pragma once

#include "KtRxObject.h"

class KtRxClass;
/// Makes a new instance of a class; registered as the class factory.
typedef KtRxObject *(*KtRxObjectFactory)();
/// Stored with a class and handed back by appNameCallbackPtr; never called by the runtime system.
typedef void (*AppNameChangeFuncPtr)(const KtRxClass *cls, wchar_t *&newAppName, int saveVer);

/// A class descriptor: name, parent, factory, filing attributes and protocol extensions.
class PVRX_EXPORT KtRxClass : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtRxClass)

    int comparedTo(const KtRxObject *other) const override = 0;

    /// Sets the extension for key on this class and the classes below it that do not have their
    /// own; returns the previous extension (null when none). A null ext falls back to the
    /// parent's extension.
    virtual KtRxObject *addX(KtRxClass *key, KtRxObject *ext) = 0;
    /// queryX, but a missing extension is a fatal error.
    virtual KtRxObject *getX(const KtRxClass *key) = 0;
    /// addX with a null extension.
    virtual KtRxObject *delX(KtRxClass *key) = 0;
    /// The class's own entry for key; null for a null key or none.
    virtual KtRxObject *queryX(const KtRxClass *key) = 0;
    /// A new instance from the factory; null without one. Caller owns it.
    virtual KtRxObject *create() = 0;
    virtual const wchar_t *appName() const = 0;
    virtual const wchar_t *dxfName() const = 0;
    virtual const wchar_t *name() const = 0;
    /// DWG version, then maintenance version.
    virtual void getClassVersion(int &dwgVersion, int &maintenanceVersion) const = 0;
    virtual int proxyFlags() const = 0;
    /// True when other is this class or one of its ancestors; false for null.
    virtual bool isDerivedFrom(const KtRxClass *other) const = 0;
    /// Null until ktrxBuildClassHierarchy has linked the class, and always for the root.
    virtual KtRxClass *myParent() const = 0;
    virtual AppNameChangeFuncPtr appNameCallbackPtr() const = 0;
};

/// Registers name below parentName (linked later by ktrxBuildClassHierarchy). Null for a null
/// or empty name; a name already registered, ignoring case, is fatal and keeps the old class.
PVRX_EXPORT KtRxClass *newKtRxClass(const wchar_t *name, const wchar_t *parentName,
                                    int proxyFlags = 0, KtRxObjectFactory factory = nullptr,
                                    const wchar_t *dxfName = nullptr,
                                    const wchar_t *appName = nullptr);
/// As above with the DWG and maintenance versions and the application-name callback.
PVRX_EXPORT KtRxClass *newKtRxClass(const wchar_t *name, const wchar_t *parentName, int dwgVersion,
                                    int maintenanceVersion, int proxyFlags,
                                    KtRxObjectFactory factory, const wchar_t *dxfName,
                                    const wchar_t *appName, AppNameChangeFuncPtr callback);
/// Links every registered class that still waits for its parent. A parent name that is not
/// registered is fatal. Safe to call any number of times.
PVRX_EXPORT void ktrxBuildClassHierarchy();
/// For a library whose loading code can run before the runtime system, or before the classes
/// its classes derive from, are registered (a program that links it): runs registerClasses now
/// when the system runs, and keeps it until it answers true, running it again at the start of
/// each ktrxBuildClassHierarchy. registerClasses answers whether it registered. False when
/// it is neither done nor kept (no room is left).
PVRX_EXPORT bool ktrxRegisterClassesWhenReady(bool (*registerClasses)());
/// Forgets registerClasses if it is still kept (its library goes); null is ignored.
PVRX_EXPORT void ktrxForgetPendingClasses(bool (*registerClasses)());
/// Marks cls for destruction with the next destroyDoomedRxClasses; null is ignored.
PVRX_EXPORT void deleteKtRxClass(KtRxClass *cls);
/// Registers the root class "VuRuVuvuvu"; fatal when it exists already (also after shut-down).
PVRX_EXPORT KtRxClass *InitRxRootObject();
/// The factory of classes registered without one: always null.
PVRX_EXPORT KtRxObject *_DummyRxObjectProducer();
