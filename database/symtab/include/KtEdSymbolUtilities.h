#pragma once

// Editor-side name services for plug-in modules, over the symbol services.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

namespace KtEdSymbolUtilities {

/// The interface of the editor-side name services.
class PVDATABASE_EXPORT Services
{
public:
    virtual ~Services();
    virtual int version() const = 0;
    /// Asks the user for a name fit for the database's name rules; the flat interface's result.
    virtual int getCompatibleSymbolString(wchar_t *&result, const wchar_t *prompt, bool onlyOneWord,
                                          KtDbDatabase *db) const = 0;
    /// Asks the user for a name; the flat interface's result.
    virtual int getSymbolString(wchar_t *&result, const wchar_t *prompt, bool onlyOneWord,
                                bool extendedNames) const = 0;
};

/// The services without a command line to ask on: every request answers -5001.
class PVDATABASE_EXPORT KtEdSymbolServicesImp : public Services
{
public:
    /// 100.
    int version() const override;
    int getCompatibleSymbolString(wchar_t *&result, const wchar_t *prompt, bool onlyOneWord,
                                  KtDbDatabase *db) const override;
    int getSymbolString(wchar_t *&result, const wchar_t *prompt, bool onlyOneWord,
                        bool extendedNames) const override;
    int getSymbolStringFromInput(wchar_t *&result, const wchar_t *input, bool onlyOneWord,
                                 bool extendedNames) const;
};

/// The block name of an insert path ("C:\\Drawings\\Part.dwg" gives "Part").
PVDATABASE_EXPORT Tavo::ErrorStatus getBlockNameFromInsertPathName(KtString &blockName,
                                                                   const wchar_t *path);
/// The insert path of a block name ("Part" gives "Part.dwg").
PVDATABASE_EXPORT Tavo::ErrorStatus getInsertPathNameFromBlockName(KtString &path,
                                                                   const wchar_t *blockName);
/// Tidies the name in place: white space off both ends, upper-cased unless extendedNames.
PVDATABASE_EXPORT Tavo::ErrorStatus preValidateSymbolName(KtString &name, bool extendedNames);
/// Tidies the name under the database's name rules and validates it under them.
PVDATABASE_EXPORT Tavo::ErrorStatus validateCompatibleSymbolName(KtString &name,
                                                                 bool limitExtendedNames,
                                                                 bool allowVerticalBar,
                                                                 KtDbDatabase *db);

} // namespace KtEdSymbolUtilities
