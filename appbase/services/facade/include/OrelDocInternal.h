// The document service of the internal interface layer.
#pragma once

#include "IOrelDocInternal.h"

/// Reads and writes the state of the application shell's active drawing document and the
/// active document context on every call. It keeps one last attribute definition and one UCS
/// history (owned) for the whole process, whatever document is current.
class PVAPPBASE_EXPORT OrelDocInternal : public IOrelDocInternal
{
public:
    OrelDocInternal();
    ~OrelDocInternal() override;
    OrelDocInternal(const OrelDocInternal &) = delete;
    OrelDocInternal &operator=(const OrelDocInternal &) = delete;

    /// A new facade, the caller's, over the active selection set; null without one.
    UdEdSelectionSet *getPrevSSet() override;
    /// A new facade, the caller's, over the pickfirst set of the active document context; null
    /// without an active context.
    UdEdSelectionSet *getPickFirstSSet() override;
    /// The active shell document's database; null without one.
    KtDbDatabase *database() const override;
    /// The shell document's last dimension; the null id without a shell document.
    KtDbObjectId getLastDimension() const override;
    /// Nothing without a shell document.
    void setLastDimension(const KtDbObjectId &id) override;
    KtDbObjectId getLastAttributeDefinition() const override;
    void setLastAttributeDefinition(const KtDbObjectId &id) override;
    CUCSHistoryManager *getUCSHistoryManager() const override;
    /// Nothing; false.
    bool saveForZoomPrevious() override;
    /// Nothing; false.
    bool saveForZoomPrevious(const KtDbObjectId &viewportId) override;
    /// The active document data's DBMOD; 0 without document data.
    int getDBModified() const override;
    /// Hands the low 16 bits of bits to the current undo controller's setDocModifiedTypeBit:
    /// RTNORM, or RTERROR (-5001) without a current undo controller.
    int setDBModified(int bits) override;
    /// The shell document's file type; 1 without a shell document.
    int GetFileType() const override;
    /// Nothing without a shell document.
    void SetFileType(int type) override;
    /// Gives the current document the DWG save format of dwgVersion (31 2013, 29 2010, 27 2007,
    /// 25 2004, 23 2000, 21 R14): RTNORM. RTERROR, the format unchanged, for another version or
    /// without a current document.
    int setVersionForSave(int dwgVersion) override;
    /// The DWG version of the current document's save format (its DXF formats answer their
    /// generation too); 31 without a current document or for a format of no DWG generation.
    int versionForSave() const override;

private:
    KtDbObjectId m_lastAttributeDefinition;
    CUCSHistoryManager *m_pUCSHistoryManager; // owned
};
