// The table style: the facade and the style-level and row-type operations.

#include "KtDbTableStyle.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbIdMapping.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyleImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRxClass.h"
#include "TavoMemory.h"

#include <cmath>
#include <cwchar>

namespace {

// Implements a table style as a thin public object over a separate implementation object.
// KtDbTableStyle methods reach the implementation through imp(), and the property accessors first
// assert that the object is open for read or write. The implementation keeps a list of cell
// styles, filled at construction with _DATA, _TITLE and _HEADER, plus a separate cell style for
// the table as a whole. Row-type calls turn a row value or a row mask into those three named
// styles and then read or write their fields. The style's own name is not stored in it but lives
// in the owning dictionary, so naming, renaming, posting and cloning work through that dictionary.
KtRxObject *makeKtDbTableStyle()
{
    return new KtDbTableStyle;
}

// The three low bits, 4 + 2 + 1, together select the data, title and header rows. Row-type setters
// refuse a larger mask, so 8 gives eInvalidInput, and the setters without a row argument pass this
// value to reach all three rows.
constexpr int kTableStyleRowMaskAll = 7;
// Number of leading entries of the cell style list that audit checks. It matches the three styles
// that the constructor appends first.
constexpr int kTableStyleStandardSlots = 3;
// Deep-clone contexts: objects wblocked into another drawing, a wblock, and the two contexts
// that do not clone a table style.
constexpr int kTableStyleCloneObjects = KtDb::kDcWblkObjects;
// In this context wblockClone looks at the destination dictionary only when the duplicate policy
// is not 0. The objects context above does so under every policy.
constexpr int kTableStyleCloneWblock = KtDb::kDcWblock;
constexpr int kTableStyleCloneRefused1 = KtDb::kDcReserved3;
constexpr int kTableStyleCloneRefused2 = KtDb::kDcReserved9;
// Counted in wchar_t units without the terminator: a name of 254 passes and one of 255 is refused.
constexpr int kTableStyleLongestName = 254;
// Also without the terminator, so a description of 255 units is stored and one of 256 is refused.
constexpr int kTableStyleLongestDescription = 255;

} // namespace

// Ties the class to makeKtDbTableStyle, the function that builds a default instance for the
// runtime class. TABLESTYLE is the object name used in DXF files, so its spelling is part of the
// file format and must not follow a renaming of the C++ class.
KTRX_DEFINE_CLASS(KtDbTableStyle, KtDbObject, L"AcDbTableStyle", L"AcDbObject", 25, 20, 2047,
                  makeKtDbTableStyle, L"TABLESTYLE", L"VuzoduDED Classes")

// ---- the object ------------------------------------------------------------------------------

KtDbTableStyle::KtDbTableStyle() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was given a null token, so the implementation object is attached here. It must be
    // in place before any other method runs, because they all go through imp() without testing for
    // null.
    KtDbSystemInternals::setImpObject(this, new KtDbTableStyleImp(this));
}

// Attaches no implementation object of its own, unlike the default constructor. One has to be set
// before a method that uses imp() is called.
KtDbTableStyle::KtDbTableStyle(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbTableStyle::~KtDbTableStyle() = default;

// The cast is unchecked, so the object registered for this facade must really be a
// KtDbTableStyleImp. The result is not const even when the facade is, so the compiler does not
// stop a const method here from changing the implementation; the read and write assertions carry
// that rule.
KtDbTableStyleImp *KtDbTableStyle::imp() const
{
    return static_cast<KtDbTableStyleImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbTableStyle *>(this)));
}

// Audit and the filing methods below forward without an open-mode assertion of their own, in
// contrast to the property accessors. Audit raises the open mode itself when it has to repair
// something.
Tavo::ErrorStatus KtDbTableStyle::audit(KtDbAuditInfo *auditInfo)
{
    return imp()->audit(auditInfo);
}

Tavo::ErrorStatus KtDbTableStyle::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbTableStyle::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbTableStyle::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbTableStyle::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbTableStyle::getClassID(GUID *classId) const
{
    return imp()->getClassID(classId);
}

// Can leave by an exception as well as by a status: the implementation throws an ErrorStatus when
// the style has no owner or its owner does not open as a dictionary. On success the caller
// receives a buffer that it must release with tavo_free.
Tavo::ErrorStatus KtDbTableStyle::getName(wchar_t *&name) const
{
    assertReadEnabled();
    return imp()->getName(name);
}

// The new name is written to the owning dictionary and not to this object, so that dictionary must
// also be free to be opened for write, besides this style being open for write.
Tavo::ErrorStatus KtDbTableStyle::setName(const wchar_t *name)
{
    assertWriteEnabled();
    return imp()->setName(name);
}

// The pointer refers to the string held by the style. The caller must not free it, and should copy
// the text if it is needed after a later setDescription.
const wchar_t *KtDbTableStyle::description() const
{
    assertReadEnabled();
    return imp()->description();
}

Tavo::ErrorStatus KtDbTableStyle::setDescription(const wchar_t *description)
{
    assertWriteEnabled();
    return imp()->setDescription(description);
}

std::uint32_t KtDbTableStyle::bitFlags() const
{
    assertReadEnabled();
    return imp()->bitFlags();
}

Tavo::ErrorStatus KtDbTableStyle::setBitFlags(std::uint32_t flags)
{
    assertWriteEnabled();
    return imp()->setBitFlags(flags);
}

KtDb::FlowDirection KtDbTableStyle::flowDirection() const
{
    assertReadEnabled();
    return imp()->flowDirection();
}

Tavo::ErrorStatus KtDbTableStyle::setFlowDirection(KtDb::FlowDirection direction)
{
    assertWriteEnabled();
    return imp()->setFlowDirection(direction);
}

double KtDbTableStyle::horzCellMargin() const
{
    assertReadEnabled();
    return imp()->horzCellMargin();
}

Tavo::ErrorStatus KtDbTableStyle::setHorzCellMargin(double margin)
{
    assertWriteEnabled();
    return imp()->setHorzCellMargin(margin);
}

double KtDbTableStyle::vertCellMargin() const
{
    assertReadEnabled();
    return imp()->vertCellMargin();
}

Tavo::ErrorStatus KtDbTableStyle::setVertCellMargin(double margin)
{
    assertWriteEnabled();
    return imp()->setVertCellMargin(margin);
}

bool KtDbTableStyle::isTitleSuppressed() const
{
    assertReadEnabled();
    return imp()->isTitleSuppressed();
}

Tavo::ErrorStatus KtDbTableStyle::suppressTitleRow(bool suppress)
{
    assertWriteEnabled();
    return imp()->suppressTitleRow(suppress);
}

bool KtDbTableStyle::isHeaderSuppressed() const
{
    assertReadEnabled();
    return imp()->isHeaderSuppressed();
}

Tavo::ErrorStatus KtDbTableStyle::suppressHeaderRow(bool suppress)
{
    assertWriteEnabled();
    return imp()->suppressHeaderRow(suppress);
}

// Getters by row take exactly one row type, while the matching setters take a mask of them. A
// combined value passed to a getter matches no row and yields the fallback, here a null id.
KtDbObjectId KtDbTableStyle::textStyle(int rowType) const
{
    assertReadEnabled();
    return imp()->textStyle(rowType);
}

Tavo::ErrorStatus KtDbTableStyle::setTextStyle(const KtDbObjectId &id, int rowTypes)
{
    assertWriteEnabled();
    return imp()->setTextStyle(id, rowTypes);
}

double KtDbTableStyle::textHeight(int rowType) const
{
    assertReadEnabled();
    return imp()->textHeight(rowType);
}

Tavo::ErrorStatus KtDbTableStyle::setTextHeight(double height, int rowTypes)
{
    assertWriteEnabled();
    return imp()->setTextHeight(height, rowTypes);
}

KtDb::CellAlignment KtDbTableStyle::alignment(int rowType) const
{
    assertReadEnabled();
    return imp()->alignment(rowType);
}

Tavo::ErrorStatus KtDbTableStyle::setAlignment(KtDb::CellAlignment alignment, int rowTypes)
{
    assertWriteEnabled();
    return imp()->setAlignment(alignment, rowTypes);
}

KtCmColor KtDbTableStyle::color(int rowType) const
{
    assertReadEnabled();
    return imp()->color(rowType);
}

Tavo::ErrorStatus KtDbTableStyle::setColor(const KtCmColor &color, int rowTypes)
{
    assertWriteEnabled();
    return imp()->setColor(color, rowTypes);
}

KtCmColor KtDbTableStyle::backgroundColor(int rowType) const
{
    assertReadEnabled();
    return imp()->backgroundColor(rowType);
}

Tavo::ErrorStatus KtDbTableStyle::setBackgroundColor(const KtCmColor &color, int rowTypes)
{
    assertWriteEnabled();
    return imp()->setBackgroundColor(color, rowTypes);
}

bool KtDbTableStyle::isBackgroundColorNone(int rowType) const
{
    assertReadEnabled();
    return imp()->isBackgroundColorNone(rowType);
}

Tavo::ErrorStatus KtDbTableStyle::setBackgroundColorNone(bool none, int rowTypes)
{
    assertWriteEnabled();
    return imp()->setBackgroundColorNone(none, rowTypes);
}

// Without a row argument the getter reports the data row alone, although the setter without one
// writes all three rows. After a per-row change the answer therefore says nothing about the title
// or header row.
Tavo::ErrorStatus KtDbTableStyle::getDataType(int &dataType, int &unitType) const
{
    assertReadEnabled();
    return imp()->getDataType(dataType, unitType);
}

Tavo::ErrorStatus KtDbTableStyle::getDataType(int &dataType, int &unitType, int rowType) const
{
    assertReadEnabled();
    return imp()->getDataType(dataType, unitType, rowType);
}

Tavo::ErrorStatus KtDbTableStyle::setDataType(int dataType, int unitType)
{
    assertWriteEnabled();
    return imp()->setDataType(dataType, unitType);
}

Tavo::ErrorStatus KtDbTableStyle::setDataType(int dataType, int unitType, int rowTypes)
{
    assertWriteEnabled();
    return imp()->setDataType(dataType, unitType, rowTypes);
}

const wchar_t *KtDbTableStyle::format() const
{
    assertReadEnabled();
    return imp()->format();
}

const wchar_t *KtDbTableStyle::format(int rowType) const
{
    assertReadEnabled();
    return imp()->format(rowType);
}

Tavo::ErrorStatus KtDbTableStyle::setFormat(const wchar_t *format)
{
    assertWriteEnabled();
    return imp()->setFormat(format);
}

Tavo::ErrorStatus KtDbTableStyle::setFormat(const wchar_t *format, int rowTypes)
{
    assertWriteEnabled();
    return imp()->setFormat(format, rowTypes);
}

KtDb::LineWeight KtDbTableStyle::gridLineWeight(int gridLineType, int rowType) const
{
    assertReadEnabled();
    return imp()->gridLineWeight(gridLineType, rowType);
}

// The grid line mask comes before the row mask. Both are plain ints, so swapping them compiles
// without a message and addresses other lines and rows.
Tavo::ErrorStatus KtDbTableStyle::setGridLineWeight(KtDb::LineWeight lineWeight, int gridLineTypes,
                                                    int rowTypes)
{
    assertWriteEnabled();
    return imp()->setGridLineWeight(lineWeight, gridLineTypes, rowTypes);
}

KtCmColor KtDbTableStyle::gridColor(int gridLineType, int rowType) const
{
    assertReadEnabled();
    return imp()->gridColor(gridLineType, rowType);
}

Tavo::ErrorStatus KtDbTableStyle::setGridColor(const KtCmColor &color, int gridLineTypes,
                                               int rowTypes)
{
    assertWriteEnabled();
    return imp()->setGridColor(color, gridLineTypes, rowTypes);
}

KtDb::Visibility KtDbTableStyle::gridVisibility(int gridLineType, int rowType) const
{
    assertReadEnabled();
    return imp()->gridVisibility(gridLineType, rowType);
}

Tavo::ErrorStatus KtDbTableStyle::setGridVisibility(KtDb::Visibility visibility, int gridLineTypes,
                                                    int rowTypes)
{
    assertWriteEnabled();
    return imp()->setGridVisibility(visibility, gridLineTypes, rowTypes);
}

Tavo::ErrorStatus KtDbTableStyle::postTableStyleToDb(KtDbDatabase *db, const wchar_t *name,
                                                     KtDbObjectId &tableStyleId)
{
    assertWriteEnabled();
    return imp()->postTableStyleToDb(db, name, tableStyleId);
}

// Static, so a name can be tested before any style object exists or is open.
bool KtDbTableStyle::isValidName(const wchar_t *name)
{
    return KtDbTableStyleImp::isValidName(name);
}

KtDbObjectId KtDbTableStyle::getTemplate()
{
    assertReadEnabled();
    return imp()->getTemplate();
}

Tavo::ErrorStatus KtDbTableStyle::getTemplate(KtDbTableTemplate *&tableTemplate,
                                              KtDb::OpenMode mode)
{
    assertReadEnabled();
    return imp()->getTemplate(tableTemplate, mode);
}

Tavo::ErrorStatus KtDbTableStyle::setTemplate(const KtDbObjectId &templateId,
                                              KtDb::MergeCellStyleOption option)
{
    assertWriteEnabled();
    return imp()->setTemplate(templateId, option);
}

Tavo::ErrorStatus KtDbTableStyle::setTemplate(KtDbTableTemplate *tableTemplate,
                                              KtDb::MergeCellStyleOption option,
                                              KtDbObjectId &templateId)
{
    assertWriteEnabled();
    return imp()->setTemplate(tableTemplate, option, templateId);
}

KtDbObjectId KtDbTableStyle::removeTemplate()
{
    assertReadEnabled();
    return imp()->removeTemplate();
}

// Overloads from here on take a cell style name in place of a row type. A literal 0 selects the
// int overload and nullptr the name overload, so the spelling of an empty argument decides which
// one runs.
KtDbObjectId KtDbTableStyle::textStyle(const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->textStyle(cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setTextStyle(const KtDbObjectId &id, const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setTextStyle(id, cellStyle);
}

double KtDbTableStyle::textHeight(const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->textHeight(cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setTextHeight(double height, const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setTextHeight(height, cellStyle);
}

KtDb::CellAlignment KtDbTableStyle::alignment(const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->alignment(cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setAlignment(KtDb::CellAlignment alignment,
                                               const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setAlignment(alignment, cellStyle);
}

KtCmColor KtDbTableStyle::color(const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->color(cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setColor(const KtCmColor &color, const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setColor(color, cellStyle);
}

KtCmColor KtDbTableStyle::backgroundColor(const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->backgroundColor(cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setBackgroundColor(const KtCmColor &color,
                                                     const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setBackgroundColor(color, cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::getDataType(int &dataType, int &unitType,
                                              const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->getDataType(dataType, unitType, cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setDataType(int dataType, int unitType, const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setDataType(dataType, unitType, cellStyle);
}

// Returns a string by value, whereas the row-type overload returns a pointer into the style. This
// result stays usable after the style is changed or closed.
KtString KtDbTableStyle::format(const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->format(cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setFormat(const wchar_t *format, const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setFormat(format, cellStyle);
}

int KtDbTableStyle::cellClass(const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->cellClass(cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setCellClass(int cellClass, const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setCellClass(cellClass, cellStyle);
}

double KtDbTableStyle::rotation(const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->rotation(cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setRotation(double rotation, const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setRotation(rotation, cellStyle);
}

bool KtDbTableStyle::isMergeAllEnabled(const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->isMergeAllEnabled(cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::enableMergeAll(bool enable, const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->enableMergeAll(enable, cellStyle);
}

double KtDbTableStyle::margin(KtDb::CellMargin margin, const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->margin(margin, cellStyle);
}

// The margin selection comes first and the value second, the reverse of setGridDoubleLineSpacing.
// Since int and double convert to each other implicitly, swapped arguments still compile.
Tavo::ErrorStatus KtDbTableStyle::setMargin(int margins, double value, const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setMargin(margins, value, cellStyle);
}

KtDb::LineWeight KtDbTableStyle::gridLineWeight(int gridLineType, const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->gridLineWeight(gridLineType, cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setGridLineWeight(KtDb::LineWeight lineWeight, int gridLineTypes,
                                                    const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setGridLineWeight(lineWeight, gridLineTypes, cellStyle);
}

KtCmColor KtDbTableStyle::gridColor(int gridLineType, const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->gridColor(gridLineType, cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setGridColor(const KtCmColor &color, int gridLineTypes,
                                               const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setGridColor(color, gridLineTypes, cellStyle);
}

KtDb::Visibility KtDbTableStyle::gridVisibility(int gridLineType, const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->gridVisibility(gridLineType, cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setGridVisibility(KtDb::Visibility visibility, int gridLineTypes,
                                                    const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setGridVisibility(visibility, gridLineTypes, cellStyle);
}

double KtDbTableStyle::gridDoubleLineSpacing(int gridLineType, const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->gridDoubleLineSpacing(gridLineType, cellStyle);
}

// Here the value leads and the grid line mask follows, as in the other grid setters.
Tavo::ErrorStatus KtDbTableStyle::setGridDoubleLineSpacing(double spacing, int gridLineTypes,
                                                           const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setGridDoubleLineSpacing(spacing, gridLineTypes, cellStyle);
}

KtDb::GridLineStyle KtDbTableStyle::gridLineStyle(int gridLineType, const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->gridLineStyle(gridLineType, cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setGridLineStyle(KtDb::GridLineStyle style, int gridLineTypes,
                                                   const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setGridLineStyle(style, gridLineTypes, cellStyle);
}

KtDbObjectId KtDbTableStyle::gridLinetype(int gridLineType, const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->gridLinetype(gridLineType, cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setGridLinetype(const KtDbObjectId &linetype, int gridLineTypes,
                                                  const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setGridLinetype(linetype, gridLineTypes, cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::getGridProperty(KtGridProperty &property, int gridLineType,
                                                  const wchar_t *cellStyle) const
{
    assertReadEnabled();
    return imp()->getGridProperty(property, gridLineType, cellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::setGridProperty(const KtGridProperty &property, int gridLineTypes,
                                                  const wchar_t *cellStyle)
{
    assertWriteEnabled();
    return imp()->setGridProperty(property, gridLineTypes, cellStyle);
}

int KtDbTableStyle::numCellStyles() const
{
    assertReadEnabled();
    return imp()->numCellStyles();
}

int KtDbTableStyle::getCellStyles(KtArray<KtString> &names) const
{
    assertReadEnabled();
    return imp()->getCellStyles(names);
}

KtString KtDbTableStyle::cellStyleName(int id) const
{
    assertReadEnabled();
    return imp()->cellStyleName(id);
}

int KtDbTableStyle::cellStyleId(const wchar_t *name) const
{
    assertReadEnabled();
    return imp()->cellStyleId(name);
}

// Returns a string, while the two overloads below return a status, so a caller cannot check the
// three in the same way.
const wchar_t *KtDbTableStyle::createCellStyle()
{
    assertWriteEnabled();
    return imp()->createCellStyle();
}

Tavo::ErrorStatus KtDbTableStyle::createCellStyle(const wchar_t *name)
{
    assertWriteEnabled();
    return imp()->createCellStyle(name);
}

Tavo::ErrorStatus KtDbTableStyle::createCellStyle(const wchar_t *name, const wchar_t *fromCellStyle)
{
    assertWriteEnabled();
    return imp()->createCellStyle(name, fromCellStyle);
}

Tavo::ErrorStatus KtDbTableStyle::renameCellStyle(const wchar_t *oldName, const wchar_t *newName)
{
    assertWriteEnabled();
    return imp()->renameCellStyle(oldName, newName);
}

Tavo::ErrorStatus KtDbTableStyle::deleteCellStyle(const wchar_t *name)
{
    assertWriteEnabled();
    return imp()->deleteCellStyle(name);
}

Tavo::ErrorStatus KtDbTableStyle::copyCellStyle(const wchar_t *source, const wchar_t *target)
{
    assertWriteEnabled();
    return imp()->copyCellStyle(source, target);
}

Tavo::ErrorStatus KtDbTableStyle::copyCellStyle(const KtDbTableStyle *other, const wchar_t *source,
                                                const wchar_t *target)
{
    // The test has to come first, since both the assertion on the source and its imp() call use
    // the pointer.
    if (!other)
        return Tavo::eInvalidInput;
    // The source style is only read and this one is changed, so each gets its own assertion. Both
    // run before the implementation is called, so a style in the wrong mode is caught before any
    // copying starts.
    other->assertReadEnabled();
    assertWriteEnabled();
    return imp()->copyCellStyle(other->imp(), source, target);
}

Tavo::ErrorStatus KtDbTableStyle::getUniqueCellStyleName(const wchar_t *baseName,
                                                         KtString &name) const
{
    assertReadEnabled();
    return imp()->getUniqueCellStyleName(baseName, name);
}

bool KtDbTableStyle::isCellStyleInUse(const wchar_t *name) const
{
    assertReadEnabled();
    return imp()->isCellStyleInUse(name);
}

// ---- the implementation: style level ---------------------------------------------------------

KtDbTableStyleImp::KtDbTableStyleImp(KtDbObject *facade) : KtDbImpObject(facade), m_cellStyles(0, 8)
{
    (void)m_cellStyles.append(makeStyleCell(L"_DATA", 3, 2, 0.18, KtDb::kTopCenter, 0));
    (void)m_cellStyles.append(
            makeStyleCell(L"_TITLE", 1, 1, 0.25, KtDb::kTopLeft, KtDb::kCellPropMergeAll));
    (void)m_cellStyles.append(makeStyleCell(L"_HEADER", 2, 1, 0.18, KtDb::kTopLeft, 0));
    // The cell style for the whole table is kept outside m_cellStyles, with id 4 following the ids
    // 1 to 3 of the row styles. The flow direction flag and the table-wide margins are stored on
    // it. Audit relies on the order above: the data, title and header styles occupy slots 0, 1 and
    // 2.
    m_tableCellStyle = makeStyleCell(L"Table", 4, 2, 0.18, KtDb::kTopLeft, 0);
}

KtDbTableStyleImp::~KtDbTableStyleImp() = default;

// Builds one of the initial styles from the few values that differ between them and fills in the
// rest alike. For _TITLE this gives id 1, class 1, height 0.25 and the merge-all flag, while _DATA
// gets id 3, class 2, height 0.18 and no flag. No text style is set here.
KtDbCellStyle KtDbTableStyleImp::makeStyleCell(const wchar_t *name, int id, int cellClass,
                                               double textHeight, int alignment, int mergeFlags)
{
    KtDbCellStyle cell;
    cell.m_name = name;
    cell.m_id = id;
    cell.m_cellClass = cellClass;
    cell.m_kind = 5;
    cell.m_dataFlags = 1;
    cell.m_dataType = 4; // string
    cell.m_textHeight = textHeight;
    cell.m_alignment = alignment;
    cell.m_valueFlags = mergeFlags;
    // Each grid line gets the mark, not just the outer ones, so a new style starts with all its
    // lines in the same state.
    for (KtDbTableGridLine &line : cell.m_gridLines)
        line.m_hasData = 1;
    return cell;
}

// Runs the base audit, then checks that the text style of each standard row still opens as a text
// style record. Errors are counted and printed whether or not fixing is on. The returned status
// combines both parts: the base result when nothing is wrong here, eLeftErrorsUnfixed when
// something remains, and eFixedAllErrors only if the base result was eOk.
Tavo::ErrorStatus KtDbTableStyleImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus start = KtDbImpObject::audit(auditInfo);
    // A null auditInfo still gets the base audit but ends here, because everything below reads the
    // fix mode from it and reports through it.
    if (start == Tavo::eUnrecoverableErrors || !auditInfo)
        return start;
    const bool fix = auditInfo->fixErrors();
    KtDbDatabase *db = database();
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    // Stays null when there is no database or no symbol service. A repair then clears the
    // reference, which the loop below accepts as a row that takes the drawing's text style.
    const KtDbObjectId standard =
            db && services ? services->textStyleStandardId(db) : KtDbObjectId();
    KtDbObject *object = facade();
    int errors = 0;
    int fixed = 0;
    // Bounded by the list length too, since the list may hold fewer than three styles. Cell styles
    // after the first three are not examined.
    for (int slot = 0; slot < kTableStyleStandardSlots && slot < m_cellStyles.length(); ++slot) {
        const KtDbObjectId textStyleId = m_cellStyles[slot].m_textStyle;
        // A row without a text style of its own takes the drawing's: nothing to repair.
        if (textStyleId.isNull())
            continue;
        KtDbTextStyleTableRecord *record = nullptr;
        // Opening the record is the test itself: an id that cannot be opened, or that leads to an
        // object of another class, counts as an error. The record is closed at once because
        // nothing in it is needed.
        if (ktdbOpenObjectAs(textStyleId, record, KtDb::kForRead) == Tavo::eOk && record) {
            (void)record->close();
            continue;
        }
        ++errors;
        auditInfo->printError(object,
                              ktdbFormatErrMessage(L"Text Style (%ls)",
                                                   ktdbGetObjectHNameI(textStyleId).kwszPtr())
                                      .kwszPtr(),
                              ktdbFormatErrMessage(L"Invalid").kwszPtr(),
                              ktdbFormatErrMessage(L"Set to Default").kwszPtr());
        // The error has been counted and printed by now, so skipping the repair leaves fixed below
        // errors and the final status shows it.
        if (!fix || !object)
            continue;
        // A repair the style cannot be written for stays unfixed and is reported so.
        const bool upgraded = !object->isWriteEnabled();
        // The open mode is raised only if the style is not writable yet. The flag remembers this,
        // so that the downgrade after the repair undoes only a change made here and a style that
        // the caller opened for write stays that way.
        if (upgraded && object->upgradeOpen() != Tavo::eOk)
            continue;
        m_cellStyles[slot].m_textStyle = standard;
        ++fixed;
        if (upgraded)
            (void)object->downgradeOpen();
    }
    if (errors == 0)
        return start;
    // Totals are reported once after the loop, and the fixed count only when it is above zero.
    auditInfo->errorsFound(errors);
    if (fixed > 0)
        auditInfo->errorsFixed(fixed);
    // One missed repair is enough: with two errors found and one fixed, 1 < 2 gives
    // eLeftErrorsUnfixed. In a run without fixing, fixed stays 0 and the result is the same.
    if (!fix || fixed < errors)
        return Tavo::eLeftErrorsUnfixed;
    // A base status other than eOk is handed on, so a successful repair here does not hide what
    // the base audit had to say.
    return start == Tavo::eOk ? Tavo::eFixedAllErrors : start;
}

// Clones the style into another drawing, or maps it to a style of the same name that is already
// there. In the second case the method returns eOk with clonedObject still null, and the id map
// alone tells which style replaces this one. Callers therefore must not take eOk to mean that a
// new object exists.
Tavo::ErrorStatus KtDbTableStyleImp::wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                                 KtDbIdMapping &idMap, bool isPrimary) const
{
    if (!owner)
        return Tavo::eInvalidOwnerObject;
    clonedObject = nullptr;
    KtDbObject *ownerObject = KtDbObject::cast(owner);
    KtDbDatabase *destination = nullptr;
    (void)idMap.destDb(destination);
    // The id map names the destination first, and the owner's database is the fallback. An owner
    // that is not a KtDbObject offers no such fallback, so without a mapped destination the call
    // fails.
    if (!destination) {
        destination = ownerObject ? ownerObject->database() : nullptr;
        if (!destination)
            return Tavo::eInvalidOwnerObject;
    }

    const int context = static_cast<int>(idMap.deepCloneContext());
    const int policy = static_cast<int>(idMap.duplicateRecordCloning());
    // A wblock with policy 0 skips the whole search and goes on to the ordinary clone.
    if (context == kTableStyleCloneObjects || (context == kTableStyleCloneWblock && policy != 0)) {
        KtDbDictionary *dictionary = nullptr;
        KtDbDictionary *named = nullptr;
        bool searched = true;
        // Two ways lead to the dictionary. An owner that is a database object must itself be the
        // dictionary and is used as it stands; for any other owner the destination's
        // ACAD_TABLESTYLE entry is opened through its named objects dictionary.
        if (ownerObject) {
            dictionary = KtDbDictionary::cast(ownerObject);
            if (!dictionary)
                return Tavo::eInvalidOwnerObject;
        } else if (destination->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk
                   || !named) {
            // Without a named objects dictionary there is nothing to compare with and nothing to
            // close, so the style is cloned in the ordinary way. A missing ACAD_TABLESTYLE entry
            // is stricter and ends in an error.
            searched = false;
        } else {
            KtDbObject *entry = nullptr;
            if (named->getAt(L"ACAD_TABLESTYLE", entry, KtDb::kForRead) != Tavo::eOk || !entry) {
                (void)named->close();
                return Tavo::eInvalidOwnerObject;
            }
            dictionary = KtDbDictionary::cast(entry);
            if (!dictionary) {
                (void)entry->close();
                (void)named->close();
                return Tavo::eInvalidOwnerObject;
            }
        }
        // The variable named is set only on the path that opened both dictionaries here, so it
        // also tells whether they need closing. A dictionary received as the owner belongs to the
        // caller and is left open.
        const auto closeOpened = [&]() {
            if (named) {
                (void)dictionary->close();
                (void)named->close();
            }
        };
        // Only these two policies let an existing style stand in. Under any other policy the
        // dictionaries are closed again and the clone proceeds.
        if (searched && (policy == 1 || policy == 2)) {
            KtString name;
            wchar_t *ownName = nullptr;
            // getName reports a missing or unusable owner by throwing. The exception is absorbed
            // so that such a style is cloned instead of stopping the whole operation; the name
            // then stays empty and the lookup is skipped.
            try {
                if (getName(ownName) == Tavo::eOk && ownName)
                    name = ownName;
            } catch (const Tavo::ErrorStatus &) {
                // A style outside a dictionary has no name to find.
            }
            // Placed after the try block so that the buffer is released on every way out of it.
            // The text has been copied into name by then.
            tavo_free(ownName);
            KtDbObjectId existing;
            // Only a style of the destination stands for this one: a whole-drawing wblock hands
            // over the source's dictionary, whose entry is this style itself.
            if (!name.isEmpty() && dictionary->getAt(name.kwszPtr(), existing) == Tavo::eOk
                && !existing.isNull() && existing.database() == destination
                && existing != objectId()) {
                // A whole-drawing wblock may have given the style a place of its own already:
                // the pair is changed to the existing style then.
                KtDbIdPair pair(objectId(), KtDbObjectId(), false, isPrimary);
                // Looks up whether the map already has an entry for this style, which decides
                // between changing a pair and assigning a new one. The value and the cloned mark
                // are set after the lookup, so whatever the lookup put into the pair does not
                // survive.
                const bool known = idMap.compute(pair);
                pair.setValue(existing);
                pair.setIsCloned(false);
                // A known pair is changed in place. If the pair is unknown, or the change is
                // refused, it is assigned instead.
                if (!known || !idMap.change(pair))
                    (void)idMap.assign(pair);
                closeOpened();
                return Tavo::eOk;
            }
        }
        // Dictionaries opened for the search are closed before the base clone runs, so they are
        // not still held open for read while the clone is given its place.
        if (searched)
            closeOpened();
    }
    if (context == kTableStyleCloneRefused1 || context == kTableStyleCloneRefused2)
        return Tavo::eNotImplementedYet;
    return KtDbImpObject::wblockClone(owner, clonedObject, idMap, isPrimary);
}

Tavo::ErrorStatus KtDbTableStyleImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// The name is looked up in the owning dictionary by object id, since the style keeps no copy. The
// output is set to null first, so a caller that catches the exception finds null and not an old
// pointer. A failed lookup comes back as a status, whereas a missing or wrong owner is thrown.
Tavo::ErrorStatus KtDbTableStyleImp::getName(wchar_t *&name) const
{
    name = nullptr;
    const KtDbObjectId owner = facade()->ownerId();
    if (owner.isNull())
        throw Tavo::eOwnerNotSet;
    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(owner, dict, KtDb::kForRead) != Tavo::eOk || !dict)
        throw Tavo::eInvalidOwnerObject;
    const Tavo::ErrorStatus es = dict->nameAt(facade()->objectId(), name);
    (void)dict->close();
    return es;
}

// A null name is invalid, but an empty one passes, as it is short enough and contains no forbidden
// character. That is why setName tests for the empty string itself.
bool KtDbTableStyleImp::isValidName(const wchar_t *name)
{
    if (!name)
        return false;
    if (std::wcslen(name) > size_t(kTableStyleLongestName))
        return false;
    return std::wcspbrk(name, L"<>/\\\":;*+?|,") == nullptr;
}

// Renames the entry in the owning dictionary, so a style that has not been placed in one cannot be
// renamed and gives eOwnerNotSet. This method returns that status, unlike getName, which throws
// it.
Tavo::ErrorStatus KtDbTableStyleImp::setName(const wchar_t *name)
{
    if (!name || !*name || !isValidName(name))
        return Tavo::eInvalidInput;
    const KtDbObjectId owner = facade()->ownerId();
    if (owner.isNull())
        return Tavo::eOwnerNotSet;
    KtDbDictionary *dict = nullptr;
    // The dictionary is opened for write from the start, because its entry is what changes.
    if (ktdbOpenObjectAs(owner, dict, KtDb::kForWrite) != Tavo::eOk || !dict)
        return Tavo::eInvalidOwnerObject;
    KtString old;
    // Starts as a failure and turns to eOk only when all three steps succeed in order: the new
    // name is free, the present name is found, and the dictionary accepts the change. Since the
    // style's own entry counts as taken, renaming it to its current name also returns
    // eInvalidInput.
    Tavo::ErrorStatus es = Tavo::eInvalidInput;
    if (!dict->has(name) && dict->nameAt(facade()->objectId(), old) == Tavo::eOk
        && dict->setName(old.kwszPtr(), name))
        es = Tavo::eOk;
    (void)dict->close();
    return es;
}

const wchar_t *KtDbTableStyleImp::description() const
{
    return m_description.kwszPtr();
}

Tavo::ErrorStatus KtDbTableStyleImp::setDescription(const wchar_t *description)
{
    // Null is refused, but an empty string is accepted and clears the description.
    if (!description || std::wcslen(description) > size_t(kTableStyleLongestDescription))
        return Tavo::eInvalidInput;
    m_description = description;
    return Tavo::eOk;
}

std::uint32_t KtDbTableStyleImp::bitFlags() const
{
    return m_bitFlags;
}

Tavo::ErrorStatus KtDbTableStyleImp::setBitFlags(std::uint32_t flags)
{
    // Only the four low bits may be set, so 15 is accepted and 16 refused. The check also ensures
    // that the narrowing to 16 bits below loses nothing.
    if (flags > 15)
        return Tavo::eInvalidInput;
    m_bitFlags = static_cast<std::uint16_t>(flags);
    return Tavo::eOk;
}

// Reads the flag on the table's cell style and not m_flowWord. Code that changes only the word
// would leave this answer as it was.
KtDb::FlowDirection KtDbTableStyleImp::flowDirection() const
{
    return (m_tableCellStyle.m_valueFlags & KtDb::kCellPropFlowDirBtoT) ? KtDb::kBtoT : KtDb::kTtoB;
}

Tavo::ErrorStatus KtDbTableStyleImp::setFlowDirection(KtDb::FlowDirection direction)
{
    // The unsigned cast lets one comparison refuse both ends: 2 is too large, and -1 becomes a
    // very large number.
    if (static_cast<unsigned int>(direction) > 1)
        return Tavo::eInvalidInput;
    // The direction is held twice, as a word and as a flag of the table's cell style. Both must be
    // written together, or the two records of it disagree.
    m_flowWord = static_cast<std::uint32_t>(direction);
    if (direction == KtDb::kBtoT)
        m_tableCellStyle.m_valueFlags |= KtDb::kCellPropFlowDirBtoT;
    else
        m_tableCellStyle.m_valueFlags &= ~KtDb::kCellPropFlowDirBtoT;
    return Tavo::eOk;
}

double KtDbTableStyleImp::horzCellMargin() const
{
    return m_horzCellMargin;
}

// Writes the value to the field that the getter reads and to the left margin slot of the table's
// cell style, so the two agree after each call.
Tavo::ErrorStatus KtDbTableStyleImp::setHorzCellMargin(double margin)
{
    m_horzCellMargin = margin;
    m_tableCellStyle.m_margins[cellMarginIndex(KtDb::kCellMarginLeft)] = margin;
    // Set margins are filed; the newer formats keep the legacy ones only here.
    m_tableCellStyle.m_marginOverride = 1;
    return Tavo::eOk;
}

// Reads the separate field and not the margin slot, so a change made to the slot alone would not
// show here.
double KtDbTableStyleImp::vertCellMargin() const
{
    return m_vertCellMargin;
}

// The vertical counterpart uses the top margin slot. It shares the override mark with the
// horizontal margin, so setting either one marks the margins of the table's cell style as set.
Tavo::ErrorStatus KtDbTableStyleImp::setVertCellMargin(double margin)
{
    m_vertCellMargin = margin;
    m_tableCellStyle.m_margins[cellMarginIndex(KtDb::kCellMarginTop)] = margin;
    // Set margins are filed; the newer formats keep the legacy ones only here.
    m_tableCellStyle.m_marginOverride = 1;
    return Tavo::eOk;
}

bool KtDbTableStyleImp::isTitleSuppressed() const
{
    return m_titleSuppressed;
}

// Changes the flag alone. The _TITLE cell style and its settings remain, so they are still there
// when the title row is shown again.
Tavo::ErrorStatus KtDbTableStyleImp::suppressTitleRow(bool suppress)
{
    m_titleSuppressed = suppress;
    return Tavo::eOk;
}

bool KtDbTableStyleImp::isHeaderSuppressed() const
{
    return m_headerSuppressed;
}

// As with the title row, the _HEADER cell style is left untouched.
Tavo::ErrorStatus KtDbTableStyleImp::suppressHeaderRow(bool suppress)
{
    m_headerSuppressed = suppress;
    return Tavo::eOk;
}

// ---- the implementation: row types -----------------------------------------------------------

namespace {

// The order in which a row mask is walked, the same as the order in which the constructor fills
// the list. The values serve as mask bits here and as single cases in rowCellStyle.
constexpr KtDb::RowType kTableStyleRowOrder[] = {KtDb::kDataRow, KtDb::kTitleRow, KtDb::kHeaderRow};

} // namespace

// Finds the standard cell style for exactly one row type. The search is by name and not by slot,
// so it does not depend on the list order. A mask with two rows matches no case and gives null.
// The pointer leads into m_cellStyles, so it must not be kept across anything that adds or removes
// cell styles.
KtDbCellStyle *KtDbTableStyleImp::rowCellStyle(int rowType)
{
    const wchar_t *name = nullptr;
    switch (rowType) {
    case KtDb::kDataRow:
        name = L"_DATA";
        break;
    case KtDb::kTitleRow:
        name = L"_TITLE";
        break;
    case KtDb::kHeaderRow:
        name = L"_HEADER";
        break;
    default:
        return nullptr;
    }
    // A negative index means that the list holds no style of that name. Callers have to be ready
    // for null even with a valid row type.
    const int index = findStyle(name);
    return index < 0 ? nullptr : &m_cellStyles[index];
}

// Reuses the lookup above, which changes nothing, so casting away const is only a way to avoid a
// second copy of the switch.
const KtDbCellStyle *KtDbTableStyleImp::rowCellStyle(int rowType) const
{
    return const_cast<KtDbTableStyleImp *>(this)->rowCellStyle(rowType);
}

// Runs change on the standard cell style of every row in rowTypes that the list holds.
#define KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, body)                                              \
    for (KtDb::RowType tableStyleRow : kTableStyleRowOrder) {                                      \
        if (!((rowTypes)&tableStyleRow))                                                           \
            continue;                                                                              \
        KtDbCellStyle *cell = rowCellStyle(tableStyleRow);                                         \
        if (!cell)                                                                                 \
            continue;                                                                              \
        body                                                                                       \
    }

KtDbObjectId KtDbTableStyleImp::textStyle(int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    return cell ? cell->m_textStyle : KtDbObjectId();
}

// A null id cannot be used to clear a row's text style. Such a call is refused before any row is
// touched.
Tavo::ErrorStatus KtDbTableStyleImp::setTextStyle(const KtDbObjectId &id, int rowTypes)
{
    if (rowTypes > kTableStyleRowMaskAll || id.isNull() || !id.isValid())
        return Tavo::eInvalidInput;
    // Rows whose standard style is absent from the list are passed over and the result is still
    // eOk. A mask of 0 likewise changes nothing and succeeds.
    KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, { cell->m_textStyle = id; })
    return Tavo::eOk;
}

double KtDbTableStyleImp::textHeight(int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    // The height goes through effectiveTextHeight and is not simply the stored field, so changes
    // to that helper show here as well. An unknown row gives 0.0, a value that setTextHeight never
    // stores.
    return cell ? effectiveTextHeight(*cell) : 0.0;
}

Tavo::ErrorStatus KtDbTableStyleImp::setTextHeight(double height, int rowTypes)
{
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // heights; a plain height <= 0.0 would let NaN through.
    if (!(height > 0.0) || rowTypes > kTableStyleRowMaskAll)
        return Tavo::eInvalidInput;
    KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, { cell->m_textHeight = height; })
    return Tavo::eOk;
}

KtDb::CellAlignment KtDbTableStyleImp::alignment(int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    // Top left is also the answer for a row that is not found, so it cannot be told apart from a
    // real top left setting.
    return cell ? static_cast<KtDb::CellAlignment>(cell->m_alignment) : KtDb::kTopLeft;
}

Tavo::ErrorStatus KtDbTableStyleImp::setAlignment(KtDb::CellAlignment alignment, int rowTypes)
{
    if (static_cast<int>(alignment) > KtDb::kBottomRight || rowTypes > kTableStyleRowMaskAll)
        return Tavo::eInvalidInput;
    KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, { cell->m_alignment = alignment; })
    return Tavo::eOk;
}

KtCmColor KtDbTableStyleImp::color(int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    // A missing row yields a by-layer colour, because the signature leaves no room for an error.
    return cell ? cell->m_contentColor : colorOf(KtCmEntityColor::kByLayer);
}

Tavo::ErrorStatus KtDbTableStyleImp::setColor(const KtCmColor &color, int rowTypes)
{
    if (rowTypes > kTableStyleRowMaskAll)
        return Tavo::eInvalidInput;
    KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, { cell->m_contentColor = color; })
    return Tavo::eOk;
}

KtCmColor KtDbTableStyleImp::backgroundColor(int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    return cell ? cell->m_backgroundColor : colorOf(KtCmEntityColor::kByLayer);
}

// Setting a colour also switches the fill on. Without that, a row marked as having no background
// would keep the new colour but still be reported as none by isBackgroundColorNone.
Tavo::ErrorStatus KtDbTableStyleImp::setBackgroundColor(const KtCmColor &color, int rowTypes)
{
    if (rowTypes > kTableStyleRowMaskAll)
        return Tavo::eInvalidInput;
    KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, {
        cell->m_backgroundColor = color;
        cell->m_backgroundFill = true;
    })
    return Tavo::eOk;
}

bool KtDbTableStyleImp::isBackgroundColorNone(int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    // The answer comes from the fill flag and not from the colour. A row that is not found gives
    // false, the same as a filled one.
    return cell ? !cell->m_backgroundFill : false;
}

// With true, the fill goes off and the colour method becomes kNone, so the earlier colour does not
// return by itself. With false, only the fill is switched on and the stored colour stays as it is;
// use setBackgroundColor to give a definite colour.
Tavo::ErrorStatus KtDbTableStyleImp::setBackgroundColorNone(bool none, int rowTypes)
{
    if (rowTypes > kTableStyleRowMaskAll)
        return Tavo::eInvalidInput;
    KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, {
        cell->m_backgroundFill = !none;
        if (none)
            (void)cell->m_backgroundColor.setColorMethod(KtCmEntityColor::kNone);
    })
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::getDataType(int &dataType, int &unitType) const
{
    return getDataType(dataType, unitType, KtDb::kDataRow);
}

// Accepts a single row type. On failure both outputs keep the values that the caller had in them.
Tavo::ErrorStatus KtDbTableStyleImp::getDataType(int &dataType, int &unitType, int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    if (!cell)
        return Tavo::eInvalidInput;
    dataType = cell->m_dataType;
    unitType = cell->m_unitType;
    return Tavo::eOk;
}

// Passes the full mask of 7, so one call sets the data, title and header rows alike and overwrites
// any difference between them.
Tavo::ErrorStatus KtDbTableStyleImp::setDataType(int dataType, int unitType)
{
    return setDataType(dataType, unitType, kTableStyleRowMaskAll);
}

Tavo::ErrorStatus KtDbTableStyleImp::setDataType(int dataType, int unitType, int rowTypes)
{
    if (rowTypes > kTableStyleRowMaskAll)
        return Tavo::eInvalidInput;
    KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, {
        cell->m_dataType = dataType;
        cell->m_unitType = unitType;
    })
    return Tavo::eOk;
}

const wchar_t *KtDbTableStyleImp::format() const
{
    return format(KtDb::kDataRow);
}

// Null means that the row was not found, while a row without a format still gives a pointer to its
// stored string. The pointer belongs to the cell style and should not be kept across a setFormat.
const wchar_t *KtDbTableStyleImp::format(int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    return cell ? cell->m_format.kwszPtr() : nullptr;
}

Tavo::ErrorStatus KtDbTableStyleImp::setFormat(const wchar_t *format)
{
    return setFormat(format, kTableStyleRowMaskAll);
}

Tavo::ErrorStatus KtDbTableStyleImp::setFormat(const wchar_t *format, int rowTypes)
{
    if (rowTypes > kTableStyleRowMaskAll)
        return Tavo::eInvalidInput;
    // A null format is stored as an empty string, so passing null is a way to clear it.
    KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, { cell->m_format = format ? format : L""; })
    return Tavo::eOk;
}

KtDb::LineWeight KtDbTableStyleImp::gridLineWeight(int gridLineType, int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    // Turns the grid line type into an index into the style's line array. A negative result means
    // no such line and has to be caught before indexing.
    const int slot = gridLineIndex(gridLineType);
    if (!cell || slot < 0)
        return KtDb::kLnWtByLwDefault;
    return static_cast<KtDb::LineWeight>(cell->m_gridLines[slot].m_lineWeight);
}

Tavo::ErrorStatus KtDbTableStyleImp::setGridLineWeight(KtDb::LineWeight lineWeight,
                                                       int gridLineTypes, int rowTypes)
{
    // Both masks are checked before the first write, so a refused call leaves every row and line
    // as it was.
    if (isBadGridMask(gridLineTypes) || rowTypes > kTableStyleRowMaskAll)
        return Tavo::eInvalidInput;
    KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, {
        forGridLines(cell, gridLineTypes, [&](auto &line) { line.m_lineWeight = lineWeight; });
    })
    return Tavo::eOk;
}

KtCmColor KtDbTableStyleImp::gridColor(int gridLineType, int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    const int slot = gridLineIndex(gridLineType);
    // A bad row and a bad grid line type give the same by-layer fallback, so the caller cannot
    // tell which of the two was wrong.
    if (!cell || slot < 0)
        return colorOf(KtCmEntityColor::kByLayer);
    return cell->m_gridLines[slot].m_color;
}

Tavo::ErrorStatus KtDbTableStyleImp::setGridColor(const KtCmColor &color, int gridLineTypes,
                                                  int rowTypes)
{
    if (isBadGridMask(gridLineTypes) || rowTypes > kTableStyleRowMaskAll)
        return Tavo::eInvalidInput;
    KT_TABLE_STYLE_FOR_ROWS(rowTypes, cell, {
        forGridLines(cell, gridLineTypes, [&](auto &line) { line.m_color = color; });
    })
    return Tavo::eOk;
}

KtDb::Visibility KtDbTableStyleImp::gridVisibility(int gridLineType, int rowType) const
{
    const KtDbCellStyle *cell = rowCellStyle(rowType);
    const int slot = gridLineIndex(gridLineType);
    // Lines count as visible when the row or the line type is not recognised.
    if (!cell || slot < 0)
        return KtDb::kVisible;
    return static_cast<KtDb::Visibility>(cell->m_gridLines[slot].m_visibility);
}

Tavo::ErrorStatus KtDbTableStyleImp::setGridVisibility(KtDb::Visibility visibility,
                                                       int gridLineTypes, int rowTypes)
{
    // Stricter than the other row setters: a mask that selects no row, such as 0, is refused here,
    // where setGridColor would return eOk and do nothing.
    if (isBadGridMask(gridLineTypes) || rowTypes > kTableStyleRowMaskAll
        || (rowTypes & kTableStyleRowMaskAll) == 0)
        return Tavo::eInvalidInput;
    for (KtDb::RowType row : kTableStyleRowOrder) {
        if (!(rowTypes & row))
            continue;
        if (KtDbCellStyle *cell = rowCellStyle(row)) {
            forGridLines(cell, gridLineTypes, [&](auto &line) { line.m_visibility = visibility; });
        }
        break;
    }
    return Tavo::eOk;
}

#undef KT_TABLE_STYLE_FOR_ROWS

// Adds a new style to the table style dictionary of a database under the given name. The checks go
// from the object to its arguments to the dictionary, so a style that is already in a database
// gets eAlreadyInDb even if the name is bad as well. The output id is left alone until the
// dictionary is asked to store the style.
Tavo::ErrorStatus KtDbTableStyleImp::postTableStyleToDb(KtDbDatabase *db, const wchar_t *name,
                                                        KtDbObjectId &tableStyleId)
{
    if (!facade()->objectId().isNull())
        return Tavo::eAlreadyInDb;
    if (!db || !name || !isValidName(name))
        return Tavo::eInvalidInput;
    KtDbDictionary *dict = nullptr;
    // Opened for read first, so a duplicate name is refused without ever asking for write access.
    Tavo::ErrorStatus es = db->getTableStyleDictionary(dict, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    // An existing entry is not replaced: the dictionary is closed unchanged and the caller gets
    // eDuplicateKey.
    if (dict->has(name)) {
        (void)dict->close();
        return Tavo::eDuplicateKey;
    }
    // Write access is requested only now that there is something to store. If it is denied, setAt
    // is skipped, the dictionary is closed all the same, and the status of the failed upgrade is
    // returned.
    es = dict->upgradeOpen();
    if (es == Tavo::eOk)
        es = dict->setAt(name, facade(), tableStyleId);
    (void)dict->close();
    return es;
}

KtDbObjectId KtDbTableStyleImp::getTemplate()
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbTableStyleImp::getTemplate(KtDbTableTemplate *&tableTemplate, KtDb::OpenMode)
{
    tableTemplate = nullptr;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::setTemplate(const KtDbObjectId &, KtDb::MergeCellStyleOption)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::setTemplate(KtDbTableTemplate *, KtDb::MergeCellStyleOption,
                                                 KtDbObjectId &)
{
    return Tavo::eOk;
}

KtDbObjectId KtDbTableStyleImp::removeTemplate()
{
    return KtDbObjectId();
}
