// Services tied to the module that registered them, and the kernel services.
#pragma once

#include "KtRxDynLoadModuleProxy.h"

class KtRxDictionary;
class KtRxGenericCollection;
class KtRxGenericMap;

/// A named service; it knows the module that registered it (its system information).
class PVRX_EXPORT KtRxService : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtRxService)

    typedef KtRx::AppRetCode (*DependencyFunc)(KtRx::AppMsgCode, void *);

    KtRxService();
    ~KtRxService() override;
    KtRxService(const KtRxService &) = delete;
    KtRxService &operator=(const KtRxService &) = delete;

    /// The record of the registering module; null when there is none.
    KtRxObject *getSysInfo() const;
    /// Null does nothing; a module record is stored, any other object stores null.
    void setSysInfo(KtRxObject *moduleRecord);
    /// Adds a reference to the module; the first sends it message 10 with this service.
    void addDependency();
    /// Releases a reference; the last sends the module message 11 with this service.
    void removeDependency();
    /// True without module record, else whether the module can be unloaded.
    bool unloadable() const;
    /// Always null.
    DependencyFunc dependencyFunctionPtr();
    /// Does nothing.
    void setDependencyFunctionPtr(DependencyFunc func);

private:
    struct SysInfo;
    SysInfo *m_pSysInfo = nullptr;
};

/// The factory of dictionaries that other libraries use; registered as "KernelServices".
class PVRX_EXPORT KtRxKernel : public KtRxService
{
public:
    KTRX_DECLARE_CLASS(KtRxKernel)

    /// A dictionary without preset slots that does not delete its objects. Caller owns it.
    virtual KtRxDictionary *newKtRxDictionary(bool sorted, bool ignoreCase) = 0;
    /// A dictionary with preset slots and the given deletion, order and case rules.
    virtual KtRxDictionary *newKtRxDictionary(unsigned int presetSlots, bool delObjects,
                                              bool sorted, bool ignoreCase) = 0;
    /// An unsorted, case-sensitive dictionary that takes objects of that class only.
    virtual KtRxDictionary *newKtRxDictionary(const KtRxClass *filter) = 0;
};

class PVRX_EXPORT KtRxKernelServiceImp : public KtRxKernel
{
public:
    KTRX_DECLARE_CLASS(KtRxKernelServiceImp)

    KtRxDictionary *newKtRxDictionary(bool sorted, bool ignoreCase) override;
    KtRxDictionary *newKtRxDictionary(unsigned int presetSlots, bool delObjects, bool sorted,
                                      bool ignoreCase) override;
    KtRxDictionary *newKtRxDictionary(const KtRxClass *filter) override;
    /// A new empty linked list. Caller owns it.
    virtual KtRxGenericCollection *newKtRxGenericCollection();
    /// A new empty map. Caller owns it.
    virtual KtRxGenericMap *newKtRxGenericMap();
};

/// A new empty list from the registered kernel services. Without them (before the runtime
/// system starts or after it stops) the same kind of list is made directly. Caller owns it.
PVRX_EXPORT KtRxGenericCollection *ktrxNewGenericCollection();
