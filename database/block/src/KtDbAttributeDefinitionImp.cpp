// Attribute definitions: the prompt, alignment as for the tag, drawing, joining a block and the
// LIST lines.

#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbListOutput.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGiContext.h"
#include "KtGiGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"
#include "TavoMemory.h"

namespace {

// Supplies what an attribute definition does differently from the attribute and text classes under
// it. Which string it shows depends on where it lives: in model or paper space, or with no
// database, the tag; inside another block, the value, and then just for a constant definition.
// showsValue makes that decision for the alignment, while worldDraw tests the owner itself because
// it also has fields, ATTMODE and the multiline form to weigh. Joining a block marks the block's
// record as holding definitions, and the LIST output is built from the stored fields and the
// string module's ids.
constexpr _GUID kAttDefClassId = {
        0xF54C9E9F, 0x4B29, 0x41E3, {0x80, 0xDC, 0x80, 0x8A, 0x68, 0xF9, 0xE8, 0xF9}};

// LIST labels and values of the database's string module.
enum : unsigned {
    kAttDefListStyle = 11506,
    kAttDefListInsertion = 11507,
    kAttDefListHeight = 11508,
    kAttDefListRotation = 11509,
    kAttDefListGeneration = 11510,
    kAttDefListFieldLength = 11511,
    kAttDefListFlags = 11512,
    kAttDefListDefault = 11515,
    kAttDefListTag = 11516,
    kAttDefListPrompt = 11517,
    // Serves twice as a value: for a definition with none of the four listed flags, and for text
    // that is neither mirrored nor in a vertical style.
    kAttDefListNormal = 11520,
    kAttDefListInvisible = 11521,
    kAttDefListConstant = 11522,
    kAttDefListVerify = 11523,
    kAttDefListPreset = 11524,
    kAttDefListFirstAlign = 11525,
    kAttDefListFirstFit = 11526,
    kAttDefListSecondAlign = 11527,
    kAttDefListSecondFit = 11528,
    kAttDefListXScale = 11529,
    kAttDefListOblique = 11530,
    kAttDefListBottom = 11533,
    kAttDefListMiddle = 11534,
    kAttDefListTop = 11535,
    kAttDefListBaseline = 11536,
    kAttDefListVertical = 11537,
    kAttDefListAligned = 11538,
    kAttDefListFitted = 11539,
    kAttDefListCenter = 11540,
    kAttDefListRight = 11541,
    kAttDefListHMiddle = 11542,
    kAttDefListLeft = 11543,
    kAttDefListHorizontal = 11544,
    kAttDefListBackUpVertical = 11545,
    kAttDefListBackVertical = 11546,
    kAttDefListUpVertical = 11547,
    kAttDefListVerticalOnly = 11548,
    kAttDefListBackUp = 11549,
    kAttDefListBackward = 11550,
    kAttDefListUpside = 11551,
};

HINSTANCE attDefResModule()
{
    // The lambda runs once, on the first call, and its result is kept for the process, a null one
    // included. A module that is already loaded is used as found, so loadResourceDll is the
    // fallback.
    static HINSTANCE module = [] {
        HINSTANCE found = GetModuleHandle(L"PvDatabaseRes.dll");
        return found ? found : loadResourceDll(L"PvDatabaseRes.dll");
    }();
    return module;
}

// Gives an empty string when the module or the id cannot be loaded, so callers can append the
// result without testing it.
KtString attDefString(unsigned id)
{
    KtString text;
    HINSTANCE module = attDefResModule();
    if (!module || !text.loadString(module, id))
        text.setEmpty();
    return text;
}

} // namespace

KtDbAttributeDefinitionImp::KtDbAttributeDefinitionImp(KtDbText *facade) : KtDbAttributeImp(facade)
{}

KtDbAttributeDefinitionImp::~KtDbAttributeDefinitionImp() = default;

// Returns a fresh copy that nothing here keeps hold of, so it belongs to the caller. promptConst
// avoids the allocation.
wchar_t *KtDbAttributeDefinitionImp::prompt() const
{
    assertReadEnabled();
    wchar_t *copy = nullptr;
    (void)ktutNewString(m_prompt.kwszPtr(), copy);
    return copy;
}

// Hands out the member's own buffer: the pointer is good only until the prompt is changed or the
// object goes away.
const wchar_t *KtDbAttributeDefinitionImp::promptConst() const
{
    assertReadEnabled();
    return m_prompt.kwszPtr();
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::setPrompt(const wchar_t *prompt)
{
    // The write check comes before the assignment, so a refused call leaves the old prompt in
    // place and passes the error on.
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // A null prompt is stored as an empty one.
    m_prompt = prompt != nullptr ? prompt : L"";
    return Tavo::eOk;
}

bool KtDbAttributeDefinitionImp::showsValue(const KtDbDatabase *db) const
{
    // The constant flag is tested first because it needs no database: a definition without it is
    // measured by its tag wherever it lives.
    if ((m_attFlags & kConstant) == 0)
        return false;
    if (!db)
        db = database();
    if (!db || objectId().isNull())
        return false;
    const KtDbImpDatabase *dbImp = KtDbSystemInternals::getImpDatabase(db);
    const KtDbObjectId owner = ownerId();
    // A constant definition with a null owner still counts as showing its value, since just the
    // two space ids turn the answer to false.
    return !(dbImp && !owner.isNull()
             && (owner == dbImp->modelSpace() || owner == dbImp->paperSpace()));
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::adjustAlignment(const KtDbDatabase *db)
{
    // The alignment is computed for what the definition shows: its tag, except for a constant
    // one inside a block, which its insertions show with its value.
    if (showsValue(db)) {
        try {
            return KtDbImpText::adjustAlignment(db);
        } catch (...) {
            return Tavo::eNotApplicable;
        }
    }
    // The base class measures m_text, so the tag stands in for it during the call. With tag PART
    // and default 1234, the alignment is computed for the width of PART and m_text is 1234 again
    // afterwards.
    const KtString value = m_text;
    m_text = m_tag;
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        es = KtDbImpText::adjustAlignment(db);
    } catch (...) {
        // The default value has to be put back on this path too, or the tag would stay behind as
        // the value and be filed as such.
        m_text = value;
        return Tavo::eNotApplicable;
    }
    m_text = value;
    return es;
}

std::uint32_t KtDbAttributeDefinitionImp::setAttributes(KtGiDrawableTraits *traits)
{
    // Goes straight to the entity level, past the text and attribute classes between.
    return KtDbEntityImp::setAttributes(traits);
}

// Returning true without drawing is deliberate: it reports the drawing as finished for a
// definition that is not to be seen.
bool KtDbAttributeDefinitionImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (!worldDraw)
        return false;
    const auto *text = static_cast<const KtDbText *>(facade());
    KtGiContext *context = worldDraw->context();
    // The context's database is preferred, and the definition's own is the fallback when the
    // context has none.
    KtDbDatabase *db = context ? context->database() : nullptr;
    if (!db)
        db = database();
    // Without a database or an id there is no owner to judge by, so the tag is drawn, as in a
    // space.
    if (!db || objectId().isNull()) {
        draw(static_cast<KtGiGeometry &>(worldDraw->geometry()), worldDraw, m_tag, KtString(),
             false, text);
        return true;
    }
    const KtDbImpDatabase *dbImp = KtDbSystemInternals::getImpDatabase(db);
    const KtDbObjectId owner = ownerId();
    if (dbImp && !owner.isNull()
        && (owner == dbImp->modelSpace() || owner == dbImp->paperSpace())) {
        // Text with fields is left to the text class, except in an extents pass, which gets the
        // tag like a definition without fields.
        if (hasFields() && worldDraw->regenType() != kKtGiForExtents)
            return KtDbImpText::worldDraw(worldDraw);
        draw(static_cast<KtGiGeometry &>(worldDraw->geometry()), worldDraw, m_tag, KtString(),
             false, text);
        return true;
    }
    // Inside a block definition only a constant definition shows, as its insertions would.
    if ((m_attFlags & kConstant) == 0)
        return true;
    const short mode = attmodeOf(db);
    // Mode 0 hides all constant definitions and mode 1 those flagged invisible; other values hide
    // none. With mode 1 and kInvisible set nothing is drawn, with mode 2 the same definition
    // appears.
    if (mode == 0 || (mode == 1 && (m_attFlags & kInvisible) != 0))
        return true;
    // The multiline form, when there is one, is drawn in place of the single-line text.
    if (m_mtext)
        return m_mtext->worldDraw(worldDraw);
    return KtDbImpText::worldDraw(worldDraw);
}

void KtDbAttributeDefinitionImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    (void)viewportDraw;
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::getGeomExtents(KtDbExtents &extents) const
{
    assertReadEnabled();
    // The text's own measure is of the default value, which a definition never shows: in a
    // space it draws its tag, in a block nothing unless constant. The insertions of a block
    // would otherwise be framed around tags they do not draw.
    KtDbExtents drawn;
    // Any failure of the measure is reported as eNullExtents, and the caller's box is then left as
    // it was.
    if (KtDbEntityImp::getGeomExtents(drawn) != Tavo::eOk)
        return Tavo::eNullExtents;
    // The box is added to what the caller passed in, not put in its place, so extents can be
    // gathered over several entities.
    extents.addExt(drawn);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                                            KtDbIdMapping &idMap)
{
    (void)KtDbEntityImp::appendToOwner(pair, owner, idMap);
    // Owners that are not block table records have no such flag and are passed over.
    if (auto *record = KtDbBlockTableRecord::cast(owner)) {
        auto *recordImp =
                static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
        // The flag is written once, on the first definition to join, and not for layout blocks.
        // Or-ing it in keeps the record's other flags.
        if (recordImp && recordImp->assertWriteEnabled(true, true) == Tavo::eOk
            && !recordImp->hasRecordFlag(KtDbImpBlockTableRecord::kHasAttributeDefinitions)
            && !record->isLayout())
            (void)recordImp->setFlags(static_cast<std::uint16_t>(
                    recordImp->flags() | KtDbImpBlockTableRecord::kHasAttributeDefinitions));
    }
    return Tavo::eOk;
}

void KtDbAttributeDefinitionImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    // Stays empty if the style cannot be opened, which later suppresses the generation line as
    // well.
    KtString styleName;
    bool verticalStyle = false;
    {
        KtDbObjectPointer<KtDbTextStyleTableRecord> style(textStyleId(), KtDb::kForRead);
        if (style.object()) {
            (void)style->getName(styleName);
            verticalStyle = style->isVertical();
            list_printfStr(styleName.kwszPtr(), kAttDefListStyle);
        }
    }
    // Both points are stored as plane coordinates with one shared elevation, and LIST shows world
    // ones. With the normal along Z, (2, 3) at elevation 5 is listed as (2, 3, 5).
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    const KtGePoint3d position = toWorld * KtGePoint3d(m_position.x, m_position.y, m_elevation);
    const KtGePoint3d alignment = toWorld * KtGePoint3d(m_alignment.x, m_alignment.y, m_elevation);
    // Modes 3 and 5 are defined by two points, so both are listed. Modes 1, 2 and 4 are placed by
    // the alignment point, so that one is listed as the insertion.
    switch (m_horizontalMode) {
    case 0:
        list_printfPoint3d(position, kAttDefListInsertion);
        break;
    case 3:
        list_printfPoint3d(position, kAttDefListFirstAlign);
        list_printfPoint3d(alignment, kAttDefListSecondAlign);
        break;
    case 5:
        list_printfPoint3d(position, kAttDefListFirstFit);
        list_printfPoint3d(alignment, kAttDefListSecondFit);
        break;
    case 1:
    case 2:
    case 4:
        list_printfPoint3d(alignment, kAttDefListInsertion);
        break;
    default:
        break;
    }
    list_printfReal(m_height, kAttDefListHeight);
    list_printfStr(m_tag.kwszPtr(), kAttDefListTag);
    // A constant definition is listed with a blank prompt, whatever m_prompt holds.
    list_printfStr((m_attFlags & kConstant) != 0 ? L"" : m_prompt.kwszPtr(), kAttDefListPrompt);
    list_printfStr(m_text.kwszPtr(), kAttDefListDefault);
    KtString flags;

    // The order of this table is the order in which the flag names are listed.
    const struct
    {
        std::uint8_t bit;
        unsigned name;
    } names[] = {{kInvisible, kAttDefListInvisible},
                 {kConstant, kAttDefListConstant},
                 {kVerifiable, kAttDefListVerify},
                 {kPreset, kAttDefListPreset}};

    for (const auto &entry : names) {
        if ((m_attFlags & entry.bit) == 0)
            continue;
        // The separator goes in before the second and later names, so the list neither starts nor
        // ends with a comma.
        if (!flags.isEmpty())
            flags.append(L", ");
        flags.append(attDefString(entry.name));
    }
    if (flags.isEmpty())
        flags = attDefString(kAttDefListNormal);
    list_printfStr(flags.kwszPtr(), kAttDefListFlags);
    list_printfInt(m_fieldLength, kAttDefListFieldLength);
    list_printfAngle(m_rotation, kAttDefListRotation);
    // A width factor of 1 and an oblique angle of 0 are the plain case and get no line.
    if (m_widthFactor != 1.0)
        list_printfReal(m_widthFactor, kAttDefListXScale);
    if (m_oblique != 0.0)
        list_printfReal(m_oblique, kAttDefListOblique);
    if (!styleName.isEmpty()) {
        const bool backward = (m_generation & kMirroredInX) != 0;
        const bool upside = (m_generation & kMirroredInY) != 0;
        unsigned generation = 0;
        // The vertical style has its own set of four strings because each names the mirroring and
        // the direction together: mirrored in X alone gives kAttDefListBackVertical here and
        // kAttDefListBackward otherwise.
        if (verticalStyle)
            generation = backward && upside ? kAttDefListBackUpVertical
                         : backward         ? kAttDefListBackVertical
                         : upside           ? kAttDefListUpVertical
                                            : kAttDefListVerticalOnly;
        else
            generation = backward && upside ? kAttDefListBackUp
                         : backward         ? kAttDefListBackward
                         : upside           ? kAttDefListUpside
                                            : kAttDefListNormal;
        list_printfStr(generation, kAttDefListGeneration);
    }
    // Mode 0 and values outside 1 to 3 are listed as baseline.
    const unsigned vertical = m_verticalMode == 1   ? kAttDefListBottom
                              : m_verticalMode == 2 ? kAttDefListMiddle
                              : m_verticalMode == 3 ? kAttDefListTop
                                                    : kAttDefListBaseline;
    list_printfStr(vertical, kAttDefListVertical);
    const bool baseline = m_verticalMode == 0;
    switch (m_horizontalMode) {
    case 1:
        list_printfStr(kAttDefListCenter, kAttDefListHorizontal);
        break;
    case 2:
        list_printfStr(kAttDefListRight, kAttDefListHorizontal);
        break;
    case 3:
    case 4:
    case 5:
        // Modes 3, 4 and 5 have a name just with the baseline. Mode 4 with vertical mode 0 lists
        // kAttDefListHMiddle; with vertical mode 2 the value is blank.
        if (baseline)
            list_printfStr(m_horizontalMode == 3   ? kAttDefListAligned
                           : m_horizontalMode == 4 ? kAttDefListHMiddle
                                                   : kAttDefListFitted,
                           kAttDefListHorizontal);
        else
            list_printfStr(L"", kAttDefListHorizontal);
        break;
    default:
        list_printfStr(kAttDefListLeft, kAttDefListHorizontal);
        break;
    }
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted and still gives eOk.
    if (classId)
        *classId = kAttDefClassId;
    return Tavo::eOk;
}
