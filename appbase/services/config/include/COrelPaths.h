// The folders the user last took files from, one for each kind of file dialogue.
#pragma once

#include "PvAppBaseExport.h"
#include "PvVector.h"

#include "OrelString.h"

/// Remembers a last-used folder for each of seven kinds. The process has one, made by the first
/// GetOrelPaths and deleted by the interface layer's main object; deleting it lets the next
/// GetOrelPaths make a fresh one.
class PVAPPBASE_EXPORT COrelPaths
{
public:
    /// The kinds of folder; the callers give kinds 2 to 6 their meaning.
    enum LastUsedPathType {
        kDefaultPath = 0, ///< the fallback of every kind that has no folder of its own
        kWorkPath = 1,    ///< starts as the user's documents folder
        kPathType2 = 2,
        kPathType3 = 3,
        kPathType4 = 4,
        kPathType5 = 5,
        kPathType6 = 6,
        kPathTypeCount = 7
    };

    /// The process's instance, made with the defaults on the first call.
    static COrelPaths *GetOrelPaths();

    virtual ~COrelPaths();
    COrelPaths(const COrelPaths &) = delete;
    COrelPaths &operator=(const COrelPaths &) = delete;

    /// Stores the folder part of path (up to and including its last "/" or "\", every "|"
    /// made a blank) for kind. Nothing is stored for a path whose last separator is its first
    /// character or that has none, or for a kind outside the table.
    void setLastUsedPath(const wchar_t *path, LastUsedPathType kind);
    /// The folder of kind, else that of kDefaultPath, ending in a separator ("\" is appended to
    /// a text that ends in neither); empty when neither has one or kind is outside the table.
    OrelString getLastUsedPath(LastUsedPathType kind) const;

    // Nothing is read or saved on this platform.
    virtual void readFromXMLFile(const wchar_t *fileName);
    virtual void saveToXMLFile(const wchar_t *fileName);
    /// False: there is no registry.
    virtual bool readFromRegistry();
    virtual void saveToRegistry();
    virtual void readDefault();

protected:
    COrelPaths();

private:
    PvVector<OrelString> m_paths;
};

/// Turns every "/" of text into "\" and every "|" into a blank.
PVAPPBASE_EXPORT void ChangeSlashToBackslashAndRemovePipe(OrelString &text);
