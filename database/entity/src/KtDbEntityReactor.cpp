// The entity reactor and the registered protocol classes of the entity layer.

#include "KtDbEntityReactor.h"

#include "KtRxClass.h"

// Defines the runtime class records of the entity reactor, the grip overrule and the property
// matcher, with their registered names and parents. Both reactor notifications have empty bodies,
// so one that reaches the base class does nothing, and the destructors are defaulted out of line.
KTRX_DEFINE_CLASS(KtDbEntityReactor, KtDbObjectReactor, L"AcDbEntityReactor", L"AcDbObjectReactor",
                  0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbGripOverrule, KtRxObject, L"KtDbGripOverrule", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbMatchProperties, KtRxObject, L"AcDbMatchProperties", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtDbEntityReactor::~KtDbEntityReactor() = default;

void KtDbEntityReactor::modifiedGraphics(const KtDbEntity *) {}

void KtDbEntityReactor::dragCloneToBeDeleted(const KtDbEntity *, const KtDbEntity *) {}

KtDbGripOverrule::~KtDbGripOverrule() = default;

KtDbMatchProperties::~KtDbMatchProperties() = default;
