// The predefined arrowhead blocks: their names and their geometry, drawn for an arrow of size 1
// with its tip at the block origin, pointing along +X.

#include "KtDbArrowHeadCreator.h"

#include "KtDbArc.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbSolid.h"
#include "KtDbSymbolTable.h"
#include "KtGePoint2d.h"
#include "KtString.h"

#include <cwctype>

namespace {

// The position of a name in this array is the arrowhead's index everywhere else: it picks the
// string id in the next table and the case in buildShape(), so a new arrowhead needs the same
// place in all three. Entry 0 is what name() returns when nothing matches; createArrowHead()
// searches from entry 1 and so does not build it.
constexpr const wchar_t *kArrowBlockNames[KtDbArrowHeadCreator::kNameCount] = {
        L"",          L"_None",        L"_Closed",     L"_Dot",      L"_ClosedBlank",
        L"_Oblique",  L"_ArchTick",    L"_Open",       L"_Origin",   L"_Origin2",
        L"_Open90",   L"_Open30",      L"_DotBlank",   L"_DotSmall", L"_BoxFilled",
        L"_BoxBlank", L"_DatumFilled", L"_DatumBlank", L"_Integral", L"_Small"};

// The ids of the display names in the database string module, by table entry (0: none).
constexpr unsigned kArrowStringIds[KtDbArrowHeadCreator::kNameCount] = {
        0,    1039, 1022, 1023, 1021, 1025, 1024, 1026, 1027, 1028,
        1029, 1030, 1032, 1031, 1035, 1034, 1037, 1036, 1038, 1033};

// Walks both strings in step, folding case, and stops at the first difference or terminator. They
// are equal only if both end together: "_Dot" against "_DotBlank" stops with the terminator facing
// 'B' and gives false. Neither pointer may be null.
bool arrowSameNoCase(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::towupper(*a) != std::towupper(*b))
            return false;
    }
    return *a == *b;
}

} // namespace

KtDbArrowHeadCreator::KtDbArrowHeadCreator() = default;

KtDbArrowHeadCreator::~KtDbArrowHeadCreator() = default;

const wchar_t *KtDbArrowHeadCreator::blockNameAt(int index)
{
    // An index outside the table, such as -1 or kNameCount itself, gives null rather than the
    // empty entry 0.
    return index >= 0 && index < kNameCount ? kArrowBlockNames[index] : nullptr;
}

void KtDbArrowHeadCreator::loadDisplayNames() const
{
    // The first caller fills m_displayNames while concurrent callers wait, so the strings can be
    // read without a lock afterwards. If the loading throws, the flag stays unset and the next
    // call tries again.
    std::call_once(m_namesLoaded, [this] {
        HINSTANCE module = ktdbResourceHandle();
        // Entry 0 has no string id and is skipped. A string that cannot be loaded leaves its entry
        // as it was, without an error.
        for (int i = 1; i < kNameCount; ++i) {
            KtString text;
            if (module && text.loadString(module, kArrowStringIds[i]) && text.kwszPtr())
                m_displayNames[i] = text.kwszPtr();
        }
    });
}

// Looks for s among the block names first and then among the display names, so a block name wins
// if a text is both. Both comparisons are case-sensitive, unlike the lookup in createArrowHead().
// The flag picks the form returned, whichever form matched.
const wchar_t *KtDbArrowHeadCreator::name(const wchar_t *s, bool blockName) const
{
    if (s == nullptr || s[0] == L'\0')
        return kArrowBlockNames[0];
    loadDisplayNames();
    int found = -1;
    for (int i = 0; i < kNameCount && found < 0; ++i) {
        if (std::wcscmp(s, kArrowBlockNames[i]) == 0)
            found = i;
    }
    for (int i = 0; i < kNameCount && found < 0; ++i) {
        if (m_displayNames[i] == s)
            found = i;
    }
    if (found < 0)
        return kArrowBlockNames[0];
    // The display name points into m_displayNames, so the caller must not free it or keep it
    // longer than those strings. It is empty for an arrowhead whose string did not load.
    return blockName ? kArrowBlockNames[found] : m_displayNames[found].c_str();
}

// Finds the shape, makes the record, draws into it and then settles who owns it. The steps report
// through m_status, and a failure in one turns the later ones into no-ops. A null id means an
// unknown name or a failed step; an unknown name leaves m_status untouched.
KtDbObjectId KtDbArrowHeadCreator::createArrowHead(const wchar_t *s)
{
    if (s == nullptr)
        return KtDbObjectId();
    int shape = 0;
    for (int i = 1; i < kNameCount && shape == 0; ++i) {
        // Adding 1 skips the leading underscore, so "_Dot", "Dot" and "dot" all find entry 3.
        if (arrowSameNoCase(s, kArrowBlockNames[i]) || arrowSameNoCase(s, kArrowBlockNames[i] + 1))
            shape = i;
    }
    if (shape == 0)
        return KtDbObjectId();

    createBlock(kArrowBlockNames[shape]);
    if (m_status == Tavo::eOk)
        buildShape(shape);

    KtDbObjectId id;
    if (m_blockRecord != nullptr) {
        if (m_status == Tavo::eOk) {
            // The id is taken while the record is still open, as the pointer is not used after
            // close().
            id = m_blockRecord->objectId();
            (void)m_blockRecord->close();
        } else if (m_blockAdded) {
            // The table owns the record now: a half-built block is erased, never deleted. It
            // gives up its name first, as the lookup of arrowheads revives an erased block of
            // the name: the next lookup then builds the whole shape anew.
            (void)m_blockRecord->setName(L"*U");
            (void)m_blockRecord->erase(true);
            (void)m_blockRecord->close();
        } else {
            // The record never got into the table, because setName() or add() failed, so it still
            // belongs to this object.
            delete m_blockRecord;
        }
    }
    // The record is closed or deleted by now; clearing the pointer keeps a later addEntity() from
    // reaching it.
    m_blockRecord = nullptr;
    m_blockAdded = false;
    return id;
}

void KtDbArrowHeadCreator::buildShape(int index)
{
    switch (index) {
    case 1:
        create_None();
        break;
    case 2:
        create_Closed();
        break;
    case 3:
        create_Dot();
        break;
    case 4:
        create_ClosedBlank();
        break;
    case 5:
        create_Oblique();
        break;
    case 6:
        create_ArchTick();
        break;
    case 7:
        create_Open();
        break;
    case 8:
        create_Origin();
        break;
    case 9:
        create_Origin2();
        break;
    case 10:
        create_Open90();
        break;
    case 11:
        create_Open30();
        break;
    case 12:
        create_DotBlank();
        break;
    case 13:
        create_DotSmall();
        break;
    case 14:
        create_BoxFilled();
        break;
    case 15:
        create_BoxBlank();
        break;
    case 16:
        create_DatumFilled();
        break;
    case 17:
        create_DatumBlank();
        break;
    case 18:
        create_Integral();
        break;
    case 19:
        create_Small();
        break;
    default:
        break;
    }
}

// Leaves one of three states for createArrowHead() to settle: no record, a record outside the
// table, or a record the table owns. m_status is set anew on each path, so an error from an
// earlier arrowhead does not carry over.
void KtDbArrowHeadCreator::createBlock(const wchar_t *blockName)
{
    m_blockRecord = nullptr;
    m_blockAdded = false;
    if (m_database == nullptr) {
        m_status = Tavo::eNoDatabase;
        return;
    }
    KtDbSymbolTable *table = nullptr;
    m_status = m_database->getBlockTable(table, KtDb::kForWrite);
    if (m_status != Tavo::eOk)
        return;
    if (table == nullptr) {
        m_status = Tavo::eNullObjectPointer;
        return;
    }
    // Made after the table is open, so the early returns above have nothing to free.
    m_blockRecord = new KtDbBlockTableRecord;
    m_status = m_blockRecord->setName(blockName);
    if (m_status == Tavo::eOk) {
        // A failed add (a block of the name exists already) leaves the record to the creator.
        m_status = table->add(m_blockRecord);
        // This flag later decides between erasing the record and deleting it.
        m_blockAdded = m_status == Tavo::eOk;
    }
    (void)table->close();
}

Tavo::ErrorStatus KtDbArrowHeadCreator::appendEntity(KtDbEntity *entity)
{
    // Needs a current block record; addEntity() checks for one before calling.
    return m_blockRecord->appendKtDbEntity(entity);
}

// Takes over the entity on every path: it is closed once the block has it and deleted otherwise.
// Callers must not touch it afterwards.
void KtDbArrowHeadCreator::addEntity(KtDbEntity *entity, bool byBlockLineweight)
{
    // After a failure the entity is dropped and m_status is kept, so the first error is the one
    // that survives. This lets the shape methods call addLine() several times without checking in
    // between.
    if (m_status != Tavo::eOk || m_blockRecord == nullptr) {
        delete entity;
        return;
    }
    if (entity == nullptr) {
        m_status = Tavo::eNullObjectPointer;
        return;
    }
    // Lines, circles and arcs ask for the by-block lineweight; the wide polylines and the solids
    // do not.
    if (byBlockLineweight)
        (void)entity->setLineWeight(KtDb::kLnWtByBlock);
    (void)entity->setColorIndex(0);
    m_status = appendEntity(entity);
    if (m_status == Tavo::eOk)
        (void)entity->close();
    else
        delete entity;
}

void KtDbArrowHeadCreator::addLine(double x0, double y0, double x1, double y1)
{
    // Spares building an entity that addEntity() would only delete.
    if (m_status != Tavo::eOk)
        return;
    addEntity(new KtDbLine(KtGePoint3d(x0, y0, 0.0), KtGePoint3d(x1, y1, 0.0)), true);
}

void KtDbArrowHeadCreator::addCircle(double radius)
{
    if (m_status != Tavo::eOk)
        return;
    addEntity(new KtDbCircle(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, radius), true);
}

// Draws a disc as a closed ring of two half-circle arcs (bulge 1) whose centre line has the radius
// halfLength. With 0.25 and 0.5 the band reaches 0.25 to either side of that line, from the centre
// out to 0.5, which leaves no hole. A width below twice halfLength would leave one.
void KtDbArrowHeadCreator::addDot(double halfLength, double width)
{
    if (m_status != Tavo::eOk)
        return;
    auto *dot = new KtDbPolyline;
    (void)dot->setConstantWidth(width);
    (void)dot->addVertexAt(0, KtGePoint2d(-halfLength, 0.0), 1.0, -1.0, -1.0);
    (void)dot->addVertexAt(1, KtGePoint2d(halfLength, 0.0), 1.0, -1.0, -1.0);
    // Closing adds the second half circle, from the last vertex back to the first.
    dot->setClosed(true);
    addEntity(dot, false);
}

void KtDbArrowHeadCreator::create_None() {}

void KtDbArrowHeadCreator::create_Closed()
{
    addLine(-1.0, 0.166667, 0.0, 0.0);
    addLine(0.0, 0.0, -1.0, -0.166667);
    addLine(-1.0, 0.166667, -1.0, -0.166667);
    // The line along the axis is the one difference from create_ClosedBlank().
    addLine(0.0, 0.0, -1.0, 0.0);
}

void KtDbArrowHeadCreator::create_Dot()
{
    addDot(0.25, 0.5);
    // The tail starts at -0.5, on the edge of the disc, and ends at -1, the full arrow length.
    addLine(-0.5, 0.0, -1.0, 0.0);
}

void KtDbArrowHeadCreator::create_ClosedBlank()
{
    addLine(-1.0, 0.166667, 0.0, 0.0);
    addLine(0.0, 0.0, -1.0, -0.166667);
    addLine(-1.0, 0.166667, -1.0, -0.166667);
}

void KtDbArrowHeadCreator::create_Oblique()
{
    addLine(-0.5, -0.5, 0.5, 0.5);
}

void KtDbArrowHeadCreator::create_ArchTick()
{
    if (m_status != Tavo::eOk)
        return;
    // The same diagonal as create_Oblique(), but as an open polyline, since it needs a width of
    // 0.15. Bulge 0 keeps it straight.
    auto *tick = new KtDbPolyline;
    (void)tick->setConstantWidth(0.15);
    (void)tick->addVertexAt(0, KtGePoint2d(-0.5, -0.5), 0.0, -1.0, -1.0);
    (void)tick->addVertexAt(1, KtGePoint2d(0.5, 0.5), 0.0, -1.0, -1.0);
    addEntity(tick, false);
}

void KtDbArrowHeadCreator::create_Open()
{
    addLine(-1.0, 0.166667, 0.0, 0.0);
    addLine(-1.0, -0.166667, 0.0, 0.0);
    addLine(0.0, 0.0, -1.0, 0.0);
}

void KtDbArrowHeadCreator::create_Origin()
{
    addCircle(0.5);
    // Starts at the centre and so crosses the circle, whereas create_DotBlank() starts its tail at
    // the edge.
    addLine(0.0, 0.0, -1.0, 0.0);
}

void KtDbArrowHeadCreator::create_Origin2()
{
    addCircle(0.5);
    addCircle(0.25);
    addLine(-0.5, 0.0, -1.0, 0.0);
}

void KtDbArrowHeadCreator::create_Open90()
{
    // Each side leaves the tip at 45 degrees to the axis, which makes the opening 90 degrees.
    addLine(-0.5, 0.5, 0.0, 0.0);
    addLine(0.0, 0.0, -0.5, -0.5);
    addLine(0.0, 0.0, -1.0, 0.0);
}

void KtDbArrowHeadCreator::create_Open30()
{
    // 0.267949 is the tangent of 15 degrees, so the two sides open by 30 degrees.
    addLine(-1.0, 0.267949, 0.0, 0.0);
    addLine(0.0, 0.0, -1.0, -0.267949);
    addLine(0.0, 0.0, -1.0, 0.0);
}

void KtDbArrowHeadCreator::create_DotBlank()
{
    addCircle(0.5);
    addLine(-0.5, 0.0, -1.0, 0.0);
}

void KtDbArrowHeadCreator::create_DotSmall()
{
    // The outer radius is 0.0625 + 0.25 = 0.3125, and there is no tail.
    addDot(0.0625, 0.5);
}

void KtDbArrowHeadCreator::create_BoxFilled()
{
    if (m_status != Tavo::eOk)
        return;
    // A solid takes its corners in zigzag order: the third lies below the first, not next to the
    // second. Listing them around the edge would fill a bow tie instead of a square.
    addEntity(new KtDbSolid(KtGePoint3d(-0.5, 0.5, 0.0), KtGePoint3d(0.5, 0.5, 0.0),
                            KtGePoint3d(-0.5, -0.5, 0.0), KtGePoint3d(0.5, -0.5, 0.0)),
              false);
    addLine(-0.5, 0.0, -1.0, 0.0);
}

void KtDbArrowHeadCreator::create_BoxBlank()
{
    addLine(-0.5, -0.5, 0.5, -0.5);
    addLine(0.5, -0.5, 0.5, 0.5);
    addLine(0.5, 0.5, -0.5, 0.5);
    addLine(-0.5, 0.5, -0.5, -0.5);
    addLine(-0.5, 0.0, -1.0, 0.0);
}

void KtDbArrowHeadCreator::create_DatumFilled()
{
    if (m_status != Tavo::eOk)
        return;
    // The third corner is repeated as the fourth to make a triangle. Its base stands on the origin
    // and its apex is at -1; 0.57735 is the tangent of 30 degrees, which makes all three sides
    // about 1.1547 long.
    addEntity(new KtDbSolid(KtGePoint3d(0.0, 0.57735, 0.0), KtGePoint3d(-1.0, 0.0, 0.0),
                            KtGePoint3d(0.0, -0.57735, 0.0), KtGePoint3d(0.0, -0.57735, 0.0)),
              false);
}

void KtDbArrowHeadCreator::create_DatumBlank()
{
    addLine(0.0, 0.57735, -1.0, 0.0);
    addLine(-1.0, 0.0, 0.0, -0.57735);
    addLine(0.0, -0.57735, 0.0, 0.57735);
}

void KtDbArrowHeadCreator::create_Integral()
{
    // Two representable doubles above the double nearest to 0.45416667: the value the stored
    // blocks of other drawings carry.
    constexpr double kRadius = 0.4541666700000001;
    // Angles in radians for 102, 168, 282 and 348 degrees. The second pair is the first plus 180
    // degrees.
    constexpr double kDeg102 = 1.7802358370342162;
    constexpr double kDeg168 = 2.9321531433504737;
    constexpr double kDeg282 = 4.9218284906240095;
    constexpr double kDeg348 = 6.073745796940266;
    if (m_status != Tavo::eOk)
        return;
    // Runs from about (0.350, 0.353) to just beside the origin. The second arc has the negated
    // centre and angles turned by 180 degrees, so it is this arc given a half turn about the
    // origin, and the two together form an S.
    addEntity(new KtDbArc(KtGePoint3d(0.444888, -0.091335, 0.0), kRadius, kDeg102, kDeg168), true);
    if (m_status != Tavo::eOk)
        return;
    addEntity(new KtDbArc(KtGePoint3d(-0.444888, 0.091335, 0.0), kRadius, kDeg282, kDeg348), true);
}

void KtDbArrowHeadCreator::create_Small()
{
    addCircle(0.25);
}
