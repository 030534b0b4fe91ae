#pragma once

// A viewport entity header.

#include "KtDbSymbolTableRecord.h"

/// A viewport entity header: stands in the VX table for one viewport entity, says whether it
/// is on and links to the record of the previously active viewport.
class PVDATABASE_EXPORT KtDbVXTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbVXTableRecord)
public:
    KtDbVXTableRecord();
    ~KtDbVXTableRecord() override;

    /// The viewport entity this record stands for; null when none.
    KtDbObjectId viewportEntityId() const;
    void setViewportEntityId(const KtDbObjectId &id);
    /// The record of the previously active viewport; null at the end of the chain.
    KtDbObjectId prevActiveRecordId() const;
    void setPrevActiveRecordId(const KtDbObjectId &id);
    /// Bit 0x01 of the flag word.
    bool isViewportOn() const;
    void setViewportOn(bool on);

protected:
    /// For an implementation the object model attaches.
    explicit KtDbVXTableRecord(KtDbSystemInternals *);
};
