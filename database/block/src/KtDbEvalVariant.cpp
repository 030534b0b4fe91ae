// Values of the evaluation graph: built from every kind and holding none.

#include "KtDbEvalVariant.h"

#include "KtRxClass.h"

// Registers the variant class with the runtime class system as a child of KtRxObject and defines
// its members so that no value is ever stored. Constructors and assignments accept each kind of
// argument and drop it, so a variant built from 2.5 is no different from one built from a string.
// Only copyFrom reports that nothing was copied.
KTRX_DEFINE_CLASS(KtDbEvalVariant, KtRxObject, L"AcDbEvalVariant", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtDbEvalVariant::KtDbEvalVariant() = default;

KtDbEvalVariant::KtDbEvalVariant(const KtDbEvalVariant &) : KtRxObject() {}

// The pointer is never followed, so null is accepted here and in the matching assignment.
KtDbEvalVariant::KtDbEvalVariant(const KtDbEvalVariant *) {}

KtDbEvalVariant::KtDbEvalVariant(double) {}

KtDbEvalVariant::KtDbEvalVariant(std::int16_t) {}

KtDbEvalVariant::KtDbEvalVariant(const wchar_t *) {}

KtDbEvalVariant::KtDbEvalVariant(std::int32_t) {}

KtDbEvalVariant::KtDbEvalVariant(const KtDbObjectId &) {}

KtDbEvalVariant::KtDbEvalVariant(const KtGePoint2d &) {}

KtDbEvalVariant::KtDbEvalVariant(const KtGePoint3d &) {}

KtDbEvalVariant::~KtDbEvalVariant() = default;

KtDbEvalVariant &KtDbEvalVariant::operator=(const KtDbEvalVariant &)
{
    return *this;
}

KtDbEvalVariant &KtDbEvalVariant::operator=(const KtDbEvalVariant *)
{
    return *this;
}

KtDbEvalVariant &KtDbEvalVariant::operator=(double)
{
    return *this;
}

KtDbEvalVariant &KtDbEvalVariant::operator=(std::int16_t)
{
    return *this;
}

KtDbEvalVariant &KtDbEvalVariant::operator=(const wchar_t *)
{
    return *this;
}

KtDbEvalVariant &KtDbEvalVariant::operator=(std::int32_t)
{
    return *this;
}

KtDbEvalVariant &KtDbEvalVariant::operator=(const KtDbObjectId &)
{
    return *this;
}

KtDbEvalVariant &KtDbEvalVariant::operator=(const KtGePoint2d &)
{
    return *this;
}

KtDbEvalVariant &KtDbEvalVariant::operator=(const KtGePoint3d &)
{
    return *this;
}

void KtDbEvalVariant::clear() {}

void KtDbEvalVariant::init() {}

Tavo::ErrorStatus KtDbEvalVariant::copyFrom(const KtRxObject *)
{
    // Unlike the assignments, which return as if done, this gives the caller a status to test.
    return Tavo::eNotImplementedYet;
}
