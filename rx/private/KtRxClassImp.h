// Not public: for the libraries of this tree and tests that link PvRxPrivate.
// The class descriptor: registration, linking, deferred destruction and protocol extensions.
#pragma once

#include "KtArray.h"
#include "KtRxClass.h"

#include <map>

class KtRxLinkedList;
class KtRxPEClassMap;
class KtRxDynLoadModuleProxy;
class KtRxDictionaryImp;

/// The only implementation of KtRxClass.
class PVRX_EXPORT KtRxClassImp : public KtRxClass, public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxClassImp)

    ~KtRxClassImp() override;
    KtRxClassImp(const KtRxClassImp &) = delete;
    KtRxClassImp &operator=(const KtRxClassImp &) = delete;

    /// Registers a class; see newKtRxClass.
    static KtRxClass *createClass(const wchar_t *name, const wchar_t *parentName, int dwgVersion,
                                  int maintenanceVersion, int proxyFlags, KtRxObjectFactory factory,
                                  const wchar_t *dxfName, const wchar_t *appName,
                                  AppNameChangeFuncPtr callback);
    /// Links cls to its parent when it still waits for one; fatal when the parent is missing.
    static void initializeHierarchy(KtRxClass *cls, KtRxDictionaryImp *classDictionary);
    /// Appends child to the children and copies this class's extensions into it.
    void addSubRxClass(KtRxClass *child);

    static void cacheDoomedRxClass(KtRxClass *cls);
    /// Takes cls and its ancestors off the doomed list: a class registered again while it waits
    /// for destruction stays, and so must the classes it derives from.
    static void reprieveDoomedRxClass(KtRxClass *cls);
    /// Empties the doomed list without destroying anything.
    static void clearDoomedRxClasses();
    /// Removes every doomed class from the class dictionary and destroys it, with the
    /// dependency check set as given for the run. A class doomed twice is destroyed once.
    static void destroyDoomedRxClasses(bool checkDependency);
    static int getDoomedRxClassCount();
    /// Null when index is not below the count.
    static KtRxClass *getDoomedRxClass(int index);

    static KtRxClass *getImplRxClass(KtRxClass *cls) { return cls; }

    KtRxClass *interfaceClass() { return this; }

    /// Created when missing.
    KtRxPEClassMap *getPEObjectMap();
    const KtRxPEClassMap *getPEObjectMap() const;

    /// False for a null argument or when data is held already; a context with an entry keeps it.
    bool addObjectContextMenu(const KtRxObject *context, const void *data);
    bool removeObjectContextMenu(const KtRxObject *context);

    KtRxObject *addX(KtRxClass *key, KtRxObject *ext) override;
    KtRxObject *getX(const KtRxClass *key) override;
    KtRxObject *delX(KtRxClass *key) override;
    KtRxObject *queryX(const KtRxClass *key) override;

    KtRxObject *create() override { return m_factory(); }

    const wchar_t *appName() const override { return m_pAppName; }

    const wchar_t *dxfName() const override { return m_pDxfName; }

    const wchar_t *name() const override { return m_pName; }

    void getClassVersion(int &dwgVersion, int &maintenanceVersion) const override;

    int proxyFlags() const override { return m_proxyFlags; }

    bool isDerivedFrom(const KtRxClass *other) const override;

    /// isDerivedFrom without a call per step: every class is a KtRxClassImp, so the chain is
    /// followed through the parent members. False for a null other.
    static bool derives(const KtRxClass *cls, const KtRxClass *other)
    {
        if (!other)
            return false;
        for (; cls; cls = static_cast<const KtRxClassImp *>(cls)->m_pParent) {
            if (cls == other)
                return true;
        }
        return false;
    }

    KtRxClass *myParent() const override { return m_pParent; }

    AppNameChangeFuncPtr appNameCallbackPtr() const override { return m_appNameCallback; }

    int comparedTo(const KtRxObject *other) const override;

    KtRxDynLoadModuleProxy *module() const { return m_pModule; }

    const wchar_t *parentName() const { return m_pParentName; }

    KtRxLinkedList *children() const { return m_pChildren; }

    unsigned short dwgObjectType() const { return m_dwgObjectType; }

    bool isExtensionKey() const { return m_extensionKey != 0; }

private:
    KtRxClassImp() = default;
    void subAddX(const KtRxClass *key, KtRxObject *newObj, KtRxObject *oldObj);
    void checkDoomDependency();

    KtRxClass *m_pParent = nullptr;
    KtRxLinkedList *m_pChildren = nullptr;
    KtRxDynLoadModuleProxy *m_pModule = nullptr;
    KtRxObjectFactory m_factory = nullptr;
    AppNameChangeFuncPtr m_appNameCallback = nullptr;
    KtRxPEClassMap *m_pPEMap = nullptr;
    wchar_t *m_pParentName = nullptr;
    wchar_t *m_pName = nullptr;
    wchar_t *m_pDxfName = nullptr;
    wchar_t *m_pAppName = nullptr;
    int m_dwgVersion = 0;
    int m_maintenanceVersion = 0;
    unsigned char m_extensionKey = 0;
    int m_proxyFlags = 0;
    unsigned short m_dwgObjectType = 0;
    std::map<const KtRxObject *, const void *> m_contextMenus;

    static KtArray<KtRxClass *> smDoomedRxClassArray;
    static bool smCheckDoomDependency;
};
