// The header variables that R2000 and R2004 files have no header field for: written into
// dictionary variables before such a save, taken back after such a load, with the colour and
// material dictionaries and the drawing properties of R2000 files.

#include "KtDbAnnotationScale.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseSummaryInfo.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyle.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrecord.h"
#include "KtGePoint2d.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <string>

namespace {

// Key in the named-objects dictionary of the dictionary that carries the COLORDICT and
// MATERIALDICT references. The R15 writer fills it and the R15 reader looks it up and erases it,
// so both have to use this one spelling.
constexpr const wchar_t *kRoundTripDictKey = L"ACDBHEADERROUNDTRIPXREC";

// ---- one variable in its kind ----------------------------------------------------------------

void dictVarRtRead(const KtDbDictionaryVar *var, bool &value)
{
    (void)var->valueAs(value);
}

// The overloads let dictVarRtWrite read a stored value in whatever kind its value has. The result
// of valueAs is dropped, because the caller has already put the default into value.
void dictVarRtRead(const KtDbDictionaryVar *var, int &value)
{
    (void)var->valueAs(value);
}

void dictVarRtRead(const KtDbDictionaryVar *var, double &value)
{
    (void)var->valueAs(value);
}

void dictVarRtRead(const KtDbDictionaryVar *var, KtGePoint2d &value)
{
    (void)var->valueAs(value);
}

// A text value is taken as it stands, with no conversion that could fail.
void dictVarRtRead(const KtDbDictionaryVar *var, KtString &value)
{
    value = var->value();
}

// Exact comparison for bool, int and double. Points and strings have their own overloads below,
// which C++ prefers to the template when the types match exactly.
template <class T> bool dictVarRtSame(const T &a, const T &b)
{
    return a == b;
}

// Points compare through the geometry library's own equality test, not coordinate by coordinate
// with ==.
bool dictVarRtSame(const KtGePoint2d &a, const KtGePoint2d &b)
{
    return a.isEqualTo(b);
}

// Case does not count: with "Standard" stored and "STANDARD" in the header the two are the same,
// and the stored spelling stays.
bool dictVarRtSame(const KtString &a, const KtString &b)
{
    return a.compareNoCase(b) == 0;
}

// Stores value under name unless the variable (or, without one, the default) holds it already.
// A value without text form ("OUT OF DOUBLE LIMIT") leaves the variable as it was and a
// variable made for it is erased again: the save goes on without it.
template <class T>
void dictVarRtWrite(KtDbDictionary *dict, const wchar_t *name, const T &value, const T &def)
{
    KtDbDictionaryVar *var = nullptr;
    // Starting from the default makes a missing variable count as one that holds the default.
    // DRAWORDERCTL, for example, has default 3: a header value of 3 with no variable writes
    // nothing, while a variable holding 1 is overwritten with 3.
    T stored = def;
    KtDbObject *object = nullptr;
    if (dict->getAt(name, object, KtDb::kForRead) == Tavo::eOk) {
        // An entry of another class gives a null cast. It is closed here through the base pointer,
        // and stored keeps the default.
        var = KtDbDictionaryVar::cast(object);
        if (var)
            dictVarRtRead(var, stored);
        else
            (void)object->close();
    }
    // The comparison comes before any upgrade or creation, so an unchanged value neither modifies
    // the variable nor adds one to the dictionary.
    if (dictVarRtSame(value, stored)) {
        if (var)
            (void)var->close();
        return;
    }
    bool made = false;
    if (var) {
        // The variable was opened for read only to compare it. It needs write access before
        // setValue, and when that is refused it is closed and keeps its old value.
        if (var->upgradeOpen() != Tavo::eOk) {
            (void)var->close();
            return;
        }
    } else {
        if (KtDbDictionaryVarImp::getDictVarFromDict(dict, name, var, KtDb::kForWrite, true)
                    != Tavo::eOk
            || !var)
            return;
        // Remembered so that the catch below erases only a variable created by this call, never
        // one that was there before.
        made = true;
    }
    try {
        // setValue reports a value it can't turn into text by throwing a wide string, which must
        // not leave this function while var is still open.
        var->setValue(value);
    } catch (const wchar_t *) {
        if (made)
            (void)var->erase();
    }
    (void)var->close();
}

// The name of a style of class cls (table or multileader style) that id opens to.
template <class Style> bool dictVarRtStyleName(KtDbObjectId id, KtString &name)
{
    // Without a class descriptor the class is not registered, so there is nothing to check the
    // opened object against and no name to give.
    if (!Style::desc())
        return false;
    KtDbObject *object = nullptr;
    // Passing the descriptor makes the open fail for an object of another class, which is what
    // makes the static_cast below valid.
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, Style::desc()) != Tavo::eOk || !object)
        return false;
    bool found = false;
    wchar_t *text = nullptr;
    try {
        // getName may report failure by its status or by throwing one. Both end as found = false,
        // so that the buffer and the object are still released below.
        found = static_cast<Style *>(object)->getName(text) == Tavo::eOk && text;
    } catch (Tavo::ErrorStatus) {
        found = false;
    }
    // name changes only on success. updateSomeVarDictFromHeaderVarForR18 uses one string for two
    // styles and relies on the result, not on the string, to tell whether a name was found.
    if (found)
        name = text;
    // The buffer is handed over through a separate void pointer because the release function takes
    // its argument as one. This comes after the copy into name, which reads from the buffer.
    void *buffer = text;
    ktutDelBuffer(buffer);
    (void)object->close();
    return found;
}

// Renames a variable; a missing one is left alone.
void dictVarRtRename(KtDbDictionary *dict, const wchar_t *from, const wchar_t *to)
{
    if (dict->has(from))
        (void)dict->setName(from, to);
}

// Gives the two variables the names that dictVarRtWrite and dictVarRtTake look for. It has to run
// before either of them, or a value stored under the short name would be missed.
void dictVarRtLongNames(KtDbDictionary *dict)
{
    dictVarRtRename(dict, L"OBSCOLOR", L"OBSCUREDCOLOR");
    dictVarRtRename(dict, L"OBSLTYPE", L"OBSCUREDLTYPE");
}

// The reverse of dictVarRtLongNames, run once the values have been written or read, so that the
// dictionary is left with the short names used in the file.
void dictVarRtFileNames(KtDbDictionary *dict)
{
    dictVarRtRename(dict, L"OBSCUREDCOLOR", L"OBSCOLOR");
    dictVarRtRename(dict, L"OBSCUREDLTYPE", L"OBSLTYPE");
}

// Turns undo recording of db off for its lifetime, or until resume; recording that was off
// already (a save turns it off for all it does) stays off.
class DictVarRtUndoPause
{
public:
    explicit DictVarRtUndoPause(KtDbDatabase *db)
    {
        const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
        // m_db is set only when this object turned recording off itself. If it was off already,
        // m_db stays null and resume changes nothing.
        if (imp != nullptr && !imp->isUndoRecordingDisabled()) {
            m_db = db;
            m_db->disableUndoRecording(true);
        }
    }

    ~DictVarRtUndoPause() { resume(); }

    // A copy would hold the same database and turn recording on again when the first of the two is
    // destroyed, while the other still counts on it being off.
    DictVarRtUndoPause(const DictVarRtUndoPause &) = delete;
    DictVarRtUndoPause &operator=(const DictVarRtUndoPause &) = delete;

    void resume()
    {
        if (m_db)
            m_db->disableUndoRecording(false);
        // Clearing the pointer makes a second call harmless: the R15 writer calls resume itself,
        // and the destructor calls it again at the end.
        m_db = nullptr;
    }

private:
    // The database whose recording has to be turned on again; null when there is nothing to
    // restore.
    KtDbDatabase *m_db = nullptr;
};

// The variable name of dict open for read, when it is a dictionary variable.
KtDbDictionaryVar *dictVarRtOpen(KtDbDictionary *dict, const wchar_t *name)
{
    KtDbDictionaryVar *var = nullptr;
    // The last argument, false, asks for no new variable, so reading a drawing does not add
    // entries. On success the caller has to close what is returned.
    if (KtDbDictionaryVarImp::getDictVarFromDict(dict, name, var, KtDb::kForRead, false)
        != Tavo::eOk)
        return nullptr;
    return var;
}

// Reads name in the kind of T and hands the value to store when it reads.
template <class T, class Store>
void dictVarRtTake(KtDbDictionary *dict, const wchar_t *name, Store store)
{
    KtDbDictionaryVar *var = dictVarRtOpen(dict, name);
    if (!var)
        return;
    // store runs only when the variable exists and converts to T. In every other case the header
    // field keeps the value it had before the call.
    T value{};
    if (var->valueAs(value))
        store(value);
    (void)var->close();
}

// The id of the entry name (or "STANDARD" for an empty name) of the style dictionary dictId;
// false when that dictionary does not open.
bool dictVarRtStyleId(KtDbObjectId dictId, const KtString &name, KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, dictId, KtDb::kForRead, KtDbDictionary::desc()) != Tavo::eOk
        || !object)
        return false;
    auto *styles = static_cast<KtDbDictionary *>(object);
    // A missing entry still returns true, with a null id. Only a dictionary that can't be opened
    // returns false, so callers go on to set the null id in the first case and leave the header
    // alone in the second.
    id = KtDbObjectId();
    // An empty name comes from dictVarRtText when the variable is missing. A drawing without
    // CTABLESTYLE therefore gets the "STANDARD" entry of its table-style dictionary.
    if (styles->getAt(name.isEmpty() ? L"STANDARD" : name.kwszPtr(), id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)styles->close();
    return true;
}

// The text of name, empty when it is missing or of another kind.
KtString dictVarRtText(KtDbDictionary *dict, const wchar_t *name)
{
    KtString text;
    if (KtDbDictionaryVar *var = dictVarRtOpen(dict, name)) {
        // The text is copied out before the variable is closed, so the result does not depend on
        // the open object.
        text = var->value();
        (void)var->close();
    }
    return text;
}

// The id of a dictionary the database finds through get, null when it does not open.
template <class Get> KtDbObjectId dictVarRtDictionaryId(Get get)
{
    KtDbDictionary *dict = nullptr;
    if (get(dict) != Tavo::eOk || !dict)
        return KtDbObjectId();
    // Only the id is kept. The dictionary is closed before returning, so the caller holds nothing
    // open while it changes other dictionaries.
    const KtDbObjectId id = dict->objectId();
    (void)dict->close();
    return id;
}

// Stores an xrecord key in rtDict whose one item refers to id (group 340).
void dictVarRtStoreReference(KtDbDictionary *rtDict, const wchar_t *key, KtDbObjectId id)
{
    resbuf *chain = ktutNewRb(340);
    if (!chain)
        return;
    // An object id travels in an item of group 340 as a two-part name in rlname.
    // dictVarRtRestoreDictionary turns it back with ktdbGetObjectId.
    if (ktdbGetHqsName(chain->resval.rlname, id) == Tavo::eOk) {
        auto *xrec = new KtDbXrecord;
        KtDbObjectId xrecId;
        // The xrecord joins the dictionary first and is filled afterwards. Once setAt succeeds the
        // database owns it, so it is closed and not deleted.
        if (rtDict->setAt(key, xrec, xrecId) == Tavo::eOk) {
            (void)xrec->setFromRbChain(*chain);
            (void)xrec->close();
        } else {
            // setAt did not take the xrecord, so it still belongs to this function and has to be
            // deleted.
            delete xrec;
        }
    }
    ktutRelRb(chain);
}

// Gives the named-objects dictionary back the dictionary the xrecord key of rtDict refers to,
// under namedKey and at its old handle, when the drawing has none.
void dictVarRtRestoreDictionary(KtDbDatabase *db, KtDbDictionary *named, KtDbDictionary *rtDict,
                                const wchar_t *namedKey, const wchar_t *key)
{
    // A dictionary already present under namedKey wins. The stored reference is then ignored and
    // nothing is replaced.
    if (named->has(namedKey))
        return;
    KtDbObject *object = nullptr;
    if (rtDict->getAt(key, object, KtDb::kForWrite) != Tavo::eOk || !object)
        return;
    if (KtDbXrecord *xrec = KtDbXrecord::cast(object)) {
        resbuf *chain = nullptr;
        if (xrec->rbChain(&chain, db) == Tavo::eOk && chain) {
            // Only the first item of the chain counts, and it has to be one of the four kinds of
            // object reference, since rlname means something only for those. Group 340, which
            // dictVarRtStoreReference writes, is a hard pointer.
            const KtDb::DwgDataType kind = ktdbGroupCodeToType(chain->restype);
            KtDbObjectId oldId;
            if ((kind == KtDb::kDataHardOwnershipId || kind == KtDb::kDataSoftOwnershipId
                 || kind == KtDb::kDataHardPointerId || kind == KtDb::kDataSoftPointerId)
                && ktdbGetObjectId(oldId, chain->resval.rlname) == Tavo::eOk) {
                auto *dict = new KtDbDictionary;
                // The dictionary made here is new and empty. Adding it at the handle of the old id
                // is what lets references to that handle reach it again.
                KtDbObjectId newId = oldId;
                KtDbImpDatabase *impDb = KtDbSystemInternals::getImpDatabase(db);
                if (impDb
                    && impDb->addKtDbObjectAtKtDbHandle(&newId, dict, oldId.handle())
                               == Tavo::eOk) {
                    KtDbObjectId storedId;
                    (void)named->setAt(namedKey, dict, storedId);
                    (void)dict->close();
                    (void)xrec->erase();
                } else {
                    // The database did not accept the dictionary, so it is still owned here. The
                    // xrecord is left in place in this case.
                    delete dict;
                }
            }
            // rbChain hands over a chain that the caller frees, whether or not the dictionary
            // could be restored.
            ktutRelRb(chain);
        }
    }
    (void)object->close();
}

} // namespace

// ---- writers ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR18(KtDbHeaderVar *header)
{
    if (!header)
        return Tavo::eInvalidInput;
    KtDbDictionary *dict = nullptr;
    const Tavo::ErrorStatus es =
            getVariableDictionary(header->database(), dict, KtDb::kForWrite, true);
    if (es != Tavo::eOk)
        return es;
    // Success without a dictionary means there is nowhere to write, and this is not treated as an
    // error.
    if (!dict)
        return Tavo::eOk;

    KtString name;
    // A style whose name can't be found leaves its variable untouched. The empty default makes any
    // non-empty name differ from a missing variable, so even a standard style is written out by
    // name.
    if (dictVarRtStyleName<KtDbTableStyle>(header->tablestyle(), name))
        dictVarRtWrite(dict, L"CTABLESTYLE", name, KtString());
    if (dictVarRtStyleName<KtDbMLeaderStyle>(header->mleaderstyle(), name))
        dictVarRtWrite(dict, L"CMLEADERSTYLE", name, KtString());

    dictVarRtWrite(dict, L"ANNOALLVISIBLE", header->annoAllVisible(), true);
    dictVarRtWrite(dict, L"ANNOTATIVEDWG", header->annotativeDwg(), false);
    dictVarRtWrite(dict, L"MSLTSCALE", header->msltscale(), true);
    // The casts to int are needed for more than width: value and default share one template type
    // in dictVarRtWrite, and the literal 2 is an int. A value of another integer type would not
    // compile without the cast.
    dictVarRtWrite(dict, L"LIGHTINGUNITS", static_cast<int>(header->lightingUnits()), 2);
    dictVarRtWrite(dict, L"LIGHTSINBLOCKS", header->lightsInBlocks(), true);
    dictVarRtWrite(dict, L"DRAWORDERCTL", static_cast<int>(header->drawOrderCtl()), 3);
    dictVarRtWrite(dict, L"HPINHERIT", header->hpInherit(), false);
    dictVarRtWrite(dict, L"HPORIGIN", header->hpOrigin(), KtGePoint2d(0.0, 0.0));
    dictVarRtWrite(dict, L"FIELDEVAL", static_cast<int>(header->fieldEval()), 31);
    dictVarRtWrite(dict, L"MSOLESCALE", header->msOleScale(), 1.0);
    dictVarRtWrite(dict, L"UPDATETHUMBNAIL", static_cast<int>(header->updateThumbnail()), 15);
    dictVarRtWrite(dict, L"DWFFRAME", static_cast<int>(header->dwfframe()), 2);
    dictVarRtWrite(dict, L"DXEVAL", static_cast<int>(header->dxeVal()), 12);
    dictVarRtWrite(dict, L"XCLIPFRAME", static_cast<int>(header->xclipFrame()), 2);
    (void)dict->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR15(KtDbHeaderVar *header)
{
    if (!header || !header->database())
        return Tavo::eInvalidInput;
    KtDbDatabase *db = header->database();
    // Covers the renames and variable writes below. The early returns need no extra step, because
    // the destructor turns recording on again.
    DictVarRtUndoPause undoPause(db);

    KtDbDictionary *dict = nullptr;
    Tavo::ErrorStatus es = getVariableDictionary(db, dict, KtDb::kForWrite, true);
    if (es != Tavo::eOk)
        return es;
    if (dict) {
        // A dictionary from an earlier save or load may hold OBSCOLOR and OBSLTYPE. Without this
        // rename the writes below would miss them and create OBSCUREDCOLOR and OBSCUREDLTYPE
        // beside them. The dictionary is then closed, since the R18 writer opens it for write
        // itself.
        dictVarRtLongNames(dict);
        (void)dict->close();
    }

    (void)updateSomeVarDictFromHeaderVarForR18(header);

    // The dictionary is opened again because the R18 writer has closed it. The variables below are
    // the ones that the R18 writer does not store.
    es = getVariableDictionary(db, dict, KtDb::kForWrite, false);
    if (es != Tavo::eOk)
        return es;
    if (!dict)
        return Tavo::eOk;
    dictVarRtWrite(dict, L"INTERSECTIONCOLOR", static_cast<int>(header->intersectColor()), 257);
    dictVarRtWrite(dict, L"INTERSECTIONDISPLAY", static_cast<int>(header->intersectDisplay()), 0);
    dictVarRtWrite(dict, L"HALOGAP", static_cast<int>(header->haloGap()), 0);
    dictVarRtWrite(dict, L"OBSCUREDCOLOR", static_cast<int>(header->obscuredColor()), 257);
    dictVarRtWrite(dict, L"OBSCUREDLTYPE", static_cast<int>(header->obscuredLineType()), 0);
    dictVarRtWrite(dict, L"INDEXCTL", static_cast<int>(header->indexCtl()), 0);
    dictVarRtWrite(dict, L"SORTENTS", static_cast<int>(header->sortEnts()), 127);
    dictVarRtWrite(dict, L"DIMASSOC", static_cast<int>(header->dimAssoc()), 2);
    dictVarRtWrite(dict, L"HIDETEXT", static_cast<int>(header->hideText()), 1);
    dictVarRtWrite(dict, L"PSOLWIDTH", header->psolwidth(), 0.25);
    dictVarRtWrite(dict, L"PSOLHEIGHT", header->psolheight(), 4.0);
    // A null project name is turned into empty text before the string is built. As the default is
    // empty too, a drawing without a project name gets no new variable.
    dictVarRtWrite(dict, L"PROJECTNAME",
                   KtString(header->projectname() ? header->projectname() : L""), KtString());
    // The scale handed out by the header belongs to the caller, so it is deleted here whether or
    // not its name could be read.
    if (KtDbAnnotationScale *scale = header->cannoscale()) {
        KtString scaleName;
        if (scale->getName(scaleName) == Tavo::eOk)
            dictVarRtWrite(dict, L"CANNOSCALE", scaleName, KtString());
        delete scale;
    }
    // This has to follow the last write that uses the long names.
    dictVarRtFileNames(dict);

    KtDbDictionary *named = nullptr;
    es = db->getNamedObjectsDictionary(named, KtDb::kForRead);
    if (es != Tavo::eOk || !named) {
        (void)dict->close();
        return es;
    }
    // An empty table-style dictionary stays in the file: without it the reload makes a new one
    // with a standard style under another handle.
    for (const wchar_t *name : {L"DIMASSOC", L"HIDETEXT"}) {
        if (dict->has(name))
            continue;
        KtDbDictionaryVar *var = nullptr;
        if (getDictVarFromDict(dict, name, var, KtDb::kForWrite, true) == Tavo::eOk && var) {
            var->setValue(static_cast<int>(
                    std::wcscmp(name, L"DIMASSOC") == 0 ? header->dimAssoc() : header->hideText()));
            (void)var->close();
        }
    }
    // The variables are done. Changes to the named-objects dictionary from here on are recorded
    // for undo again if recording was on at entry.
    undoPause.resume();

    KtDbDictionary *rtDict = nullptr;
    KtDbObject *rtObject = nullptr;
    if (named->getAt(kRoundTripDictKey, rtObject, KtDb::kForWrite) == Tavo::eOk && rtObject) {
        rtDict = KtDbDictionary::cast(rtObject);
        // References left by an earlier save are dropped first, so a colour or material dictionary
        // that no longer exists leaves no stale entry behind.
        if (rtDict) {
            (void)rtDict->remove(L"COLORDICT");
            (void)rtDict->remove(L"MATERIALDICT");
        } else {
            (void)rtObject->close();
        }
    }
    const KtDbObjectId colorId = dictVarRtDictionaryId(
            [db](KtDbDictionary *&d) { return db->getColorDictionary(d, KtDb::kForRead); });
    const KtDbObjectId materialId = dictVarRtDictionaryId(
            [db](KtDbDictionary *&d) { return db->getMaterialDictionary(d, KtDb::kForRead); });
    // An rtObject that was found without giving an rtDict is an entry of another class under the
    // key. Nothing is stored then, so that entry is not replaced.
    if ((!colorId.isNull() || !materialId.isNull()) && (rtDict || !rtObject)) {
        // named was opened for read, and write access is needed only to add the round-trip
        // dictionary. It is made only when at least one of the two ids is there to be stored.
        if (!rtDict && named->upgradeOpen() == Tavo::eOk) {
            rtDict = new KtDbDictionary;
            KtDbObjectId rtId;
            if (named->setAt(kRoundTripDictKey, rtDict, rtId) != Tavo::eOk) {
                // A dictionary that setAt refused is still owned here. Setting rtDict to null
                // keeps the code below from using or closing it.
                delete rtDict;
                rtDict = nullptr;
            }
            (void)named->downgradeOpen();
        }
        if (rtDict) {
            if (!colorId.isNull())
                dictVarRtStoreReference(rtDict, L"COLORDICT", colorId);
            if (!materialId.isNull())
                dictVarRtStoreReference(rtDict, L"MATERIALDICT", materialId);
        }
    }
    if (rtDict)
        (void)rtDict->close();
    (void)named->close();
    (void)dict->close();
    return Tavo::eOk;
}

// ---- readers ---------------------------------------------------------------------------------

Tavo::ErrorStatus
KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionary(KtDbHeaderVar *header,
                                                        KtDb::KtDbDwgVersion version)
{
    if (!header)
        return Tavo::eInvalidInput;
    KtDbDictionary *dict = nullptr;
    const Tavo::ErrorStatus es =
            getVariableDictionary(header->database(), dict, KtDb::kForRead, false);
    if (es != Tavo::eOk)
        return es;
    // No variable dictionary means there is nothing to take over: the header keeps its values and
    // the call succeeds.
    if (!dict)
        return Tavo::eOk;
    KtDbHeaderVar &h = *header;

    // With a host minor version of 0 the header's two current styles are left as they are.
    if (ktdbHostAppMinorVersion() > 0) {
        KtDbObjectId id;
        if (dictVarRtStyleId(h.tableStyleDictionary(), dictVarRtText(dict, L"CTABLESTYLE"), id))
            (void)h.setTablestyle(id);
        if (dictVarRtStyleId(h.mleaderStyleDictionary(), dictVarRtText(dict, L"CMLEADERSTYLE"), id))
            (void)h.setMLeaderstyle(id);
    }

    // Each line below changes its field only when the variable is present and readable, so a
    // missing variable does not reset the header to a default.
    dictVarRtTake<bool>(dict, L"ANNOALLVISIBLE", [&](bool v) { (void)h.setAnnoAllVisible(v); });
    dictVarRtTake<bool>(dict, L"ANNOTATIVEDWG", [&](bool v) { (void)h.setAnnotativeDwg(v); });
    dictVarRtTake<bool>(dict, L"MSLTSCALE", [&](bool v) { (void)h.setMsltscale(v); });
    dictVarRtTake<int>(dict, L"LIGHTINGUNITS",
                       [&](int v) { (void)h.setLightingUnits(static_cast<unsigned char>(v)); });
    dictVarRtTake<bool>(dict, L"LIGHTSINBLOCKS", [&](bool v) { (void)h.setLightsInBlocks(v); });
    dictVarRtTake<int>(dict, L"DRAWORDERCTL",
                       [&](int v) { (void)h.setDrawOrderCtl(static_cast<unsigned char>(v)); });
    dictVarRtTake<bool>(dict, L"HPINHERIT", [&](bool v) { (void)h.setHpInherit(v); });
    dictVarRtTake<KtGePoint2d>(dict, L"HPORIGIN",
                               [&](const KtGePoint2d &v) { (void)h.setHpOrigin(v); });
    // FIELDEVAL is stored straight into the header's member and not through a setter, as are
    // MSOLESCALE, UPDATETHUMBNAIL and OLEFRAME below.
    dictVarRtTake<int>(dict, L"FIELDEVAL",
                       [&](int v) { h.m_fieldEval = static_cast<unsigned char>(v); });
    dictVarRtTake<double>(dict, L"MSOLESCALE", [&](double v) { h.m_msOleScale = v; });
    dictVarRtTake<int>(dict, L"UPDATETHUMBNAIL",
                       [&](int v) { h.m_updateThumbnail = static_cast<unsigned char>(v); });
    dictVarRtTake<int>(dict, L"DWFFRAME",
                       [&](int v) { (void)h.setdwfframe(static_cast<signed char>(v)); });
    dictVarRtTake<int>(dict, L"DXEVAL", [&](int v) { (void)h.setDxeVal(static_cast<short>(v)); });
    dictVarRtTake<int>(dict, L"XCLIPFRAME",
                       [&](int v) { (void)h.setXclipFrame(static_cast<unsigned char>(v)); });
    dictVarRtTake<int>(dict, L"OLEFRAME",
                       [&](int v) { h.m_oleFrame = static_cast<unsigned char>(v); });

    // The R15 reader passes 23 and the R18 reader 24, so this block runs for the first and is
    // skipped for the second. DIMASSOC starts from dimaso, as 1 or 0, and the variable read
    // further down replaces that value. Swapping the two would lose the stored one.
    if (static_cast<int>(version) <= 23) {
        (void)h.setDimAssoc(h.dimaso() ? 1 : 0);
        dictVarRtTake<int>(dict, L"INTERSECTIONCOLOR", [&](int v) {
            (void)h.setIntersectColor(static_cast<unsigned short>(v));
        });
        dictVarRtTake<int>(dict, L"INTERSECTIONDISPLAY", [&](int v) {
            (void)h.setIntersectDisplay(static_cast<unsigned char>(v));
        });
        dictVarRtTake<int>(dict, L"HALOGAP",
                           [&](int v) { (void)h.setHaloGap(static_cast<unsigned char>(v)); });
        dictVarRtTake<int>(dict, L"OBSCUREDCOLOR", [&](int v) {
            (void)h.setObscuredColor(static_cast<unsigned short>(v));
        });
        dictVarRtTake<int>(dict, L"OBSCUREDLTYPE", [&](int v) {
            (void)h.setObscuredLineType(static_cast<unsigned char>(v));
        });
        // Only the two lowest bits are kept: a stored 7 becomes 3 and a stored 4 becomes 0.
        dictVarRtTake<int>(dict, L"INDEXCTL",
                           [&](int v) { (void)h.setindexCtl(static_cast<unsigned char>(v & 3)); });
        if (KtDbDictionaryVar *var = dictVarRtOpen(dict, L"PROJECTNAME")) {
            (void)h.setprojectname(var->value().kwszPtr());
            (void)var->close();
        }
        dictVarRtTake<int>(dict, L"SORTENTS",
                           [&](int v) { (void)h.setSortEnts(static_cast<unsigned char>(v)); });
        dictVarRtTake<int>(dict, L"DIMASSOC",
                           [&](int v) { (void)h.setDimAssoc(static_cast<unsigned char>(v)); });
        dictVarRtTake<int>(dict, L"HIDETEXT",
                           [&](int v) { (void)h.setHideText(static_cast<unsigned char>(v)); });
        dictVarRtTake<double>(dict, L"PSOLWIDTH", [&](double v) { (void)h.setpsolwidth(v); });
        dictVarRtTake<double>(dict, L"PSOLHEIGHT", [&](double v) { (void)h.setpsolheight(v); });
    }

    (void)dict->close();
    // Comes after the close because the function called opens the variable dictionary again for
    // itself. Its status becomes the result of the whole load step.
    return updateCannoscaleFromDictionary(header);
}

// Sets the current annotation scale from the name stored in CANNOSCALE. A missing variable, or a
// name that gives no scale, leaves the header's scale as it is and still returns eOk.
Tavo::ErrorStatus KtDbDictionaryVarImp::updateCannoscaleFromDictionary(KtDbHeaderVar *header)
{
    if (!header)
        return Tavo::eInvalidInput;
    KtDbDictionary *dict = nullptr;
    const Tavo::ErrorStatus es =
            getVariableDictionary(header->database(), dict, KtDb::kForRead, false);
    if (es != Tavo::eOk)
        return es;
    if (!dict)
        return Tavo::eOk;
    if (KtDbDictionaryVar *var = dictVarRtOpen(dict, L"CANNOSCALE")) {
        // The name is copied so that the variable can be closed before the scale is looked up.
        const KtString name = var->value();
        (void)var->close();
        // setCannoscale keeps a copy: this one is ours to delete.
        if (KtDbAnnotationScale *scale = convertToAnnotationScale(name, header->database())) {
            (void)header->setCannoscale(scale);
            delete scale;
        }
    }
    (void)dict->close();
    return Tavo::eOk;
}

// Runs in three stages: the variables go into the header, the colour and material dictionaries
// come back from the round-trip dictionary, and the drawing properties move into the summary info.
// Each stage closes the dictionaries it opened before the next begins, since the next may open
// them again.
Tavo::ErrorStatus
KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR15(KtDbHeaderVar *header)
{
    if (!header || !header->database())
        return Tavo::eInvalidInput;
    KtDbDatabase *db = header->database();
    KtDbDictionary *dict = nullptr;
    if (getVariableDictionary(db, dict, KtDb::kForWrite, false) == Tavo::eOk && dict) {
        // The shared reader knows only the long names, so the file's short ones are replaced
        // before it runs and put back afterwards.
        dictVarRtLongNames(dict);
        KtDbDictionaryVar *var = nullptr;
        if (getDictVarFromDict(dict, L"INDEXCTL", var, KtDb::kForWrite, false) == Tavo::eOk
            && var) {
            // The stored variable itself is cut to its two lowest bits, not just the header field,
            // so dictionary and header agree. A value that does not read as an integer becomes 0.
            int value = 0;
            if (!var->valueAs(value))
                value = 0;
            var->setValue(value & 3);
            (void)var->close();
        }
        (void)dict->close();
        (void)updateSomeHeaderVarFromDictionary(header, static_cast<KtDb::KtDbDwgVersion>(23));
        // Opened for write again, because the dictionary had to be closed while the shared reader
        // worked on it.
        const Tavo::ErrorStatus es = getVariableDictionary(db, dict, KtDb::kForWrite, false);
        if (es != Tavo::eOk)
            return es;
        if (dict) {
            dictVarRtFileNames(dict);
            // The header holds PSOLWIDTH, PSOLHEIGHT and CANNOSCALE now, and their variables stay:
            // files of 2000 and 2004 keep the first two there and files of every version the
            // third, and only the 2000 and R14 saves write them from the header, so a save of
            // any other version would lose them.
            (void)dict->close();
        }
    }

    KtDbDictionary *named = nullptr;
    const Tavo::ErrorStatus es = db->getNamedObjectsDictionary(named, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (named) {
        KtDbObject *object = nullptr;
        if (named->getAt(kRoundTripDictKey, object, KtDb::kForWrite) == Tavo::eOk && object) {
            if (KtDbDictionary *rtDict = KtDbDictionary::cast(object)) {
                // Both references have to be used before the round-trip dictionary is erased. It
                // serves one load only: the R15 writer builds it again from the dictionaries the
                // drawing has then.
                dictVarRtRestoreDictionary(db, named, rtDict, L"ACAD_COLOR", L"COLORDICT");
                dictVarRtRestoreDictionary(db, named, rtDict, L"ACAD_MATERIAL", L"MATERIALDICT");
                (void)rtDict->erase();
            }
            (void)object->close();
        }
        (void)named->close();
    }
    // Called after named is closed, because it opens the named-objects dictionary for write
    // itself.
    return resolveSummaryInfoForR15(db);
}

// Loads the variables without the block for older versions, then sets the database's text size
// from the prior size of the current text style. The second step runs even when the first failed,
// but the status returned is that of the first.
Tavo::ErrorStatus
KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR18(KtDbHeaderVar *header)
{
    if (!header || !header->database())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es =
            updateSomeHeaderVarFromDictionary(header, static_cast<KtDb::KtDbDwgVersion>(24));
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, header->textstyle(), KtDb::kForRead,
                           KtDbTextStyleTableRecord::desc())
                == Tavo::eOk
        && object) {
        const double size = static_cast<KtDbTextStyleTableRecord *>(object)->priorSize();
        (void)object->close();
        (void)header->database()->setTextsize(size);
    }
    return es;
}

// Moves the drawing properties from the DWGPROPS xrecord into the database's summary info and then
// removes the entry. A drawing without that entry is left alone and counts as success.
Tavo::ErrorStatus KtDbDictionaryVarImp::resolveSummaryInfoForR15(KtDbDatabase *db)
{
    if (!db)
        return Tavo::eNullObjectPointer;
    KtDbDictionary *named = nullptr;
    const Tavo::ErrorStatus es = db->getNamedObjectsDictionary(named, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (!named)
        return Tavo::eOk;
    KtDbObject *entry = nullptr;
    // Opened for write because the entry is erased at the end, once its values have been taken
    // over.
    if (named->getAt(L"DWGPROPS", entry, KtDb::kForWrite) != Tavo::eOk || !entry) {
        (void)named->close();
        return Tavo::eOk;
    }
    if (KtDbXrecord *xrec = KtDbXrecord::cast(entry)) {
        KtDbImpDatabase *impDb = KtDbSystemInternals::getImpDatabase(db);
        KtDbDatabaseSummaryInfo *info = impDb ? impDb->summaryInfo() : nullptr;
        // With no summary info to fill, the function returns before the erase below, so the
        // properties stay in the drawing.
        if (!info) {
            (void)entry->close();
            (void)named->close();
            return Tavo::eInvalidInput;
        }
        info->setDatabase(db);
        resbuf *chain = nullptr;
        if (xrec->rbChain(&chain, db) == Tavo::eOk && chain) {
            const resbuf *rb = chain;
            // A leading item of group 1 is skipped, because group 1 further on means the hyperlink
            // base. In the chain 1 "A", 2 "B", 1 "C" the title becomes "B" and the hyperlink base
            // "C"; without the skip "A" would be taken as a hyperlink base too.
            if (rb->restype == 1)
                rb = rb->rbnext;
            for (; rb; rb = rb->rbnext) {
                // rstring is valid only for items that hold text, so the kind is checked before
                // the pointer is looked at. Other items are passed over.
                if (ktdbGroupCodeToType(rb->restype) != KtDb::kDataText || !rb->resval.rstring)
                    continue;
                const wchar_t *text = rb->resval.rstring;
                switch (rb->restype) {
                case 1:
                    (void)info->setHyperlinkBase(text);
                    break;
                case 2:
                    (void)info->setTitle(text);
                    break;
                case 3:
                    (void)info->setSubject(text);
                    break;
                case 4:
                    (void)info->setAuthor(text);
                    break;
                case 6:
                    (void)info->setComments(text);
                    break;
                case 7:
                    (void)info->setKeywords(text);
                    break;
                case 8:
                    (void)info->setLastSavedBy(text);
                    break;
                case 9:
                    (void)info->setRevisionNumber(text);
                    break;
                default:
                    // Groups 300 to 309 hold custom properties as name=value, split at the first
                    // equals sign. "Client=A=B" gives the name "Client" and the value "A=B". Text
                    // without an equals sign, or made of that sign alone, is ignored.
                    if (rb->restype >= 300 && rb->restype <= 309) {
                        const wchar_t *equals = std::wcschr(text, L'=');
                        if (equals && std::wcslen(text) >= 2) {
                            // The name is not terminated inside text, so it is built from its
                            // length: for "Client=A" that is equals - text = 6 characters. The
                            // value needs no copy, as it runs to the end of the text.
                            const KtString name(std::wstring(text, equals - text).c_str());
                            (void)info->addCustomSummaryInfo(name.kwszPtr(), equals + 1);
                        }
                    }
                    break;
                }
            }
            // The chain is freed only after the loop, because text and equals point into its
            // items.
            ktutRelRb(chain);
        }
    }
    (void)entry->erase();
    (void)entry->close();
    (void)named->remove(L"DWGPROPS");
    (void)named->close();
    return Tavo::eOk;
}
