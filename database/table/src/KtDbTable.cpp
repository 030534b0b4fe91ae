// The runtime class of KtDbTable and its cell hit test.

#include "KtDbTable.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbTable, KtDbBlockReference, L"AcDbTable", L"AcDbBlockReference", 19, 0, 0,
                  nullptr, nullptr, nullptr)

KtDbTable::KtDbTable() = default;

KtDbTable::~KtDbTable() = default;

bool KtDbTable::hitTest(const KtGePoint3d &, const KtGeVector3d &, double, double, int &,
                        int &) const
{
    return false;
}

bool KtDbTable::hasSubSelection() const
{
    return false;
}
