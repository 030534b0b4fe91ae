/*
 * Ties each public plot object to an implementation object that it owns and deletes.
 * KtPlSystemInternals reaches that object from outside, and derived classes use it to install
 * their own kind.
 */
#include "KtPlObject.h"

#include "KtPlObjectImp.h"

KTRX_DEFINE_CLASS(KtPlObject, KtRxObject, L"AcPlObject", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)

KtPlObject::KtPlObject() : m_pImpl(new KtPlObjectImp(this)) {}

// Makes no implementation object, so a derived constructor can install one without replacing
// another.
KtPlObject::KtPlObject(KtPlSystemInternals *) {}

KtPlObject::~KtPlObject()
{
    delete m_pImpl;
}

KtPlObjectImp::~KtPlObjectImp() = default;

KtPlObjectImp *KtPlSystemInternals::getKtPlImpObject(KtPlObject *object)
{
    return object ? object->m_pImpl : nullptr;
}

const KtPlObjectImp *KtPlSystemInternals::getConstKtPlImpObject(const KtPlObject *object)
{
    return object ? object->m_pImpl : nullptr;
}

void KtPlSystemInternals::setKtPlImpObject(KtPlObject *object, KtPlObjectImp *imp)
{
    if (object && imp)
        object->m_pImpl = imp;
}

void assignValue(int &, const int &) {}
