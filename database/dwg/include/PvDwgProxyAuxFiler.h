#pragma once

// The scratch filer that gathers the owner references a record writes.

#include "PvDwgFSplitStreamFiler.h"

#include <memory>

class PvFlatMemBuf;

/// A split filer writing at version 31, maintenance release 8, into its own memory buffer (4096
/// bytes reserved) with its own controller, whose database is the host's working database. Each
/// hard-owner or soft-owner reference it writes for an object that is not erased is appended to
/// the controller's pending list in writing order, however often the object comes; pointer
/// references are only written.
class PVDATABASE_EXPORT PvDwgProxyAuxFiler : public PvDwgFSplitStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgProxyAuxFiler)

    PvDwgProxyAuxFiler();
    ~PvDwgProxyAuxFiler() override;

    /// The controller holding the gathered references.
    KtDbFilerController *referenceController() const { return m_pController.get(); }

protected:
    void queueReference(const KtDbObjectId &id, KtDb::ReferenceType type) override;

private:
    std::unique_ptr<PvFlatMemBuf> m_pBuffer;
    std::unique_ptr<KtDbFilerController> m_pController;
};
