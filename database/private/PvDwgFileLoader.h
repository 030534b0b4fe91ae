#pragma once

// Not public: the loader of R13 to 2000 files, and the section readers the later loaders reuse.

#include "KtString.h"
#include "PvDwgFileController.h"
#include "PvDwgFileWindow.h"
#include "PvVector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

class KtDbObject;
class PvDwgFSplitStreamFiler;
class PvDwgR21FSplitStreamFiler;
class PvDwgFileStreamFiler;
class PvFileIStreamBuf;
class PvDwgPageMemBuf;
class PvFlatMemBuf;
class PvStreamWithCrc16;

/// Buffers reused by nesting level: getObject answers the buffer of the next level (made with
/// 4096 bytes reserved when that level is new), release gives the last one back. Owns its buffers.
template <class T> class PvObjectPool
{
public:
    PvObjectPool() = default;
    PvObjectPool(const PvObjectPool &) = delete;
    PvObjectPool &operator=(const PvObjectPool &) = delete;

    ~PvObjectPool()
    {
        for (int i = 0; i < m_items.length(); ++i)
            delete m_items[i];
    }

    T *getObject()
    {
        if (m_inUse >= m_items.length()) {
            T *item = new T;
            item->reserve(4096);
            m_items.push_back(item);
        }
        return m_items[m_inUse++];
    }

    void release()
    {
        if (m_inUse > 0)
            --m_inUse;
    }

    int inUse() const { return m_inUse; }

    /// Puts a new item (made as getObject makes one) in the place of the last one in use and
    /// answers it: the old one is deleted with whatever it grew to.
    T *renewLast()
    {
        if (m_inUse == 0)
            return nullptr;
        T *item = new T;
        item->reserve(4096);
        delete m_items[m_inUse - 1];
        m_items[m_inUse - 1] = item;
        return item;
    }

private:
    PvVector<T *> m_items;
    int m_inUse = 0;
};

/// The loader of R13 to 2000 files ("AC1010" to "AC1015"). startDbLoading reads the file header,
/// the object map (a stub for every object, remembering where it lies), the classes and the
/// header variables; each object stays in the file until it is first opened, when the database
/// calls loadObject with its location. A damaged file throws PvErrorStatus out of the section
/// readers; the database's read path turns it into a status.
class PVDATABASE_EXPORT PvDwgFileLoader : public PvDwgInController
{
public:
    KTRX_DECLARE_CLASS(PvDwgFileLoader)

    PvDwgFileLoader();
    ~PvDwgFileLoader() override;

    /// Null.
    const wchar_t *getComment() const override;
    /// Wraps the stream in a CRC stream when the host asks for full CRC checks (the loader owns
    /// the wrapper), stores the database and the meter and reads all but the objects.
    Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                     KtDbHostApplicationProgressMeter *meter) override;
    /// Stops the meter.
    Tavo::ErrorStatus endDbLoading() override;
    /// Reads the object at a file location and answers it, or null when it cannot be read.
    /// Never throws.
    KtDbObject *loadObject(std::uint64_t location) override;
    /// A new database holding only the header variables of the file, or null.
    KtDbDatabase *loadDbHeader(KtDbHostApplicationServices *services) override;
    /// Nothing; size 0.
    Tavo::ErrorStatus getVbaProjectData(std::uint32_t &size, unsigned char *&data) override;

    /// The file header, the object map, the classes, the header variables, the measurement
    /// value and, when the database keeps it, the preview.
    virtual Tavo::ErrorStatus loadFileHeader();
    /// The header variables section (record 0).
    virtual Tavo::ErrorStatus loadHeader();
    /// The classes section (record 1).
    virtual Tavo::ErrorStatus loadClasses();
    /// The free-space record at the stream's position.
    virtual Tavo::ErrorStatus loadObjFreeSpace();

    /// The file header from offset 0: version, maintenance release, preview address, code page
    /// and the section locators.
    Tavo::ErrorStatus loadMetadata();
    /// The object map (record 2): a stub for every handle, marked as left in the file.
    Tavo::ErrorStatus loadHandles();
    /// The measurement value of a template section of size bytes at the stream's position.
    Tavo::ErrorStatus loadTemplate(std::uint32_t size);
    /// The auxiliary header at the stream's position.
    Tavo::ErrorStatus loadAuxHeader();
    /// The file dependency list at the stream's position; nothing without a manager.
    Tavo::ErrorStatus loadFileDepList();
    /// The summary information at the stream's position, given to the database's record.
    Tavo::ErrorStatus loadSummaryInfo();

    /// loadClasses and loadHeader through the given filer (opened and closed here), for the
    /// generations whose filers differ in their texts.
    Tavo::ErrorStatus loadClassesWith(PvDwgFileStreamFiler &filer);
    Tavo::ErrorStatus loadHeaderWith(PvDwgFSplitStreamFiler &filer);
    /// Reads one object record at location with filer; null when it cannot be read.
    KtDbObject *loadObject(PvDwgFSplitStreamFiler *filer, std::uint64_t location);
    /// Stores the database and the meter, forgets what an earlier load left and reads the file
    /// header; eNoDatabase without a database or a stream.
    Tavo::ErrorStatus startLoadingFileHeader(KtDbDatabase *database,
                                             KtDbHostApplicationProgressMeter *meter);
    /// As loadObject with filer, null as well when objects nest too deep or the read throws.
    KtDbObject *loadObjectCaught(PvDwgFSplitStreamFiler &filer, std::uint64_t location);
    /// Makes a new database the one being loaded and answers it when read reads the header
    /// variables into it; null, the loading reset and the database deleted, when read answers
    /// false or throws a PvException.
    KtDbDatabase *loadDbHeaderBy(const std::function<bool()> &read);
    /// Reads the object of the record the filer is open on and binds it to its stub.
    Tavo::ErrorStatus loadObjectData(PvDwgFSplitStreamFiler *filer, KtDbObject *&object);
    /// Extended data, graphics and fields of object; entity tells whether object is an entity
    /// when the caller knows it (1 or 0), -1 asks object's class.
    Tavo::ErrorStatus loadObjectDwgData(PvDwgFSplitStreamFiler *filer, KtDbObject *object,
                                        int entity = -1);

    /// The count and the locator records of the file header from loader's stream into sections.
    static Tavo::ErrorStatus loadSectionsMap(PvDwgInController *loader,
                                             PvDwgFileSectionsInfo &sections);
    /// Through readUInt8: a count byte, a code byte, then count value bytes, most significant
    /// first. A count above 8 throws eDwgNeedsRecovery.
    static void readHandleRecord(PvDwgFileStreamFiler *filer, unsigned char &code,
                                 std::uint64_t &value);

    /// Handles of the object map whose object could not be read, in the order they were met.
    const PvVector<std::uint64_t> &unreadHandles() const { return m_unreadHandles; }

    /// The object type of each record of unreadHandles that got as far as its type (0 else).
    const PvVector<unsigned short> &unreadTypes() const { return m_unreadTypes; }

    /// Reads every section through a CRC-16 stream the loader owns (set before startDbLoading).
    void setFullCrcCheck(bool check);

    /// The number of locator records of the file header.
    std::uint32_t sectionRecordCount() const { return m_sectionRecordCount; }

    /// The drawing code page of the file header.
    short fileCodePage() const { return m_fileCodePage; }

    /// The byte size of the header variables' data, and the bit position where reading them
    /// (variables and checksum fields) ended.
    std::uint32_t headerDataSize() const { return m_headerDataSize; }

    long long headerEndBit() const { return m_headerEndBit; }

    /// The save count and the kept value of the auxiliary header.
    std::uint32_t auxSaveCount() const { return m_auxSaveCount; }

    std::uint32_t auxValue() const { return m_auxValue; }

    /// Title, subject, author, keywords, comments, last saved by, revision number and hyperlink
    /// base of the summary information, then its custom properties as name, value pairs.
    const KtString &summaryText(int i) const { return m_summaryTexts[i]; }

    const PvVector<KtString> &summaryCustom() const { return m_summaryCustom; }

private:
    /// The properties and custom pairs last read, into the database's summary information.
    void giveSummaryInfo();
    /// The runtime class of objects of type (getObjectClass), and whether its own fields are
    /// filed yet (pvDbClassFilingPending). The fixed types' answers are kept for the file.
    KtRxClass *objectClassOf(unsigned short type, bool &filingPending);

    /// A fixed type's class and filing state once looked up by name (the library's own
    /// classes, which live as long as the library).
    struct FixedTypeClass
    {
        KtRxClass *cls = nullptr;
        bool filingPending = false;
        /// Objects of cls are no placeholders, no sun and no spatial filter: the loader's checks
        /// for those pass them by.
        bool plain = false;
        /// cls is an entity class.
        bool entity = false;
        /// cls is a database object class: what it makes is an object without a cast.
        bool object = false;
    };

    /// The kept record of type when object is of that fixed type's class; null otherwise.
    const FixedTypeClass *keptClassOf(unsigned short type, const KtDbObject *object) const;

    /// Whether object, read from a record of type, is of that fixed type's class and the class
    /// is plain.
    bool isPlainObject(unsigned short type, const KtDbObject *object) const;

    static constexpr unsigned short kFixedTypeCount = 83;
    FixedTypeClass m_fixedTypeClasses[kFixedTypeCount];

    /// filer as the filer of 2007 and later records, whose texts have a stream of their own;
    /// null for the others. The answer for the filer class last asked about is kept.
    PvDwgR21FSplitStreamFiler *textsFilerOf(PvDwgFSplitStreamFiler *filer);

    const KtRxClass *m_textsFilerClass = nullptr;
    bool m_textsFilerHasTexts = false;

    /// s as the mapped file stream it is, read without a call for each step; null for any
    /// other stream (a class derived from the file stream too) and a file read unmapped. The
    /// answer for the stream class last asked about is kept.
    PvFileIStreamBuf *mappedFileOf(PvStreamBuf *s);
    /// s as the 2004 or 2007 section stream it is, whose reads inside a page are taken without
    /// a call for each step; null for any other stream. Kept alike.
    PvDwgPageMemBuf *sectionPagesOf(PvStreamBuf *s);
    const std::type_info *m_streamType = nullptr;
    bool m_streamIsFile = false;
    bool m_streamIsSection = false;
    bool m_streamIsR21Section = false; // with m_streamIsSection

protected:
    /// Objects nested deeper than this while one is read mean a reference cycle in a damaged
    /// file.
    static constexpr int kMaxObjectNesting = 64;

    /// The stream as a CRC stream, or null when it is not wrapped.
    PvStreamWithCrc16 *crcStream() const { return m_pCrcStream; }

    /// Sets the CRC of a CRC stream; nothing otherwise.
    void setCrc(std::uint16_t crc);
    /// Takes the code page of the file header (fileCodePage) as the drawing's, before any text
    /// is read, when it is one the text conversions know; else the drawing keeps the system's.
    void adoptFileCodePage();
    /// Reads the class records from the filer's position up to end (in bits) and adds each class
    /// the database does not know yet, raising the highest class number. eDwgNeedsRecovery when a
    /// record makes no progress or runs past the data; defined for the stream filer of the older
    /// files and the split filer of 2007 files.
    template <class Filer> Tavo::ErrorStatus readClassRecords(Filer &filer, long long end);
    /// The classes and the header variables of 2007 and later files from the section data in the
    /// scratch buffer, read with the 2007 filer (opened and closed here). The header keeps where
    /// its reading ended. Throws PvErrorStatus when a section cannot be read.
    Tavo::ErrorStatus readR21Classes();
    Tavo::ErrorStatus readR21Header();

    /// The object filer for the nesting level about to be read: made on the level's first record
    /// and kept for the records that follow, so that its streams are made once a level and not
    /// once a record. Each record starts it with the status and the object of a new filer.
    template <class Filer> Filer &objectFiler()
    {
        const std::size_t level = std::size_t(m_objectBuffers.inUse());
        if (level >= m_objectFilers.size())
            m_objectFilers.resize(level + 1);
        KeptFiler &kept = m_objectFilers[level];
        if (kept.filer == nullptr || kept.type != &typeid(Filer)) {
            kept.filer.reset(new Filer);
            kept.type = &typeid(Filer);
            return *static_cast<Filer *>(kept.filer.get());
        }
        Filer &filer = *static_cast<Filer *>(kept.filer.get());
        filer.prepareReuse();
        return filer;
    }

    PvObjectPool<PvFlatMemBuf> m_objectBuffers;
    PvDwgFileWindow m_fileWindow; // the records read from a mapped file
    PvStreamWithCrc16 *m_pCrcStream = nullptr;
    PvVector<std::uint64_t> m_unreadHandles;
    PvVector<unsigned short> m_unreadTypes;
    bool m_fullCrcCheck = false;
    /// Where objects end when the object map lies in a stream of its own (0: at the map).
    std::uint64_t m_objectLimit = 0;
    std::uint32_t m_sectionRecordCount = 0;
    short m_fileCodePage = 0;
    std::uint32_t m_headerDataSize = 0;
    long long m_headerEndBit = 0;
    std::uint32_t m_auxSaveCount = 0;
    std::uint32_t m_auxValue = 0;
    KtString m_summaryTexts[8];
    PvVector<KtString> m_summaryCustom;

private:
    struct KeptFiler
    {
        const std::type_info *type = nullptr;
        std::unique_ptr<PvDwgFSplitStreamFiler> filer;
    };

    // Last, so that the filers go before the buffers they were open on.
    std::vector<KeptFiler> m_objectFilers;
};
