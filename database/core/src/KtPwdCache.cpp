// The host services' password cache: a growable list walked by index.
#include "KtPwdCacheImp.h"

void KtPwdCacheImp::add(const KtString &password)
{
    // push_back copies a block another vector still shares before it writes.
    m_passwords.push_back(password);
}

KtPwdIterator *KtPwdCacheImp::newIterator()
{
    return new KtPwdIteratorImp(m_passwords);
}

bool KtPwdIteratorImp::done()
{
    return m_position >= m_passwords.length();
}

void KtPwdIteratorImp::next()
{
    ++m_position;
}

void KtPwdIteratorImp::get(KtString &password)
{
    if (!done())
        password = m_passwords[m_position];
}
