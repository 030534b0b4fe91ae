// A registry-style key over the user's settings store.
#pragma once

#include "PvUInfoExport.h"
#include "PvWin32Types.h"

#include <string>

class QSettings;

/// One key of the settings store (organisation "belnik", application "MorvaViewer"). Backslashes
/// in the key name separate levels; empty levels are dropped.
class PVUINFO_EXPORT CRegKey
{
public:
    CRegKey();
    /// Lets the settings store write pending changes.
    ~CRegKey();
    CRegKey(const CRegKey &) = delete;
    CRegKey &operator=(const CRegKey &) = delete;

    /// Names the key that every value lives in; the name is copied. Returns 0.
    LONG Create(HKEY parent, LPCWSTR keyName, LPWSTR keyClass = nullptr, DWORD options = 0,
                DWORD access = 0, LPSECURITY_ATTRIBUTES security = nullptr,
                LPDWORD disposition = nullptr);
    /// Stores the text under `valueName`. Returns 0.
    LONG SetValue(LPCWSTR value, LPCWSTR valueName = nullptr, bool multiString = false,
                  int valueLength = -1);
    /// Copies the stored text with its terminator when it is shorter than *count characters and
    /// returns 0; 2 (nothing written) when no such value is stored; otherwise -1 and nothing is
    /// written. *count is not changed.
    LONG QueryValue(LPWSTR value, LPCWSTR valueName, DWORD *count);
    /// Returns 0.
    LONG Close();

private:
    QSettings *m_pSettings;
    std::wstring m_keyName;
};
