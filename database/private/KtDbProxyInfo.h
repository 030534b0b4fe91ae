#pragma once

// Not public: what a placeholder keeps of an object whose class is not available.

#include "KtDb.h"
#include "KtDbDwgVersion.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <vector>

class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbFilerController;
class KtDbObject;
class KtDbProxyClass;
class KtRxClass;
struct resbuf;

/// A run of bits: whole bytes, the last one partly used (its bits at the top).
struct PVDATABASE_EXPORT KtDbProxyBits
{
    std::vector<unsigned char> bytes;
    std::uint64_t bitCount = 0;

    bool empty() const { return bitCount == 0; }

    void clear()
    {
        bytes.clear();
        bitCount = 0;
    }
};

/// The data, references and class of an object kept by a placeholder, written back unchanged
/// when the drawing is saved in the data's own format, as a proxy record otherwise, and turned
/// back into an object of its class once that class is available. Copyable; the class record
/// is borrowed from the database's class dictionary.
class PVDATABASE_EXPORT KtDbProxyInfo
{
public:
    struct Reference
    {
        KtDbObjectId id;
        int type = KtDb::kSoftPointerRef;
    };

    /// The class number the placeholders of entities and objects are filed under.
    static constexpr unsigned int kProxyEntityClass = 498;
    static constexpr unsigned int kProxyObjectClass = 499;

    KtDbProxyInfo();
    ~KtDbProxyInfo();
    KtDbProxyInfo(const KtDbProxyInfo &other);
    KtDbProxyInfo &operator=(const KtDbProxyInfo &other);

    // DWG and DXF forms of the proxy part of the owner's fields.
    /// The filer's error, eOk otherwise.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer, KtDbObject *owner);
    /// A placeholder's read from a drawing file: its class as the file names it, this data, then
    /// its return to that class when it came as a placeholder of a class now available.
    Tavo::ErrorStatus dwgInPlaceholder(KtDbDwgFiler *filer, KtDbObject *placeholder);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, const KtDbObject *owner) const;
    /// Whether filer makes an in-memory copy of an object (copy, translation and clone filers):
    /// such a copy carries the whole proxy part.
    static bool isMemoryCopyFiler(const KtDbDwgFiler *filer);
    /// The whole proxy part through an in-memory copy: class, format, data, texts and the
    /// references, these through the filer's typed id operations so that a clone walk and a
    /// translation see them. The filer's status.
    Tavo::ErrorStatus copyOut(KtDbDwgFiler *filer) const;
    /// Reads what copyOut wrote. The class record is the owner's database's of the same class
    /// name, recorded there when missing.
    Tavo::ErrorStatus copyIn(KtDbDwgFiler *filer, KtDbObject *owner);
    /// Whether filer only gathers the references of what is written (purge, count and id
    /// filers): the references kept are then written to it as ids of their kinds.
    static bool isReferenceFiler(const KtDbDwgFiler *filer);
    /// Writes every reference kept through the filer's id write of its kind. The filer's status.
    Tavo::ErrorStatus fileReferences(KtDbDwgFiler *filer) const;
    /// eNoClassId for a class name or number without record (what was read before is kept),
    /// eInvalidDxfCode for a bit count beyond the chunks that followed it, else the filer's
    /// status.
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer, KtDbObject *owner);
    /// eNotImplementedYet when the owner's DXF items cannot be copied; the filer's error.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, const KtDbObject *owner) const;
    /// Keeps every item up to the next object or the extended data as the class's DXF data.
    Tavo::ErrorStatus dxfInUnknownObjectFields(KtDbDxfFiler *filer);

    /// Recomputes whether the data goes to the filer's target as it is.
    void adjustProxyForSave(KtDbDwgFiler *filer) const;
    void adjustProxyForSave(KtDbDxfFiler *filer) const;

    // Round trip through pre-R2000 files.
    /// Attaches the round-trip extended data and switches to the wrapper class for versions
    /// up to R14 when the data is newer; walks the owned objects. eOk.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData);
    /// Takes the round-trip data back and tries the conversion. eNullPtr without input filer
    /// when round-trip data was found; eOk otherwise.
    Tavo::ErrorStatus composeForLoad(KtDbObject *owner, int fileType, KtDb::KtDbDwgVersion version);
    /// Replaces the owner by a new object of the original class. eOk when nothing was to be
    /// done or it succeeded; eObjectToBeDeleted when the data did not parse: the owner is
    /// then permanently erased.
    Tavo::ErrorStatus turnToOriginalObject(KtDbObject *owner, KtDbFilerController *controller);
    /// Takes round-trip data out of the owner's extended data; true when found.
    bool processXData();
    /// After a save, gives owner (this information's placeholder) back the class and the
    /// extended data it had before the save attached its round-trip data; nothing when none
    /// is attached.
    void takeBackRoundTripData(KtDbObject *owner);

    /// Cuts the string part (the texts and the length trailer at the end of data of version
    /// 26 and later) off data into strings. False for a trailer that points outside the data:
    /// both are then left as they were.
    static bool extractStrData(KtDbProxyBits &data, KtDbProxyBits &strings);
    /// Appends strings and a fresh length trailer to data (a single 0 bit for no strings).
    static void appendStrData(KtDbProxyBits &data, const KtDbProxyBits &strings);

    void setDrawingFormat(KtDb::KtDbDwgVersion version, KtDb::MaintenanceReleaseVersion release);
    KtDb::KtDbDwgVersion drawingFormat(KtDb::MaintenanceReleaseVersion *release = nullptr) const;

    std::uint32_t rawDrawingFormat() const { return m_drawingFormat; }

    /// The DXF record name of the owner: the record's when unchanged, else cls's, else "".
    const wchar_t *classDxfName(const KtRxClass *cls) const;
    /// For a file filer, the record of the class number the filer announced for the object.
    void setOriProxyClassByDwgFiler(KtDbDwgFiler *filer);
    /// True without record or class name, else whether the record's class is registered.
    bool cameAsProxy() const;

    // Fields.
    const std::vector<Reference> &references() const { return m_references; }

    std::vector<Reference> &references() { return m_references; }

    const KtDbProxyBits &data() const { return m_data; }

    KtDbProxyBits &data() { return m_data; }

    const KtDbProxyBits &stringData() const { return m_stringData; }

    KtDbProxyBits &stringData() { return m_stringData; }

    std::uint32_t originalClassNumber() const { return m_originalClassNumber; }

    void setOriginalClassNumber(std::uint32_t number) { m_originalClassNumber = number; }

    bool isDataDxf() const { return m_dataIsDxf; }

    void setDataIsDxf(bool isDxf) { m_dataIsDxf = isDxf; }

    bool isUnchanged() const { return m_unchanged; }

    bool isRoundTripAttached() const { return m_roundTripAttached; }

    KtDbProxyClass *originalClass() const { return m_pOriginalClass; }

    void setOriginalClass(KtDbProxyClass *record) { m_pOriginalClass = record; }

    KtDbObject *owner() const { return m_pOwner; }

    void setOwner(KtDbObject *owner) { m_pOwner = owner; }

    /// The graphics bytes the last DXF read collected (92/160 and their chunks).
    const std::vector<unsigned char> &dxfGraphics() const { return m_dxfGraphics; }

    /// The data-storage records of the object, in their order, as a 2013 DWG file gave them
    /// with it; a save of that format lends them to its data-storage section.
    const std::vector<std::vector<unsigned char>> &dsRecords() const { return m_dsRecords; }

    std::vector<std::vector<unsigned char>> &dsRecords() { return m_dsRecords; }

private:
    bool findRoundTripData();
    /// Hands the objects the data points to and that belong to owner to the save's queue.
    void queueOwnedPointees(KtDbDwgFiler *filer, const KtDbObject *owner) const;
    /// Writes the sub-entities the filer's writer keeps for owner, which no reference names, as
    /// owned by the record.
    Tavo::ErrorStatus writeKeptSubEntities(KtDbDwgFiler *filer, const KtDbObject *owner) const;
    /// Copies the DXF groups kept in the data to filer.
    Tavo::ErrorStatus writeDxfItems(KtDbDxfFiler *filer) const;
    /// The kept DXF groups coded again with their texts in the data (the ids keep their order).
    KtDbProxyBits dxfDataWithInlineTexts() const;
    /// turnToOriginalObject for data from DXF: the new object reads the kept groups.
    Tavo::ErrorStatus turnDxfToOriginalObject(KtDbObject *owner, KtRxClass *cls, KtDbDatabase *db,
                                              KtDbFilerController *controller);

    std::vector<Reference> m_references;
    KtDbProxyBits m_data;
    KtDbProxyBits m_stringData;
    std::uint32_t m_drawingFormat;
    std::uint32_t m_originalClassNumber = 0;
    bool m_dataIsDxf = false;
    mutable bool m_unchanged = true;
    bool m_roundTripAttached = false;
    KtDbProxyClass *m_pOriginalClass = nullptr;
    KtDbObject *m_pOwner = nullptr;
    std::vector<unsigned char> m_dxfGraphics;
    std::vector<std::vector<unsigned char>> m_dsRecords;
};

/// The class number of the object a DWG filer is reading, as its loader announces it before
/// the object's fields (kKtDbNoClassId, 0xFFFF, takes the announcement back). Unannounced
/// filers answer 0xFFFF.
PVDATABASE_EXPORT void pvDbAnnounceObjectClass(const KtDbDwgFiler *filer,
                                               unsigned short classNumber);
PVDATABASE_EXPORT unsigned short pvDbAnnouncedObjectClass(const KtDbDwgFiler *filer);
