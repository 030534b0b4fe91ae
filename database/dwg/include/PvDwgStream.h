#pragma once

// The DWG bit stream: handles, in-memory object ids and counted UTF-16 texts.

#include "KtDb.h"
#include "KtHeapOperators.h"
#include "PvBitStream.h"
#include "TavoErrorStatus.h"

class KtDbHandle;
class KtDbHardOwnershipId;
class KtDbHardPointerId;
class KtDbObjectId;
class KtDbSoftOwnershipId;
class KtDbSoftPointerId;

/// The bit stream of DWG records. Scales are not part of this form: readScale3d and
/// writeScale3d do nothing (the filers code scales themselves). Object ids go as two bits of
/// reference type and the 8 bytes of the stub address, meaningful only inside this process.
class PVDATABASE_EXPORT PvDwgStream final : public PvBitStream, public KtHeapOperators
{
public:
    using KtHeapOperators::operator new;
    using KtHeapOperators::operator delete;

    /// Over buf, not owned (may be null).
    explicit PvDwgStream(PvStreamBuf *buf = nullptr);
    ~PvDwgStream() override;

    void readScale3d(KtGeScale3d &value) override;
    void writeScale3d(const KtGeScale3d &value) override;

    /// H; the code nibble is ignored, and a count above 8 leaves handle unchanged.
    virtual void readHandle(KtDbHandle &handle);
    /// H with code 0.
    virtual void writeHandle(const KtDbHandle &handle);
    /// The type is stored when type is given.
    virtual void readObjectId(KtDbObjectId &id, KtDb::ReferenceType *type);
    virtual void writeObjectId(const KtDbObjectId &id, KtDb::ReferenceType type);
    virtual void readHardOwnershipId(KtDbHardOwnershipId &id);
    virtual void writeHardOwnershipId(const KtDbHardOwnershipId &id);
    virtual void readSoftOwnershipId(KtDbSoftOwnershipId &id);
    virtual void writeSoftOwnershipId(const KtDbSoftOwnershipId &id);
    virtual void readHardPointerId(KtDbHardPointerId &id);
    virtual void writeHardPointerId(const KtDbHardPointerId &id);
    virtual void readSoftPointerId(KtDbSoftPointerId &id);
    virtual void writeSoftPointerId(const KtDbSoftPointerId &id);
    /// BL count, then that many little-endian UTF-16 code units. A count of 0 leaves *text
    /// untouched; otherwise *text becomes a new NUL-terminated copy from ktutNewBuffer (the
    /// caller frees it with ktutDelBuffer). A count the remaining bits cannot hold gives
    /// eInvalidInput with nothing allocated and *text untouched, and the stream moves to its end
    /// so that later reads find nothing rather than misread the data; eOutOfMemory when the
    /// copy cannot be allocated (the code units are skipped). eNullPtr for a null text (the
    /// units are skipped).
    virtual Tavo::ErrorStatus readUnicodeString(wchar_t **text);
    /// BL count, then the low 16 bits of each character; null writes the count 0.
    virtual void writeUnicodeString(const wchar_t *text);
};
