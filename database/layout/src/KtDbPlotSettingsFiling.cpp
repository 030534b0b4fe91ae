// Plot settings: DWG and DXF fields and the round trip through older versions.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbPlotSettingsImp.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbXrecord.h"
#include "TavoResBuf.h"

namespace {

// Versions as the filers report them: the 2004 format brings the shade plot values and the view
// as an id, the 2007 format the shade plot id.
constexpr int kPlotSettingsShadeFrom = 24;
// A file of version 24 or 25 therefore holds the three shade plot values but no shade plot id. The
// limits in decomposeForSave follow from this: the id goes into the xrecord for targets up to 25,
// the values for targets up to 23. Change them together.
constexpr int kPlotSettingsShadeIdFrom = 26;
// decomposeForSave files the xrecord under this key and composeForLoad looks it up and removes it,
// so both must use the same text. With another key, the data in files saved earlier would no
// longer be found.
const wchar_t *const kPlotSettingsRoundTripKey = L"ACAD_XREC_ROUNDTRIP";

/// The view record of that name in db, null when there is none or the table does not open.
KtDbObjectId plotSettingsViewByName(KtDbDatabase *db, const wchar_t *name)
{
    // Starts as a null id, which is what each failing path returns.
    KtDbObjectId id;
    KtDbSymbolTable *table = nullptr;
    // The tests rely on their order: db and name are checked before the table is requested, and a
    // table is open only once the whole condition has passed, so the early return has nothing to
    // close.
    if (!db || !name || !*name || db->getViewTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return id;
    // A failed lookup may have touched id, so it is set back to null; callers can then treat any
    // non-null result as a view that was found.
    if (table->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

/// The name of the view record id, empty when there is none or it does not open.
KtString plotSettingsViewName(KtDbObjectId id)
{
    KtString name;
    if (id.isNull())
        return name;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return name;
    // An object of another class gives a null cast and leaves the name empty. The object is closed
    // on both paths, since it was opened here.
    if (auto *record = KtDbSymbolTableRecord::cast(object))
        (void)record->getName(name);
    (void)object->close();
    return name;
}

// The version starts at the current one and the status of dwgVersion is dropped, so a filer that
// sets nothing is treated as writing or reading the newest layout.
int plotSettingsVersion(KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// The same for DXF. Only dxfOutFields needs it: when reading DXF, the group codes tell which
// fields are present, so dxfInFields does not ask for a version.
int plotSettingsVersion(KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// Guards against a text group without a string. The rstring member of the union is valid only for
// text groups, so dxfInFields calls this just for codes 1, 2, 4, 6 and 7.
KtString plotSettingsString(const resbuf &rb)
{
    return KtString(rb.resval.rstring ? rb.resval.rstring : L"");
}

} // namespace

// DWG fields carry no tags, so the reads must match dwgOutFields one for one, in order and in
// type; a single read too many or too few shifts every field after it. The status of each read is
// dropped, and the caller gets the filer's own status at the end.
Tavo::ErrorStatus KtDbPlotSettingsImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, false);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Two things depend on this: whether the spare text is in the stream, and whether the plot
    // configuration and style sheet names are registered after reading.
    const bool file = filer->filerType() == KtDb::kFileFiler;
    const int version = plotSettingsVersion(filer);
    // Mirrors the first string dwgOutFields writes for such filers. Both sides must test the filer
    // type in the same way.
    if (!file) {
        // A spare text that only memory filers carry; nothing sets it.
        KtString spare;
        (void)filer->readString(spare);
    }
    (void)filer->readString(m_plotSettingsName);
    (void)filer->readString(m_plotCfgName);
    if (file)
        registerPlotCfg(m_plotCfgName.kwszPtr());
    short word = 0;
    (void)filer->readInt16(&word);
    // The flags travel as a signed 16-bit word, and the cast restores the bit pattern: 0x8000 is
    // written as -32768 and comes back as 32768.
    m_flags = static_cast<std::uint16_t>(word);
    (void)filer->readDouble(&m_leftMargin);
    (void)filer->readDouble(&m_bottomMargin);
    (void)filer->readDouble(&m_rightMargin);
    (void)filer->readDouble(&m_topMargin);
    (void)filer->readDouble(&m_paperWidth);
    (void)filer->readDouble(&m_paperHeight);
    (void)filer->readString(m_canonicalMediaName);
    (void)filer->readDouble(&m_plotOriginX);
    (void)filer->readDouble(&m_plotOriginY);
    (void)filer->readInt16(&m_plotPaperUnits);
    (void)filer->readInt16(&m_plotRotation);
    (void)filer->readInt16(&m_plotType);
    (void)filer->readDouble(&m_windowLowerLeftX);
    (void)filer->readDouble(&m_windowLowerLeftY);
    (void)filer->readDouble(&m_windowUpperRightX);
    (void)filer->readDouble(&m_windowUpperRightY);
    // The view has the same place in the stream in both layouts, but its type differs: a string
    // below 24, a hard pointer from 24 on. Reading the wrong one would misplace all later fields.
    if (version < kPlotSettingsShadeFrom) {
        // Older files name the view; a name that finds nothing leaves no view.
        KtString viewName;
        (void)filer->readString(viewName);
        // Needs a database whose view table can be opened; without one the result is a null id as
        // well.
        m_plotViewId = plotSettingsViewByName(database(), viewName.kwszPtr());
    } else {
        KtDbHardPointerId viewId;
        (void)filer->readHardPointerId(&viewId);
        m_plotViewId = viewId;
    }
    (void)filer->readDouble(&m_customScalePaperUnits);
    (void)filer->readDouble(&m_customScaleDrawingUnits);
    (void)filer->readString(m_currentStyleSheet);
    if (file)
        registerStyleSheet(m_currentStyleSheet.kwszPtr());
    (void)filer->readInt16(&m_stdScaleType);
    (void)filer->readDouble(&m_stdScale);
    (void)filer->readDouble(&m_paperImageOriginX);
    (void)filer->readDouble(&m_paperImageOriginY);
    if (version >= kPlotSettingsShadeFrom) {
        (void)filer->readInt16(&m_shadePlot);
        (void)filer->readInt16(&m_shadePlotResLevel);
        (void)filer->readInt16(&m_shadePlotCustomDPI);
    } else {
        // The values an older file implies. They are the same three that decomposeForSave takes as
        // not worth saving, so a file without the xrecord loads with exactly what was left out. If
        // there is an xrecord, composeForLoad replaces them later.
        m_shadePlot = 0;
        m_shadePlotResLevel = 2;
        m_shadePlotCustomDPI = 300;
    }
    // For versions below 26 the stream has no id, and composeForLoad takes it from the xrecord if
    // one was saved.
    if (version >= kPlotSettingsShadeIdFrom) {
        KtDbSoftPointerId shadeId;
        (void)filer->readSoftPointerId(&shadeId);
        m_shadePlotId = shadeId;
    }
    return filer->filerStatus();
}

// Writes the layout dwgInFields reads, with the same version and filer type tests. Any field added
// here needs its read at the same place there.
Tavo::ErrorStatus KtDbPlotSettingsImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const bool file = filer->filerType() == KtDb::kFileFiler;
    const int version = plotSettingsVersion(filer);
    // Fills the slot of the spare text, which the reader expects from any filer that is not a
    // file.
    if (!file)
        (void)filer->writeString(KtString());
    (void)filer->writeString(m_plotSettingsName);
    (void)filer->writeString(m_plotCfgName);
    (void)filer->writeInt16(static_cast<short>(m_flags));
    (void)filer->writeDouble(m_leftMargin);
    (void)filer->writeDouble(m_bottomMargin);
    (void)filer->writeDouble(m_rightMargin);
    (void)filer->writeDouble(m_topMargin);
    (void)filer->writeDouble(m_paperWidth);
    (void)filer->writeDouble(m_paperHeight);
    (void)filer->writeString(m_canonicalMediaName);
    (void)filer->writeDouble(m_plotOriginX);
    (void)filer->writeDouble(m_plotOriginY);
    (void)filer->writeInt16(m_plotPaperUnits);
    (void)filer->writeInt16(m_plotRotation);
    (void)filer->writeInt16(m_plotType);
    (void)filer->writeDouble(m_windowLowerLeftX);
    (void)filer->writeDouble(m_windowLowerLeftY);
    (void)filer->writeDouble(m_windowUpperRightX);
    (void)filer->writeDouble(m_windowUpperRightY);
    // Older formats get the view's name, looked up at the time of writing; a null id, or one that
    // does not open, is written as an empty name.
    if (version < kPlotSettingsShadeFrom)
        (void)filer->writeString(plotSettingsViewName(m_plotViewId));
    else
        (void)filer->writeHardPointerId(m_plotViewId);
    (void)filer->writeDouble(m_customScalePaperUnits);
    (void)filer->writeDouble(m_customScaleDrawingUnits);
    (void)filer->writeString(m_currentStyleSheet);
    (void)filer->writeInt16(m_stdScaleType);
    (void)filer->writeDouble(m_stdScale);
    (void)filer->writeDouble(m_paperImageOriginX);
    (void)filer->writeDouble(m_paperImageOriginY);
    // Nothing is written for older versions; for those, decomposeForSave has put values that
    // differ from the defaults into the xrecord.
    if (version >= kPlotSettingsShadeFrom) {
        (void)filer->writeInt16(m_shadePlot);
        (void)filer->writeInt16(m_shadePlotResLevel);
        (void)filer->writeInt16(m_shadePlotCustomDPI);
    }
    // A null id is written too, because the reader expects this slot in every stream from 26 on.
    // In DXF it can be left out.
    if (version >= kPlotSettingsShadeIdFrom)
        (void)filer->writeSoftPointerId(m_shadePlotId);
    return filer->filerStatus();
}

// Takes the groups in whatever order they come, each one setting its own member. A group that is
// absent leaves its member as it was, except the shade plot values, which are reset first.
Tavo::ErrorStatus KtDbPlotSettingsImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, false);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker the plot settings part is absent: that counts as success and the
    // members keep their values.
    if (!filer->atSubclassData(L"AcDbPlotSettings"))
        return Tavo::eOk;
    // dxfOutFields leaves out groups 76 to 78 below version 24. Resetting first means that such a
    // file gives the defaults rather than values the object held before.
    m_shadePlot = 0;
    m_shadePlotResLevel = 2;
    m_shadePlotCustomDPI = 300;
    const bool file = filer->filerType() == KtDb::kFileFiler;
    resbuf rb{};
    // A failed read also ends the loop, and the filer status returned below tells the caller about
    // it.
    while (!filer->atEndOfObject() && filer->readResBuf(&rb) == Tavo::eOk) {
        // The code decides which member of the resval union is valid: rstring for texts, rreal for
        // 40 to 49 and 140 to 149, rint for the 70s, rlname for 333.
        switch (rb.restype) {
        case 1:
            m_plotSettingsName = plotSettingsString(rb);
            break;
        case 2:
            m_plotCfgName = plotSettingsString(rb);
            if (file)
                registerPlotCfg(m_plotCfgName.kwszPtr());
            break;
        case 4:
            m_canonicalMediaName = plotSettingsString(rb);
            break;
        case 6: {
            // While loading, the object may not belong to a database yet, so the filer's database
            // serves as the fallback.
            KtDbDatabase *db = database() ? database() : filer->database();
            // Cleared before the lookup, so that an empty or unknown name leaves no view instead
            // of the previous one.
            m_plotViewId = KtDbObjectId();
            const KtString name = plotSettingsString(rb);
            if (!db || name.isEmpty())
                break;
            KtDbSymbolTable *table = nullptr;
            const Tavo::ErrorStatus open = db->getViewTable(table, KtDb::kForRead);
            // Unlike plotSettingsViewByName, which answers with a null id, a view table that
            // reports an error here ends the whole read with that error.
            if (open != Tavo::eOk)
                return open;
            if (!table)
                break;
            KtDbObjectId id;
            if (table->getAt(name.kwszPtr(), id) == Tavo::eOk)
                m_plotViewId = id;
            (void)table->close();
            break;
        }
        case 7:
            m_currentStyleSheet = plotSettingsString(rb);
            if (file)
                registerStyleSheet(m_currentStyleSheet.kwszPtr());
            break;
        case 40:
            m_leftMargin = rb.resval.rreal;
            break;
        case 41:
            m_bottomMargin = rb.resval.rreal;
            break;
        case 42:
            m_rightMargin = rb.resval.rreal;
            break;
        case 43:
            m_topMargin = rb.resval.rreal;
            break;
        case 44:
            m_paperWidth = rb.resval.rreal;
            break;
        case 45:
            m_paperHeight = rb.resval.rreal;
            break;
        case 46:
            m_plotOriginX = rb.resval.rreal;
            break;
        case 47:
            m_plotOriginY = rb.resval.rreal;
            break;
        case 48:
            m_windowLowerLeftX = rb.resval.rreal;
            break;
        case 49:
            m_windowLowerLeftY = rb.resval.rreal;
            break;
        case 140:
            m_windowUpperRightX = rb.resval.rreal;
            break;
        case 141:
            m_windowUpperRightY = rb.resval.rreal;
            break;
        case 142:
            m_customScalePaperUnits = rb.resval.rreal;
            break;
        case 143:
            m_customScaleDrawingUnits = rb.resval.rreal;
            break;
        case 147:
            m_stdScale = rb.resval.rreal;
            break;
        case 148:
            m_paperImageOriginX = rb.resval.rreal;
            break;
        case 149:
            m_paperImageOriginY = rb.resval.rreal;
            break;
        case 70:
            // The same cast as in dwgInFields: it keeps the bits of a word that arrives negative.
            m_flags = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 72:
            m_plotPaperUnits = rb.resval.rint;
            break;
        case 73:
            m_plotRotation = rb.resval.rint;
            break;
        case 74:
            m_plotType = rb.resval.rint;
            break;
        case 75:
            m_stdScaleType = rb.resval.rint;
            break;
        case 76:
            m_shadePlot = rb.resval.rint;
            break;
        case 77:
            m_shadePlotResLevel = rb.resval.rint;
            break;
        case 78:
            m_shadePlotCustomDPI = rb.resval.rint;
            break;
        case 333: {
            KtDbObjectId id;
            // The handle must resolve to an object id; otherwise the member keeps its value and
            // reading goes on.
            if (ktdbGetObjectId(id, rb.resval.rlname) == Tavo::eOk)
                m_shadePlotId = id;
            break;
        }
        // Unknown groups are skipped, so extra groups do not make the read fail.
        default:
            break;
        }
    }
    return filer->filerStatus();
}

// Each value carries its group code, so the order is less critical than in DWG, but the 100 marker
// must come first, because dxfInFields looks for it before reading any group. The view is written
// by name for every version, while DWG switches to an id at 24.
Tavo::ErrorStatus KtDbPlotSettingsImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = plotSettingsVersion(filer);
    (void)filer->writeString(100, L"AcDbPlotSettings");
    (void)filer->writeString(1, m_plotSettingsName);
    (void)filer->writeString(2, m_plotCfgName);
    (void)filer->writeString(4, m_canonicalMediaName);
    (void)filer->writeString(6, plotSettingsViewName(m_plotViewId));
    (void)filer->writeDouble(40, m_leftMargin);
    (void)filer->writeDouble(41, m_bottomMargin);
    (void)filer->writeDouble(42, m_rightMargin);
    (void)filer->writeDouble(43, m_topMargin);
    (void)filer->writeDouble(44, m_paperWidth);
    (void)filer->writeDouble(45, m_paperHeight);
    (void)filer->writeDouble(46, m_plotOriginX);
    (void)filer->writeDouble(47, m_plotOriginY);
    (void)filer->writeDouble(48, m_windowLowerLeftX);
    (void)filer->writeDouble(49, m_windowLowerLeftY);
    (void)filer->writeDouble(140, m_windowUpperRightX);
    (void)filer->writeDouble(141, m_windowUpperRightY);
    (void)filer->writeDouble(142, m_customScalePaperUnits);
    (void)filer->writeDouble(143, m_customScaleDrawingUnits);
    (void)filer->writeInt16(70, static_cast<short>(m_flags));
    (void)filer->writeInt16(72, m_plotPaperUnits);
    (void)filer->writeInt16(73, m_plotRotation);
    (void)filer->writeInt16(74, m_plotType);
    (void)filer->writeString(7, m_currentStyleSheet);
    (void)filer->writeInt16(75, m_stdScaleType);
    if (version >= kPlotSettingsShadeFrom) {
        (void)filer->writeInt16(76, m_shadePlot);
        (void)filer->writeInt16(77, m_shadePlotResLevel);
        (void)filer->writeInt16(78, m_shadePlotCustomDPI);
    }
    (void)filer->writeDouble(147, m_stdScale);
    (void)filer->writeDouble(148, m_paperImageOriginX);
    (void)filer->writeDouble(149, m_paperImageOriginY);
    // Group 333 is left out when there is no id, which the reader accepts because it goes by
    // codes.
    if (version >= kPlotSettingsShadeIdFrom && !m_shadePlotId.isNull())
        (void)filer->writeObjectId(333, m_shadePlotId);
    return filer->filerStatus();
}

// Runs before a save to the given version and puts what that format cannot hold into an xrecord in
// the extension dictionary. composeForLoad takes it out again. For example, target 24 stores only
// the id there, as the file itself has the values; target 18 stores both, eight list entries in
// all.
Tavo::ErrorStatus KtDbPlotSettingsImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                        KtDbObject *&replaceObj,
                                                        KtDbObjectId &replaceId,
                                                        bool &exchangeXData)
{
    // Recorded before createXrecord runs, so that the flag tells whether the object had a
    // dictionary ahead of the save. An erased dictionary counts as none.
    const KtDbObjectId ownDictionary = facade()->extensionDictionary();
    m_xDictionaryBeforeSave = !ownDictionary.isNull() && !ownDictionary.isErased();
    const Tavo::ErrorStatus es =
            KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    const int target = static_cast<int>(version);
    resbuf *chain = nullptr;
    long long name[2] = {0, 0};
    // From 26 on the file holds the id itself; below 17 it is not saved. If no name can be had for
    // the id, the list simply goes without it.
    if (target >= 17 && target <= 25 && !m_shadePlotId.isNull()
        && ktdbGetHqsName(name, m_shadePlotId) == Tavo::eOk)
        chain = ktutBuildList(102, L"SHADEPLOTID", 330, name, RB_NONE);
    // Default values are not saved, since the reader assumes them anyway. One differing value is
    // enough to save all three, because they are read back by position.
    if (target <= 23
        && (m_shadePlot != 0 || m_shadePlotResLevel != 2 || m_shadePlotCustomDPI != 300)) {
        resbuf *shade = ktutBuildList(102, L"SHADEPLOT", 70, m_shadePlot, 102, L"SHADEPLOTRESLEVEL",
                                      70, m_shadePlotResLevel, 102, L"SHADEPLOTCUSTOMDPI", 70,
                                      m_shadePlotCustomDPI, RB_NONE);
        if (!chain) {
            chain = shade;
        } else {
            // The id part must stay in front: composeForLoad looks for group 330 directly after
            // the first entry. Linking the two lists also lets a single ktutRelRb free both.
            resbuf *tail = chain;
            while (tail->rbnext)
                tail = tail->rbnext;
            tail->rbnext = shade;
        }
    }
    // With nothing to keep, no xrecord is created and the object is left without an extra
    // dictionary entry.
    if (!chain)
        return Tavo::eOk;
    // The xrecord comes back open and is closed here. The list still belongs to this method, which
    // releases it whether or not an xrecord was created.
    if (KtDbXrecord *xrecord = createXrecord(facade(), kPlotSettingsRoundTripKey)) {
        (void)xrecord->setFromRbChain(*chain, database());
        (void)xrecord->close();
    }
    (void)ktutRelRb(chain);
    return Tavo::eOk;
}

// Tells composeForLoad whether to leave the extension dictionary in place: when the file asks for
// it, or when the object had one before a save that is now being taken back. In the second case a
// dictionary that appeared only during the save does not qualify.
bool KtDbPlotSettingsImp::keepsDictionaryAfterSave() const
{
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    return m_xDictionaryKeptByFile || (m_xDictionaryBeforeSave && db && db->isTakingBackSave());
}

// Puts the values decomposeForSave set aside back into the members, then removes the xrecord.
// Every path returns eOk, so missing or unreadable round trip data does not make a load fail.
Tavo::ErrorStatus KtDbPlotSettingsImp::composeForLoad(KtDbObject *object, int fileType,
                                                      KtDb::KtDbDwgVersion version)
{
    (void)KtDbImpObject::composeForLoad(object, fileType, version);
    const KtDbObjectId dictionaryId = getXDictionaryId();
    if (dictionaryId.isNull())
        return Tavo::eOk;
    KtDbObject *dictObject = nullptr;
    // Opened for write because the entry is removed from it below; the entry is opened for write
    // as well, to be erased.
    if (ktdbOpenKtDbObject(dictObject, dictionaryId, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eOk;
    auto *dictionary = KtDbDictionary::cast(dictObject);
    KtDbObject *entry = nullptr;
    if (!dictionary
        || dictionary->getAt(kPlotSettingsRoundTripKey, entry, KtDb::kForWrite) != Tavo::eOk
        || !entry) {
        (void)dictObject->close();
        return Tavo::eOk;
    }
    // An entry of another class gives no list: the members keep their values, but the entry is
    // still erased and removed.
    auto *xrecord = KtDbXrecord::cast(entry);
    resbuf *chain = nullptr;
    if (xrecord)
        (void)xrecord->rbChain(&chain, database());
    // The list: [102 SHADEPLOTID, 330 id,] [102 SHADEPLOT, 70 mode, 102 .., 70 level, 102 ..,
    // 70 dpi]; values are taken by position.
    const resbuf *rb = chain ? chain->rbnext : nullptr;
    // rb stands on the second list entry, past the first 102. If the id was saved this is 330; if
    // only the values were saved it is already the 70 of the mode, and the next block takes it.
    if (rb && rb->restype == 330) {
        KtDbObjectId id;
        if (ktdbGetObjectId(id, rb->resval.rlname) == Tavo::eOk)
            m_shadePlotId = id;
        // Two steps on, over the SHADEPLOT label, to the mode. If the list ends here, rb becomes
        // null and the values stay as read.
        rb = rb->rbnext ? rb->rbnext->rbnext : nullptr;
    }
    if (rb && rb->restype == 70) {
        m_shadePlot = rb->resval.rint;
        // Each further value lies two entries on, past its label. Every step is checked for null
        // and for its type, so a list cut short keeps the values read up to that point.
        const resbuf *level = rb->rbnext ? rb->rbnext->rbnext : nullptr;
        if (level && level->restype == 70) {
            m_shadePlotResLevel = level->resval.rint;
            const resbuf *dpi = level->rbnext ? level->rbnext->rbnext : nullptr;
            if (dpi && dpi->restype == 70)
                m_shadePlotCustomDPI = dpi->resval.rint;
        }
    }
    (void)ktutRelRb(chain);
    (void)entry->erase();
    (void)entry->close();
    (void)dictionary->remove(kPlotSettingsRoundTripKey);
    (void)dictObject->close();
    // Comes last, once the entry is gone and the dictionary is closed again.
    if (!keepsDictionaryAfterSave())
        (void)releaseExtensionDictionary();
    return Tavo::eOk;
}
