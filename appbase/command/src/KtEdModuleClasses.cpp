// The runtime classes the editor module registers on behalf of the transaction and snapshot
// code.
#include "KtEditorReactorSnapshot.h"
#include "KtTransactionManager.h"

KTRX_DEFINE_CLASS(KtTransactionManager, KtDbTransactionManager, L"AcTransactionManager",
                  L"AcDbTransactionManager", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoTransactionManager, KtTransactionManager, L"TavoTransactionManager",
                  L"AcTransactionManager", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEditorReactorSnapshot, KtEditorReactor, L"AcEditorReactorSnapshot",
                  L"AcEditorReactor", 0, 0, 0, nullptr, nullptr, nullptr)

KtTransactionManager::~KtTransactionManager() = default;
