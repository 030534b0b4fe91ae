#pragma once

// The controller one load or save of a drawing shares between all its filers, and the factory
// that picks the loader of a file or the writer of a generation.

#include "KtDb.h"
#include "KtDbDwgVersion.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvDbDwgVersionText.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <vector>

class KtDbAuditInfo;
class KtDbDatabase;
class KtDbHostApplicationProgressMeter;
class KtDbHostApplicationServices;
class KtDbObject;
class KtRxClass;
class PvDbObjectIdRefList;
class PvStreamBuf;
class PvThumbnailImage;

/// What one load or save shares: the stream, the file generation, the database, the progress
/// meter, the owned objects still to be read and the translation between DWG class numbers and
/// runtime classes. Every loader and writer derives from it; filers without a loader make a plain
/// one as their default. The virtual order is part of the interface.
class PVDATABASE_EXPORT KtDbFilerController : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtDbFilerController)

    /// Version 31, maintenance release 8, highest class number 499, everything else empty.
    KtDbFilerController();
    ~KtDbFilerController() override;
    KtDbFilerController(const KtDbFilerController &) = delete;
    KtDbFilerController &operator=(const KtDbFilerController &) = delete;

    /// Stores the stream (not owned).
    virtual Tavo::ErrorStatus openR(PvStreamBuf *stream);
    /// Stores the stream and the preview image (neither owned).
    virtual Tavo::ErrorStatus openW(PvStreamBuf *stream, PvThumbnailImage *preview);
    /// Sets the meter's limit to the database's approximate object count and starts it with
    /// "Saving: <name>" (an empty text for a missing name or one over 200 characters); nothing
    /// without a meter.
    virtual void startProgressMeter(KtDbDatabase *database, const wchar_t *fileName);
    /// Stops the meter, if any.
    virtual void endProgressMeter();
    /// Nothing in the base; eOk.
    virtual Tavo::ErrorStatus loadPreviewImg(PvThumbnailImage *image);
    /// Nothing in the base; eOk.
    virtual Tavo::ErrorStatus getPreviewImg(PvThumbnailImage *image);
    /// Null in the base.
    virtual const wchar_t *getComment() const;
    /// Stores the database and the meter; eOk.
    virtual Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                             KtDbHostApplicationProgressMeter *meter);
    /// Stops the meter; eOk.
    virtual Tavo::ErrorStatus endDbLoading();
    /// With a database: stores it, clears its stubs' ownership marks, stores the meter and starts
    /// it. eOk; eNoDatabase for a null database.
    virtual Tavo::ErrorStatus startDbSaving(KtDbDatabase *database,
                                            KtDbHostApplicationProgressMeter *meter);
    /// Stops the meter; eOk.
    virtual Tavo::ErrorStatus endDbSaving();
    /// Reads the object at a file location; null in the base.
    virtual KtDbObject *loadObject(std::uint64_t location);
    /// True in the base.
    virtual bool supportsPartialLoading() const;
    virtual void setAuditInfo(KtDbAuditInfo *info);
    virtual KtDbAuditInfo *getAuditInfo() const;
    /// Nothing in the base.
    virtual void setPassword(const wchar_t *password);
    /// Reads the header into a new database; null (no database) in the base.
    virtual KtDbDatabase *loadDbHeader(KtDbHostApplicationServices *services);
    /// The placeholders of sub-entities kept from a DXF file that belong to owner but stand in
    /// no chain of its own, in handle order, and, for an owner that is itself such a
    /// placeholder, its sequence end last: what a save writes in the owner's chain. Null when
    /// there are none; only writers know them.
    virtual const std::vector<KtDbObjectId> *keptSubEntities(const KtDbObjectId &owner);

    /// The loader for the file on stream, opened on it with the file's generation, or null with
    /// status set: eBadDwgHeader (no "AC" start, unknown or unterminated version text),
    /// eUnsupportedFileFormat ("AC402a", a later generation than 2013, or a file before 2004 when
    /// refusePre2004 is set). The stream is not owned.
    static KtDbFilerController *
    createFilerController(PvStreamBuf *stream, Tavo::ErrorStatus &status, bool refusePre2004);
    /// A new writer for the generation, not yet opened (caller owns it), or null for one without
    /// writer (only 20, 21, 23, 25, 27, 29 and 31 have one).
    static KtDbFilerController *createFilerControllerForWrite(int version);

    /// The runtime class for an object type number read from a file; null for none.
    KtRxClass *getObjectClass(unsigned short type) const;
    /// The class of a custom class number in the database's class dictionary, or null.
    KtRxClass *getClass(unsigned short classNumber) const;
    /// The same by class name.
    KtRxClass *getClass(const wchar_t *className) const;
    /// The database's class number for cls; 0 without a database.
    unsigned short getClassId(const KtRxClass *cls) const;
    /// Does nothing.
    void addClass(KtRxClass *cls, int flag);

    /// Marks hard-pointer targets and queues owned objects that have not been seen yet.
    void addReference(const KtDbObjectId &id, KtDb::ReferenceType type);
    /// Reads in the queued objects (nothing for a null id).
    void findOwner(const KtDbObjectId &id);
    /// Reads in every queued object, also those queued while reading.
    void flushInObjectAndClearList();
    /// Clears the hard-pointer and ownership-seen marks of every stub; nothing for null.
    static void clearOwnershipCheckFlags(KtDbDatabase *database);
    /// Walks the records of every symbol table of the database.
    static void updateTableIndices(KtDbDatabase *database);
    /// Walks the records of one table, skipping erased ones; no index is stored.
    void updateTableIndices(const KtDbObjectId &tableId, int index);
    /// 0: no per-record index is kept.
    int symbolRecordIndex(const KtDbObjectId &id) const;

    /// Ids waiting to be read in.
    std::uint64_t pendingCount() const;

    /// The list of entries waiting: the walk's queue of the ownership walks.
    PvDbObjectIdRefList &referenceList() const { return *m_pReferences; }

    // The pending list read and fed in order, for the filers that gather references.
    /// Appends (id, type) as it is: no seen test, no mark.
    void appendReference(const KtDbObjectId &id, KtDb::ReferenceType type);
    /// Takes the oldest pending entry; false when the list is empty.
    bool takeReference(KtDbObjectId &id, KtDb::ReferenceType &type);

    void pmStart(const wchar_t *text);
    void pmStop();
    void pmMeterProgress();
    void pmSetLimit(int limit);

    PvStreamBuf *stream() const { return m_pStream; }

    /// A loader may put a wrapper in place of the stream it was opened on.
    void setStream(PvStreamBuf *stream) { m_pStream = stream; }

    int dwgVersion() const { return m_version; }

    void setDwgVersion(int version) { m_version = version; }

    int maintenanceRelease() const { return m_maintenanceRelease; }

    void setMaintenanceRelease(int release) { m_maintenanceRelease = release; }

    KtDbDatabase *database() const { return m_pDatabase; }

    void setDatabase(KtDbDatabase *database) { m_pDatabase = database; }

    /// While set, loaders take no progress step per object read.
    bool suppressProgress() const { return m_suppressProgress; }

    void setSuppressProgress(bool flag) { m_suppressProgress = flag; }

    /// Whether text may be converted from the drawing's code page.
    bool convertCodePage() const { return m_convertCodePage; }

    void setConvertCodePage(bool flag) { m_convertCodePage = flag; }

    PvThumbnailImage *previewImage() const { return m_pPreview; }

    KtDbHostApplicationProgressMeter *progressMeter() const { return m_pMeter; }

    const KtString &fileName() const { return m_fileName; }

    void setFileName(const wchar_t *name) { m_fileName = name ? name : L""; }

    /// The highest class number in use; the first custom class gets the next one (500).
    std::uint32_t lastClassNumber() const { return m_lastClassNumber; }

    void setLastClassNumber(std::uint32_t number) { m_lastClassNumber = number; }

private:
    PvStreamBuf *m_pStream = nullptr;
    int m_version = KtDb::kDwgAC1027;
    int m_maintenanceRelease = KtDb::kMaintenanceReleaseCurrent;
    KtDbDatabase *m_pDatabase = nullptr;
    bool m_suppressProgress = false;
    bool m_convertCodePage = false;
    PvDbObjectIdRefList *m_pReferences;
    PvThumbnailImage *m_pPreview = nullptr;
    KtDbAuditInfo *m_pAuditInfo = nullptr;
    KtDbHostApplicationProgressMeter *m_pMeter = nullptr;
    KtString m_fileName;
    std::uint32_t m_lastClassNumber = 499;
};
