// The runtime class of KtDbVbaProject.

#include "KtDbVbaProject.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbVbaProject()
{
    return new KtDbVbaProject;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbVbaProject, KtDbObject, L"AcDbVbaProject", L"AcDbObject", 19, 0, 0xFFF,
                  makeKtDbVbaProject, L"VBA_PROJECT", L"tavo")
