// The registry-backed variables: the variables of the current profile kept in the configuration
// store, by name.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoSysVarKey.h"

#include <unordered_map>

#include "CStdStr.h"

/// One registry-backed variable. A row has either a getter and a setter or a storage pointer.
struct PvRegisterVarLink
{
    const wchar_t *name; ///< also the last part of its key in the configuration store
    void *storage;       ///< the value when the row has no accessors, else null
    Tavo::ErrorStatus (*getter)(void *target); ///< copies the current value to target, or null
    Tavo::ErrorStatus (*setter)(void *source); ///< applies a new value from source, or null
    short type; ///< 2 short, 3 64-bit integer, 4 double, 6 fixed wide text, 7 growable text
};

/// The map from the name of a registry-backed variable to its row; one instance per process.
class PVAPPBASE_EXPORT TavoNameToRegVarLink
{
public:
    /// Creates the instance when there is none; the instance.
    static TavoNameToRegVarLink *InitializeInstance();
    /// The instance, or null.
    static TavoNameToRegVarLink *GetInstance();
    /// Frees the instance and clears it; writes nothing back.
    static void DestroyInstance();

    /// Fills the map from the table of the registry-backed variables.
    void initialize();
    /// The row of name, or null.
    PvRegisterVarLink *lookupRegVarLink(CStdStr<wchar_t> name) const;

    /// The number of rows in the map.
    int varNum() const { return static_cast<int>(m_map.size()); }

    /// Writes every row to the configuration store.
    void saveRegVar();
    /// saveRegVar on the instance; nothing when there is none.
    static void restoreRegVar();

private:
    TavoNameToRegVarLink();

    std::unordered_map<TavoSysVarKey, PvRegisterVarLink *, PvSysVarKeyHashOp> m_map;

    static TavoNameToRegVarLink *m_s_pName2RegVarLink;
};
