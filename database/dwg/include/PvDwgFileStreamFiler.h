#pragma once

// The stream filer of DWG files: references as handles, ids through the controller's database.

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "PvDwgStreamFiler.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// A file filer (type 0): ids are written as handle references (an H whose code tells the
/// reference type) and read back through the database of the load or save. The loader or
/// writer sets the controller, the version and the database before the first object.
class PVDATABASE_EXPORT PvDwgFileStreamFiler : public PvDwgStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgFileStreamFiler)

    PvDwgFileStreamFiler();
    ~PvDwgFileStreamFiler() override;

    int filerType() const override;
    /// The version and maintenance release of the load or save (setDwgVer).
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;

    using PvDwgStreamFiler::readHardOwnershipId;
    using PvDwgStreamFiler::readHardPointerId;
    using PvDwgStreamFiler::readObjectId;
    using PvDwgStreamFiler::readSoftOwnershipId;
    using PvDwgStreamFiler::readSoftPointerId;
    using PvDwgStreamFiler::writeObjectId;
    /// Handle references with the codes of their kind: 2, 3, 4 and 5.
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    /// An H turned into the id of its handle (null when no object has it); the ownership reads
    /// report the owned object to the controller.
    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId &id) override;
    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId &id) override;
    Tavo::ErrorStatus readObjectId(KtDbObjectId &id, KtDb::ReferenceType *type) override;
    /// Every entry of the queue goes to reportReference: the owned objects an object names
    /// through no field of its layout are loaded or written as well. The queue is emptied; eOk.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;

    void openR(PvStreamBuf *buf, KtDbFilerController *controller);

    /// openR on a held buffer (PvDwgStreamFiler::openHeldR). Opened once a record: inline, the
    /// controller set as setController sets it.
    void openHeldR(PvFlatMemBuf *buf, const unsigned char *bytes, std::uint64_t length,
                   KtDbFilerController *controller, std::uint64_t slack = 0)
    {
        m_pController = controller;
        PvDwgStreamFiler::openHeldR(buf, bytes, length, slack);
    }

    void openW(PvStreamBuf *buf, KtDbFilerController *controller);
    using PvDwgStreamFiler::openR;
    using PvDwgStreamFiler::openW;
    virtual void readInitData();
    /// BS read as unsigned.
    virtual unsigned short readDwgType();
    virtual void writeDwgType(unsigned short type);
    /// The bits writeDwgType writes for type, in bits (the first at the top of the count
    /// answered): its BS here.
    virtual unsigned dwgTypeCode(unsigned short type, std::uint64_t &bits) const;
    /// Null for the null handle or a handle no object of the controller's database has.
    virtual KtDbObjectId handleToId(const KtDbHandle &handle) const;

    /// The controller queues an owned object it has not seen: only ownership references of
    /// objects that are not erased, and only with a controller.
    void reportReference(const KtDbObjectId &id, KtDb::ReferenceType type);
    /// Hands one reference to the controller of the load or save (nothing in this filer; the
    /// controller's reference queue is reached from here).
    virtual void queueReference(const KtDbObjectId &id, KtDb::ReferenceType type);
    /// Codes 4, 5, 2, 3 for the types 0..3 (0 for any other), then the handle.
    void writeBitHRef(KtDb::ReferenceType type, unsigned long long handle);
    /// The shortest reference from the object to the target: 0x40 for no target, 0x60 and
    /// 0x80 for the neighbours, an offset (codes 10, 12) or the absolute handle (code 4),
    /// whichever needs fewer bytes (ties go to the offset).
    void writeBitRelativeHRef(unsigned long long object, unsigned long long target);
    void writeObjectId(KtDbObjectId id, KtDb::ReferenceType type);
    /// Reads an H into handle and answers its reference type (code AND 3).
    KtDb::ReferenceType readBitHRef(KtDbHandle &handle);

    // The chain neighbours an R13 to R2000 save gives each entity of a block: noted while the
    // block's record is written, taken by the entity's own record.
    /// Notes them by the entity's handle; false (nothing noted) for a handle beyond reach.
    bool noteChainLinks(const KtDbObjectId &entity, const KtDbObjectId &previous,
                        const KtDbObjectId &next);
    /// The neighbours noted for entity, forgotten then; false when none are.
    bool takeChainLinks(const KtDbObjectId &entity, KtDbObjectId &previous, KtDbObjectId &next);

    struct ChainNote
    {
        KtDbObjectId previous;
        KtDbObjectId next;
        bool noted = false;
    };

    /// The notes by handle, those never taken still marked; clearChainNotes forgets them.
    const std::vector<ChainNote> &chainNotes() const { return m_chainNotes; }

    std::size_t chainNotesLeft() const { return m_chainNotesLeft; }

    void clearChainNotes();

private:
    std::vector<ChainNote> m_chainNotes;
    std::size_t m_chainNotesLeft = 0;
};

/// The 64-bit value of a handle.
PVDATABASE_EXPORT unsigned long long convertHandleToUInt64(KtDbHandle handle);
/// The 64-bit value of an id's handle.
PVDATABASE_EXPORT unsigned long long convertObjectIdToUInt64(KtDbObjectId id);
