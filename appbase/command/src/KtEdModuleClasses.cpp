// The runtime classes the editor module registers on behalf of the jig, transaction, long
// transaction, snapshot and double-click code.
#include "KtApLongTransactionManager.h"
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
KTRX_DEFINE_CLASS(KtApLongTransactionManager, KtRxObject, L"AcApLongTransactionManager",
                  L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtApImpLongTransactionManager, KtApLongTransactionManager,
                  L"AcApImpLongTransactionManager", L"AcApLongTransactionManager", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtApLongTransactionReactor, KtRxObject, L"AcApLongTransactionReactor",
                  L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbDoubleClickEdit, KtRxObject, L"AcDbDoubleClickEdit", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtEdJig::~KtEdJig() = default;

KtTransactionManager::~KtTransactionManager() = default;

KtApLongTransactionManager::~KtApLongTransactionManager() = default;

KtApImpLongTransactionManager *KtApImpLongTransactionManager::s_pLTMObj = nullptr;

KtApImpLongTransactionManager::~KtApImpLongTransactionManager()
{
    if (s_pLTMObj == this)
        s_pLTMObj = nullptr;
}

KtApImpLongTransactionManager *KtApImpLongTransactionManager::getLTMObj()
{
    return s_pLTMObj;
}

void KtApImpLongTransactionManager::setLTMObj(KtApImpLongTransactionManager *manager)
{
    s_pLTMObj = manager;
}

KtApLongTransactionManager *ktapLongTransactionManagerPtr()
{
    return KtApImpLongTransactionManager::getLTMObj();
}

KtApLongTransactionReactor::~KtApLongTransactionReactor() = default;

KtDbDoubleClickEdit::~KtDbDoubleClickEdit() = default;
