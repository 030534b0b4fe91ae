#pragma once

// Not public: The writer of R13 to 2000 files.

#include "KtDbHandle.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgFileController.h"
#include "PvFlatMemBuf.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class PvDwgR21FSplitStreamFiler;

class KtDbDwgFiler;
class KtDbObject;
class PvDwgStreamFiler;
class PvStreamWithCrc16;

/// Writes a database as an "AC1013", "AC1014" or "AC1015" file in one forward pass, then writes
/// the file header again with the final section locators. Also the base of the later writers,
/// which call its section writers on their own section streams.
///
/// Failures inside the pass are thrown as PvErrorStatus and answered by writeDatabase as a
/// status; the caller then drops the file.
class PVDATABASE_EXPORT PvDwgFileWriter : public PvDwgFileController
{
public:
    KTRX_DECLARE_CLASS(PvDwgFileWriter)

    PvDwgFileWriter();
    ~PvDwgFileWriter() override;
    PvDwgFileWriter(const PvDwgFileWriter &) = delete;
    PvDwgFileWriter &operator=(const PvDwgFileWriter &) = delete;

    /// A writer reads nothing: null.
    KtDbObject *loadObject(std::uint64_t location) override;
    /// Found once per save among the objects in memory.
    const std::vector<KtDbObjectId> *keptSubEntities(const KtDbObjectId &owner) override;

    /// Writes the database given to startDbSaving (the argument is not used). eOk; a filing
    /// or stream failure answers its status (eOutOfMemory for a record of 1 GiB or more) and
    /// leaves the stream as far as it was written; eSomeInputDataLeftUnread when the file is
    /// complete but objects that could not be opened were left out (skippedHandles names them).
    virtual Tavo::ErrorStatus writeDatabase(KtDbDatabase *database = nullptr);
    /// Opens the object filer for writing on the data buffer; with separateHandles the
    /// references go to the handle buffer and are appended on close.
    virtual void openBitStream(bool separateHandles);
    virtual void closeBitStream();
    virtual PvDwgFSplitStreamFiler *bitStream();

    // The section writers, each at the current position of the writer's stream. They throw
    // PvErrorStatus on a failure.
    void writeFileHeader();
    void writeAuxHeader();
    void writePreviewImg(std::uint32_t base);
    void writeHeader();
    void writeClasses();
    void writeClassesDataDwg(KtDbDwgFiler *filer);
    void writeTemplate();
    void writeObjects();
    /// writeObjects' pass over the records; open is the object filer once it is open.
    void writeObjectRecords(PvStreamBuf &stream, KtDbObjectId &id, KtDb::ReferenceType &type,
                            bool &positionKnown, std::uint64_t &position,
                            PvDwgFSplitStreamFiler *&open);
    /// The record body of the current object; the status of its own fields.
    Tavo::ErrorStatus saveObject(PvDwgFSplitStreamFiler *filer);
    void writeHandles();
    void writeHandlesSection(const unsigned char *entries, std::uint32_t length);
    void writeObjFreeSpace();
    void writeSecondFileHeader();
    void writeFileDepList();
    void writeSummaryInfo();

    /// Writes value as 4 little-endian bytes at position, leaves position after them and the
    /// stream where it was.
    void updateInt32(std::uint64_t &position, std::int32_t value);
    /// 0: the object type comes from the object itself.
    int getDwgType(const KtRxClass *cls) const;
    /// The code page the file header names: the drawing's, which its 8-bit text is written in;
    /// without a database the system's.
    code_page_id fileCodePage() const;

    /// The bytes of one object map entry packed against the previous one (at most 16).
    static unsigned packEntry(const std::pair<std::uint64_t, std::uint64_t> &previous,
                              const std::pair<std::uint64_t, std::uint64_t> &current,
                              unsigned char *out);
    /// One handle record of the second header: the count of significant bytes, the index, the
    /// bytes most significant first.
    static void writeHandleRecord(KtDbDwgFiler *filer, unsigned char index, std::uint64_t value);

    /// The locator records in the order of their numbers, each only when its size is set,
    /// after their count; byte-aligned into the writer's stream.
    void writeSections(const PvDwgFileSectionsInfo &info);
    /// The same bit-coded through a filer (the second header).
    static void writeSections(PvDwgStreamFiler *filer, const PvDwgFileSectionsInfo &info);
    /// Locator records written for info.
    static int sectionCount(const PvDwgFileSectionsInfo &info);

    const PvDwgFileSectionsInfo &sectionsInfo() const { return m_sections; }

    /// Objects of the last save that could not be opened and were left out.
    const std::vector<KtDbHandle> &skippedHandles() const { return m_skipped; }

    /// The file position each written object's record starts at, by handle (the first record
    /// of a handle written twice).
    std::map<std::uint64_t, std::uint64_t> offsets() const;

protected:
    /// The stream sections are written to; throws eFilerError without one.
    PvStreamBuf &out() const;
    /// The CRC stream the writer wrapped around the output (null before writeDatabase).
    PvStreamWithCrc16 *crcStream() const;
    void setCrc(std::uint16_t crc);
    std::uint16_t crc() const;
    void writeRaw(const void *bytes, std::uint32_t count);
    void writeRC(std::uint8_t value);
    void writeRS(std::uint16_t value);
    void writeRL(std::uint32_t value);
    /// The data buffer's bytes into the stream.
    void writeDataBuffer();
    /// An object record: head (its size and, for 2010 and later files, the handle bits' size),
    /// the data buffer and the CRC of both. Answers the bytes it sent in one write straight to
    /// the stream under the CRC stream, which moved on by that many; 0 when it wrote through
    /// the plain writes instead.
    std::uint64_t writeObjectRecord(const unsigned char *head, unsigned headLength);
    /// Frames the data buffer into the stream as the section of locator record: start sentinel,
    /// the body length (and a second, zero word for 2010 and later with maintenance release 4
    /// or more), the body, its CRC and the end sentinel; records the address and size.
    void writeFramedSection(int record, const unsigned char *startSentinel,
                            const unsigned char *endSentinel, bool trailingZeros);
    /// Throws the filer's status when it is not eOk.
    static void checkFiler(const KtDbDwgFiler &filer);
    /// The status of a failed write from the exception being handled: call only within a catch
    /// block. A status, or a failure without one, gives its status (eFilerError for eOk or
    /// none); lack of memory gives eOutOfMemory. Any other exception goes on.
    static Tavo::ErrorStatus caughtWriteStatus();
    /// Closes the object being written, if any, and answers the status of a write: es when it
    /// failed, eSomeInputDataLeftUnread when objects were left out, eOk otherwise.
    Tavo::ErrorStatus endWrite(Tavo::ErrorStatus es);
    /// Forgets what an earlier write left: the section locators, the object offsets and the
    /// objects left out.
    void beginWrite();
    /// Orders the offsets by handle, the first record of a handle kept.
    void sortOffsets();
    /// Fills the kept sub-entities by owner from the objects in memory.
    void findKeptSubEntities();
    /// Empties the data, handle and strings buffers and opens filer on them for writing, the
    /// handles kept apart; reserveDataSize keeps room for the record's data size (the header and
    /// classes sections of 2007 and later files).
    void openR21Filer(PvDwgR21FSplitStreamFiler &filer, PvFlatMemBuf &strings,
                      bool reserveDataSize);

    PvDwgFSplitStreamFiler m_filer;
    PvFlatMemBuf m_data;
    PvFlatMemBuf m_handles;
    std::vector<PvStreamBuf *> m_streams;
    KtDbObject *m_pCurrentObject = nullptr;
    /// The handle and file position of each record in the order written, until writeHandles
    /// orders them by handle.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_offsets;
    /// A small object record as it goes to the file: size, data and CRC in one piece.
    std::vector<unsigned char> m_record;
    /// The stream writeObjectRecord saw last and its CRC stream (null when it is none).
    PvStreamBuf *m_recordStream = nullptr;
    PvStreamWithCrc16 *m_recordCrc = nullptr;
    PvDwgFileSectionsInfo m_sections;
    std::vector<KtDbHandle> m_skipped;
    std::uint32_t m_objectSectionStart = 0;
    /// The kept sub-entities by owner handle, once keptSubEntities has looked for them.
    std::map<std::uint64_t, std::vector<KtDbObjectId>> m_keptSubEntities;
    bool m_keptSubEntitiesFound = false;
    /// While set, writes go over bytes already written (the file header's second pass).
    bool m_overwrite = false;
    /// The classes whose record numbers writeObjects found last, where the number is one of
    /// the fixed ones (below 500), which the process-wide class map keeps for the whole save.
    /// None of them is a placeholder's class; each notes whether it is an entity's.
    static constexpr int kFixedTypes = 8;
    const KtRxClass *m_fixedTypeClass[kFixedTypes] = {};
    unsigned short m_fixedType[kFixedTypes] = {};
    bool m_fixedTypeEntity[kFixedTypes] = {};
    int m_fixedTypeNext = 0;
};
