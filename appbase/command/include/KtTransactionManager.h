// The transaction managers the application hands out for a document.
#pragma once

#include "KtDbTransactionManager.h"
#include "PvAppBaseExport.h"

/// The public transaction-manager interface of the application.
class PVAPPBASE_EXPORT KtTransactionManager : public KtDbTransactionManager
{
    KTRX_DECLARE_CLASS(KtTransactionManager)
public:
    ~KtTransactionManager() override;
};

/// The document's transaction manager; registered with the editor module's classes. It is
/// completed where documents hand it out.
class PVAPPBASE_EXPORT TavoTransactionManager : public KtTransactionManager
{
    KTRX_DECLARE_CLASS(TavoTransactionManager)
public:
    ~TavoTransactionManager() override;
};
