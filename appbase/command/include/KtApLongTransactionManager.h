// Reference editing in place: the long-transaction manager and its reactors.
#pragma once

#include "KtRxObject.h"
#include "PvAppBaseExport.h"

/// The public long-transaction manager, published in the system registry as
/// "KtApLongTransactionManager".
class PVAPPBASE_EXPORT KtApLongTransactionManager : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtApLongTransactionManager)
public:
    ~KtApLongTransactionManager() override;
};

/// The application's long-transaction manager. The editor module makes the one of the process.
class PVAPPBASE_EXPORT KtApImpLongTransactionManager : public KtApLongTransactionManager
{
    KTRX_DECLARE_CLASS(KtApImpLongTransactionManager)
public:
    KtApImpLongTransactionManager() = default;
    ~KtApImpLongTransactionManager() override;
    KtApImpLongTransactionManager(const KtApImpLongTransactionManager &) = delete;
    KtApImpLongTransactionManager &operator=(const KtApImpLongTransactionManager &) = delete;

    /// The manager of the process, or null.
    static KtApImpLongTransactionManager *getLTMObj();
    /// Makes manager (or null) the manager of the process; not owned here.
    static void setLTMObj(KtApImpLongTransactionManager *manager);

private:
    static KtApImpLongTransactionManager *s_pLTMObj;
};

/// The manager of the process, or null.
PVAPPBASE_EXPORT KtApLongTransactionManager *ktapLongTransactionManagerPtr();

/// A reactor to check-outs and check-ins of long transactions.
class PVAPPBASE_EXPORT KtApLongTransactionReactor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtApLongTransactionReactor)
public:
    ~KtApLongTransactionReactor() override;
};
