#pragma once

// The object filer of R13 and later files: data and handle references in two streams.

#include "PvDwgFileStreamFiler.h"

class KtDbMemoryBlockBuffer;
class KtDbStub;
class KtDbStubContainer;

/// Writes an object's fields and its handle references into two streams and joins them on
/// close, the bit size of the data stored in the RL reserved in front; reading splits the
/// record again at that bit. Relative references are resolved against the object's handle.
class PVDATABASE_EXPORT PvDwgFSplitStreamFiler : public PvDwgFileStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgFSplitStreamFiler)

    /// Both stream positions together.
    struct Pos
    {
        std::uint64_t dataBit = 0;
        long long stringPos = -1; // the string stream's bit, -1 without one
        std::uint64_t handleBit = 0;
    };

    PvDwgFSplitStreamFiler();
    ~PvDwgFSplitStreamFiler() override;

    using PvDwgFileStreamFiler::readHardOwnershipId;
    using PvDwgFileStreamFiler::readHardPointerId;
    using PvDwgFileStreamFiler::readObjectId;
    using PvDwgFileStreamFiler::readSoftOwnershipId;
    using PvDwgFileStreamFiler::readSoftPointerId;
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId &id) override;
    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId &id) override;
    /// The pointer forms read as the forms above do, without a second call: a null target
    /// still takes its reference from the stream and answers eNullPtr. The hard ownership read
    /// is final: readHardOwnershipIds stands for calls of it.
    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *id) final;
    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId *id) override;
    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId *id) override;
    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId *id) override;
    /// Patches the reserved RL with the data end and appends the handle stream there.
    void close() override;
    /// For a writer sending one record after another: ends the record as close does, but
    /// leaves the streams open on their buffers for restartW.
    virtual void finishW();
    /// Starts the next record after finishW: as openW on the same buffers, emptied, with the
    /// references in their own stream and no status. False, with nothing done, when the filer
    /// is not one that finishW ended with references in their own stream.
    virtual bool restartW();
    Tavo::ErrorStatus readObjectId(KtDbObjectId &id, KtDb::ReferenceType *type) override;
    /// count hard ownership references, each read and reported as readHardOwnershipId reads it
    /// and appended to list (new pages of capacity) before the next is read: an owner's list of
    /// its objects in one call. eDwgObjectImproperlyRead, with nothing read, for a count larger
    /// than the handle data left could hold (a byte a reference at least); else the status of
    /// the first append that fails, which ends the read; else eOk.
    Tavo::ErrorStatus readHardOwnershipIds(std::uint32_t count, KtDbStubContainer &list,
                                           int capacity);
    /// One stream: references inline.
    void openR(PvStreamBuf *buf, KtDbFilerController *controller);

    /// openR on a held buffer (PvDwgStreamFiler::openHeldR), the handle stream's too.
    void openHeldR(PvFlatMemBuf *buf, const unsigned char *bytes, std::uint64_t length,
                   KtDbFilerController *controller, std::uint64_t slack = 0)
    {
        PvDwgFileStreamFiler::openHeldR(buf, bytes, length, controller, slack);
        if (m_pCurrentHandleFiler == &m_handleFiler)
            m_handleFiler.openHeldR(buf, bytes, length, controller, slack);
    }

    void openW(PvStreamBuf *buf, KtDbFilerController *controller);
    /// Reads the data end from the RL at the position, ends the data there and starts the
    /// handle stream at it; a data end past the bytes held sets the filer status
    /// eDwgObjectImproperlyRead.
    void readInitData() override;
    /// Readies a filer that read a record for the next one, as a new filer would be: no
    /// status, no object, the references in their own stream. openR follows.
    virtual void prepareReuse();

    virtual Pos tellPos();
    virtual void seekPos(const Pos &pos);
    /// Each remaining reference of the handle stream as one code byte and the id's stub
    /// address (8 bytes) appended to block; ownership references are reported. Null.
    virtual void *getObjectRefs(KtDbMemoryBlockBuffer &block);

    /// Data into data, references into handles.
    void openW(PvStreamBuf *data, PvStreamBuf *handles, KtDbFilerController *controller);
    /// Remembers the position and writes RL 0 there for close to patch.
    void reserveDataSizePos();
    /// writeDwgType(type) and reserveDataSizePos(), in one store where the stream has room.
    void writeDwgTypeAndDataSizePos(unsigned short type);
    /// True sends references to the handle stream, false keeps them inline.
    void separateIds(bool separate);
    /// Previous and next links of entities.
    void writeRelativeSoftPointerId(const KtDbObjectId &object, const KtDbObjectId &target);
    KtDbHandle objHandle() const;

    KtDbObjectId objectId() const { return m_objectId; }

    void setObjectId(const KtDbObjectId &id) { m_objectId = id; }

    /// Where references go now.
    PvDwgFileStreamFiler *currentHandleFiler() const { return m_pCurrentHandleFiler; }

    /// The bit where the data stream ends and the handle stream begins: read by readInitData or
    /// set by the loader before it, and set by close when a record is written.
    std::uint32_t dataEnd() const { return m_dataEnd; }

    void setDataEnd(std::uint32_t end) { m_dataEnd = end; }

protected:
    /// The embedded handle-stream filer.
    PvDwgFileStreamFiler &handleFiler() { return m_handleFiler; }

    /// close's and finishW's end of a record whose references have their own stream.
    void endSplitRecord();

private:
    /// readObjectId's reference into id, its code byte into first.
    void readReference(KtDbObjectId &id, unsigned char &first);
    /// readReference's id for a code and value read.
    void resolveReference(KtDbObjectId &id, unsigned char first, std::uint64_t value);
    /// The stub in use at handle on the pages the database's handle table answered last.
    KtDbStub *recentReferenceStub(std::uint64_t handle) const;
    /// The hard reads' usual reference in place, and the rest out of line.
    bool readUsualReference(KtDbObjectId &id, unsigned char &first, std::uint64_t &value,
                            bool &read, bool nullOnly);
    Tavo::ErrorStatus readHardPointerRest(KtDbObjectId &id, unsigned char first,
                                          std::uint64_t value, bool read, bool owned);
    /// reportReference of an ownership read.
    void reportOwned(const KtDbObjectId &id);
    /// A pointer form's read: into id, or into nothing when id is null (eNullPtr then);
    /// reported when owned, and no reference when dropFree and its stub was given back.
    Tavo::ErrorStatus readReferenceOrNull(KtDbObjectId *id, bool owned, bool dropFree);
    /// The streams' wantRoom for the record being written.
    void wantRecordRoom();

    KtDbObjectId m_objectId;
    PvDwgFileStreamFiler m_handleFiler;
    PvDwgFileStreamFiler *m_pCurrentHandleFiler = &m_handleFiler;
    std::uint32_t m_dataSizePos = 0;
    std::uint32_t m_dataEnd = 0;
};
