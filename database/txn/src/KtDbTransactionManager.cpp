#include "KtDbTransactionManager.h"

#include "KtRxClass.h"

#include <type_traits>

KTRX_DEFINE_CLASS(KtDbTransactionManager, KtRxObject, L"AcDbTransactionManager", L"VuRuVuvuvu", 0,
                  0, 0, nullptr, nullptr, nullptr)

KtDbTransactionManager::KtDbTransactionManager()
{
    rxInit();
}

KtDbTransactionManager::~KtDbTransactionManager() = default;
