// The active document as the internal interface layer shows it.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"

class CUCSHistoryManager;
class KtDbDatabase;
class UdEdSelectionSet;

/// The per-document state of the current document: selection sets, database, last dimension
/// and attribute definition, UCS history, modified flag, file type and save version.
class PVAPPBASE_EXPORT IOrelDocInternal
{
public:
    virtual ~IOrelDocInternal();

    /// A new selection-set object over the previous selection set, owned by the caller; null
    /// when none can be made.
    virtual UdEdSelectionSet *getPrevSSet() = 0;
    /// A new selection-set object over the pickfirst set, owned by the caller; null when none
    /// can be made.
    virtual UdEdSelectionSet *getPickFirstSSet() = 0;
    /// The active document's database, or null without an active document.
    virtual KtDbDatabase *database() const = 0;
    virtual KtDbObjectId getLastDimension() const = 0;
    virtual void setLastDimension(const KtDbObjectId &id) = 0;
    virtual KtDbObjectId getLastAttributeDefinition() const = 0;
    virtual void setLastAttributeDefinition(const KtDbObjectId &id) = 0;
    virtual CUCSHistoryManager *getUCSHistoryManager() const = 0;
    virtual bool saveForZoomPrevious() = 0;
    virtual bool saveForZoomPrevious(const KtDbObjectId &viewportId) = 0;
    /// The DBMOD value of the current document.
    virtual int getDBModified() const = 0;
    /// Marks the current document modified with bits; a result code (RTNORM on success).
    virtual int setDBModified(int bits) = 0;
    /// 1 DWG, 2 DXF, 4 DWF, plus 0x8000 read-only.
    virtual int GetFileType() const = 0;
    virtual void SetFileType(int type) = 0;
    /// Chooses the DWG version the current document is saved in.
    virtual int setVersionForSave(int dwgVersion) = 0;
    /// The DWG version the current document is saved in.
    virtual int versionForSave() const = 0;
};
