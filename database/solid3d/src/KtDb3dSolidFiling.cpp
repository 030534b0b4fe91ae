// The 3D solid in drawing files: the history id after the modeler fields, and its way through
// older formats, which have no field for it.

#include "KtDb3dSolidImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtDbUndeadObject.h"
#include "KtDbXrecord.h"
#include "KtDwgFileHandle.h"
#include "TavoResBuf.h"

#include <cwchar>

namespace {

// Files the id of the history object a solid owns, and carries it through formats that have no
// field for it. Before a save, decomposeForSave either leaves a too new history out or lets the
// history object be replaced for the file, and for the oldest formats it also stores the history's
// handle in an xrecord of the extension dictionary. The field writers then ask filedHistoryId what
// to write. composeForLoad turns such a record back into the id and removes it, both after a load
// and when a save is taken back. Two flags, m_historyLeftOut and m_addedRoundTrip, tie the save to
// that taking back.
constexpr const wchar_t *kSolidSubclass = L"AcDb3dSolid";
// The three markers split the round-trip chain into its parts; the reader expects them in exactly
// this order, though it ignores case.
constexpr const wchar_t *kSolidHistMarker = L"ACAD_SOLID_HIST";
constexpr const wchar_t *kSolidHistMarker1 = L"ACAD_SOLID_HIST1";
constexpr const wchar_t *kSolidHistMarker2 = L"ACAD_SOLID_HIST2";

// The first file version with the history field (2007).
constexpr int kSolidHistoryFieldAfter = 25;
// The newest version a save drops a newer history object for (2007 and its intermediates).
constexpr int kSolidHistoryDropUpTo = 28;
// Histories of this format or later (2010) are unknown to 2007 and older files.
constexpr int kSolidHistoryNewFormat = 28;

bool solidIsMarker(const resbuf *rb, const wchar_t *text)
{
    // The null test comes first, so a chain that ends early is simply a mismatch and the reader
    // needs no check of its own before a marker.
    return rb && rb->restype == 102 && rb->resval.rstring
           && wcscasecmp(rb->resval.rstring, text) == 0;
}

} // namespace

// ---- DWG ------------------------------------------------------------------------------------

KtDbObjectId KtDb3dSolidImp::filedHistoryId(int filerType) const
{
    // Only the file filer is told there is no history. Other filer types still get the real id,
    // and m_historyId itself is never cleared for a save.
    if (m_historyLeftOut && filerType == KtDb::kFileFiler)
        return KtDbObjectId();
    return m_historyId;
}

Tavo::ErrorStatus KtDb3dSolidImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, false);
    // The modeler fields come first in the stream, as dwgOutFields writes them. Reading in another
    // order would take their data for the id.
    const Tavo::ErrorStatus es = KtDbModelerGeometryImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // This must stay the same test as in dwgOutFields. At version 25 nothing is read, from 26 on
    // one id is; if the two sides differed, the reader would fall out of step with the data.
    if (filerVersion(filer) > kSolidHistoryFieldAfter) {
        try {
            // The id is read into a local, so m_historyId changes only after a read that
            // succeeded.
            KtDbHardOwnershipId id;
            if (filer->readHardOwnershipId(&id) == Tavo::eOk)
                m_historyId = id;
        } catch (...) {
            // A history id that cannot be read leaves the solid without history.
        }
    }
    // Trouble the filer has recorded still reaches the caller here, although a failed read of the
    // id was passed over above.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb3dSolidImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbModelerGeometryImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A null id is written as well, so the field is there in every file of these versions. The
    // result is dropped because the filer's status is returned below.
    if (filerVersion(filer) > kSolidHistoryFieldAfter)
        (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(filedHistoryId(filer->filerType())));
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dSolidImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, false);
    const Tavo::ErrorStatus es = KtDbModelerGeometryImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this subclass marker, as in files of older versions, m_historyId stays untouched.
    if (filer->atSubclassData(kSolidSubclass)) {
        resbuf rb{};
        if (filer->readResBuf(&rb) == Tavo::eOk && rb.restype == 350) {
            KtDbObjectId id;
            // A zero name means no history: the lookup is skipped, and the null id is still
            // stored, replacing any earlier one.
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            m_historyId = id;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb3dSolidImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbModelerGeometryImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Marker and id are written together or not at all, in the order dxfInFields reads them.
    if (filerVersion(filer) > kSolidHistoryFieldAfter) {
        (void)filer->writeString(100, kSolidSubclass);
        (void)filer->writeObjectId(350, filedHistoryId(filer->filerType()));
    }
    return filer->filerStatus();
}

// ---- The history round trip -----------------------------------------------------------------

resbuf *KtDb3dSolidImp::historyRoundTripChain() const
{
    long long name[2] = {0, 0};
    (void)ktdbGetHqsName(name, m_historyId);
    KtDbHandle handle;
    getKtDbHandle(handle);
    // Group 90 holds a 32-bit integer, so only the low half of the solid's own handle is kept.
    // Handle 0x1A2B is stored as 6699.
    const auto low = static_cast<int>(static_cast<std::uint32_t>(handle.value() & 0xFFFFFFFFu));
    // The list is six items long, and readHistoryRoundTripChain walks it item by item, so both
    // must change together. The caller owns the list and releases it.
    return ktutBuildList(102, kSolidHistMarker, 360, name, 102, kSolidHistMarker1, 90, 0, 102,
                         kSolidHistMarker2, 90, low, RB_NONE);
}

bool KtDb3dSolidImp::readHistoryRoundTripChain(const resbuf *chain, std::uint64_t ownHandle,
                                               KtDbObjectId &historyId)
{
    // Cleared first, so every early return below leaves a null id. The result tells only whether
    // the form is right; the id tells whether there is a history to take.
    historyId.setNull();
    const resbuf *rb = chain;
    if (!solidIsMarker(rb, kSolidHistMarker))
        return false;
    rb = rb->rbnext;
    if (!rb || rb->restype != 360)
        return false;
    // The id is looked up here but held back until the solid's handle at the end of the chain has
    // been compared.
    KtDbObjectId id;
    (void)ktdbGetObjectId(id, rb->resval.rlname);
    rb = rb->rbnext;
    if (!solidIsMarker(rb, kSolidHistMarker1))
        return false;
    rb = rb->rbnext;
    // Only the presence of this number is checked; its value is not looked at.
    if (!rb || rb->restype != 90)
        return false;
    rb = rb->rbnext;
    if (!solidIsMarker(rb, kSolidHistMarker2))
        return false;
    rb = rb->rbnext;
    if (!rb || rb->restype != 90)
        return false;
    // A handle past 32 bits matches no stored value.
    const std::int32_t own =
            (ownHandle >> 32) != 0
                    ? -1
                    : static_cast<std::int32_t>(static_cast<std::uint32_t>(ownHandle));
    // The history goes only to the solid that wrote the record. With 6699 stored, a solid of
    // handle 0x1A2C compares 6700 and gets no id, yet the chain still counts as well formed. Items
    // after this one are ignored.
    if (rb->resval.rlong == own)
        historyId = id;
    return true;
}

void KtDb3dSolidImp::writeHistoryRoundTrip()
{
    // An xrecord of that name already there is the solid's own from an earlier save: it is
    // filled again, and only one made here is taken out after the write.
    const KtDbObjectId dictionaryId = extensionDictionary();
    // This has to be settled before createXrecord, because afterwards a record of that name exists
    // in either case.
    bool present = false;
    if (!dictionaryId.isNull()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead, nullptr) == Tavo::eOk) {
            KtDbObjectId existing;
            if (KtDbDictionary *dictionary = KtDbDictionary::cast(object))
                present = dictionary->getAt(kRoundTripXrecordName, existing) == Tavo::eOk;
            (void)object->close();
        }
    }
    // When no record can be had, the save goes on without one; the method reports nothing.
    KtDbXrecord *xrecord = createXrecord(facade(), kRoundTripXrecordName);
    if (!xrecord)
        return;
    // setFromRbChain gets the list by reference and does not take it over, so it is released here.
    if (resbuf *chain = historyRoundTripChain()) {
        (void)xrecord->setFromRbChain(*chain, database());
        (void)ktutRelRb(chain);
    }
    (void)xrecord->close();
    // The flag keeps takeBackAfterSave from being asked for twice; composeForLoad resets it when
    // the save is taken back.
    if (!present && !m_addedRoundTrip) {
        m_addedRoundTrip = true;
        takeBackAfterSave();
    }
}

// ---- Saving to older formats ----------------------------------------------------------------

bool KtDb3dSolidImp::leaveOutNewerHistory(KtDbObject *history, int target)
{
    // Only an object that casts to KtDbUndeadObject and has proxy info can be left out. For any
    // other history the answer is false and the caller goes on to decomposeHistory.
    if (target > kSolidHistoryDropUpTo || !KtDbUndeadObject::cast(history))
        return false;
    const KtDbProxyInfo *info = pvDbProxyInfoOf(history);
    if (!info)
        return false;
    // The low 16 bits hold the format used here, and clearing the two lowest bits rounds it down
    // to a multiple of four. Format 29 becomes 28 and is left out; 27 becomes 24 and is kept.
    const int format = static_cast<int>(info->drawingFormat()) & 0xFFFF;
    if ((format & ~3) < kSolidHistoryNewFormat)
        return false;
    // The older file cannot hold it: it is left out of the file (the solid writes no id for
    // it, so nothing leads the writer to it) and the drawing keeps both.
    if (!m_historyLeftOut) {
        m_historyLeftOut = true;
        takeBackAfterSave();
    }
    return true;
}

void KtDb3dSolidImp::decomposeHistory(KtDbObject *history, KtDb::KtDbDwgVersion version)
{
    // The history object arrives open for write, and every path below either closes it or gives it
    // up, so the caller must not use it afterwards. Its decomposeForSave can answer with nothing,
    // with an object already in the database named by id, or with a new object.
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchangeXData = false;
    (void)history->decomposeForSave(version, replacement, replacementId, exchangeXData);
    // With neither an object nor an id offered, the history is filed as it is.
    if (!replacement && replacementId.isNull()) {
        (void)history->downgradeOpen();
        (void)history->close();
        return;
    }
    if (!replacement) {
        // The object of the replacement id stands in for the history object in the file.
        if (history->swapIdWith(replacementId, exchangeXData, false) != Tavo::eOk) {
            KtDbObject *made = nullptr;
            if (ktdbOpenKtDbObject(made, replacementId, KtDb::kForWrite, nullptr) == Tavo::eOk) {
                (void)made->erase(true);
                (void)made->close();
            }
            (void)history->close();
            return;
        }
        (void)history->erase(true);
        (void)history->close();
        return;
    }
    // The replacement takes the history object's id for the file; the drawing gets the history
    // object back after the write.
    const KtDbObjectId id = history->objectId();
    // The id is read beforehand because after the hand-over it belongs to the replacement.
    // eObjectToBeDeleted is the success status here: the history has left the database and needs a
    // new owner, either the database's save bookkeeping or the delete below.
    if (history->handOverTo(replacement, exchangeXData, false) == Tavo::eObjectToBeDeleted) {
        if (KtDbImpDatabase *db = KtDbImpDatabase::of(database()))
            db->noteTurnedForSave(id, history, exchangeXData, false);
        else
            delete history;
        (void)replacement->close();
        return;
    }
    // The hand-over did not happen, so the replacement never entered the database and is freed
    // here, while the history keeps its id.
    delete replacement;
    (void)history->close();
}

Tavo::ErrorStatus KtDb3dSolidImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                   KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                   bool &exchangeXData)
{
    const Tavo::ErrorStatus es =
            KtDbModelerGeometryImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    // A solid outside a database or without a history is done here, before the version test below.
    // Saving one to a version below 17 is thus not refused on account of the history.
    if (!database() || m_historyId.isNull())
        return Tavo::eOk;
    const int target = static_cast<int>(version);
    if (target < 17)
        return Tavo::eUnsupportedFileFormat;
    KtDbObject *history = nullptr;
    // A history that cannot be opened does not stop the save; the solid is filed with the id it
    // has.
    if (ktdbOpenKtDbObject(history, m_historyId, KtDb::kForWrite, nullptr) != Tavo::eOk || !history)
        return Tavo::eOk;
    // Once the history is left out there is neither a round-trip record nor a replacement to make,
    // so the method ends here.
    if (target <= kSolidHistoryDropUpTo && leaveOutNewerHistory(history, target)) {
        (void)history->downgradeOpen();
        (void)history->close();
        return Tavo::eOk;
    }
    // This is the counterpart of the test in the field writers. For target 25 the record is
    // written and no field; for 26 the field is written and no record.
    if (target <= kSolidHistoryFieldAfter)
        writeHistoryRoundTrip();
    decomposeHistory(history, version);
    return Tavo::eOk;
}

// ---- Loading --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dSolidImp::composeForLoad(KtDbObject *object, int fileType,
                                                 KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = KtDbModelerGeometryImp::composeForLoad(object, fileType, version);
    if (es != Tavo::eOk)
        return es;
    KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    // The method runs for a real load and also when a save is taken back; the flags and the
    // reference for the loader depend on which it is.
    const bool takingBack = db && db->isTakingBackSave();
    if (takingBack || m_historyLeftOut)
        m_historyLeftOut = false;
    // Unlike m_historyLeftOut, this flag survives an ordinary load and is cleared only when the
    // save is taken back.
    if (takingBack)
        m_addedRoundTrip = false;

    const KtDbObjectId dictionaryId = extensionDictionary();
    if (dictionaryId.isNull())
        return Tavo::eOk;
    KtDbObject *opened = nullptr;
    // Opened for write because the record's entry is removed from it below.
    if (ktdbOpenKtDbObject(opened, dictionaryId, KtDb::kForWrite, nullptr) != Tavo::eOk)
        return Tavo::eOk;
    KtDbDictionary *dictionary = KtDbDictionary::cast(opened);
    KtDbObject *found = nullptr;
    if (!dictionary || dictionary->getAt(kRoundTripXrecordName, found, KtDb::kForWrite) != Tavo::eOk
        || !found) {
        (void)opened->close();
        return Tavo::eOk;
    }
    // Stays false when the entry is no xrecord at all; it is then removed like a malformed one and
    // reported as eInvalidInput.
    bool wellFormed = false;
    if (KtDbXrecord *xrecord = KtDbXrecord::cast(found)) {
        resbuf *chain = nullptr;
        (void)xrecord->rbChain(&chain, database());
        KtDbHandle handle;
        getKtDbHandle(handle);
        KtDbObjectId id;
        wellFormed = readHistoryRoundTripChain(chain, handle.value(), id);
        // A well-formed record with another solid's handle yields a null id, and m_historyId is
        // left alone.
        if (wellFormed && !id.isNull()) {
            (void)assertWriteEnabled(false, false);
            m_historyId = id;
            // The loader reads the history object together with the solid.
            KtDbDatabase *owner = database();
            // While a save is taken back no file is being read in, so the input stays null and no
            // reference is added.
            KtDwgFileHandle *input = owner && !takingBack ? owner->inputFiler() : nullptr;
            if (fileType == 0 && input) {
                if (KtDbFilerController *controller = input->controller())
                    controller->addReference(id, KtDb::kHardOwnershipRef);
            }
        }
        (void)ktutRelRb(chain);
    }
    // A record of another form goes all the same: it was never the drawing's.
    (void)found->erase(true);
    (void)found->close();
    (void)dictionary->remove(kRoundTripXrecordName);
    // The count is taken while the dictionary is still open, and the extension dictionary is
    // released only after the close.
    const bool empty = dictionary->numEntries() == 0;
    (void)opened->close();
    if (empty)
        (void)releaseExtensionDictionary();
    // A broken record is reported although it has been removed. One that merely belongs to another
    // handle is no error.
    return wellFormed ? Tavo::eOk : Tavo::eInvalidInput;
}
