#pragma once

// A viewport entity header.

#include "KtDbSymbolTableRecord.h"

/// A viewport entity header: stands in the VX table for one viewport entity.
class PVDATABASE_EXPORT KtDbVXTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbVXTableRecord)
public:
    KtDbVXTableRecord() = default;

    /// The viewport entity this record stands for; null when none.
    KtDbObjectId viewportEntityId() const { return m_viewportEntityId; }

    void setViewportEntityId(const KtDbObjectId &id) { m_viewportEntityId = id; }

private:
    KtDbObjectId m_viewportEntityId;
};
