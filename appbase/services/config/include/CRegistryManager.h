// Registry-style key trees: export to the registry text format, the primitives that read that
// format, and key tests.
#pragma once

#include "PvAppBaseExport.h"
#include "PvRxRegistry.h"
#include "PvWin32Types.h"

#include <cstdio>

#include "CStdStr.h"
#include "IICProfileManager.h"

/// The Win32-style registry calls the registry manager makes. By default they are libPvRx's;
/// a test puts a table of its own in place.
struct PvRegistryCallTable
{
    decltype(&RegOpenKeyEx) openKeyEx;
    decltype(&RegQueryInfoKey) queryInfoKey;
    decltype(&RegEnumValue) enumValue;
    decltype(&RegEnumKey) enumKey;
    decltype(&RegCloseKey) closeKey;
    decltype(&RegSetValueEx) setValueEx;
};

/// Puts `calls` in place of the registry calls (null puts libPvRx's back) and answers the table
/// used before. The table must outlive its use.
PVAPPBASE_EXPORT const PvRegistryCallTable *pvSetRegistryCalls(const PvRegistryCallTable *calls);

/// The registry access of the profile manager. It leaves the profile operations to the class
/// derived from it and speaks to the store only through the registry calls.
class PVAPPBASE_EXPORT CRegistryManager : public IICProfileManager
{
public:
    /// Writes the key tree of `subKey` under the root key named `rootName` (an unknown name
    /// means HKEY_CURRENT_USER; the name is shown as written) into `fileName`, as UTF-8 text.
    /// RTNORM, or RTERROR when the file does not open or a key cannot be read; what was written
    /// up to a failure stays in the file.
    virtual int ExportKey(const CStdStr<wchar_t> &rootName, const CStdStr<wchar_t> &subKey,
                          const CStdStr<wchar_t> &fileName);
    /// Reads nothing and changes nothing: 0.
    virtual int ImportKey(const CStdStr<wchar_t> &profileName, const CStdStr<wchar_t> &fileName);
    /// Copies nothing: RTERROR.
    virtual int RecurseCopyKey(HKEY root, const CStdStr<wchar_t> &fromKey,
                               const CStdStr<wchar_t> &toKey);
    virtual void ShellExportRegister(const CStdStr<wchar_t> &key, const CStdStr<wchar_t> &fileName);
    virtual void ShellImportRegister(const CStdStr<wchar_t> &fileName);
    virtual ~CRegistryManager();

    /// The root handle of a root key name; any other name gives HKEY_CURRENT_USER.
    static HKEY RootKeyFromName(const CStdStr<wchar_t> &rootName);

    /// Writes an empty line, the key line "[shownPath]" and one line for each value of the key.
    int EnumerateValues(HKEY root, const CStdStr<wchar_t> &subKey, std::FILE *file,
                        const CStdStr<wchar_t> &shownPath);
    /// Writes the blocks of all sub-keys of the key, depth first.
    int EnumerateKey(HKEY root, const CStdStr<wchar_t> &subKey, std::FILE *file,
                     const CStdStr<wchar_t> &shownPath);
    /// The data text of a value line of the given registry type, with its line ends.
    void FormatDataWithDataType(DWORD type, const BYTE *bytes, DWORD byteCount,
                                CStdStr<wchar_t> &text);
    /// The key opens with read access.
    bool IsExist(HKEY root, const CStdStr<wchar_t> &path);
    /// The key opens with read access and has a first sub-key.
    bool IsSubKey(HKEY root, const CStdStr<wchar_t> &path);
    /// Receives the text of a system error; nothing is done with it.
    void OnSystemError(const CStdStr<wchar_t> &message);

    /// Starts with "[HKEY_" and ends with "]".
    bool IsKeyLine(const CStdStr<wchar_t> &line);
    /// Holds a double quote followed by " = ".
    bool IsValueLine(const CStdStr<wchar_t> &line);
    /// `prefix` and the text after `position` when position + 1 is below the length, else the
    /// text unchanged.
    CStdStr<wchar_t> Replace(const CStdStr<wchar_t> &text, int position,
                             const CStdStr<wchar_t> &prefix);
    /// Splits a value line into its type name, value name and data text; a line of no known
    /// form leaves the type name as passed and empties the other two. True.
    bool ParseValueLine(const CStdStr<wchar_t> &line, CStdStr<wchar_t> &typeName,
                        CStdStr<wchar_t> &valueName, CStdStr<wchar_t> &dataText);
    /// The registry type of a type name ("REG_DWORD" 4, ...), without regard to case; 1 for an
    /// unknown name.
    DWORD TypeFromString(const CStdStr<wchar_t> &typeName);
    /// The value bytes of a data text: `bytes` is null and `byteCount` 0 for a type without a
    /// text form; otherwise the caller frees `bytes` with delete[].
    void ConvertFromString(const CStdStr<wchar_t> &dataText, DWORD type, BYTE *&bytes,
                           DWORD &byteCount);
    /// Sets the value converted from the data text; false when the conversion yields nothing or
    /// the store refuses the value.
    bool CreateValue(HKEY root, const CStdStr<wchar_t> &typeName, const CStdStr<wchar_t> &valueName,
                     const CStdStr<wchar_t> &dataText);
    /// 16 x digit(high) + digit(low); a character that is no hexadecimal digit counts 0.
    int ConvertToDecimal(wchar_t high, wchar_t low);
};
