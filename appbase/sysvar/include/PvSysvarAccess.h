// System variables by name: the name maps over the table and the header-variable accessors, their
// start-up and shut-down, and reading and writing a variable's value.
#pragma once

#include "PvAppBaseExport.h"
#include "PvSysvarLink.h"
#include "TavoErrorStatus.h"
#include "TavoSysVarKey.h"

#include <unordered_map>

#include "CStdStr.h"

struct resbuf;

// ---------------------------------------------------------------------------------------------
// Lookup by name, start-up and shut-down

/// Reads a header variable from the working database into rb, whose type the caller set; a
/// getter that has nothing to deliver sets the type to RTNONE and leaves the value field alone.
typedef void (*PvHeaderVarGetter)(resbuf *rb);
/// Writes the value of rb to the working database's header; eOk when done.
typedef Tavo::ErrorStatus (*PvHeaderVarSetter)(const resbuf *rb);

/// A header variable's name and the accessors that read and write it in the drawing header.
struct PvHeaderVarLink
{
    const wchar_t *name;
    PvHeaderVarGetter getter;
    PvHeaderVarSetter setter;
};

/// Every header variable, 199 entries in their fixed order.
PVAPPBASE_EXPORT extern const PvHeaderVarLink headerVarStorage[];
/// The number of entries of headerVarStorage.
PVAPPBASE_EXPORT extern const int headerVarStorageCount;

/// The map from a variable's name to its row of the table; one instance per process, built at
/// start-up.
class PVAPPBASE_EXPORT TavoNameToSysvarLink
{
public:
    /// Creates the map when it does not exist; the map.
    static TavoNameToSysvarLink *InitializeInstance();
    /// The map, or null.
    static TavoNameToSysvarLink *GetInstance();
    /// Destroys the map and clears the instance.
    static void DestroyInstance();

    /// The row of name, upper-cased first; null for an empty name or one not in the table.
    PvSysvarLink *lookupSysvarLink(CStdStr<wchar_t> name) const;
    /// The same for a text; null also for a null text.
    PvSysvarLink *lookupSysvarLink(const wchar_t *name) const;

    /// The number of entries.
    int varNum() const { return static_cast<int>(m_map.size()); }

    TavoNameToSysvarLink(const TavoNameToSysvarLink &) = delete;
    TavoNameToSysvarLink &operator=(const TavoNameToSysvarLink &) = delete;

private:
    TavoNameToSysvarLink();
    PvSysvarLink *findExact(const wchar_t *name, std::size_t length) const;

    std::unordered_map<TavoSysVarKey, PvSysvarLink *, PvSysVarKeyHashOp> m_map;

    static TavoNameToSysvarLink *m_s_pName2SysvarLink;
};

/// The map from a header variable's name to its entry of headerVarStorage; one instance per
/// process, built at start-up. Names are matched exactly, without upper-casing.
class PVAPPBASE_EXPORT TavoNameToHdrVarFunc
{
public:
    /// Creates the map when it does not exist; the map.
    static TavoNameToHdrVarFunc *InitializeInstance();
    /// The map, or null.
    static TavoNameToHdrVarFunc *GetInstance();
    /// Destroys the map and clears the instance.
    static void DestroyInstance();

    /// The entry of name, or null.
    const PvHeaderVarLink *lookupHdrVarLink(CStdStr<wchar_t> name) const;
    /// The header getter of name, or null.
    PvHeaderVarGetter findHdrVarGetAdr(CStdStr<wchar_t> name) const;
    /// The header setter of name, or null.
    PvHeaderVarSetter findHdrVarSetAdr(CStdStr<wchar_t> name) const;

    /// The number of entries.
    int varNum() const { return static_cast<int>(m_map.size()); }

    TavoNameToHdrVarFunc(const TavoNameToHdrVarFunc &) = delete;
    TavoNameToHdrVarFunc &operator=(const TavoNameToHdrVarFunc &) = delete;

private:
    TavoNameToHdrVarFunc();

    std::unordered_map<TavoSysVarKey, const PvHeaderVarLink *, PvSysVarKeyHashOp> m_map;

    static TavoNameToHdrVarFunc *m_s_pName2HdrVarFunc;
};

/// Creates whichever of the system-variable, header-variable and registry-variable maps does
/// not exist yet, in that order; true when the registry-variable map exists.
PVAPPBASE_EXPORT bool InitializeTavoSysVars();
/// Destroys the three maps in the same order; saves nothing.
PVAPPBASE_EXPORT void UninitializeTavoSysVars();
/// Writes every registry variable to the configuration store, when their map exists.
PVAPPBASE_EXPORT void RestoreRegVarsValue();
/// Reads every registry variable again from the configuration store.
PVAPPBASE_EXPORT void SetSysVarsFromReg();
/// Does nothing.
PVAPPBASE_EXPORT void initRegisterSysvar(const wchar_t *name, const resbuf *value);
/// Does nothing.
PVAPPBASE_EXPORT void updateRegisterSysvar(const wchar_t *name, const resbuf *value);

/// The row of name (any case); null for a null or empty name, a name not in the table, or
/// before start-up and after shut-down.
PVAPPBASE_EXPORT PvSysvarLink *tavoFindSysvarData(const wchar_t *name);
/// The same as tavoFindSysvarData.
PVAPPBASE_EXPORT PvSysvarLink *tavoFindSysvar(const wchar_t *name);
/// The number of entries of the system-variable map; 0 when it does not exist.
PVAPPBASE_EXPORT int tavoSysvarNum();
/// The row at index of the table; null outside 0 to the row count minus 1.
PVAPPBASE_EXPORT PvSysvarLink *tavoGetSysvarLinkByIndex(int index);

/// The translate flag: accessors that name colours and linetypes give "BYLAYER" and "BYBLOCK"
/// when it is set, "ByLayer" and "ByBlock" otherwise. Set per read by the dispatcher.
PVAPPBASE_EXPORT extern bool g_bXlate;
/// The search-path text of the registry variable MORVASEARCHPATH; empty at load.
PVAPPBASE_EXPORT extern CStdStr<wchar_t> g_regMORVASEARCHPATH;
