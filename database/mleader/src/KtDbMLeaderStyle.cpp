// The multileader style: its facade, its properties, its name and its place in a database.

#include "KtDbMLeaderStyle.h"

#include "KtDbBlockTable.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbMLeaderStyleImp.h"
#include "KtDbMText.h"
#include "KtDbSystemInternals.h"
#include "KtDmUtil.h"
#include "KtRxClass.h"
#include "TavoMemory.h"

#include <cmath>
#include <cwchar>

namespace {

// The class registration below is given this function, so that the runtime can make an empty style
// by class, without knowing the type at compile time.
KtRxObject *makeKtDbMLeaderStyle()
{
    return new KtDbMLeaderStyle;
}

// One step of a segment angle constraint in radians, pi / 12 or 15 degrees. The public type counts
// such steps, while the implementation stores the angle itself.
constexpr double kMLeaderStyleAngleStep = 3.14159265358979323846 / 12.0;
// The longest name isValidName accepts, in characters and without the terminator.
constexpr std::size_t kMLeaderStyleNameMax = 254;

// The starting colour of leader, text and block in a new style, until a setter or a loaded file
// gives another.
KtCmColor mleaderStyleByBlockColor()
{
    KtCmColor color;
    (void)color.setColorMethod(KtCmEntityColor::kByBlock);
    return color;
}

// Turns a number of steps into radians: 3 gives about 0.785 (45 degrees), and 12 gives pi.
// Anything outside 0 to 12 gives 0.0, which means no constraint; -1 turns into a very large
// unsigned number and so fails the same test as 13.
double mleaderStyleAngleOf(KtDbMLeaderStyle::SegmentAngleType angle)
{
    // Unsigned, so a negative value is no constraint as well.
    const auto steps = static_cast<unsigned>(static_cast<int>(angle));
    return steps <= 12 ? steps * kMLeaderStyleAngleStep : 0.0;
}

// The way back from radians to steps. The cast cuts off the fraction, so an angle between two
// steps reads as the lower one: 0.5 divided by about 0.262 is 1.9 and gives 1.
KtDbMLeaderStyle::SegmentAngleType mleaderStyleStepsOf(double angle)
{
    return static_cast<KtDbMLeaderStyle::SegmentAngleType>(
            static_cast<std::int16_t>(angle / kMLeaderStyleAngleStep));
}

} // namespace

// Registers the class with the runtime under its parent and links it to the factory above.
// MLEADERSTYLE is the name that DXF files use for these objects, so changing it would cut the
// class off from existing files.
KTRX_DEFINE_CLASS(KtDbMLeaderStyle, KtDbObject, L"AcDbMLeaderStyle", L"AcDbObject", 27, 25, 4095,
                  makeKtDbMLeaderStyle, L"MLEADERSTYLE", L"ACDB_MLEADERSTYLE_CLASS")

// ---- The facade ---------------------------------------------------------------------------------

KtDbMLeaderStyle::KtDbMLeaderStyle() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor was given null internals so that it would not supply its own. The
    // implementation is attached here instead and gets a pointer back to this facade, which it
    // needs when it has to hand the object itself to a dictionary.
    KtDbSystemInternals::setImpObject(this, new KtDbMLeaderStyleImp(this));
}

// Takes an implementation that already exists. It has to be a KtDbMLeaderStyleImp, because imp()
// casts to that type without checking.
KtDbMLeaderStyle::KtDbMLeaderStyle(KtDbSystemInternals *internals) : KtDbObject(internals) {}

KtDbMLeaderStyle::~KtDbMLeaderStyle() = default;

// Every forwarding method goes through here. The const_cast means that a const facade still yields
// an implementation that can be changed, so the const methods have to take care to call only
// reading methods on it.
KtDbMLeaderStyleImp *KtDbMLeaderStyle::imp() const
{
    return static_cast<KtDbMLeaderStyleImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbMLeaderStyle *>(this)));
}

// The filing methods, audit and decomposeForSave go straight to the implementation with no access
// check in the facade, unlike the property getters further down, which check for read access
// first.
Tavo::ErrorStatus KtDbMLeaderStyle::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderStyle::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderStyle::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderStyle::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderStyle::audit(KtDbAuditInfo *auditInfo)
{
    return imp()->audit(auditInfo);
}

Tavo::ErrorStatus KtDbMLeaderStyle::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                     KtDbObject *&replaceObj,
                                                     KtDbObjectId &replaceId, bool &exchangeXData)
{
    return imp()->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

// The implementation answers eNotImplementedYet and does not write to classId, so a caller must
// not use the GUID after this call. The same holds for subGetClassID.
Tavo::ErrorStatus KtDbMLeaderStyle::getClassID(GUID *classId) const
{
    return imp()->getClassID(classId);
}

Tavo::ErrorStatus KtDbMLeaderStyle::subGetClassID(GUID *classId) const
{
    return imp()->subGetClassID(classId);
}

// The name is not a field of the style: the implementation looks it up in the owning dictionary. A
// style that has not been added to one therefore has no name, and this fails with name set to
// null.
Tavo::ErrorStatus KtDbMLeaderStyle::getName(wchar_t *&name) const
{
    assertReadEnabled();
    return imp()->getName(name);
}

// No access check here or in the other property setters of the facade. The implementation asks for
// write access itself, and where it validates its arguments first, a refused call does not touch
// the object.
Tavo::ErrorStatus KtDbMLeaderStyle::setName(const wchar_t *name)
{
    return imp()->setName(name);
}

// The pointer leads into the string held by the style. The caller must not free it, and should
// copy the text if it is needed after the description changes.
const wchar_t *KtDbMLeaderStyle::description() const
{
    assertReadEnabled();
    return imp()->description();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setDescription(const wchar_t *description)
{
    return imp()->setDescription(description);
}

std::uint32_t KtDbMLeaderStyle::bitFlags() const
{
    assertReadEnabled();
    return imp()->bitFlags();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setBitFlags(std::uint32_t flags)
{
    return imp()->setBitFlags(flags);
}

KtDbMLeaderStyle::ContentType KtDbMLeaderStyle::contentType() const
{
    assertReadEnabled();
    return imp()->contentType();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setContentType(KtDbMLeaderStyle::ContentType value)
{
    return imp()->setContentType(value);
}

KtDbMLeaderStyle::DrawMLeaderOrderType KtDbMLeaderStyle::drawMLeaderOrderType() const
{
    assertReadEnabled();
    return imp()->drawMLeaderOrderType();
}

Tavo::ErrorStatus
KtDbMLeaderStyle::setDrawMLeaderOrderType(KtDbMLeaderStyle::DrawMLeaderOrderType value)
{
    return imp()->setDrawMLeaderOrderType(value);
}

KtDbMLeaderStyle::DrawLeaderOrderType KtDbMLeaderStyle::drawLeaderOrderType() const
{
    assertReadEnabled();
    return imp()->drawLeaderOrderType();
}

Tavo::ErrorStatus
KtDbMLeaderStyle::setDrawLeaderOrderType(KtDbMLeaderStyle::DrawLeaderOrderType value)
{
    return imp()->setDrawLeaderOrderType(value);
}

int KtDbMLeaderStyle::maxLeaderSegmentsPoints() const
{
    assertReadEnabled();
    return imp()->maxLeaderSegmentsPoints();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setMaxLeaderSegmentsPoints(int value)
{
    return imp()->setMaxLeaderSegmentsPoints(value);
}

KtDbMLeaderStyle::LeaderType KtDbMLeaderStyle::leaderLineType() const
{
    assertReadEnabled();
    return imp()->leaderLineType();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setLeaderLineType(KtDbMLeaderStyle::LeaderType value)
{
    return imp()->setLeaderLineType(value);
}

KtCmColor KtDbMLeaderStyle::leaderLineColor() const
{
    assertReadEnabled();
    return imp()->leaderLineColor();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setLeaderLineColor(const KtCmColor &value)
{
    return imp()->setLeaderLineColor(value);
}

KtDbObjectId KtDbMLeaderStyle::leaderLineTypeId() const
{
    assertReadEnabled();
    return imp()->leaderLineTypeId();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setLeaderLineTypeId(KtDbObjectId value)
{
    return imp()->setLeaderLineTypeId(value);
}

KtDb::LineWeight KtDbMLeaderStyle::leaderLineWeight() const
{
    assertReadEnabled();
    return imp()->leaderLineWeight();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setLeaderLineWeight(KtDb::LineWeight value)
{
    return imp()->setLeaderLineWeight(value);
}

bool KtDbMLeaderStyle::enableLanding() const
{
    assertReadEnabled();
    return imp()->enableLanding();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setEnableLanding(bool value)
{
    return imp()->setEnableLanding(value);
}

double KtDbMLeaderStyle::landingGap() const
{
    assertReadEnabled();
    return imp()->landingGap();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setLandingGap(double value)
{
    return imp()->setLandingGap(value);
}

bool KtDbMLeaderStyle::enableDogleg() const
{
    assertReadEnabled();
    return imp()->enableDogleg();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setEnableDogleg(bool value)
{
    return imp()->setEnableDogleg(value);
}

double KtDbMLeaderStyle::doglegLength() const
{
    assertReadEnabled();
    return imp()->doglegLength();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setDoglegLength(double value)
{
    return imp()->setDoglegLength(value);
}

// The arrowhead can be set by id or by name. This getter returns the id in both cases, since the
// name is resolved when it is set and not stored.
KtDbObjectId KtDbMLeaderStyle::arrowSymbolId() const
{
    assertReadEnabled();
    return imp()->arrowSymbolId();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setArrowSymbolId(KtDbObjectId value)
{
    return imp()->setArrowSymbolId(value);
}

double KtDbMLeaderStyle::arrowSize() const
{
    assertReadEnabled();
    return imp()->arrowSize();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setArrowSize(double value)
{
    return imp()->setArrowSize(value);
}

KtDbObjectId KtDbMLeaderStyle::textStyleId() const
{
    assertReadEnabled();
    return imp()->textStyleId();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setTextStyleId(KtDbObjectId value)
{
    return imp()->setTextStyleId(value);
}

KtDbMLeaderStyle::TextAngleType KtDbMLeaderStyle::textAngleType() const
{
    assertReadEnabled();
    return imp()->textAngleType();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setTextAngleType(KtDbMLeaderStyle::TextAngleType value)
{
    return imp()->setTextAngleType(value);
}

KtDbMLeaderStyle::TextAlignmentType KtDbMLeaderStyle::textAlignmentType() const
{
    assertReadEnabled();
    return imp()->textAlignmentType();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setTextAlignmentType(KtDbMLeaderStyle::TextAlignmentType value)
{
    return imp()->setTextAlignmentType(value);
}

bool KtDbMLeaderStyle::textAlignAlwaysLeft() const
{
    assertReadEnabled();
    return imp()->textAlignAlwaysLeft();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setTextAlignAlwaysLeft(bool value)
{
    return imp()->setTextAlignAlwaysLeft(value);
}

KtCmColor KtDbMLeaderStyle::textColor() const
{
    assertReadEnabled();
    return imp()->textColor();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setTextColor(const KtCmColor &value)
{
    return imp()->setTextColor(value);
}

double KtDbMLeaderStyle::textHeight() const
{
    assertReadEnabled();
    return imp()->textHeight();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setTextHeight(double value)
{
    return imp()->setTextHeight(value);
}

bool KtDbMLeaderStyle::enableFrameText() const
{
    assertReadEnabled();
    return imp()->enableFrameText();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setEnableFrameText(bool value)
{
    return imp()->setEnableFrameText(value);
}

double KtDbMLeaderStyle::alignSpace() const
{
    assertReadEnabled();
    return imp()->alignSpace();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setAlignSpace(double value)
{
    return imp()->setAlignSpace(value);
}

// The block is also kept as an id alone. The overload of setBlockId that takes a name looks the
// block up once, so it is this id and not the name that the style remembers.
KtDbObjectId KtDbMLeaderStyle::blockId() const
{
    assertReadEnabled();
    return imp()->blockId();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setBlockId(KtDbObjectId value)
{
    return imp()->setBlockId(value);
}

KtCmColor KtDbMLeaderStyle::blockColor() const
{
    assertReadEnabled();
    return imp()->blockColor();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setBlockColor(const KtCmColor &value)
{
    return imp()->setBlockColor(value);
}

KtGeScale3d KtDbMLeaderStyle::blockScale() const
{
    assertReadEnabled();
    return imp()->blockScale();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setBlockScale(const KtGeScale3d &value)
{
    return imp()->setBlockScale(value);
}

bool KtDbMLeaderStyle::enableBlockScale() const
{
    assertReadEnabled();
    return imp()->enableBlockScale();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setEnableBlockScale(bool value)
{
    return imp()->setEnableBlockScale(value);
}

double KtDbMLeaderStyle::blockRotation() const
{
    assertReadEnabled();
    return imp()->blockRotation();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setBlockRotation(double value)
{
    return imp()->setBlockRotation(value);
}

bool KtDbMLeaderStyle::enableBlockRotation() const
{
    assertReadEnabled();
    return imp()->enableBlockRotation();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setEnableBlockRotation(bool value)
{
    return imp()->setEnableBlockRotation(value);
}

KtDbMLeaderStyle::BlockConnectionType KtDbMLeaderStyle::blockConnectionType() const
{
    assertReadEnabled();
    return imp()->blockConnectionType();
}

Tavo::ErrorStatus
KtDbMLeaderStyle::setBlockConnectionType(KtDbMLeaderStyle::BlockConnectionType value)
{
    return imp()->setBlockConnectionType(value);
}

double KtDbMLeaderStyle::scale() const
{
    assertReadEnabled();
    return imp()->scale();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setScale(double value)
{
    return imp()->setScale(value);
}

bool KtDbMLeaderStyle::annotative() const
{
    assertReadEnabled();
    return imp()->annotative();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setAnnotative(bool value)
{
    return imp()->setAnnotative(value);
}

double KtDbMLeaderStyle::breakSize() const
{
    assertReadEnabled();
    return imp()->breakSize();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setBreakSize(double value)
{
    return imp()->setBreakSize(value);
}

KtDbMLeaderStyle::TextAttachmentDirection KtDbMLeaderStyle::textAttachmentDirection() const
{
    assertReadEnabled();
    return imp()->textAttachmentDirection();
}

Tavo::ErrorStatus
KtDbMLeaderStyle::setTextAttachmentDirection(KtDbMLeaderStyle::TextAttachmentDirection value)
{
    return imp()->setTextAttachmentDirection(value);
}

bool KtDbMLeaderStyle::extendLeaderToText() const
{
    assertReadEnabled();
    return imp()->extendLeaderToText();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setExtendLeaderToText(bool value)
{
    return imp()->setExtendLeaderToText(value);
}

// Returns the constraint in steps of 15 degrees, worked out from the stored angle on each call.
KtDbMLeaderStyle::SegmentAngleType KtDbMLeaderStyle::firstSegmentAngleConstraint() const
{
    assertReadEnabled();
    return imp()->firstSegmentAngleConstraint();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setFirstSegmentAngleConstraint(SegmentAngleType angle)
{
    return imp()->setFirstSegmentAngleConstraint(angle);
}

KtDbMLeaderStyle::SegmentAngleType KtDbMLeaderStyle::secondSegmentAngleConstraint() const
{
    assertReadEnabled();
    return imp()->secondSegmentAngleConstraint();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setSecondSegmentAngleConstraint(SegmentAngleType angle)
{
    return imp()->setSecondSegmentAngleConstraint(angle);
}

Tavo::ErrorStatus KtDbMLeaderStyle::setArrowSymbolId(const wchar_t *name)
{
    return imp()->setArrowSymbolId(name);
}

Tavo::ErrorStatus KtDbMLeaderStyle::setBlockId(const wchar_t *name)
{
    return imp()->setBlockId(name);
}

// Makes a new MText on each call, and the caller has to delete it or add it to a database.
// Changing it does not change the style; for that it has to be passed to setDefaultMText.
KtDbMText *KtDbMLeaderStyle::defaultMText() const
{
    assertReadEnabled();
    return imp()->defaultMText();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setDefaultMText(const KtDbMText *mtext)
{
    return imp()->setDefaultMText(mtext);
}

KtDbMLeaderStyle::TextAttachmentType
KtDbMLeaderStyle::textAttachmentType(LeaderDirectionType direction) const
{
    assertReadEnabled();
    return imp()->textAttachmentType(direction);
}

Tavo::ErrorStatus KtDbMLeaderStyle::setTextAttachmentType(TextAttachmentType type,
                                                          LeaderDirectionType direction)
{
    return imp()->setTextAttachmentType(type, direction);
}

// The form without a direction is a shorthand for the left one, for reading here and for writing
// in its setter. The attachments of the other directions are reached only through the overloads
// that take a direction.
KtDbMLeaderStyle::TextAttachmentType KtDbMLeaderStyle::textAttachmentType() const
{
    assertReadEnabled();
    return imp()->textAttachmentType(kDirectionLeft);
}

Tavo::ErrorStatus KtDbMLeaderStyle::setTextAttachmentType(TextAttachmentType type)
{
    return imp()->setTextAttachmentType(type, kDirectionLeft);
}

bool KtDbMLeaderStyle::overwritePropChanged() const
{
    assertReadEnabled();
    return imp()->overwritePropChanged();
}

// Adds this style to the style dictionary of db under the given name. The style must not belong to
// a database yet; after success styleId holds its new id.
Tavo::ErrorStatus KtDbMLeaderStyle::postMLeaderStyleToDb(KtDbDatabase *db, const wchar_t *name,
                                                         KtDbObjectId &styleId)
{
    return imp()->postMLeaderStyleToDb(db, name, styleId);
}

// ---- The implementation -------------------------------------------------------------------------

KtDbMLeaderStyleImp::KtDbMLeaderStyleImp(KtDbObject *facade)
    : KtDbImpObject(facade),
      m_leaderColor(mleaderStyleByBlockColor()),
      m_textColor(mleaderStyleByBlockColor()),
      m_blockColor(mleaderStyleByBlockColor())
{}

KtDbMLeaderStyleImp::~KtDbMLeaderStyleImp() = default;

Tavo::ErrorStatus KtDbMLeaderStyleImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::subGetClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// Checks length and characters only. An empty name passes, because the loop does not run, which is
// why setName and postMLeaderStyleToDb test for it separately.
bool KtDbMLeaderStyleImp::isValidName(const wchar_t *name)
{
    if (!name)
        return false;
    static const wchar_t kForbidden[] = L"<>/\\\":;*+?|,";
    std::size_t length = 0;
    for (const wchar_t *c = name; *c; ++c, ++length) {
        // The count is tested before the current character is accepted, so 254 characters pass and
        // the 255th makes the name invalid. The loop stops there and does not read the rest of an
        // overlong string.
        if (length >= kMLeaderStyleNameMax)
            return false;
        // wcschr would also find the terminating zero in the list, but the loop condition has
        // already ended the scan before a zero could get here.
        if (std::wcschr(kForbidden, *c))
            return false;
    }
    return true;
}

// Opens the owning dictionary for reading and asks it for the key under which this object's id is
// stored. name is set to null first, so it holds no stray pointer on the early failures.
Tavo::ErrorStatus KtDbMLeaderStyleImp::getName(wchar_t *&name) const
{
    name = nullptr;
    if (ownerId().isNull())
        return Tavo::eOwnerNotSet;
    KtDbObject *owner = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (!owner)
        return Tavo::eInvalidObjectId;
    KtDbDictionary *dict = KtDbDictionary::cast(owner);
    // An owner that is not a dictionary is reported as eInvalidOwnerObject. The result is held in
    // a variable because the owner has to be closed on both outcomes before returning.
    const Tavo::ErrorStatus named =
            dict ? dict->nameAt(objectId(), name) : Tavo::eInvalidOwnerObject;
    (void)owner->close();
    return named;
}

// Renames the style by changing its key in the owning dictionary; nothing in the style itself
// holds the name. The name is checked before write access is asked for, so an invalid one leaves
// the object alone.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setName(const wchar_t *name)
{
    if (!name || !*name || !isValidName(name))
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    if (ownerId().isNull())
        return Tavo::eOwnerNotSet;
    KtDbObject *owner = nullptr;
    // The owner is opened for writing right away because the rename changes the dictionary, not
    // the style. If someone else has it open in a conflicting way, the error of the open is
    // returned and the name stays.
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (!owner)
        return Tavo::eInvalidOwnerObject;
    KtDbDictionary *dict = KtDbDictionary::cast(owner);
    if (!dict) {
        (void)owner->close();
        return Tavo::eNotThatKindOfClass;
    }
    KtString oldKey;
    // Stands as the result unless all three steps below succeed, so a taken name, a missing entry
    // for this style and a refused rename all return eInvalidInput. Renaming Standard to STANDARD
    // is refused as well.
    Tavo::ErrorStatus result = Tavo::eInvalidInput;
    // The dictionary's keys ignore letter case, so the style's own name counts as taken too.
    if (!dict->has(name) && dict->nameAt(objectId(), oldKey) == Tavo::eOk
        && dict->setName(oldKey.kwszPtr(), name))
        result = Tavo::eOk;
    (void)dict->close();
    return result;
}

const wchar_t *KtDbMLeaderStyleImp::description() const
{
    return m_description.kwszPtr();
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setDescription(const wchar_t *description)
{
    (void)assertWriteEnabled(true, true);
    // Null is taken as an empty description rather than as an error.
    m_description = description ? description : L"";
    // Marks that a property was changed after creation. Most setters below set this flag; those
    // for the bit flags, the two drawing orders, the point limit, always-left alignment, the align
    // space, the attachment direction, extending the leader and the segment angles do not.
    m_propChanged = true;
    return Tavo::eOk;
}

std::uint32_t KtDbMLeaderStyleImp::bitFlags() const
{
    return m_bitFlags;
}

// Replaces the whole set of flags. To change one bit, a caller has to read bitFlags, alter it and
// pass back the result.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setBitFlags(std::uint32_t flags)
{
    (void)assertWriteEnabled(true, true);
    m_bitFlags = flags;
    return Tavo::eOk;
}

// The value only selects the kind of content. The text and block settings are all left as they
// are, so switching back and forth loses nothing.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setContentType(KtDbMLeaderStyle::ContentType value)
{
    (void)assertWriteEnabled(true, true);
    m_contentType = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbMLeaderStyleImp::setDrawMLeaderOrderType(KtDbMLeaderStyle::DrawMLeaderOrderType value)
{
    (void)assertWriteEnabled(true, true);
    m_drawMLeaderOrder = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbMLeaderStyleImp::setDrawLeaderOrderType(KtDbMLeaderStyle::DrawLeaderOrderType value)
{
    (void)assertWriteEnabled(true, true);
    m_drawLeaderOrder = value;
    return Tavo::eOk;
}

// The number is stored as given, also when it is zero or negative; no range is enforced at this
// level.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setMaxLeaderSegmentsPoints(int value)
{
    (void)assertWriteEnabled(true, true);
    m_maxLeaderPoints = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setLeaderLineType(KtDbMLeaderStyle::LeaderType value)
{
    (void)assertWriteEnabled(true, true);
    m_leaderType = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setLeaderLineColor(const KtCmColor &value)
{
    (void)assertWriteEnabled(true, true);
    m_leaderColor = value;
    m_propChanged = true;
    return Tavo::eOk;
}

// Stores the id without opening it, so neither the kind of object nor its database is checked
// here. A null id is accepted too.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setLeaderLineTypeId(KtDbObjectId value)
{
    (void)assertWriteEnabled(true, true);
    m_leaderLinetypeId = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setLeaderLineWeight(KtDb::LineWeight value)
{
    (void)assertWriteEnabled(true, true);
    m_leaderLineWeight = value;
    m_propChanged = true;
    return Tavo::eOk;
}

// Changes the switch alone. The landing gap keeps its value while landing is off and applies again
// once it is turned on.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setEnableLanding(bool value)
{
    (void)assertWriteEnabled(true, true);
    m_enableLanding = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setLandingGap(double value)
{
    (void)assertWriteEnabled(true, true);
    m_landingGap = value;
    m_propChanged = true;
    return Tavo::eOk;
}

// Independent of the dogleg length in the same way: turning the dogleg off does not set its length
// to zero.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setEnableDogleg(bool value)
{
    (void)assertWriteEnabled(true, true);
    m_enableDogleg = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setDoglegLength(double value)
{
    (void)assertWriteEnabled(true, true);
    m_doglegLength = value;
    m_propChanged = true;
    return Tavo::eOk;
}

// A null id is accepted here and stored, in contrast to the overload that takes a name, which
// refuses a name that leads to no id.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setArrowSymbolId(KtDbObjectId value)
{
    (void)assertWriteEnabled(true, true);
    m_arrowId = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setArrowSize(double value)
{
    (void)assertWriteEnabled(true, true);
    m_arrowSize = value;
    m_propChanged = true;
    return Tavo::eOk;
}

// With a null id, defaultMText leaves the new MText with the text style of the database defaults.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setTextStyleId(KtDbObjectId value)
{
    (void)assertWriteEnabled(true, true);
    m_textStyleId = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setTextAngleType(KtDbMLeaderStyle::TextAngleType value)
{
    (void)assertWriteEnabled(true, true);
    m_textAngleType = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbMLeaderStyleImp::setTextAlignmentType(KtDbMLeaderStyle::TextAlignmentType value)
{
    (void)assertWriteEnabled(true, true);
    m_textAlignment = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setTextAlignAlwaysLeft(bool value)
{
    (void)assertWriteEnabled(true, true);
    m_textAlwaysLeft = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setTextColor(const KtCmColor &value)
{
    (void)assertWriteEnabled(true, true);
    m_textColor = value;
    m_propChanged = true;
    return Tavo::eOk;
}

// The height is stored as given and reaches the text made by defaultMText unchanged; the style's
// scale is not applied to it there.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setTextHeight(double value)
{
    (void)assertWriteEnabled(true, true);
    m_textHeight = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setEnableFrameText(bool value)
{
    (void)assertWriteEnabled(true, true);
    m_enableFrameText = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setAlignSpace(double value)
{
    (void)assertWriteEnabled(true, true);
    m_alignSpace = value;
    return Tavo::eOk;
}

// Takes any id, including null, without looking at the object behind it. The overload with a name
// is the one that checks that the block exists.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setBlockId(KtDbObjectId value)
{
    (void)assertWriteEnabled(true, true);
    m_blockId = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setBlockColor(const KtCmColor &value)
{
    (void)assertWriteEnabled(true, true);
    m_blockColor = value;
    m_propChanged = true;
    return Tavo::eOk;
}

// The three factors are stored whether or not block scaling is enabled, so the order in which the
// scale and its switch are set does not matter.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setBlockScale(const KtGeScale3d &value)
{
    (void)assertWriteEnabled(true, true);
    m_blockScale = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setEnableBlockScale(bool value)
{
    (void)assertWriteEnabled(true, true);
    m_enableBlockScale = value;
    m_propChanged = true;
    return Tavo::eOk;
}

// The angle is stored as passed and not reduced to one turn, so the getter gives back exactly the
// same number.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setBlockRotation(double value)
{
    (void)assertWriteEnabled(true, true);
    m_blockRotation = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setEnableBlockRotation(bool value)
{
    (void)assertWriteEnabled(true, true);
    m_enableBlockRotation = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbMLeaderStyleImp::setBlockConnectionType(KtDbMLeaderStyle::BlockConnectionType value)
{
    (void)assertWriteEnabled(true, true);
    m_blockConnection = value;
    m_propChanged = true;
    return Tavo::eOk;
}

// Sets the scale alone. The annotative flag is a separate field, and neither setter adjusts the
// other.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setScale(double value)
{
    (void)assertWriteEnabled(true, true);
    m_scale = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setAnnotative(bool value)
{
    (void)assertWriteEnabled(true, true);
    m_annotative = value;
    m_propChanged = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setBreakSize(double value)
{
    (void)assertWriteEnabled(true, true);
    m_breakSize = value;
    m_propChanged = true;
    return Tavo::eOk;
}

// Switches the direction only. The attachment types for all four directions stay stored, so those
// of the direction not in use are still there after a switch.
Tavo::ErrorStatus
KtDbMLeaderStyleImp::setTextAttachmentDirection(KtDbMLeaderStyle::TextAttachmentDirection value)
{
    (void)assertWriteEnabled(true, true);
    m_attachmentDirection = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setExtendLeaderToText(bool value)
{
    (void)assertWriteEnabled(true, true);
    m_extendLeaderToText = value;
    return Tavo::eOk;
}

// The constraint is kept in radians and turned back into steps here, so the result is exact only
// for an angle that is a whole number of steps.
KtDbMLeaderStyle::SegmentAngleType KtDbMLeaderStyleImp::firstSegmentAngleConstraint() const
{
    return mleaderStyleStepsOf(m_firstSegmentAngle);
}

Tavo::ErrorStatus
KtDbMLeaderStyleImp::setFirstSegmentAngleConstraint(KtDbMLeaderStyle::SegmentAngleType angle)
{
    (void)assertWriteEnabled(true, true);
    // A step count outside 0 to 12 is not reported as an error: it is stored as 0.0, and the call
    // still returns eOk.
    m_firstSegmentAngle = mleaderStyleAngleOf(angle);
    return Tavo::eOk;
}

KtDbMLeaderStyle::SegmentAngleType KtDbMLeaderStyleImp::secondSegmentAngleConstraint() const
{
    return mleaderStyleStepsOf(m_secondSegmentAngle);
}

Tavo::ErrorStatus
KtDbMLeaderStyleImp::setSecondSegmentAngleConstraint(KtDbMLeaderStyle::SegmentAngleType angle)
{
    (void)assertWriteEnabled(true, true);
    m_secondSegmentAngle = mleaderStyleAngleOf(angle);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setArrowSymbolId(const wchar_t *name)
{
    KtDbObjectId id;
    // The name is looked up in the style's own database. Success is judged by whether an id came
    // back, not by the returned status: with an id, the arrowhead is stored and that status is
    // passed on to the caller.
    const Tavo::ErrorStatus es = KtDmUtil::getArrowId(name, id, database());
    if (id.isNull())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    m_arrowId = id;
    m_propChanged = true;
    return es;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::setBlockId(const wchar_t *name)
{
    // A style outside a database has no block table to search, so this fails with eNoDatabase,
    // even before the name is looked at.
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbBlockTable *table = nullptr;
    // The null name is tested before the table is opened, so that this exit has no open table to
    // close.
    if (!name || db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return Tavo::eInvalidInput;
    KtDbObjectId id;
    // The last argument leaves erased blocks out of the search, so the name of an erased block
    // counts as not found. The table is closed before the result is judged, which covers both
    // outcomes with one close.
    const Tavo::ErrorStatus found = table->getAt(name, id, false);
    (void)table->close();
    if (found != Tavo::eOk || id.isNull())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    m_blockId = id;
    return Tavo::eOk;
}

KtDbMLeaderStyle::TextAttachmentType
KtDbMLeaderStyleImp::textAttachmentType(KtDbMLeaderStyle::LeaderDirectionType direction) const
{
    // Directions count from 1 and the four array slots from 0, so direction 3 reads slot 2.
    // Direction 0 gives -1 and, like any value above 4, falls back to the top of the top line
    // instead of reading outside the array.
    const int index = static_cast<int>(direction) - 1;
    if (index < 0 || index > 3)
        return KtDbMLeaderStyle::kAttachTopOfTopLine;
    return m_textAttachment[index];
}

Tavo::ErrorStatus
KtDbMLeaderStyleImp::setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType type,
                                           KtDbMLeaderStyle::LeaderDirectionType direction)
{
    // Uses the same mapping as the getter but answers a direction outside 1 to 4 with an error.
    // The check comes before write access is asked for, so the style is not touched.
    const int index = static_cast<int>(direction) - 1;
    if (index < 0 || index > 3)
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    m_textAttachment[index] = type;
    m_propChanged = true;
    return Tavo::eOk;
}

KtDbMText *KtDbMLeaderStyleImp::defaultMText() const
{
    auto *mtext = new KtDbMText;
    // The database defaults go first, because the calls after them replace some of those values
    // with the style's own. In the other order the defaults would win.
    mtext->setDatabaseDefaults(database());
    (void)mtext->setAttachment(static_cast<KtDbMText::AttachmentPoint>(m_textAttachment[0]));
    if (!m_textStyleId.isNull())
        (void)mtext->setTextStyle(m_textStyleId);
    (void)mtext->setColor(m_textColor);
    (void)mtext->setTextHeight(m_textHeight);
    (void)mtext->setContents(m_defaultContents.kwszPtr());
    return mtext;
}

// Copies the attachment, text style, colour, height and contents out of the MText. The object
// itself is not kept, so the caller still owns it and may delete it afterwards. Other properties
// of the MText are not taken over.
Tavo::ErrorStatus KtDbMLeaderStyleImp::setDefaultMText(const KtDbMText *mtext)
{
    if (!mtext)
        return Tavo::eNullPtr;
    (void)assertWriteEnabled(true, true);
    m_textAttachment[0] = static_cast<KtDbMLeaderStyle::TextAttachmentType>(mtext->attachment());
    m_textStyleId = mtext->textStyle();
    m_textColor = mtext->color();
    m_textHeight = mtext->textHeight();
    wchar_t *contents = mtext->contents();
    // The text goes into the style's own string before the buffer is freed below; contents() hands
    // out memory that the caller has to release. Null contents are stored as an empty text.
    m_defaultContents = contents ? contents : L"";
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderStyleImp::postMLeaderStyleToDb(KtDbDatabase *db, const wchar_t *name,
                                                            KtDbObjectId &styleId)
{
    // Either a database or an object id shows that the style has been added somewhere already.
    // Adding it a second time would give one object two owners.
    if (database() || !objectId().isNull())
        return Tavo::eAlreadyInDb;
    if (!db || !name || !*name || !isValidName(name))
        return Tavo::eInvalidInput;
    KtDbDictionary *dict = nullptr;
    // Opened for reading at first, since a duplicate name can be found that way. Write access is
    // asked for only once the name is known to be free.
    const Tavo::ErrorStatus es = db->getMLeaderStyleDictionary(dict, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    // A taken name is refused here, so that setAt is reached only for a new key and an existing
    // style is not displaced.
    if (dict->has(name)) {
        (void)dict->close();
        return Tavo::eDuplicateKey;
    }
    Tavo::ErrorStatus result = dict->upgradeOpen();
    if (result == Tavo::eOk)
        result = dict->setAt(name, facade(), styleId);
    (void)dict->close();
    return result;
}
