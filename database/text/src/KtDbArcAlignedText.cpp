// The arc-aligned text facade, its runtime class, its properties and how it follows its arc.

#include "KtDbArcAlignedText.h"

#include "KtDbArc.h"
#include "KtDbArcAlignedTextImp.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObjectBlock.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

namespace {
KtRxObject *makeKtDbArcAlignedText()
{
    return ktdbMakeInOneBlock<KtDbArcAlignedText, KtDbArcAlignedTextImp>();
}

const KtDbArcAlignedTextImp *arcTextImpOf(const KtDbArcAlignedText *text)
{
    return static_cast<const KtDbArcAlignedTextImp *>(KtDbSystemInternals::getImpObject(text));
}

KtDbArcAlignedTextImp *arcTextImpOf(KtDbArcAlignedText *text)
{
    return static_cast<KtDbArcAlignedTextImp *>(KtDbSystemInternals::getImpObject(text));
}
} // namespace

// The application name only reaches the CLASSES data of files; no reader depends on it.
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbArcAlignedText, KtDbEntity, L"AcDbArcAlignedText",
                                L"AcDbEntity", 21, 0, 0, makeKtDbArcAlignedText, L"ARCALIGNEDTEXT",
                                L"ATEXT|MORVA|support@morva.invalid")

KtDbArcAlignedText::KtDbArcAlignedText() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<KtDbArcAlignedTextImp>(this));
}

KtDbArcAlignedText::KtDbArcAlignedText(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbArcAlignedText::~KtDbArcAlignedText() = default;

#define PV_ARCTEXT_PROPERTY(TYPE, GETTER, SETTER)                                                  \
    TYPE KtDbArcAlignedText::GETTER() const                                                        \
    {                                                                                              \
        return arcTextImpOf(this)->GETTER();                                                       \
    }                                                                                              \
    void KtDbArcAlignedText::SETTER(const TYPE &value)                                             \
    {                                                                                              \
        arcTextImpOf(this)->SETTER(value);                                                         \
    }

PV_ARCTEXT_PROPERTY(KtString, text, setText)
PV_ARCTEXT_PROPERTY(double, textSize, setTextSize)
PV_ARCTEXT_PROPERTY(double, xScale, setXScale)
PV_ARCTEXT_PROPERTY(double, charSpacing, setCharSpacing)
PV_ARCTEXT_PROPERTY(double, offsetFromArc, setOffsetFromArc)
PV_ARCTEXT_PROPERTY(double, rightOffset, setRightOffset)
PV_ARCTEXT_PROPERTY(double, leftOffset, setLeftOffset)
PV_ARCTEXT_PROPERTY(KtGePoint3d, center, setCenter)
PV_ARCTEXT_PROPERTY(double, radius, setRadius)
PV_ARCTEXT_PROPERTY(double, startAngle, setStartAngle)
PV_ARCTEXT_PROPERTY(double, endAngle, setEndAngle)
PV_ARCTEXT_PROPERTY(KtGeVector3d, normal, setNormal)
PV_ARCTEXT_PROPERTY(KtArcTextAlignment, alignment, setAlignment)
PV_ARCTEXT_PROPERTY(KtArcTextDirection, dir, setDir)
PV_ARCTEXT_PROPERTY(short, order, setOrder)
PV_ARCTEXT_PROPERTY(short, wizard, setWizard)
PV_ARCTEXT_PROPERTY(bool, underlined, setUnderlined)
PV_ARCTEXT_PROPERTY(bool, bold, setBold)
PV_ARCTEXT_PROPERTY(short, charset, setCharset)
PV_ARCTEXT_PROPERTY(KtString, fileName, setFileName)
PV_ARCTEXT_PROPERTY(KtString, bfontfile, setBfontfile)
PV_ARCTEXT_PROPERTY(KtDbObjectId, style, setStyle)
PV_ARCTEXT_PROPERTY(KtDbObjectId, arcId, setArcId)

#undef PV_ARCTEXT_PROPERTY

KtCmEntityColor KtDbArcAlignedText::color() const
{
    return arcTextImpOf(this)->color();
}

void KtDbArcAlignedText::setOwnColor(const KtCmEntityColor &color)
{
    arcTextImpOf(this)->setOwnColor(color);
}

bool KtDbArcAlignedText::worldDraw(KtGiWorldDraw *worldDraw)
{
    return arcTextImpOf(this)->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDbArcAlignedText::dwgInFields(KtDbDwgFiler *filer)
{
    return arcTextImpOf(this)->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbArcAlignedText::dwgOutFields(KtDbDwgFiler *filer) const
{
    return arcTextImpOf(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbArcAlignedText::dxfInFields(KtDbDxfFiler *filer)
{
    return arcTextImpOf(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbArcAlignedText::dxfOutFields(KtDbDxfFiler *filer) const
{
    return arcTextImpOf(this)->dxfOutFields(filer);
}

void KtDbArcAlignedText::erased(const KtDbObject *dbObj, bool erasing)
{
    arcTextImpOf(this)->erased(dbObj, erasing);
}

void KtDbArcAlignedText::modified(const KtDbObject *dbObj)
{
    arcTextImpOf(this)->modified(dbObj);
}

Tavo::ErrorStatus KtDbArcAlignedText::getClassID(GUID *classId) const
{
    return arcTextImpOf(this)->getClassID(classId);
}

Tavo::ErrorStatus
KtDbArcAlignedText::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                   const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                   const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                                   KtArray<int> &geomIds) const
{
    return arcTextImpOf(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                              viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbArcAlignedText::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                    KtArray<int> &osnapModes,
                                                    KtArray<int> &geomIds) const
{
    return arcTextImpOf(this)->getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbArcAlignedText::moveGripPointsAt(const KtArray<int> &indices,
                                                       const KtGeVector3d &offset)
{
    return arcTextImpOf(this)->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbArcAlignedText::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    return arcTextImpOf(this)->getStretchPoints(stretchPoints);
}

Tavo::ErrorStatus KtDbArcAlignedText::moveStretchPointsAt(const KtArray<int> &indices,
                                                          const KtGeVector3d &offset)
{
    return arcTextImpOf(this)->moveStretchPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbArcAlignedText::transformBy(const KtGeMatrix3d &xform)
{
    return arcTextImpOf(this)->transformBy(xform);
}

Tavo::ErrorStatus KtDbArcAlignedText::explode(KtArray<KtRxObject *> &entitySet) const
{
    return arcTextImpOf(this)->explode(entitySet);
}

// ---- The implementation ---------------------------------------------------------------------

KtDbTextObjBaseImp::KtDbTextObjBaseImp(KtDbArcAlignedText *facade) : KtDbEntityImp(facade) {}

KtDbArcAlignedTextImp::KtDbArcAlignedTextImp(KtDbArcAlignedText *facade)
    : KtDbTextObjBaseImp(facade)
{}

KtDbArcAlignedTextImp::~KtDbArcAlignedTextImp() = default;

// A setter of a text in a database that is not open for write, or whose write check fails,
// changes nothing.
#define PV_ARCTEXT_STORE(MEMBER, VALUE)                                                            \
    do {                                                                                           \
        if (!arcTextWritable())                                                                    \
            return;                                                                                \
        MEMBER = VALUE;                                                                            \
    } while (false)

bool KtDbArcAlignedTextImp::arcTextWritable()
{
    if (!objectId().isNull() && !isWriteEnabled())
        return false;
    return assertWriteEnabled(true, true) == Tavo::eOk;
}

void KtDbArcAlignedTextImp::setText(const KtString &text)
{
    PV_ARCTEXT_STORE(m_text, text);
}

void KtDbArcAlignedTextImp::setTextSize(const double &size)
{
    PV_ARCTEXT_STORE(m_textSize, size);
}

void KtDbArcAlignedTextImp::setXScale(const double &scale)
{
    PV_ARCTEXT_STORE(m_xScale, scale);
}

void KtDbArcAlignedTextImp::setCharSpacing(const double &spacing)
{
    PV_ARCTEXT_STORE(m_charSpacing, spacing);
}

void KtDbArcAlignedTextImp::setOffsetFromArc(const double &offset)
{
    PV_ARCTEXT_STORE(m_offsetFromArc, offset);
}

void KtDbArcAlignedTextImp::setRightOffset(const double &offset)
{
    PV_ARCTEXT_STORE(m_rightOffset, offset);
}

void KtDbArcAlignedTextImp::setLeftOffset(const double &offset)
{
    PV_ARCTEXT_STORE(m_leftOffset, offset);
}

void KtDbArcAlignedTextImp::setCenter(const KtGePoint3d &center)
{
    PV_ARCTEXT_STORE(m_center, center);
}

void KtDbArcAlignedTextImp::setRadius(const double &radius)
{
    PV_ARCTEXT_STORE(m_radius, radius);
}

void KtDbArcAlignedTextImp::setStartAngle(const double &angle)
{
    PV_ARCTEXT_STORE(m_startAngle, angle);
}

void KtDbArcAlignedTextImp::setEndAngle(const double &angle)
{
    PV_ARCTEXT_STORE(m_endAngle, angle);
}

void KtDbArcAlignedTextImp::setNormal(const KtGeVector3d &normal)
{
    PV_ARCTEXT_STORE(m_normal, normal);
}

void KtDbArcAlignedTextImp::setAlignment(const KtArcTextAlignment &alignment)
{
    PV_ARCTEXT_STORE(m_alignment, static_cast<std::uint16_t>(alignment));
}

void KtDbArcAlignedTextImp::setDir(const KtArcTextDirection &dir)
{
    PV_ARCTEXT_STORE(m_dir, static_cast<std::uint16_t>(dir));
}

void KtDbArcAlignedTextImp::setOrder(const short &order)
{
    PV_ARCTEXT_STORE(m_order, static_cast<std::uint16_t>(order));
}

void KtDbArcAlignedTextImp::setWizard(const short &wizard)
{
    PV_ARCTEXT_STORE(m_wizard, static_cast<std::int16_t>(wizard));
}

void KtDbArcAlignedTextImp::setSide(short side)
{
    PV_ARCTEXT_STORE(m_side, static_cast<std::uint16_t>(side));
}

void KtDbArcAlignedTextImp::setUnderlined(const bool &underlined)
{
    const std::uint16_t flags =
            underlined ? (m_flags | kUnderlinedFlag) : (m_flags & ~kUnderlinedFlag);
    PV_ARCTEXT_STORE(m_flags, flags);
}

void KtDbArcAlignedTextImp::setBold(const bool &bold)
{
    PV_ARCTEXT_STORE(m_bold, bold);
}

void KtDbArcAlignedTextImp::setItalic(const bool &italic)
{
    PV_ARCTEXT_STORE(m_italic, italic);
}

void KtDbArcAlignedTextImp::setCharset(const short &charset)
{
    PV_ARCTEXT_STORE(m_charset, static_cast<std::uint8_t>(charset & 0xFF));
}

void KtDbArcAlignedTextImp::setPitchAndFamily(const int &value)
{
    PV_ARCTEXT_STORE(m_pitchAndFamily, static_cast<std::uint8_t>(value & 0xFF));
}

void KtDbArcAlignedTextImp::setFileName(const KtString &name)
{
    PV_ARCTEXT_STORE(m_fileName, name);
}

void KtDbArcAlignedTextImp::setBfontfile(const KtString &name)
{
    PV_ARCTEXT_STORE(m_bfontfile, name);
}

void KtDbArcAlignedTextImp::setStyle(const KtDbObjectId &style)
{
    PV_ARCTEXT_STORE(m_textStyleId, style);
}

void KtDbArcAlignedTextImp::setOwnColor(const KtCmEntityColor &color)
{
    PV_ARCTEXT_STORE(m_color, color);
}

void KtDbArcAlignedTextImp::setArcId(const KtDbObjectId &id)
{
    PV_ARCTEXT_STORE(m_arcId, id);
}

#undef PV_ARCTEXT_STORE

std::uint32_t KtDbArcAlignedTextImp::fontWord() const
{
    return static_cast<std::uint32_t>(m_pitchAndFamily)
           | (static_cast<std::uint32_t>(m_charset) << 8) | (m_italic ? 1u << 24 : 0u)
           | (m_bold ? 1u << 25 : 0u);
}

// ---- Following the arc ----------------------------------------------------------------------

void KtDbArcAlignedTextImp::modified(const KtDbObject *dbObj)
{
    if (!dbObj)
        return;
    // While a command builds or edits arc text, it moves the text itself.
    if (s_pServices) {
        if (TavoInternalServices *internal = s_pServices->tavoInternalServices()) {
            if (internal->pvGetIsDoingArcText())
                return;
        }
    }
    const KtDbArc *arc = KtDbArc::cast(dbObj);
    if (!arc || m_arcId.isNull() || dbObj->objectId() != m_arcId)
        return;
    bool wasWritable = false;
    const Tavo::ErrorStatus es = upgradeFromNotify(wasWritable);
    if (es != Tavo::eOk && es != Tavo::eWasOpenForWrite)
        return;
    if (assertWriteEnabled(true, true) == Tavo::eOk) {
        m_center = arc->center();
        m_radius = arc->radius();
        m_startAngle = arc->startAngle();
        m_endAngle = arc->endAngle();
        m_normal = arc->normal();
    }
    recordGraphicsModified(true);
    (void)downgradeToNotify(wasWritable);
}

void KtDbArcAlignedTextImp::erased(const KtDbObject *dbObj, bool erasing)
{
    assertNotifyEnabled();
    if (!dbObj || isUndoing() || dbObj->isUndoing())
        return;
    // The text stays where it is and keeps the id; unerasing the arc does not reattach it.
    if (erasing && !m_arcId.isNull() && dbObj->objectId() == m_arcId) {
        auto *arc = const_cast<KtDbObject *>(dbObj);
        // The arc is notifying while it tells of its erasure, which refuses the ordinary
        // removal; the notice walk goes on past an entry that removes itself.
        if (arc->removePersistentReactor(objectId()) == Tavo::eWasNotifying) {
            if (auto *arcImp = static_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(arc)))
                (void)arcImp->forceRemovePersistentReactor(objectId());
        }
    }
}
