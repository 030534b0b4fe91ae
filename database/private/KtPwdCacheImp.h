// Not public: the password cache of the host services and its iterator.
#pragma once

#include "KtPwdCache.h"
#include "KtString.h"
#include "PvVector.h"

// Holds the passwords in one vector, which the iterator class can walk in place through a
// reference plus its own integer position.
class PVDATABASE_EXPORT KtPwdCacheImp : public KtPwdCache
{
public:
    void add(const KtString &password) override;
    KtPwdIterator *newIterator() override;

    const PvVector<KtString> &passwords() const { return m_passwords; }

private:
    PvVector<KtString> m_passwords;
};

class PVDATABASE_EXPORT KtPwdIteratorImp : public KtPwdIterator
{
public:
    explicit KtPwdIteratorImp(const PvVector<KtString> &passwords) : m_passwords(passwords) {}

    bool done() override;
    void next() override;
    void get(KtString &password) override;

private:
    int m_position = 0;
    // Bound to the constructor's argument without copying, so that vector must outlive the
    // iterator; the reference also makes the iterator non-assignable.
    const PvVector<KtString> &m_passwords;
};
