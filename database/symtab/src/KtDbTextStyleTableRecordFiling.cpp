// Text style records: DWG and DXF fields, the first close, the audit and the drawing text style.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFontServices.h"
#include "KtFontTable.h"
#include "KtGiImpTextStyle.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"
#include "KtString.h"
#include "KtStringImp.h"
#include "KtSysVarAuditor.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstring>
#include <cwchar>

namespace {
constexpr double kTextStyleFilingTolerance = 1e-10;

bool textStyleIsFileFiler(const KtDbDwgFiler *filer)
{
    return filer->filerType() == KtDb::kFileFiler;
}

// The text of a DXF string group; null texts read as empty.
const wchar_t *textStyleGroupText(const resbuf &rb)
{
    return rb.resval.rstring ? rb.resval.rstring : L"";
}
} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeBool(m_shapeFile);
    (void)filer->writeBool(m_style.isVertical());
    (void)filer->writeDouble(m_style.textSize());
    (void)filer->writeDouble(m_style.xScale());
    (void)filer->writeDouble(m_style.obliquingAngle());
    (void)filer->writeUInt8(flagBits());
    (void)filer->writeDouble(m_priorSize);
    (void)filer->writeString(m_style.fileName());
    (void)filer->writeString(m_style.bigFontFileName());
    // A drawing file carries the TrueType description in the "ACAD" extended data only.
    if (!textStyleIsFileFiler(filer)) {
        (void)filer->writeInt32(static_cast<int>(m_fontFlags));
        (void)filer->writeString(m_typeface);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    bool shapeFile = false;
    bool vertical = false;
    double height = 0.0;
    double xScale = 1.0;
    double angle = 0.0;
    unsigned char generation = 0;
    double priorSize = 0.0;
    KtString fileName;
    KtString bigFontFileName;
    if ((es = filer->readBool(&shapeFile)) != Tavo::eOk
        || (es = filer->readBool(&vertical)) != Tavo::eOk
        || (es = filer->readDouble(&height)) != Tavo::eOk
        || (es = filer->readDouble(&xScale)) != Tavo::eOk
        || (es = filer->readDouble(&angle)) != Tavo::eOk
        || (es = filer->readUInt8(&generation)) != Tavo::eOk
        || (es = filer->readDouble(&priorSize)) != Tavo::eOk
        || (es = filer->readString(fileName)) != Tavo::eOk
        || (es = filer->readString(bigFontFileName)) != Tavo::eOk)
        return es;
    int fontFlags = 0;
    KtString typeface;
    const bool fileRead = textStyleIsFileFiler(filer);
    if (!fileRead
        && ((es = filer->readInt32(&fontFlags)) != Tavo::eOk
            || (es = filer->readString(typeface)) != Tavo::eOk))
        return es;

    storeShapeFile(shapeFile);
    m_style.setVertical(vertical);
    if (height >= -kTextStyleFilingTolerance)
        storeTextSize(height);
    storeXScale(xScale);
    storeObliquingAngle(angle);
    setGenerationFlags(generation);
    m_priorSize = priorSize;
    // An empty name leaves the SHX setting as it was: only a stored name makes an SHX font.
    if (!fileName.isEmpty())
        storeFileName(fileName.kwszPtr());
    else
        m_style.setFileName(L"");
    m_style.setBigFontFileName(bigFontFileName.kwszPtr());
    if (!bigFontFileName.isEmpty())
        m_shxFont = true;
    if (fileRead) {
        readTTFXData();
    } else {
        m_fontFlags = static_cast<std::uint32_t>(fontFlags);
        m_typeface = typeface;
    }
    return Tavo::eOk;
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    if (isDependent() && filer->filerType() == KtDb::kFileFiler)
        return Tavo::eXRefDependent;
    Tavo::ErrorStatus es = Tavo::eOk;
    const wchar_t *name = nullptr;
    (void)getName(name);
    if (m_shapeFile && (name == nullptr || *name == L'\0')) {
        // The common groups refuse an empty name; shape files usually have none.
        if ((es = KtDbImpObject::dxfOutFields(filer)) != Tavo::eOk)
            return es;
        (void)filer->writeString(100, L"AcDbSymbolTableRecord");
        (void)filer->writeString(100, L"AcDbTextStyleTableRecord");
        (void)filer->writeString(2, L"");
        (void)filer->writeInt16(70, static_cast<short>(flags() & ~kReferenced));
    } else if ((es = KtDbSymbolTableRecordImp::dxfOutFields(filer)) != Tavo::eOk) {
        return es;
    }
    dxfOutStyleGroups(filer);
    return Tavo::eOk;
}

void KtDbTextStyleTableRecordImp::dxfOutStyleGroups(KtDbDxfFiler *filer) const
{
    (void)filer->writeDouble(40, m_style.textSize());
    (void)filer->writeDouble(41, m_style.xScale());
    (void)filer->writeDouble(50, m_style.obliquingAngle());
    (void)filer->writeInt16(71, static_cast<short>(flagBits()));
    (void)filer->writeDouble(42, m_priorSize);
    (void)filer->writeString(3, m_style.fileName());
    (void)filer->writeString(4, m_style.bigFontFileName());
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    (void)KtDbSymbolTableRecordImp::dxfOutFields_R12(filer);
    dxfOutStyleGroups(filer);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbTextStyleTableRecord"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk)
        readGroup(rb);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    return dxfInGroups_R12(filer, [this](const resbuf &rb) { readGroup(rb); });
}

void KtDbTextStyleTableRecordImp::readGroup(const resbuf &rb)
{
    switch (rb.restype) {
    case 2:
        // Stored as it comes: shape files usually have an empty name.
        if (rb.resval.rstring && *rb.resval.rstring)
            (void)_rawSetName(rb.resval.rstring);
        break;
    case 3:
        storeFileName(textStyleGroupText(rb));
        setTTFXData();
        break;
    case 4:
        m_style.setBigFontFileName(textStyleGroupText(rb));
        m_shxFont = true;
        m_preLoaded = false;
        break;
    case 40:
        if (rb.resval.rreal >= -kTextStyleFilingTolerance)
            storeTextSize(rb.resval.rreal);
        break;
    case 41:
        storeXScale(rb.resval.rreal);
        break;
    case 42:
        m_priorSize = rb.resval.rreal;
        break;
    case 50:
        storeObliquingAngle(rb.resval.rreal);
        break;
    case 70:
        (void)setFlags(static_cast<std::uint16_t>(rb.resval.rint));
        break;
    case 71:
        setGenerationFlags(static_cast<std::uint16_t>(rb.resval.rint));
        break;
    default:
        break;
    }
}

// ---- Close ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::subClose()
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::subClose();
    if (es != Tavo::eOk)
        return es;
    // Whatever was written, the texts and multiline texts that kept a measure or a layout made
    // with this style make theirs again.
    if (isWriteEnabled())
        bumpChangeStamp();
    // A record read from a file takes its TrueType description from its extended data.
    if (isNewObject())
        readTTFXData();
    return Tavo::eOk;
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus objectStatus = KtDbSymbolTableRecordImp::audit(auditInfo);
    if (objectStatus == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return objectStatus;
    const bool fixing = auditInfo->fixErrors();
    const KtDbObject *record = facade();
    int errors = 0;
    // A record audited while open for read is upgraded for the repair and handed back as it
    // came.
    bool upgraded = false;
    auto change = [&]() {
        if (!fixing)
            return;
        if (!isWriteEnabled() && upgradeOpen(false) == Tavo::eOk)
            upgraded = true;
        (void)assertWriteEnabled(true, true);
    };

    if (m_priorSize < -kTextStyleFilingTolerance) {
        const KtDbDatabase *db = database();
        const double fallback = db && db->measurement() == KtDb::kMetric ? 2.5 : 0.2;
        const KtString value = KtSysVarAuditContext::formatted(L"Last height %g", m_priorSize);
        const KtString fix = KtSysVarAuditContext::formatted(L"Set to %g", fallback);
        auditInfo->printError(record, value.kwszPtr(), L"Not >0", fix.kwszPtr());
        ++errors;
        change();
        if (fixing)
            m_priorSize = fallback;
    }
    const double xScale = m_style.xScale();
    if (xScale < 0.01 || xScale > 100.0) {
        const KtString value =
                KtSysVarAuditContext::formatted(L"Scale factor %g not in range", xScale);
        const KtString validation = KtSysVarAuditContext::formatted(L"Not %g..%g", 0.01, 100.0);
        const KtString fix = KtSysVarAuditContext::formatted(L"Set to %g", 1.0);
        auditInfo->printError(record, value.kwszPtr(), validation.kwszPtr(), fix.kwszPtr());
        ++errors;
        change();
        if (fixing)
            m_style.setXScale(1.0);
    }
    const double height = m_style.textSize();
    if (height != 0.0 && height < -kTextStyleFilingTolerance) {
        const KtString value =
                KtSysVarAuditContext::formatted(L"Text size %g not in range", height);
        const KtString fix = KtSysVarAuditContext::formatted(L"Set to %g", 0.0);
        auditInfo->printError(record, value.kwszPtr(), L"Not >=0", fix.kwszPtr());
        ++errors;
        change();
        if (fixing)
            storeTextSize(0.0);
    }
    if (errors == 0)
        return objectStatus;
    auditInfo->errorsFound(errors);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    if (upgraded)
        (void)downgradeOpen();
    return objectStatus >= Tavo::eFixedAllErrors ? objectStatus : Tavo::eFixedAllErrors;
}

// ---- The drawing text style -----------------------------------------------------------------

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::getGiTextStyle(KtGiTextStyle &target)
{
    assertReadEnabled();
    resolveOwnStyle();
    copyGiTextStyle(target);
    return Tavo::eOk;
}

void KtDbTextStyleTableRecordImp::drawStyleKey(DrawStyleKey &key) const
{
    const KtDbDatabase *db = database();
    key.stamp = m_changeStamp;
    key.database = db;
    key.host = s_pServices;
    key.workingDatabase = s_pServices ? s_pServices->workingDatabase() : nullptr;
    key.table = KtFontTable::fontTable();
    key.service = KtFontServices::registeredObject();
    key.font = m_style.imp()->getFont();
    key.bigFont = m_style.imp()->getBigFont();
    key.databaseTextSize = db ? db->textsize() : 0.0;
}

Tavo::ErrorStatus KtDbTextStyleTableRecordImp::getDrawGiTextStyle(KtGiTextStyle &target)
{
    assertReadEnabled();
    resolveOwnStyle();
    // Open for write, the record may still change without its stamp moving. Made aside, so
    // that every value of target is set, as on the other roads.
    if (isWriteEnabled()) {
        KtGiTextStyle made;
        copyGiTextStyle(made);
        target.imp()->copyFrom(*made.imp());
        return Tavo::eOk;
    }
    DrawStyleKey key;
    drawStyleKey(key);
    DrawStyleMemo *memo = m_drawStyle.get();
    if (memo && memo->valid) {
        const DrawStyleKey &held = memo->key;
        if (held.stamp == key.stamp && held.database == key.database && held.host == key.host
            && held.workingDatabase == key.workingDatabase && held.table == key.table
            && held.service == key.service && held.font == key.font && held.bigFont == key.bigFont
            && std::memcmp(&held.databaseTextSize, &key.databaseTextSize, sizeof(double)) == 0) {
            target.imp()->copyFrom(*memo->style.imp());
            return Tavo::eOk;
        }
    }
    if (!memo) {
        m_drawStyle = std::make_unique<DrawStyleMemo>();
        memo = m_drawStyle.get();
    }
    memo->valid = false;
    KtGiTextStyle made;
    copyGiTextStyle(made);
    KtGiTextStyle resolved;
    resolved.imp()->copyFrom(*made.imp());
    const int resolution = resolved.loadStyleRec();
    // A font found by the service without a file of its own (a stand-in for a missing one)
    // is what every text of the style would find again while the key holds: it is handed on
    // resolved, so that each text does not ask the service once more when it is drawn or
    // measured.
    constexpr int kResolvedByService = 8;
    if (resolution == kResolvedByService && !resolved.imp()->preLoaded()
        && resolved.imp()->getFont() != nullptr)
        resolved.imp()->setPreLoaded(true);
    // A resolution that leaves the style unresolved is not handed on: resolving again would
    // start from its result, not from what the caller's own resolution starts from.
    const KtGiTextStyle &kept = resolved.imp()->preLoaded() ? resolved : made;
    memo->key = key;
    memo->style.imp()->copyFrom(*kept.imp());
    memo->valid = true;
    target.imp()->copyFrom(*kept.imp());
    return Tavo::eOk;
}

void KtDbTextStyleTableRecordImp::resolveOwnStyle()
{
    KtDbDatabase *db = database();
    KtGiImpTextStyle *own = m_style.imp();
    const KtFont *formerFont = own->getFont();
    const KtFont *formerBigFont = own->getBigFont();
    if (!own->preLoaded()) {
        const KtDbImpDatabase *dbImp = KtDbSystemInternals::getImpDatabase(db);
        const int given = dbImp ? static_cast<int>(dbImp->drawingCodePage())
                                : static_cast<int>(own->codePage());
        if (!fontResolutionHolds(db, given)) {
            if (dbImp)
                own->setCodePage(dbImp->drawingCodePage());
            (void)own->loadStyleRec(db);
            rememberFontResolution(db, given);
            // A resolution may change what the style hands on without a new font.
            if (m_drawStyle)
                m_drawStyle->valid = false;
        }
    } else {
        (void)own->loadStyleRec(db);
    }
    m_preLoaded = own->preLoaded();
    // A font found or lost since the last resolution changes what the style's texts measure.
    if (own->getFont() != formerFont || own->getBigFont() != formerBigFont)
        bumpChangeStamp();
}

void KtDbTextStyleTableRecordImp::copyGiTextStyle(KtGiTextStyle &target)
{
    KtDbDatabase *db = database();
    KtGiImpTextStyle *own = m_style.imp();
    KtGiImpTextStyle *imp = target.imp();
    imp->descriptor() = own->descriptor();
    imp->setFontPtr(own->getFont());
    imp->setBigFontPtr(own->getBigFont());
    imp->setFontFilePath(own->fontFilePathCache());
    imp->setBigFontFilePath(own->bigFontFilePathCache());
    const wchar_t *name = nullptr;
    (void)getName(name);
    (void)imp->setStyleName(name);
    imp->setFlagBits(own->flagBits());
    imp->setCodePage(own->codePage());
    const double height = own->textSize();
    imp->setTextsizeData(std::fabs(height) > kTextStyleFilingTolerance ? height
                         : db                                          ? db->textsize()
                                                                       : 0.2);
    imp->setXScale(own->xScale());
    imp->setObliquingAngle(own->obliquingAngle());
    imp->setTrackingPercent(own->trackingPercent());
    const bool bold = (m_fontFlags & kBold) != 0;
    const bool italic = (m_fontFlags & kItalic) != 0;
    const int charset = static_cast<int>((m_fontFlags & kCharSetMask) >> 8);
    const int pitchAndFamily = static_cast<int>(m_fontFlags & kPitchAndFamilyMask);
    if (!m_typeface.isEmpty()) {
        (void)imp->setFont(m_typeface.kwszPtr(), bold, italic, charset, pitchAndFamily);
    } else {
        // A file name resets the drawing style's font flags: the record's go back on.
        imp->setFileName(own->fileName());
        PvTtfDescriptor &descriptor = imp->descriptor();
        descriptor.setBold(bold);
        descriptor.setItalic(italic);
        descriptor.setCharSet(charset);
        descriptor.setPitchAndFamily(pitchAndFamily);
    }
    // Setting a big font name marks the style as an SHX font: a TrueType style without a big
    // font stays what it is.
    if (own->bigFontFileName()[0] != L'\0')
        imp->setBigFontFileName(own->bigFontFileName());
    else
        imp->setBigFontFilePath(KtString());
}

namespace {

// The font service a resolution asks: a new one may find what the last one did not.
const void *textStyleFontService()
{
    return KtFontServices::registeredObject();
}

} // namespace

namespace {

// Asked for every text drawn: the memo's names were copied from the style's, so they are
// mostly stored alike, which answers without comparing them character by character.
bool memoNameHolds(const KtString &a, const KtString &b)
{
    return KtStringImp::storedAlike(a, b) || a.compare(b) == 0;
}

} // namespace

bool KtDbTextStyleTableRecordImp::fontResolutionHolds(const KtDbDatabase *db,
                                                      int givenCodePage) const
{
    const FontResolutionMemo &memo = m_fontMemo;
    const KtFontTable *table = KtFontTable::fontTable();
    if (!memo.valid || memo.database != db || memo.host != s_pServices || memo.table != table
        || memo.givenCodePage != givenCodePage || memo.service != textStyleFontService()
        || (memo.font != nullptr && (table == nullptr || memo.font != table->textFont())))
        return false;
    const KtGiImpTextStyle *own = m_style.imp();
    const PvTtfDescriptor &descriptor = own->descriptor();
    const wchar_t *bigName = own->bigFontFileName();
    return own->getFont() == memo.font && own->getBigFont() == memo.bigFont
           && own->flagBits() == memo.flags && static_cast<int>(own->codePage()) == memo.codePage
           && descriptor.flags() == memo.descriptor.flags()
           && memoNameHolds(descriptor.fileName(), memo.descriptor.fileName())
           && memoNameHolds(descriptor.typeface(), memo.descriptor.typeface())
           && memo.bigFontFileName.compare(bigName ? bigName : L"") == 0
           && memoNameHolds(own->fontFilePathCache(), memo.fontPath)
           && memoNameHolds(own->bigFontFilePathCache(), memo.bigFontPath);
}

void KtDbTextStyleTableRecordImp::rememberFontResolution(const KtDbDatabase *db, int givenCodePage)
{
    FontResolutionMemo &memo = m_fontMemo;
    KtGiImpTextStyle *own = m_style.imp();
    const KtFontTable *table = KtFontTable::fontTable();
    // Only a resolution that found no file is kept: a font loaded from a file may leave the
    // table, while the built-in text font lives as long as the table does.
    const KtFont *font = own->getFont();
    memo.valid = !own->preLoaded() && own->getBigFont() == nullptr
                 && (font == nullptr || (table != nullptr && font == table->textFont()));
    if (!memo.valid)
        return;
    const wchar_t *bigName = own->bigFontFileName();
    memo.givenCodePage = givenCodePage;
    memo.database = db;
    memo.host = s_pServices;
    memo.table = table;
    memo.service = textStyleFontService();
    memo.descriptor = own->descriptor();
    memo.bigFontFileName = bigName ? bigName : L"";
    memo.fontPath = own->fontFilePathCache();
    memo.bigFontPath = own->bigFontFilePathCache();
    memo.font = font;
    memo.bigFont = nullptr;
    memo.flags = own->flagBits();
    memo.codePage = static_cast<int>(own->codePage());
}

std::uint16_t KtDbTextStyleTableRecordImp::shapeIndexByName(KtDbObjectId styleId,
                                                            const wchar_t *name)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, styleId, KtDb::kForRead, false) != Tavo::eOk)
        return 0;
    std::uint16_t index = 0;
    auto *record = KtDbTextStyleTableRecord::cast(object);
    if (record && record->isShapeFile() && name) {
        auto *imp = static_cast<KtDbTextStyleTableRecordImp *>(
                KtDbSystemInternals::getImpObject(object));
        KtGiTextStyle style;
        (void)imp->getGiTextStyle(style);
        if (style.imp()->getFont() == nullptr)
            (void)style.imp()->loadStyleRec(object->database());
        if (const auto *shapes = dynamic_cast<const KtShxFont *>(style.imp()->getFont()))
            index = shapes->shapeIndexByName(name);
    }
    (void)object->close();
    return index;
}
