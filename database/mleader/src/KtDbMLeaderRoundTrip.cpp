// Saving a multileader to file versions that cannot hold it: the oldest get a block of its
// pieces, the others keep it with round-trip data for what they have no field for.

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbMLeaderStyleImp.h"
#include "KtDbMText.h"
#include "KtDbPolyline.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "PvCharMapper.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

// Key in the extension dictionary of the xrecord that carries the round-trip data. The save writes
// under it, and the code that keeps and takes back the drawing's own record looks under it, so all
// of them have to use the same name.
const wchar_t *const kMLeaderRtRecord = L"ACAD_XREC_ROUNDTRIP";
// Application name of the extended data that the save may rewrite. keepForSaveTakeBack copies the
// data under this name beforehand, and takeBackFromSave puts that copy back or clears the name if
// there was none.
const wchar_t *const kMLeaderRtVersionApp = L"ACAD_MLEADERVER";
// The longest piece of MText contents one string group holds.
constexpr std::size_t kMLeaderRtPiece = 250;
// The attachment that stands for "no line above or below the text".
constexpr int kMLeaderRtCenter = 9;
// Overline or underline of the text: the attachment that needs the rewrite for older files.
constexpr int kMLeaderRtUnderline = 10;
// The attachments an older file draws alike: the bottom of the last line, underlined or not,
// and the bottom of the first line underlined.
constexpr int kMLeaderRtBottomLine = 4;
constexpr int kMLeaderRtBottomLineUnderlined = 5;
constexpr int kMLeaderRtTopLineUnderlined = 6;

// Lets the plain int constants above be stored in the style attachment fields. The value is not
// checked, so callers pass one of those constants or 0.
KtDbMLeaderStyle::TextAttachmentType mleaderRtAttachment(int value)
{
    return static_cast<KtDbMLeaderStyle::TextAttachmentType>(value);
}

// Appends item (a chain of one or more) to the chain of head and tail; null items are dropped.
void mleaderRtAppend(resbuf *&head, resbuf *&tail, resbuf *item)
{
    // An item that could not be allocated arrives here as null. Dropping it leaves head and tail
    // consistent, so the groups around it are still linked.
    if (!item)
        return;
    if (!head)
        head = item;
    else
        tail->rbnext = item;
    // The item may itself be a chain, as when a finished section is joined on. The tail has to
    // walk to its very end, because otherwise the next append would overwrite an rbnext in the
    // middle and lose the groups behind it.
    tail = item;
    while (tail->rbnext)
        tail = tail->rbnext;
}

void mleaderRtAddInt(resbuf *&head, resbuf *&tail, int code, int value)
{
    mleaderRtAppend(head, tail, ktutBuildList(code, value, RB_NONE));
}

void mleaderRtAddReal(resbuf *&head, resbuf *&tail, int code, double value)
{
    mleaderRtAppend(head, tail, ktutBuildList(code, value, RB_NONE));
}

void mleaderRtAddText(resbuf *&head, resbuf *&tail, int code, const wchar_t *text)
{
    mleaderRtAppend(head, tail, ktutBuildList(code, text, RB_NONE));
}

// Object references are written as handle text in a buffer of the item itself, so the item is made
// empty first and filled afterwards. A null id still gives a group with its code but no handle
// filled in.
void mleaderRtAddId(resbuf *&head, resbuf *&tail, int code, const KtDbObjectId &id)
{
    resbuf *item = ktutNewRb(code);
    if (item && !id.isNull())
        (void)ktdbGetHqsName(item->resval.rlname, id);
    mleaderRtAppend(head, tail, item);
}

// Replaces every what in text by with; true when one was found.
bool mleaderRtReplaceAll(std::wstring &text, const std::wstring &what, const std::wstring &with)
{
    bool found = false;
    // The search resumes behind the inserted text, so a replacement is not searched again. The
    // text searched for must not be empty: an empty string is found at every position, and the
    // loop would not end.
    for (std::size_t at = text.find(what); at != std::wstring::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
        found = true;
    }
    return found;
}

// The contents without their strikethrough codes; an escaped backslash followed by K is text,
// not a code, and stays.
std::wstring mleaderRtWithoutStrikethrough(const std::wstring &contents)
{
    // Two characters stand in for each escaped backslash while the codes are removed. With
    // contents \\Kx\Ky, the leading pair becomes the placeholder, so its K no longer follows a
    // backslash; just the second \K goes, and putting the pair back gives \\Kxy.
    const std::wstring placeholder{wchar_t(0xFFFE), wchar_t(0xEFFE)};
    std::wstring text = contents;
    const bool escaped = mleaderRtReplaceAll(text, L"\\\\", placeholder);
    (void)mleaderRtReplaceAll(text, L"\\K", L"");
    (void)mleaderRtReplaceAll(text, L"\\k", L"");
    if (escaped)
        (void)mleaderRtReplaceAll(text, placeholder, L"\\\\");
    return text;
}

// Copies the text into a string of its own, with null contents read as empty. The buffer that
// contents() hands out belongs to the caller and is freed here, so users of this helper have
// nothing to release.
std::wstring mleaderRtContents(const KtDbMText *mtext)
{
    wchar_t *contents = mtext->contents();
    std::wstring result(contents ? contents : L"");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return result;
}

// The chain held by the xrecord under name in object's extension dictionary, null when there
// is none; id: the xrecord's.
resbuf *mleaderRtRecordChain(const KtDbObject *object, KtDbObjectId &id)
{
    // Cleared first so that the caller can tell "no such record" from "record found". The chain
    // can be null while id is set, when the record exists but could not be opened or read;
    // takeBackFromSave relies on id, not on the chain, to decide whether a record has to go. A
    // chain that is returned belongs to the caller, who releases it with ktutRelRb.
    id.setNull();
    const KtDbObjectId dictionaryId = object->extensionDictionary();
    KtDbObject *opened = nullptr;
    if (dictionaryId.isNull() || dictionaryId.isErased()
        || ktdbOpenKtDbObject(opened, dictionaryId, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    resbuf *chain = nullptr;
    const auto *dictionary = KtDbDictionary::cast(opened);
    KtDbObject *record = nullptr;
    if (dictionary && dictionary->getAt(kMLeaderRtRecord, id) == Tavo::eOk
        && ktdbOpenKtDbObject(record, id, KtDb::kForRead) == Tavo::eOk) {
        if (const auto *xrecord = KtDbXrecord::cast(record))
            (void)xrecord->rbChain(&chain, object->database());
        (void)record->close();
    }
    (void)opened->close();
    return chain;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Entry points of the save.

Tavo::ErrorStatus KtDbMLeaderImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                   KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                   bool &exchangeXData)
{
    assertReadEnabled();
    replaceObj = nullptr;
    replaceId.setNull();
    // A DXF file of a version holds what the DWG file of that version does not, and the other
    // way round: the save says which one it writes.
    const KtDbImpDatabase *saving = KtDbImpDatabase::of(database());
    // A nonzero file type selects the DXF path, which has other version limits. Without an
    // implementation database the save is treated as one to DWG.
    if (saving && saving->saveFileType() != 0)
        return decomposeDxfForSave(version, replaceObj, replaceId, exchangeXData);
    const int v = static_cast<int>(version);
    // This test comes before the base class is asked, because the whole entity is swapped for a
    // block reference. Versions above AC1024 leave below without any change to the multileader,
    // and those in between keep the entity and gain round-trip data.
    if (v <= KtDb::kDwgAC1012)
        return decomposeForR13Save(version, replaceObj, replaceId, exchangeXData);
    if (v > KtDb::kDwgAC1024)
        return Tavo::eOk;
    const Tavo::ErrorStatus es =
            KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // eNotImplementedYet from the base class means it had nothing to replace, so it does not stop
    // the save. Any other failure does. The result of the round-trip step is ignored, and the
    // entity is then written as it stands.
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    (void)decomposeForR24Save(version, replaceObj, replaceId, exchangeXData);
    return Tavo::eOk;
}

// The DXF counterpart of the DWG path. Here the base class is asked first, also for the oldest
// versions, and the block form reaches one version further: an AC1014 DXF file gets the block,
// while an AC1014 DWG file gets the multileader with round-trip data.
Tavo::ErrorStatus KtDbMLeaderImp::decomposeDxfForSave(KtDb::KtDbDwgVersion version,
                                                      KtDbObject *&replaceObj,
                                                      KtDbObjectId &replaceId, bool &exchangeXData)
{
    const Tavo::ErrorStatus es =
            KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    const int v = static_cast<int>(version);
    if (v <= KtDb::kDwgAC1014)
        return decomposeForR13Save(version, replaceObj, replaceId, exchangeXData);
    // Versions from 30 upwards get no round-trip record, and the multileader is left unchanged for
    // them.
    if (v < 30)
        (void)decomposeForR24Save(version, replaceObj, replaceId, exchangeXData);
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// The oldest versions: a reference to a block of the pieces.

namespace {

// Appends piece to block and closes it; a piece the block does not take is deleted.
void mleaderRtAppendPiece(KtDbBlockTableRecord *block, KtDbEntity *piece)
{
    if (!piece)
        return;
    // Once the block has taken the piece, the database owns it and it may only be closed. If the
    // append fails, the piece is still owned here and would leak without the delete.
    if (block->appendKtDbEntity(piece) == Tavo::eOk)
        (void)piece->close();
    else
        delete piece;
}

// The entity or entities an older file holds for piece, appended to block; piece is taken.
void mleaderRtAppendForVersion(KtDbBlockTableRecord *block, KtRxObject *object, int version)
{
    // The caller gives up object in every case, so one that is not an entity has to be deleted
    // here rather than just skipped.
    KtDbEntity *piece = KtDbEntity::cast(object);
    if (!piece) {
        delete object;
        return;
    }
    // Asks the piece for its form in the target version and finishes with it in one of three ways:
    // on failure it is left out, with a replacement entity that one is appended, and with neither
    // the piece itself is good enough and is appended. The piece is gone or closed afterwards, so
    // whoever calls this must return at once.
    auto replaced = [&](KtDb::KtDbDwgVersion target) {
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        const Tavo::ErrorStatus es =
                piece->decomposeForSave(target, replacement, replacementId, exchange);
        if (es != Tavo::eOk) {
            // What cannot be put into the older form is left out.
            delete replacement;
            delete piece;
            return;
        }
        if (KtDbEntity *entity = KtDbEntity::cast(replacement)) {
            delete piece;
            mleaderRtAppendPiece(block, entity);
            return;
        }
        delete replacement;
        mleaderRtAppendPiece(block, piece);
    };
    // A polyline is turned into its AC1012 form whatever version is being written, so an AC1014
    // DXF file gets the same old form.
    if (KtDbPolyline::cast(piece)) {
        replaced(KtDb::kDwgAC1012);
        return;
    }
    // Text is broken up by explode into simpler entities. These are independent of the text, so it
    // can be deleted before they are appended; parts that are not entities are deleted one by one.
    if (auto *text = KtDbMText::cast(piece)) {
        KtArray<KtRxObject *> parts;
        if (text->explode(parts) == Tavo::eOk && !parts.isEmpty()) {
            delete text;
            for (KtRxObject *part : parts) {
                if (KtDbEntity *entity = KtDbEntity::cast(part))
                    mleaderRtAppendPiece(block, entity);
                else
                    delete part;
            }
            return;
        }
        // A text that does not break up stays whole rather than vanish.
        for (KtRxObject *part : parts)
            delete part;
        mleaderRtAppendPiece(block, text);
        return;
    }
    // Unlike the polyline, a spline is converted for the version actually being written, and just
    // for those below 17. Otherwise it drops through to the plain append at the end.
    if (KtDbSpline::cast(piece) && version < 17) {
        replaced(static_cast<KtDb::KtDbDwgVersion>(version));
        return;
    }
    mleaderRtAppendPiece(block, piece);
}

} // namespace

// Explodes the multileader, puts the pieces into a new anonymous block and makes a reference to
// it. While the database is decomposing for a save, the reference takes the multileader's place
// directly and replaceObj stays null; otherwise it is returned in replaceObj, and the caller owns
// it.
Tavo::ErrorStatus KtDbMLeaderImp::decomposeForR13Save(KtDb::KtDbDwgVersion version,
                                                      KtDbObject *&replaceObj,
                                                      KtDbObjectId &replaceId, bool exchangeXData)
{
    replaceObj = nullptr;
    replaceId.setNull();
    auto *self = static_cast<KtDbMLeader *>(facade());
    KtArray<KtRxObject *> pieces;
    const Tavo::ErrorStatus exploded = explode(pieces);
    // An explode that succeeds but yields nothing returns eOk with no replacement, so the
    // multileader is left as it is. A failed one may still have delivered some pieces, which are
    // freed here.
    if (exploded != Tavo::eOk || pieces.isEmpty()) {
        for (KtRxObject *piece : pieces)
            delete piece;
        return exploded;
    }
    // The pieces belong to this method until the loop below hands them over, so each early return
    // before that has to call this. After the loop the array holds pointers that are no longer
    // owned, and calling it then would free them twice.
    auto dropPieces = [&pieces]() {
        for (KtRxObject *piece : pieces)
            delete piece;
    };
    KtDbDatabase *db = database();
    if (!db) {
        dropPieces();
        return Tavo::eNoDatabase;
    }
    KtDbSymbolTable *symbols = nullptr;
    Tavo::ErrorStatus es = db->getBlockTable(symbols, KtDb::kForWrite);
    if (es != Tavo::eOk) {
        dropPieces();
        return es;
    }
    auto *table = KtDbBlockTable::cast(symbols);
    if (!table) {
        (void)symbols->close();
        dropPieces();
        return Tavo::eInvalidInput;
    }
    auto *block = new KtDbBlockTableRecord;
    if (!block) {
        (void)table->close();
        dropPieces();
        return Tavo::eOutOfMemory;
    }
    KtDbObjectId blockId;
    // A name that begins with an asterisk is that of an anonymous block. Until add succeeds the
    // record is owned here, which is why a failure of either call deletes it together with the
    // pieces.
    es = block->setName(L"*X");
    if (es == Tavo::eOk)
        es = table->add(blockId, block);
    (void)table->close();
    if (es != Tavo::eOk) {
        delete block;
        dropPieces();
        return es;
    }
    for (KtRxObject *piece : pieces)
        mleaderRtAppendForVersion(block, piece, static_cast<int>(version));
    (void)block->close();

    // The pieces keep the coordinates that explode gave them, so the reference is inserted at the
    // origin to leave them where the multileader was drawn.
    auto *reference = new KtDbBlockReference(KtGePoint3d::kOrigin, blockId);
    // A null application name asks for the extended data of all applications. The returned chain
    // belongs to this method and is released after it has been set on the reference.
    if (exchangeXData) {
        if (resbuf *xdata = self->xData(nullptr)) {
            (void)reference->setXData(xdata);
            (void)ktutRelRb(xdata);
        }
    }

    // A save writes the reference in the multileader's place and gives the drawing its
    // multileader back afterwards; the block goes with the pieces then.
    KtDbImpDatabase *saving = KtDbImpDatabase::of(db);
    if (saving && saving->isDecomposingForSave()) {
        // The id is read before the hand-over, because the reference takes it over and the
        // multileader can no longer be asked for it afterwards.
        const KtDbObjectId id = objectId();
        // eObjectToBeDeleted is the success result of this call: the reference now sits in the
        // database and is closed, and the old multileader is noted so that it can be put back.
        // With any other result the reference was not taken and is deleted. The block is noted in
        // both cases, since it exists either way.
        if (self->handOverTo(reference, false, false) == Tavo::eObjectToBeDeleted) {
            (void)reference->close();
            saving->noteTurnedForSave(id, self, false, false);
        } else {
            delete reference;
        }
        saving->noteMadeForTurnedSave(id, blockId);
        return Tavo::eOk;
    }
    replaceObj = reference;
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// Later versions: round-trip data.

ML_Leader *KtDbMLeaderImp::getLeaderLine(unsigned int n) const
{
    // Finds line n by counting from 0 through the lines of all leaders in order. With two leaders
    // of 2 and 3 lines, n = 3 is the second line of the second leader. Null leaders are passed
    // over but null lines are counted, the same numbering that decomposeForR24Save writes in its
    // 91 groups; an n past the end gives null.
    const KtDbMLeaderObjectContextDataImp *context =
            currentContextData() ? mleaderContextImp() : nullptr;
    if (!context)
        return nullptr;
    unsigned int at = 0;
    for (ML_LeaderRoot *root : context->m_leaderRoots) {
        if (!root)
            continue;
        for (ML_Leader *line : root->leaderLines) {
            if (at == n)
                return line;
            ++at;
        }
    }
    return nullptr;
}

void KtDbMLeaderImp::keepForSaveTakeBack()
{
    KtDbImpDatabase *saving = KtDbImpDatabase::of(database());
    // The taken flag makes a second call during the same save do nothing. Without it the snapshot
    // would be overwritten with values already altered for the file, and the drawing would get
    // those back.
    if (!saving || !saving->isDecomposingForSave() || m_saveKept.taken)
        return;
    m_saveKept = SaveKept();
    m_saveKept.taken = true;
    m_saveKept.overrideFlags = m_overrideFlags;
    m_saveKept.doglegLength = m_doglegLength;
    const KtDbMLeaderObjectContextDataImp *context = mleaderContextImp();
    m_saveKept.contentBasePoint = context->m_contentBasePoint;
    m_saveKept.styleLeftAttachment = context->m_styleLeftAttachment;
    m_saveKept.styleRightAttachment = context->m_styleRightAttachment;
    // A null leader still adds an entry with default values, so that the index of each entry stays
    // equal to the index of its leader when the values are put back.
    for (const ML_LeaderRoot *root : context->m_leaderRoots) {
        SaveKept::Root kept;
        if (root) {
            kept.lastLeaderPoint = root->lastLeaderPoint;
            kept.doglegLength = root->doglegLength;
        }
        m_saveKept.roots.push_back(kept);
    }
    m_saveKept.hasMText = context->m_mtext != nullptr;
    if (context->m_mtext)
        m_saveKept.contents = mleaderRtContents(context->m_mtext);
    const KtDbObject *self = facade();
    // The chains are held by shared pointers with ktutRelRb as deleter. Copies of the snapshot
    // therefore share one chain, and it is released once, when the last copy goes.
    m_saveKept.versionXData.reset(self->xData(kMLeaderRtVersionApp),
                                  [](resbuf *rb) { (void)ktutRelRb(rb); });
    // Writing the round-trip record may create an extension dictionary. This remembers whether
    // there was one, so that just a newly made one is removed later.
    m_saveKept.hadExtensionDictionary = !extensionDictionary().isNull();
    KtDbObjectId recordId;
    m_saveKept.record.reset(mleaderRtRecordChain(self, recordId),
                            [](resbuf *rb) { (void)ktutRelRb(rb); });
    takeBackAfterSave();
}

// Returns true only if a snapshot was put back. Outside the take-back phase of the database, or
// with nothing kept, it changes nothing and returns false.
bool KtDbMLeaderImp::takeBackFromSave()
{
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    if (!m_saveKept.taken || !db || !db->isTakingBackSave())
        return false;
    (void)assertWriteEnabled(false, false);
    // The snapshot is copied and cleared before anything is restored, so a further call finds
    // nothing taken and cannot restore twice.
    const SaveKept kept = m_saveKept;
    m_saveKept = SaveKept();
    m_overrideFlags = kept.overrideFlags;
    m_doglegLength = kept.doglegLength;
    KtDbMLeaderObjectContextDataImp *context = mleaderContextImp();
    context->m_contentBasePoint = kept.contentBasePoint;
    context->m_styleLeftAttachment = kept.styleLeftAttachment;
    context->m_styleRightAttachment = kept.styleRightAttachment;
    for (int i = 0; i < context->m_leaderRoots.length(); ++i) {
        ML_LeaderRoot *root = context->m_leaderRoots[i];
        if (!root || static_cast<std::size_t>(i) >= kept.roots.size())
            continue;
        root->lastLeaderPoint = kept.roots[static_cast<std::size_t>(i)].lastLeaderPoint;
        root->doglegLength = kept.roots[static_cast<std::size_t>(i)].doglegLength;
    }
    // The text is set again only where it differs from the kept contents, which spares an MText
    // whose strikethrough codes were not touched.
    if (kept.hasMText && context->m_mtext && mleaderRtContents(context->m_mtext) != kept.contents)
        (void)context->m_mtext->setContents(kept.contents.c_str());

    KtDbObject *self = facade();
    if (kept.versionXData) {
        (void)self->setXData(kept.versionXData.get());
    } else if (resbuf *none = ktutBuildList(1001, kMLeaderRtVersionApp, RB_NONE)) {
        // An application name alone takes the application's data away.
        (void)self->setXData(none);
        (void)ktutRelRb(none);
    }

    // The round-trip record was the file's: the one there before comes back, a new one goes,
    // and so does a dictionary made for it.
    KtDbObjectId recordId;
    // Only the id of the record is wanted here, so the chain that comes with it is released at
    // once.
    resbuf *written = mleaderRtRecordChain(self, recordId);
    (void)ktutRelRb(written);
    if (kept.record) {
        if (KtDbXrecord *xrecord = createXrecord(self, kMLeaderRtRecord)) {
            (void)xrecord->setFromRbChain(*kept.record, database());
            (void)xrecord->close();
        }
    } else if (!recordId.isNull()) {
        KtDbObject *opened = nullptr;
        // The entry is taken out of the dictionary before the record is erased, so that the
        // dictionary is not left pointing to an erased object.
        if (ktdbOpenKtDbObject(opened, extensionDictionary(), KtDb::kForWrite) == Tavo::eOk) {
            if (auto *dictionary = KtDbDictionary::cast(opened))
                (void)dictionary->remove(kMLeaderRtRecord);
            (void)opened->close();
        }
        KtDbObject *record = nullptr;
        if (ktdbOpenKtDbObject(record, recordId, KtDb::kForWrite) == Tavo::eOk) {
            (void)record->erase(true);
            (void)record->close();
        }
    }
    // Done last, after the record has left the dictionary, and just for a dictionary that did not
    // exist before the save.
    if (!kept.hadExtensionDictionary && !extensionDictionary().isNull())
        (void)self->releaseExtensionDictionary();
    return true;
}

// Collects everything the file version has no field for in one chain, stores it as a single
// xrecord, and then alters the multileader where the older form needs it. Each section opens with
// a 102 group that names it. Values are written to the chain before the step that changes them.
Tavo::ErrorStatus KtDbMLeaderImp::decomposeForR24Save(KtDb::KtDbDwgVersion version, KtDbObject *&,
                                                      KtDbObjectId &, bool)
{
    const int v = static_cast<int>(version);
    // What the file is given here is the file's alone: the drawing gets its multileader back
    // as it was once the file is written.
    keepForSaveTakeBack();
    // Versions without the multileader's own version field carry it as extended data.
    if (v <= KtDb::kDwgAC1021)
        (void)KtDbMLeaderStyleImp::fixVersionXData(facade());

    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    if (m_extendLeaderToText) {
        mleaderRtAddText(head, tail, 102, L"ACAD_ROUNDTRIP_2012_MLEADER");
        mleaderRtAddInt(head, tail, 295, 1);
    }

    KtDbMLeaderObjectContextDataImp *context = mleaderContextImp();
    KtDbMText *mtext = context ? context->m_mtext : nullptr;
    std::wstring contents;
    std::wstring saved;
    if (mtext) {
        contents = mleaderRtContents(mtext);
        saved = contents;
        // The search is only a quick test. Contents with an escaped backslash before a K pass it
        // too but come back unchanged, and the comparison of saved and contents below then keeps
        // them from getting a section.
        if (contents.find(L"\\K") != std::wstring::npos)
            saved = mleaderRtWithoutStrikethrough(contents);
        if (saved != contents) {
            // The checksum is that of the stripped text, which is the text the file will hold,
            // while the 1 groups carry the full contents with their codes. Versions above 26 use a
            // different checksum function from the older ones.
            const double checksum = v > 26 ? PvCharMapper::getCheckSumUnicode(
                                            saved.c_str(), static_cast<int>(saved.size()))
                                           : dbmleaderi::computeCheckSum(saved.c_str());
            mleaderRtAddText(head, tail, 102, L"ACAD_STRIKETHROUGH_RT");
            mleaderRtAddReal(head, tail, 40, checksum);
            // Contents of 600 characters give three groups of 250, 250 and 100 characters, which
            // joined in order give the full text again.
            for (std::size_t at = 0; at < contents.size(); at += kMLeaderRtPiece)
                mleaderRtAddText(head, tail, 1, contents.substr(at, kMLeaderRtPiece).c_str());
        }
    }

    if (v <= KtDb::kDwgAC1021 && context) {
        const KtArray<ML_LeaderRoot *> &roots = context->m_leaderRoots;
        const ML_LeaderRoot *first = roots.isEmpty() ? nullptr : roots[0];
        // The first leader alone decides whether this section is written. The groups have to come
        // before decomposeToR21, which overwrites the left and right attachments and sets each
        // dogleg length to zero.
        if (first && first->attachmentDirection != 0) {
            mleaderRtAddText(head, tail, 102, L"ROUNDTRIP_MLCONTEXT");
            mleaderRtAddInt(head, tail, 272, first->attachmentDirection);
            mleaderRtAddInt(head, tail, 174, context->m_styleLeftAttachment);
            mleaderRtAddInt(head, tail, 175, context->m_styleRightAttachment);
            if (context->m_styleTopAttachment != kMLeaderRtCenter)
                mleaderRtAddInt(head, tail, 273, context->m_styleTopAttachment);
            if (context->m_styleBottomAttachment != kMLeaderRtCenter)
                mleaderRtAddInt(head, tail, 274, context->m_styleBottomAttachment);
            // Each leader is written as a pair of its index and its dogleg length. A null leader
            // gets 0.0, so the indexes have no gaps.
            for (int i = 0; i < roots.length(); ++i) {
                mleaderRtAddInt(head, tail, 91, i);
                mleaderRtAddReal(head, tail, 40, roots[i] ? roots[i]->doglegLength : 0.0);
            }
            (void)assertWriteEnabled(false, false);
            (void)decomposeToR21(getMleaderContextData());
        }

        // The 91 group counts the line among all lines of the multileader, as loading reads
        // it, so that a line of the second leader gets its own overrides back.
        int overriding = 0;
        int position = 0;
        for (const ML_LeaderRoot *root : roots) {
            if (!root)
                continue;
            for (const ML_Leader *line : root->leaderLines) {
                // The position moves on for each line, but the number in the section name only for
                // lines with overrides. If the third of three lines is the only one overridden,
                // its section is Leaderline0 with 2 in the 91 group.
                const int at = position++;
                if (!line || line->lineOverrideFlags == 0)
                    continue;
                wchar_t name[32];
                (void)std::swprintf(name, 32, L"Leaderline%d", overriding++);
                mleaderRtAddText(head, tail, 102, name);
                mleaderRtAddInt(head, tail, 91, at);
                // Each bit says that one property is overridden, and a group is written for set
                // bits only. The flags themselves follow last in a 93 group.
                const unsigned int flags = line->lineOverrideFlags;
                if (flags & 0x1)
                    mleaderRtAddInt(head, tail, 170, line->leaderType);
                if (flags & 0x2)
                    mleaderRtAddInt(head, tail, 92, static_cast<int>(line->lineColor.color()));
                if (flags & 0x4)
                    mleaderRtAddId(head, tail, 340, line->lineTypeId);
                if (flags & 0x8)
                    mleaderRtAddInt(head, tail, 171, line->lineWeight);
                if (flags & 0x10)
                    mleaderRtAddReal(head, tail, 40, line->arrowSize);
                if (flags & 0x20)
                    mleaderRtAddId(head, tail, 341, line->arrowSymbolId);
                mleaderRtAddInt(head, tail, 93, static_cast<int>(flags));
            }
        }

        // Built as a chain of its own so that the 102 name is written only when there is something
        // to put under it.
        resbuf *section = nullptr;
        resbuf *sectionTail = nullptr;
        if (m_textAttachmentDirection != 0) {
            mleaderRtAddInt(section, sectionTail, 272, m_textAttachmentDirection);
            mleaderRtAddInt(section, sectionTail, 173, context->m_styleLeftAttachment);
            mleaderRtAddInt(section, sectionTail, 174, context->m_styleRightAttachment);
            mleaderRtAddReal(section, sectionTail, 41, m_doglegLength);
        }
        if (context->m_styleBottomAttachment != kMLeaderRtCenter)
            mleaderRtAddInt(section, sectionTail, 273, context->m_styleBottomAttachment);
        if (context->m_styleTopAttachment != kMLeaderRtCenter)
            mleaderRtAddInt(section, sectionTail, 274, context->m_styleTopAttachment);
        if (section) {
            mleaderRtAddText(head, tail, 102, L"ACAD_ROUNDTRIP_2010_MLEADER");
            mleaderRtAppend(head, tail, section);
        }
    }

    if (head) {
        if (KtDbXrecord *xrecord = createXrecord(facade(), kMLeaderRtRecord)) {
            (void)xrecord->setFromRbChain(*head, database());
            (void)xrecord->close();
        }
        (void)ktutRelRb(head);
    }
    // The strikethrough codes stay out of the saved text.
    if (mtext && saved != contents)
        (void)mtext->setContents(saved.c_str());
    return Tavo::eOk;
}

// Rewrites the context data in place for versions that know only left and right attachments:
// doglegs become part of the leader lines, and the top and bottom attachments are expressed
// through the left and right ones. The caller must have kept the old values first. Null context
// data is accepted and changes nothing.
Tavo::ErrorStatus KtDbMLeaderImp::decomposeToR21(KtDbMLeaderObjectContextData *contextData)
{
    auto *context = contextData ? static_cast<KtDbMLeaderObjectContextDataImp *>(
                            KtDbSystemInternals::getImpObject(contextData))
                                : nullptr;
    if (!context)
        return Tavo::eOk;
    for (ML_LeaderRoot *root : context->m_leaderRoots) {
        if (!root)
            continue;
        // The leader end moves to the end of its dogleg, so the drawing looks the same without
        // one. An end at (10, 5) with direction (1, 0) and length 2 becomes (12, 5). The length is
        // cleared after this sum, not before.
        root->lastLeaderPoint += root->doglegLength * root->baseVector;
        root->doglegLength = 0.0;
    }
    if (!context->m_mtext)
        return Tavo::eOk;
    KtArray<KtGePoint3d> box;
    context->m_mtext->getBoundingPoints(box);
    // The code below needs the corners of the text box: from point 0 to 1 runs its width, and from
    // 0 to 2 its way down. With fewer than four points the attachments stay as they are, although
    // the doglegs have already been folded in.
    if (box.length() < 4)
        return Tavo::eOk;
    const double width = box[0].distanceTo(box[1]);
    const KtGeVector3d across = (box[1] - box[0]).normal();
    const KtGeVector3d down = (box[2] - box[0]).normal();
    const double height = context->m_textHeight;

    context->m_styleLeftAttachment = mleaderRtAttachment(
            context->m_styleBottomAttachment == kMLeaderRtUnderline ? kMLeaderRtBottomLineUnderlined
                                                                    : kMLeaderRtBottomLine);
    int right = 0;
    if (context->m_styleTopAttachment == kMLeaderRtUnderline) {
        // Leaders all nearer the top edge than the bottom one meet an overlined first line.
        const KtGePoint3d top = box[0] + (width / 2.0) * across;
        const KtGePoint3d bottom = box[2] + (width / 2.0) * across;
        right = kMLeaderRtTopLineUnderlined;
        // A single leader nearer the middle of the bottom edge is enough to fall back to 0. One at
        // equal distance from both does not count as nearer the bottom.
        for (const ML_LeaderRoot *root : context->m_leaderRoots) {
            if (root
                && root->lastLeaderPoint.distanceTo(top)
                           > root->lastLeaderPoint.distanceTo(bottom)) {
                right = 0;
                break;
            }
        }
    }
    context->m_styleRightAttachment = mleaderRtAttachment(right);
    // Both attachments are marked as overrides because they now belong to this multileader and no
    // longer follow its style.
    markOverride(KtDbMLeader::kOverrideTextLeftAttachment);
    markOverride(KtDbMLeader::kOverrideTextRightAttachment);
    m_doglegLength = 0.0;
    if (context->m_styleBottomAttachment != kMLeaderRtUnderline
        && context->m_styleTopAttachment != kMLeaderRtUnderline)
        return Tavo::eOk;
    KtGePoint3d base = context->m_contentBasePoint;
    // Moves the base point back along the text by half its width and the landing gap: a width of
    // 10 and a gap of 0.5 move it by 5.5. This is reached only when the top or bottom attachment
    // is the underlined one.
    base -= (width / 2.0 + context->m_landingGap) * across;
    // The text height and twice the frame margin of a tenth of it.
    if (right == kMLeaderRtTopLineUnderlined)
        base -= 1.2 * height * down;
    context->m_contentBasePoint = base;
    return Tavo::eOk;
}
