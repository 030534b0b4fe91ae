// A registry-style key over the user's settings store.

#include "CRegKey.h"

#include "PvSettingsPath.h"

#include <QSettings>

#include <cwchar>

namespace {

/// The system's answer for a value that does not exist.
constexpr LONG kValueNotFound = 2;

QString fromWide(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

} // namespace

CRegKey::CRegKey() : m_pSettings(pvuinfo::newUserSettings()) {}

CRegKey::~CRegKey()
{
    delete m_pSettings;
}

LONG CRegKey::Create(HKEY, LPCWSTR keyName, LPWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, LPDWORD)
{
    // A copy: callers build the name in a temporary that is gone before the values are set.
    m_keyName = keyName ? keyName : L"";
    return 0;
}

LONG CRegKey::SetValue(LPCWSTR value, LPCWSTR valueName, bool, int)
{
    m_pSettings->beginGroup(pvuinfo::settingsKey(QString::fromStdWString(m_keyName)));
    m_pSettings->setValue(pvuinfo::settingsKey(fromWide(valueName)), fromWide(value));
    m_pSettings->endGroup();
    return 0;
}

LONG CRegKey::QueryValue(LPWSTR value, LPCWSTR valueName, DWORD *count)
{
    if (!value || !count)
        return -1;
    m_pSettings->beginGroup(pvuinfo::settingsKey(QString::fromStdWString(m_keyName)));
    const QString name = pvuinfo::settingsKey(fromWide(valueName));
    const bool stored = m_pSettings->contains(name);
    const std::wstring text = m_pSettings->value(name).toString().toStdWString();
    m_pSettings->endGroup();
    // A value never stored is no empty text: the caller learns that it is missing.
    if (!stored)
        return kValueNotFound;
    if (text.size() >= *count)
        return -1;
    std::wmemcpy(value, text.c_str(), text.size() + 1);
    return 0;
}

LONG CRegKey::Close()
{
    return 0;
}
