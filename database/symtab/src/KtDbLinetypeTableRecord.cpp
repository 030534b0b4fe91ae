// KtDbLinetypeTableRecord: forwarding, and the implementation's fields and dash accessors.

#include "KtDbLinetypeTableRecord.h"

#include "KtDbDatabase.h"
#include "KtDbLinetypeTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeVector2d.h"
#include "KtRxClass.h"
#include "TavoMemory.h"

#include <algorithm>

namespace {
// The class registration below takes this function as its factory, so it must return a new record
// that the caller will own.
KtRxObject *makeKtDbLinetypeTableRecord()
{
    return new KtDbLinetypeTableRecord;
}

// The const_cast lets const and non-const methods share this helper, so the compiler no longer
// stops a const method from changing the record. The static_cast is unchecked and relies on the
// constructor having attached an implementation of this type.
KtDbLinetypeTableRecordImp *linetypeRecordImp(const KtDbLinetypeTableRecord *record)
{
    return static_cast<KtDbLinetypeTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLinetypeTableRecord *>(record)));
}
} // namespace

// The name "AcDbLinetypeTableRecord" is also the subclass marker that dxfInFields looks for, so
// the two strings must stay equal.
KTRX_DEFINE_CLASS(KtDbLinetypeTableRecord, KtDbSymbolTableRecord, L"AcDbLinetypeTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbLinetypeTableRecord, L"LTYPE",
                  L"VuzoduDED Classes")

// ---- The public record ----------------------------------------------------------------------

KtDbLinetypeTableRecord::KtDbLinetypeTableRecord()
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base gets a null internals pointer, typed so that the intended constructor is chosen.
    // The implementation is attached here and keeps this record as its facade; the forwarding
    // methods cannot work before that.
    KtDbSystemInternals::setImpObject(this, new KtDbLinetypeTableRecordImp(this));
}

// Creates no implementation. Whoever passes the internals is responsible for the object behind
// them.
KtDbLinetypeTableRecord::KtDbLinetypeTableRecord(KtDbSystemInternals *internals)
    : KtDbSymbolTableRecord(internals)
{}

KtDbLinetypeTableRecord::~KtDbLinetypeTableRecord() = default;

// Hands out a new copy of the description, which the caller has to free.
Tavo::ErrorStatus KtDbLinetypeTableRecord::comments(wchar_t *&description) const
{
    linetypeRecordImp(this)->assertReadEnabled();
    return ktutNewString(linetypeRecordImp(this)->description().kwszPtr(), description);
}

// Makes no copy, unlike the overload above, so the caller must not free or change the string.
Tavo::ErrorStatus KtDbLinetypeTableRecord::comments(const wchar_t *&description) const
{
    description = linetypeRecordImp(this)->description().kwszPtr();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinetypeTableRecord::setComments(const wchar_t *description)
{
    return linetypeRecordImp(this)->setComments(description);
}

double KtDbLinetypeTableRecord::patternLength() const
{
    return linetypeRecordImp(this)->patternLength();
}

void KtDbLinetypeTableRecord::setPatternLength(double length)
{
    linetypeRecordImp(this)->setPatternLength(length);
}

int KtDbLinetypeTableRecord::numDashes() const
{
    return linetypeRecordImp(this)->numDashes();
}

void KtDbLinetypeTableRecord::setNumDashes(int n)
{
    linetypeRecordImp(this)->setNumDashes(n);
}

double KtDbLinetypeTableRecord::dashLengthAt(int index) const
{
    // An index out of range gives 0.0, which is also a valid stored length. Callers that need to
    // tell them apart must check numDashes first.
    const KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashAt(index);
    return dash ? dash->length : 0.0;
}

void KtDbLinetypeTableRecord::setDashLengthAt(int index, double length)
{
    // An index out of range is ignored without a report. Changing a dash does not recompute the
    // pattern length; the caller sets that with setPatternLength.
    if (KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashForWrite(index))
        dash->length = length;
}

KtDbObjectId KtDbLinetypeTableRecord::shapeStyleAt(int index) const
{
    const KtDbLinetypeTableRecordImp *imp = linetypeRecordImp(this);
    // This getter reads the array through dashes() and not through dashAt, so it has to do its own
    // range check.
    if (index < 0 || index >= imp->dashes().length())
        return KtDbObjectId();
    return imp->dashes()[index].style;
}

void KtDbLinetypeTableRecord::setShapeStyleAt(int index, KtDbObjectId styleId)
{
    // Setting a style does not turn the dash into a shape or text element. That is done by
    // setShapeNumberAt and setTextAt through the flags.
    if (KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashForWrite(index))
        dash->style = styleId;
}

int KtDbLinetypeTableRecord::shapeNumberAt(int index) const
{
    return linetypeRecordImp(this)->shapeNumberAt(index);
}

void KtDbLinetypeTableRecord::setShapeNumberAt(int index, int shapeNumber)
{
    linetypeRecordImp(this)->setShapeNumberAt(index, shapeNumber);
}

KtGeVector2d KtDbLinetypeTableRecord::shapeOffsetAt(int index) const
{
    const KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashAt(index);
    return dash ? dash->offset : KtGeVector2d();
}

void KtDbLinetypeTableRecord::setShapeOffsetAt(int index, const KtGeVector2d &offset)
{
    if (KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashForWrite(index))
        dash->offset = offset;
}

double KtDbLinetypeTableRecord::shapeScaleAt(int index) const
{
    const KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashAt(index);
    // The fallback for an index out of range is 0.0, not a neutral scale of 1.0.
    return dash ? dash->scale : 0.0;
}

void KtDbLinetypeTableRecord::setShapeScaleAt(int index, double scale)
{
    if (KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashForWrite(index))
        dash->scale = scale;
}

double KtDbLinetypeTableRecord::shapeRotationAt(int index) const
{
    const KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashAt(index);
    return dash ? dash->rotation : 0.0;
}

void KtDbLinetypeTableRecord::setShapeRotationAt(int index, double rotation)
{
    if (KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashForWrite(index))
        dash->rotation = rotation;
}

bool KtDbLinetypeTableRecord::shapeIsUcsOrientedAt(int index) const
{
    const KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashAt(index);
    return dash && (dash->flags & KtGiLinetypeDash::kUcsOriented) != 0;
}

void KtDbLinetypeTableRecord::setShapeIsUcsOrientedAt(int index, bool isUcsOriented)
{
    linetypeRecordImp(this)->setFlagAt(index, KtGiLinetypeDash::kUcsOriented, isUcsOriented);
}

// Gives the caller a copy to free. The pointer is nulled first, so it is null when the index is
// rejected. The text flag is not checked: a dash of another kind hands back whatever string it
// holds.
Tavo::ErrorStatus KtDbLinetypeTableRecord::textAt(int index, wchar_t *&text) const
{
    text = nullptr;
    const KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashAt(index);
    if (dash == nullptr)
        return Tavo::eInvalidInput;
    return ktutNewString(dash->text.kwszPtr(), text);
}

Tavo::ErrorStatus KtDbLinetypeTableRecord::textAt(int index, const wchar_t *&text) const
{
    text = nullptr;
    const KtGiLinetypeDash *dash = linetypeRecordImp(this)->dashAt(index);
    if (dash == nullptr)
        return Tavo::eInvalidInput;
    // This points into the dash itself. It stays usable only until the text is set again or the
    // dash array is resized.
    text = dash->text.kwszPtr();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinetypeTableRecord::setTextAt(int index, const wchar_t *text)
{
    return linetypeRecordImp(this)->setTextAt(index, text);
}

bool KtDbLinetypeTableRecord::isScaledToFit() const
{
    // Every code other than 'S' counts as not scaled to fit, but setIsScaledToFit(false) writes
    // 'A', so some other code read from a file is replaced by it.
    return linetypeRecordImp(this)->alignment() == 'S';
}

void KtDbLinetypeTableRecord::setIsScaledToFit(bool scaledToFit)
{
    linetypeRecordImp(this)->setAlignment(scaledToFit ? 'S' : 'A');
}

std::uint32_t KtDbLinetypeTableRecord::setAttributes(KtGiDrawableTraits *traits)
{
    return linetypeRecordImp(this)->setAttributes(traits);
}

bool KtDbLinetypeTableRecord::worldDraw(KtGiWorldDraw *worldDraw)
{
    return linetypeRecordImp(this)->worldDraw(worldDraw);
}

void KtDbLinetypeTableRecord::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    linetypeRecordImp(this)->viewportDraw(viewportDraw);
}

void KtDbLinetypeTableRecord::setGsNode(KtGsNode *node)
{
    linetypeRecordImp(this)->setGsNode(node);
}

KtGsNode *KtDbLinetypeTableRecord::gsNode() const
{
    return linetypeRecordImp(this)->gsNode();
}

KtGiDrawable *KtDbLinetypeTableRecord::drawable()
{
    return linetypeRecordImp(this)->drawable();
}

Tavo::ErrorStatus KtDbLinetypeTableRecord::getClassID(GUID *classId) const
{
    return linetypeRecordImp(this)->getClassID(classId);
}

// ---- The implementation: fields -------------------------------------------------------------

KtDbLinetypeTableRecordImp::KtDbLinetypeTableRecordImp(KtDbObject *facade)
    : KtDbSymbolTableRecordImp(facade)
{}

KtDbLinetypeTableRecordImp::~KtDbLinetypeTableRecordImp() = default;

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::setComments(const wchar_t *description)
{
    (void)assertWriteEnabled(true, true);
    // A null description is stored as an empty string.
    m_description = description ? description : L"";
    return Tavo::eOk;
}

double KtDbLinetypeTableRecordImp::patternLength() const
{
    assertReadEnabled();
    return m_patternLength;
}

void KtDbLinetypeTableRecordImp::setPatternLength(double length)
{
    (void)assertWriteEnabled(true, true);
    m_patternLength = length;
}

int KtDbLinetypeTableRecordImp::numDashes() const
{
    assertReadEnabled();
    return m_dashes.length();
}

void KtDbLinetypeTableRecordImp::setNumDashes(int n)
{
    // The range test comes before the write assertion, so a rejected count leaves the record
    // unmarked. A rejected count is ignored silently.
    if (n < 0 || n > KtDbLinetypeTableRecord::kMaxDashes)
        return;
    (void)assertWriteEnabled(true, true);
    setDashCount(n, false);
}

// Keeps the leading dashes, while setNumDashes blanks them all, even if the count stays the same.
// Going from 3 dashes to 5 keeps 0 to 2 and adds blank 3 and 4; going from 3 to 2 drops only the
// last.
void KtDbLinetypeTableRecordImp::resizeNumDashes(int n)
{
    if (n < 0 || n > KtDbLinetypeTableRecord::kMaxDashes)
        return;
    (void)assertWriteEnabled(true, true);
    setDashCount(n, true);
}

// Checks neither the range nor write access; the callers do both. With 4 dashes and n of 6, keep
// blanks only elements 4 and 5, and without keep all six are blanked.
void KtDbLinetypeTableRecordImp::setDashCount(int n, bool keep)
{
    // Storage the array grows into holds earlier elements: new ones are blanked here.
    const int kept = keep ? std::min(m_dashes.length(), n) : 0;
    m_dashes.setLogicalLength(n);
    for (int i = kept; i < n; ++i)
        m_dashes[i] = KtGiLinetypeDash();
}

// Returns null for an index out of range, which the getters turn into their fallback values. The
// pointer is into the array, so it must not be held across a change of the dash count.
const KtGiLinetypeDash *KtDbLinetypeTableRecordImp::dashAt(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= m_dashes.length())
        return nullptr;
    return &m_dashes[index];
}

// The common way in for the dash setters. It asserts write access only once the index is known to
// be good, so a bad index changes nothing and marks nothing.
KtGiLinetypeDash *KtDbLinetypeTableRecordImp::dashForWrite(int index)
{
    if (index < 0 || index >= m_dashes.length())
        return nullptr;
    (void)assertWriteEnabled(true, true);
    return &m_dashes[index];
}

int KtDbLinetypeTableRecordImp::shapeNumberAt(int index) const
{
    const KtGiLinetypeDash *dash = dashAt(index);
    // The stored number counts only for shape elements. Other elements may still hold one, and it
    // is hidden here.
    if (dash == nullptr || (dash->flags & KtGiLinetypeDash::kShape) == 0)
        return 0;
    return dash->shapeNumber;
}

void KtDbLinetypeTableRecordImp::setShapeNumberAt(int index, int shapeNumber)
{
    if (KtGiLinetypeDash *dash = dashForWrite(index)) {
        // Numbers are held in 16 bits, so a larger value keeps only its low half: 65537 is stored
        // as 1.
        dash->shapeNumber = static_cast<std::uint16_t>(shapeNumber);
        // An element is either a shape or a text, so setting one kind clears the other. The old
        // text string stays in the dash, but without its flag it is not filed.
        dash->flags = static_cast<std::uint16_t>((dash->flags | KtGiLinetypeDash::kShape)
                                                 & ~KtGiLinetypeDash::kText);
    }
}

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::setTextAt(int index, const wchar_t *text)
{
    KtGiLinetypeDash *dash = dashForWrite(index);
    if (dash == nullptr)
        return Tavo::eInvalidInput;
    dash->text = text ? text : L"";
    // An empty string still makes a text element, whereas null takes the text flag off. Null
    // leaves the shape flag as it was, so clearing the text of a shape element does not disturb
    // the shape.
    if (text != nullptr)
        dash->flags = static_cast<std::uint16_t>((dash->flags | KtGiLinetypeDash::kText)
                                                 & ~KtGiLinetypeDash::kShape);
    else
        dash->flags = static_cast<std::uint16_t>(dash->flags & ~KtGiLinetypeDash::kText);
    return Tavo::eOk;
}

// Changes just the given bits and does not keep shape and text exclusive. It suits the orientation
// bits; the kind of an element is changed through setShapeNumberAt or setTextAt.
void KtDbLinetypeTableRecordImp::setFlagAt(int index, std::uint16_t flag, bool on)
{
    if (KtGiLinetypeDash *dash = dashForWrite(index))
        dash->flags = static_cast<std::uint16_t>(on ? (dash->flags | flag) : (dash->flags & ~flag));
}

bool KtDbLinetypeTableRecordImp::shapeIsUpRightOrientedAt(int index) const
{
    const KtGiLinetypeDash *dash = dashAt(index);
    return dash && (dash->flags & KtGiLinetypeDash::kUpright) != 0;
}

void KtDbLinetypeTableRecordImp::setShapeIsUpRightOrientedAt(int index, bool upright)
{
    setFlagAt(index, KtGiLinetypeDash::kUpright, upright);
}

std::uint8_t KtDbLinetypeTableRecordImp::alignment() const
{
    assertReadEnabled();
    return m_alignment;
}

void KtDbLinetypeTableRecordImp::setAlignment(std::uint8_t code)
{
    (void)assertWriteEnabled(true, true);
    m_alignment = code;
}

KtDbObjectId KtDbLinetypeTableRecordImp::_getOwnerTableId(KtDbDatabase *db) const
{
    // Without a database there is no table to name, so the id is null.
    return db ? db->linetypeTableId() : KtDbObjectId();
}

// ---- Drawable protocol ----------------------------------------------------------------------

KtGiDrawable *KtDbLinetypeTableRecordImp::drawable()
{
    return facade();
}

std::uint32_t KtDbLinetypeTableRecordImp::setAttributes(KtGiDrawableTraits *traits)
{
    assertReadEnabled();
    std::uint32_t flags = KtDbImpObject::setAttributes(traits);
    KtDbDatabase *db = database();
    // The special linetypes can be recognised only by comparing ids within a database, so a record
    // outside one returns the base flags untouched.
    if (db == nullptr)
        return flags;
    // The two low bits are decided here alone, so whatever the base put there is cleared. Base
    // flags of 7 become 6 for Continuous, 5 for ByBlock and 4 for other linetypes, ByLayer among
    // them.
    flags &= ~3U;
    if (objectId() == db->continuousLinetype())
        flags |= 2U;
    else if (objectId() == db->byBlockLinetype())
        flags |= 1U;
    return flags;
}

bool KtDbLinetypeTableRecordImp::worldDraw(KtGiWorldDraw *)
{
    // False asks the graphics system to call viewportDraw, which is empty, so the record itself
    // draws nothing.
    return false;
}

void KtDbLinetypeTableRecordImp::viewportDraw(KtGiViewportDraw *) {}

// The node is not kept, which is why gsNode returns null even after this call.
void KtDbLinetypeTableRecordImp::setGsNode(KtGsNode *) {}

KtGsNode *KtDbLinetypeTableRecordImp::gsNode() const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::getClassID(_GUID *) const
{
    // The caller's buffer is not written, so its content must not be used.
    return Tavo::eNotImplementedYet;
}
