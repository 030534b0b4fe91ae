// The runtime classes the editor module registers on behalf of the jig, transaction, snapshot
// and double-click code.
#include "KtDbDoubleClickEdit.h"
#include "KtEdJig.h"
#include "KtEditorReactorSnapshot.h"
#include "KtTransactionManager.h"

KTRX_DEFINE_CLASS(KtEdJig, KtRxObject, L"AcEdJig", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtTransactionManager, KtDbTransactionManager, L"AcTransactionManager",
                  L"AcDbTransactionManager", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoTransactionManager, KtTransactionManager, L"TavoTransactionManager",
                  L"AcTransactionManager", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEditorReactorSnapshot, KtEditorReactor, L"AcEditorReactorSnapshot",
                  L"AcEditorReactor", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbDoubleClickEdit, KtRxObject, L"AcDbDoubleClickEdit", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtEdJig::~KtEdJig() = default;

KtTransactionManager::~KtTransactionManager() = default;

KtDbDoubleClickEdit::~KtDbDoubleClickEdit() = default;
