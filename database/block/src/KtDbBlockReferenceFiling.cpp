// Block references on file: DWG fields, DXF groups in the current and the R12 form, and the
// composition after loading and before saving.

#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbHatchImp.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgFieldReader.h"
#include "PvDwgFieldWriter.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {
// One full turn in radians, the period rotationAsRead folds angles by.
constexpr double kRefFilingTwoPi = 6.28318530717958647692;
// Two uses: a rotation no larger than this is left out of DXF output unless defaults are asked
// for, and an R12 elevation no larger than this is not taken over as z.
constexpr double kRefFilingTol = 1e-10;
constexpr int kRefFilingAC1014 = 21;
constexpr int kRefFilingAC1027 = 31;

// The test is written as a negated "in range", so a NaN, which fails both comparisons, counts as
// bad along with zero, values up to 1e-15 and values from 1e99 up. The sign plays no part: a
// mirroring scale of -1.0 is good.
bool refFilingBadComponent(double value)
{
    const double magnitude = std::fabs(value);
    return !(magnitude > 1e-15 && magnitude < 1e99);
}

// A filer without a controller gives null. fixScale takes that as "repair but do not report".
KtDbAuditInfo *refFilingAuditInfo(KtDbDxfFiler *filer)
{
    return filer->controller() ? filer->controller()->getAuditInfo() : nullptr;
}

/// The record opened in mode as a block table record; null (and nothing left open) otherwise.
KtDbBlockTableRecord *refFilingOpenRecord(KtDbObjectId id, KtDb::OpenMode mode)
{
    if (id.isNull())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, mode) != Tavo::eOk || !object)
        return nullptr;
    // An object of another class has been opened all the same, so it is closed here; the caller
    // gets null and has nothing to close.
    auto *record = KtDbBlockTableRecord::cast(object);
    if (!record)
        (void)object->close();
    return record;
}

/// Registers reference with the record recordId names: in place where nobody would hear of the
/// record's open for write and close (quietWriteTarget), else through them. listed takes the
/// registration's answer; it is left alone when the record does not open.
void refFilingRegister(KtDbObjectId recordId, KtDbObjectId reference, bool &listed)
{
    // The quiet target is tried first and is not opened or closed here. Only when there is none
    // does the record go through a normal open for write, with its matching close.
    if (KtDbImpBlockTableRecord *quiet = KtDbImpBlockTableRecord::quietWriteTarget(recordId)) {
        listed = quiet->addReferenceIdQuietly(reference);
    } else if (KtDbBlockTableRecord *record = refFilingOpenRecord(recordId, KtDb::kForWrite)) {
        listed = KtDbImpBlockTableRecord::addReferenceId(record, reference);
        (void)record->close();
    }
}
} // namespace

// Folds an angle from file into 0 to one full turn. 7.0 gives 7.0 - 6.28319 = 0.71681; -1.0 gives
// -1.0 + 6.28319 = 5.28319. An angle of exactly one turn is kept as it is, since the comparison is
// strict, so the upper end belongs to the range.
double KtDbBlockReferenceImp::rotationAsRead(double angle)
{
    // Neighbouring doubles at this size lie more than a tenth of a radian apart, so a remainder
    // would mean nothing, and the remainder of an infinity is NaN. Both become 0.
    if (std::fabs(angle) > 1e15)
        return 0.0;
    if (angle > kRefFilingTwoPi)
        return std::fmod(angle, kRefFilingTwoPi);
    // fmod keeps the sign of its first argument, so the remainder lies between minus one turn and
    // zero; adding a turn makes it non-negative. For -7.0 it is -0.71681, which becomes 5.56637.
    if (angle < 0.0)
        return std::fmod(angle, kRefFilingTwoPi) + kRefFilingTwoPi;
    return angle;
}

// Resolves a block name from DXF to its record. A null database or name, a table that does not
// open and an unknown name all come back as a null id, so callers have one case to test.
KtDbObjectId KtDbBlockReferenceImp::lookUpRecord(KtDbDatabase *db, const wchar_t *name)
{
    KtDbObjectId id;
    if (!db || !name)
        return id;
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return id;
    // Whatever a failed getAt may have left in id is dropped, so that failure means a null id.
    if (table->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

// Sets each bad scale component to 1.0 on its own: (0, 2, 1) becomes (1, 2, 1). The repair does
// not depend on auditInfo; only the report does. The result is true only when something was both
// repaired and reported, so false does not mean that the scale was left alone. The snap code
// inverts the block transform, which a zero scale would make singular.
bool KtDbBlockReferenceImp::fixScale(KtDbAuditInfo *auditInfo)
{
    // Kept from before the repair, because the message must show the values that were read, not
    // the 1.0 that replaces them.
    const KtGeScale3d read = m_scale;
    bool bad = false;
    for (unsigned i = 0; i < 3; ++i) {
        if (refFilingBadComponent(m_scale[i])) {
            m_scale[i] = 1.0;
            bad = true;
        }
    }
    if (!bad || !auditInfo)
        return false;
    auditInfo->errorsFound(1);
    if (auditInfo->fixErrors())
        auditInfo->errorsFixed(1);
    const KtString value =
            ktdbFormatErrMessage(L"Scale has zero component (%g %g %g)", read.sx, read.sy, read.sz);
    auditInfo->printError(facade(), value.kwszPtr(), L"Scale must have no zero components", L"1.0");
    return true;
}

// Reads in the order dwgOutFields writes: base entity, position, scale, rotation, extrusion, block
// record, attribute flag and, where the flag is set, the attributes. The two methods must change
// together, since a field read out of step shifts everything after it.
Tavo::ErrorStatus KtDbBlockReferenceImp::dwgInFields(KtDbDwgFiler *filer)
{
    // The entity's read enables write for a new object; one read again is enabled here.
    if (!isNewObject())
        (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    PvDwgFieldReader in(filer);
    (void)in.readPoint3d(m_position);
    (void)filer->readScale3d(&m_scale);
    (void)fixScale(filer->getAuditInfo());
    (void)in.readDouble(m_rotation);
    m_rotation = rotationAsRead(m_rotation);
    KtGeVector3d n = KtGeVector3d::kZAxis;
    in.readR13Extrusion(n);
    m_normal = n;
    // The record id is missing from the stream for a table cloned by wblock. dwgOutFields leaves
    // it out under the same condition, and reading it here would consume the next field instead.
    const int type = filer->filerType();
    if (type != KtDb::kWblockCloneFiler
        || !facade()->isA()->isDerivedFrom(ktrxFindClass(L"AcDbTable"))) {
        KtDbHardPointerId record;
        (void)in.readHardPointerId(record);
        m_blockRecordId = record;
    }
    (void)in.readBool(m_hasAttributes);
    if (m_hasAttributes) {
        es = Base::dwgInFields(filer);
        if (es != Tavo::eOk)
            return es;
    }
    // The position is on file in the coordinates of the reference's own normal, so it can be
    // converted only once m_normal has been read.
    toWcsPosition();

    const KtDbObjectId self = objectId();
    switch (type) {
    case KtDb::kFileFiler: {
        const int version = filerVersion(filer);
        // A file of the current version is not composed after its load: its references register
        // as they are read.
        if (version == kRefFilingAC1027 && !self.isNull()) {
            // The answer is dropped on purpose: for a file read, m_inRecordList is set just below
            // from the id and the version alone.
            bool listed = false;
            refFilingRegister(m_blockRecordId, self, listed);
        }
        // For version 21 and older the flag starts out false; composeForLoad then sets it from the
        // outcome of the registration.
        m_inRecordList = !self.isNull() && version > kRefFilingAC1014;
        break;
    }
    // A copy has not been entered in the record's list, whatever was true of its source.
    case KtDb::kCopyFiler:
    case KtDb::kDeepCloneFiler:
        m_inRecordList = false;
        break;
    // The ids have just been translated, so the record named now may not list this reference. This
    // case can only clear the flag: if the record does not open, or lists the reference, the flag
    // keeps its value.
    case KtDb::kIdXlateFiler:
        if (KtDbBlockTableRecord *record = refFilingOpenRecord(m_blockRecordId, KtDb::kForRead)) {
            const auto *imp = static_cast<const KtDbImpBlockTableRecord *>(
                    KtDbSystemInternals::getImpObject(record));
            if (!imp->blockReferenceIds().contains(self))
                m_inRecordList = false;
            (void)record->close();
        }
        break;
    case KtDb::kIdFiler:
    case KtDb::kPurgeFiler:
        break;
    // For the remaining filers, a reference that has an id is taken as listed and one outside a
    // database is not.
    default:
        m_inRecordList = !self.isNull();
        break;
    }
    return Tavo::eOk;
}

// The counterpart of dwgInFields, field for field. The position is turned back into the
// coordinates of the normal, undoing toWcsPosition.
Tavo::ErrorStatus KtDbBlockReferenceImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(ocsPosition());
    (void)filer->writeScale3d(m_scale);
    // Mostly the rotation, the extrusion and the flag go out as one run of bits where the filer
    // allows.
    PvDwgFieldWriter out(filer);
    out.writeDouble(m_rotation);
    out.writeVector3d(PvDbDwgFilerHelper::r13Extrusion(m_normal));
    if (filer->filerType() != KtDb::kWblockCloneFiler
        || !facade()->isA()->isDerivedFrom(ktrxFindClass(L"AcDbTable"))) {
        // The id goes straight to filer and not through out, so out must be told beforehand;
        // otherwise bits it still holds could land behind the id.
        out.beforeReference();
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_blockRecordId));
    }
    out.writeBool(m_hasAttributes);
    if (m_hasAttributes)
        (void)Base::dwgOutFields(out.filer());
    // Comes before the status is read, so that the last fields held back by out have reached the
    // filer.
    out.flush();
    return filer->filerStatus();
}

// Takes the groups that the current and the R12 form have in common and answers whether the group
// was consumed; on false the caller offers it to dxfReadData. The position is stored as read, and
// the scale and rotation unchecked: the callers put all three right after the last group.
bool KtDbBlockReferenceImp::readSharedDxfGroup(const resbuf &rb)
{
    switch (rb.restype) {
    case 10:
        m_position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        return true;
    case 41:
        m_scale.sx = rb.resval.rreal;
        return true;
    case 42:
        m_scale.sy = rb.resval.rreal;
        return true;
    case 43:
        m_scale.sz = rb.resval.rreal;
        return true;
    case 50:
        m_rotation = rb.resval.rreal;
        return true;
    case 66:
        m_hasAttributes = rb.resval.rint != 0;
        return true;
    // Accepted and dropped, so that they do not reach dxfReadData. dxfOutFields writes these four
    // as zeros to a bag filer.
    case 44:
    case 45:
    case 70:
    case 71:
        return true;
    default:
        return false;
    }
}

// Reads to the end of the data. The normal is handled here; any other group goes to readGroup
// first, and to the general dxfReadData only if readGroup declines it.
void KtDbBlockReferenceImp::readDxfGroups(KtDbDxfFiler *filer,
                                          const std::function<bool(const resbuf &)> &readGroup)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 210) {
            m_normal = checkNormal(
                    KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                    refFilingAuditInfo(filer), objectId());
        } else if (!readGroup(rb)) {
            (void)dxfReadData(filer, rb.restype, rb);
        }
    }
}

// Reads the current form. Scale repair, rotation and the conversion of the position wait until all
// groups are in, because a 210 may follow the 10 it applies to.
Tavo::ErrorStatus KtDbBlockReferenceImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this class's subclass data nothing of the reference is read, and the members stay as
    // they were.
    if (!filer->atSubclassData(KtDbBlockReference::desc()->name()))
        return Tavo::eOk;
    // An object not yet added to a database has none of its own, so block names are then looked up
    // in the filer's.
    KtDbDatabase *db = database() ? database() : filer->database();
    readDxfGroups(filer, [this, db](const resbuf &rb) {
        if (rb.restype != 2)
            return readSharedDxfGroup(rb);
        // An unknown name yields a null id, and that is handed on as well. The R12 reader differs:
        // it keeps the record it had.
        const KtDbObjectId id = lookUpRecord(db, rb.resval.rstring);
        if (auto *reference = KtDbBlockReference::cast(facade()))
            (void)reference->setBlockTableRecord(id);
        return true;
    });
    (void)fixScale(refFilingAuditInfo(filer));
    m_rotation = rotationAsRead(m_rotation);
    toWcsPosition();
    return filer->filerStatus();
}

// The R12 loop. Unlike readDxfGroups it also takes coordinates that come one by one and an
// elevation in group 38, and it stops before extended data. The normal and the elevation are
// collected in locals and applied after the loop, as either may be superseded by a later group.
void KtDbBlockReferenceImp::readDxfGroupsR12(KtDbDxfFiler *filer,
                                             const std::function<bool(const resbuf &)> &readGroup)
{
    // Zero length stands for "no extrusion read"; m_normal is then left alone.
    KtGeVector3d n(0.0, 0.0, 0.0);
    double elevation = 0.0;
    bool zRead = false;
    if (!filer->atEndOfObject()) {
        resbuf rb{};
        for (;;) {
            // The file reader hands 10 and 210 over whole; a filer that hands the coordinates
            // one by one follows with 20 and 30, 220 and 230.
            rb = resbuf{};
            // The test for extended data comes before the read, so that the first group of that
            // data is left in the filer.
            if (filer->atExtendedData() || filer->readResBuf(&rb) != Tavo::eOk)
                break;
            switch (rb.restype) {
            case 20:
                m_position.y = rb.resval.rreal;
                break;
            case 30:
                m_position.z = rb.resval.rreal;
                zRead = true;
                break;
            case 38:
                elevation = rb.resval.rreal;
                break;
            case 210:
                n.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                break;
            case 220:
                n.y = rb.resval.rreal;
                break;
            case 230:
                n.z = rb.resval.rreal;
                break;
            default:
                if (!readGroup(rb))
                    (void)dxfReadData(filer, rb.restype, rb);
                break;
            }
            if (filer->atEndOfObject())
                break;
        }
    }
    if (!n.isZeroLength())
        m_normal = checkNormal(n, refFilingAuditInfo(filer), objectId());
    // A point read whole cannot tell a missing 30 from 0.
    if (!zRead && m_position.z == 0.0 && std::fabs(elevation) > kRefFilingTol)
        m_position.z = elevation;
}

// Reads the R12 form, which has no subclass markers, so the loop starts at once. The finishing
// steps and their order are those of dxfInFields.
Tavo::ErrorStatus KtDbBlockReferenceImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtDbDatabase *db = database() ? database() : filer->database();
    readDxfGroupsR12(filer, [this, db](const resbuf &rb) {
        if (rb.restype != 2)
            return readSharedDxfGroup(rb);
        // A name that is not found leaves m_blockRecordId as it was.
        if (KtDbObjectId id = lookUpRecord(db, rb.resval.rstring); !id.isNull())
            m_blockRecordId = id;
        return true;
    });
    (void)fixScale(refFilingAuditInfo(filer));
    m_rotation = rotationAsRead(m_rotation);
    toWcsPosition();
    return filer->filerStatus();
}

namespace {
/// The name of the record, empty when it cannot be opened.
KtString refFilingRecordName(KtDbObjectId id)
{
    KtString name;
    if (KtDbBlockTableRecord *record = refFilingOpenRecord(id, KtDb::kForRead)) {
        (void)record->getName(name);
        (void)record->close();
    }
    return name;
}

/// A first attribute or a sequence end follows the reference.
bool refFilingFollows(const KtDbEntitySeqEndContainer &chain)
{
    return !chain.firstSubEntId().isNull() || !chain.seqEndId().isNull();
}
} // namespace

// Writes the groups shared by both DXF forms, leaving out those at their default unless defaults
// is set. A scale of (2, 1, 1) without rotation therefore yields only 41 besides the name and the
// position. rotationFirst merely puts 50 ahead of 43.
void KtDbBlockReferenceImp::writeSharedDxfGroups(KtDbDxfFiler *filer, bool defaults,
                                                 bool rotationFirst) const
{
    // Group 66 follows the chain itself and not m_hasAttributes, so it is 1 also when only a
    // sequence end is there.
    const bool follows = refFilingFollows(chain());
    if (follows || defaults)
        (void)filer->writeInt16(66, follows ? 1 : 0);
    (void)filer->writeString(2, refFilingRecordName(m_blockRecordId));
    (void)filer->writePoint3d(10, ocsPosition());
    if (m_scale.sx != 1.0 || defaults)
        (void)filer->writeDouble(41, m_scale.sx);
    if (m_scale.sy != 1.0 || defaults)
        (void)filer->writeDouble(42, m_scale.sy);
    const bool writeZ = m_scale.sz != 1.0 || defaults;
    // Compared with a tolerance, whereas the scales are compared exactly: a rotation of 1e-12 is
    // not written, a scale of 1.000001 is.
    const bool writeRotation = std::fabs(m_rotation) > kRefFilingTol || defaults;
    if (rotationFirst && writeRotation)
        (void)filer->writeDouble(50, m_rotation);
    if (writeZ)
        (void)filer->writeDouble(43, m_scale.sz);
    if (!rotationFirst && writeRotation)
        (void)filer->writeDouble(50, m_rotation);
}

// A bag filer gets each group whether or not it is at its default, and in addition the groups 70,
// 71, 44 and 45 as zeros. Other filers get defaults only on request.
Tavo::ErrorStatus KtDbBlockReferenceImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    const bool defaults = bag || filer->includesDefaultValues();
    (void)filer->writeString(100, KtDbBlockReference::desc()->name());
    writeSharedDxfGroups(filer, defaults);
    if (bag) {
        (void)filer->writeInt16(70, 0);
        (void)filer->writeInt16(71, 0);
        (void)filer->writeDouble(44, 0.0);
        (void)filer->writeDouble(45, 0.0);
    }
    if (!m_normal.isEqualTo(KtGeVector3d::kZAxis) || defaults)
        (void)filer->writeVector3d(210, m_normal, 16);
    return filer->filerStatus();
}

// The R12 form has no group 100 marker. The outcome is read from the filer at the end.
Tavo::ErrorStatus KtDbBlockReferenceImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbEntityImp::dxfOutFields_R12(filer);
    const bool defaults = filer->includesDefaultValues();
    writeSharedDxfGroups(filer, defaults);
    if (!m_normal.isEqualTo(KtGeVector3d::kZAxis) || defaults)
        (void)filer->writeVector3d(210, m_normal, 16);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBlockReferenceImp::composeForLoad(KtDbObject *object, int fileType,
                                                        KtDb::KtDbDwgVersion version)
{
    // A reference has a sequence end only with attributes, which closing it makes: the complex
    // entities' composing would give every reference one.
    (void)KtDbEntityImp::composeForLoad(object, fileType, version);
    // Hatches of files without a hatch entity: a hatch that takes the reference's place leaves
    // nothing of it to compose, and the block of its pieces gains no reference.
    if (composeHatchFromBlockRef(fileType, version))
        return Tavo::eOk;
    if (hasChain())
        (void)chain().composeSubents(facade(), fileType, version);
    // A reference outside a database has no id that a record could list, so it is composed without
    // being registered.
    const KtDbObjectId self = objectId();
    if (self.isNull())
        return Tavo::eOk;
    refFilingRegister(m_blockRecordId, self, m_inRecordList);
    return Tavo::eOk;
}

bool KtDbBlockReferenceImp::composeHatchFromBlockRef(int fileType, KtDb::KtDbDwgVersion version)
{
    // A file before R14, DWG or its DXF twin, holds a hatch as a reference to the block of its
    // exploded pieces, with the hatch in the reference's "ACAD" data; the hatch takes the
    // reference's place, whichever of the two formats it was read from. What a save lent the
    // file is no such reference.
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    const bool fromFile = fileType == 0 || fileType == 1;
    if (!fromFile || static_cast<int>(version) > KtDb::kDwgAC1013 || facade()->isErased()
        || (db && db->isTakingBackSave()))
        return false;
    // An exact class match is asked for: an object of a derived class is never replaced by a
    // hatch.
    auto *reference = KtDbBlockReference::cast(facade());
    if (!reference || reference->isA() != KtDbBlockReference::desc())
        return false;
    // The list is this method's to release. It is freed once the hatch has been prepared, on
    // success and on failure alike.
    resbuf *acad = xData(L"ACAD");
    if (!acad)
        return false;
    auto *hatch = new KtDbHatch;
    auto *hatchImp = static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch));
    const bool rebuilt = hatchImp->prepareFromBlockRef(acad, reference);
    (void)ktutRelRb(acad);
    // Both eOk and eObjectToBeDeleted mean that the hatch has taken over, and it must not be
    // deleted here any more. In any other case it still belongs to this method, and false lets
    // composeForLoad go on with the reference.
    const Tavo::ErrorStatus es = rebuilt ? facade()->handOverTo(hatch, false, true) : Tavo::eOk;
    if (!rebuilt || (es != Tavo::eObjectToBeDeleted && es != Tavo::eOk)) {
        delete hatch;
        return false;
    }
    return true;
}

// Prepares the reference first and then its attributes, which get the same version and the same
// replacement arguments. A reference without an id is refused with eNullObjectId before the
// attributes are touched.
Tavo::ErrorStatus KtDbBlockReferenceImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                          KtDbObject *&replaceObj,
                                                          KtDbObjectId &replaceId,
                                                          bool &exchangeXData)
{
    (void)Base::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (objectId().isNull())
        return Tavo::eNullObjectId;
    if (hasChain())
        (void)chain().decomposeSubents(version, replaceObj, replaceId, exchangeXData);
    return Tavo::eOk;
}
