// The multiple insert: the facade, the array values, the transform, the audit and LIST.

#include "KtDbMInsertBlock.h"

#include "KtDbAuditInfo.h"
#include "KtDbFunctions.h"
#include "KtDbGuid.h"
#include "KtDbListOutput.h"
#include "KtDbMInsertBlockImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbMInsertBlock()
{
    return new KtDbMInsertBlock;
}

constexpr _GUID kMInsertClassId = {
        0xC1ACD810, 0x504B, 0x4C17, {0x9D, 0x36, 0xBE, 0x12, 0x81, 0xFB, 0x4C, 0x7F}};
} // namespace

KTRX_DEFINE_CLASS(KtDbMInsertBlock, KtDbBlockReference, L"AcDbMInsertBlock", L"AcDbBlockReference",
                  19, 0, 0, makeKtDbMInsertBlock, L"INSERT", L"VuzoduDED Classes")

// ---- The facade -------------------------------------------------------------------------------

KtDbMInsertBlock::KtDbMInsertBlock()
    : KtDbBlockReference(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbMInsertBlockImp(this));
}

KtDbMInsertBlock::KtDbMInsertBlock(const KtGePoint3d &position, KtDbObjectId blockTableRecord,
                                   std::uint16_t columns, std::uint16_t rows, double columnSpacing,
                                   double rowSpacing)
    : KtDbMInsertBlock()
{
    (void)setPosition(position);
    (void)setBlockTableRecord(blockTableRecord);
    KtDbMInsertBlockImp *imp = KtDbMInsertBlockImp::of(this);
    (void)imp->setColumns(columns);
    (void)imp->setRows(rows);
    (void)imp->setColumnSpacing(columnSpacing);
    (void)imp->setRowSpacing(rowSpacing);
}

KtDbMInsertBlock::~KtDbMInsertBlock() = default;

std::uint16_t KtDbMInsertBlock::columns() const
{
    return KtDbMInsertBlockImp::of(this)->columns();
}

Tavo::ErrorStatus KtDbMInsertBlock::setColumns(std::uint16_t columns)
{
    return KtDbMInsertBlockImp::of(this)->setColumns(columns);
}

std::uint16_t KtDbMInsertBlock::rows() const
{
    return KtDbMInsertBlockImp::of(this)->rows();
}

Tavo::ErrorStatus KtDbMInsertBlock::setRows(std::uint16_t rows)
{
    return KtDbMInsertBlockImp::of(this)->setRows(rows);
}

double KtDbMInsertBlock::columnSpacing() const
{
    return KtDbMInsertBlockImp::of(this)->columnSpacing();
}

Tavo::ErrorStatus KtDbMInsertBlock::setColumnSpacing(double spacing)
{
    return KtDbMInsertBlockImp::of(this)->setColumnSpacing(spacing);
}

double KtDbMInsertBlock::rowSpacing() const
{
    return KtDbMInsertBlockImp::of(this)->rowSpacing();
}

Tavo::ErrorStatus KtDbMInsertBlock::setRowSpacing(double spacing)
{
    return KtDbMInsertBlockImp::of(this)->setRowSpacing(spacing);
}

// ---- The implementation -----------------------------------------------------------------------

KtDbMInsertBlockImp::KtDbMInsertBlockImp(KtDbObject *facade) : KtDbBlockReferenceImp(facade) {}

KtDbMInsertBlockImp::~KtDbMInsertBlockImp() = default;

KtDbMInsertBlockImp *KtDbMInsertBlockImp::of(KtDbMInsertBlock *insert)
{
    return static_cast<KtDbMInsertBlockImp *>(KtDbSystemInternals::getImpObject(insert));
}

const KtDbMInsertBlockImp *KtDbMInsertBlockImp::of(const KtDbMInsertBlock *insert)
{
    return static_cast<const KtDbMInsertBlockImp *>(KtDbSystemInternals::getImpObject(insert));
}

std::uint16_t KtDbMInsertBlockImp::columns() const
{
    assertReadEnabled();
    return m_columns;
}

Tavo::ErrorStatus KtDbMInsertBlockImp::setColumns(std::uint16_t columns)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_columns = columns;
    return Tavo::eOk;
}

std::uint16_t KtDbMInsertBlockImp::rows() const
{
    assertReadEnabled();
    return m_rows;
}

Tavo::ErrorStatus KtDbMInsertBlockImp::setRows(std::uint16_t rows)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_rows = rows;
    return Tavo::eOk;
}

double KtDbMInsertBlockImp::columnSpacing() const
{
    assertReadEnabled();
    return m_columnSpacing;
}

Tavo::ErrorStatus KtDbMInsertBlockImp::setColumnSpacing(double spacing)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_columnSpacing = spacing;
    return Tavo::eOk;
}

double KtDbMInsertBlockImp::rowSpacing() const
{
    assertReadEnabled();
    return m_rowSpacing;
}

Tavo::ErrorStatus KtDbMInsertBlockImp::setRowSpacing(double spacing)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_rowSpacing = spacing;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMInsertBlockImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    // The reference's transform moves, scales and mirrors the block and its attributes (and the
    // extended data); a failure it reports comes from an attribute, after the reference itself
    // has moved, so the array follows in any case.
    const Tavo::ErrorStatus moved = KtDbBlockReferenceImp::transformBy(xform);
    // The spacings are drawing units: they scale with the matrix. A mirroring matrix turns the
    // block's X axis against the new frame (the reference's X scale changes sign); the columns
    // must then run the other way in block units to land where the matrix puts them.
    const double s = xform.scale();
    m_rowSpacing *= s;
    m_columnSpacing *= s;
    if (xform.det() < 0.0)
        m_columnSpacing = -m_columnSpacing;
    return moved;
}

Tavo::ErrorStatus KtDbMInsertBlockImp::getTransformedCopy(const KtGeMatrix3d &xform,
                                                          KtDbEntity *&copy) const
{
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::getTransformedCopy(xform, copy);
    auto *insert = KtDbMInsertBlock::cast(copy);
    if (!insert)
        return es;
    // The cells keep their place in block units: each spacing goes with its axis' scale.
    const KtGeScale3d from = scaleFactors();
    const KtGeScale3d to = insert->scaleFactors();
    KtDbMInsertBlockImp *imp = KtDbMInsertBlockImp::of(insert);
    imp->m_columns = m_columns;
    imp->m_rows = m_rows;
    imp->m_columnSpacing = from.sx != 0.0 ? m_columnSpacing * (to.sx / from.sx) : m_columnSpacing;
    imp->m_rowSpacing = from.sy != 0.0 ? m_rowSpacing * (to.sy / from.sy) : m_rowSpacing;
    return es;
}

Tavo::ErrorStatus KtDbMInsertBlockImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus result = KtDbBlockReferenceImp::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || !auditInfo)
        return result;
    const bool fix = auditInfo->fixErrors();
    int errors = 0;
    const auto check = [&](std::uint16_t &count, const wchar_t *format) {
        if (count != 0)
            return;
        ++errors;
        const KtString value = ktdbFormatErrMessage(format, 0);
        const KtString repair = ktdbFormatErrMessage(L"Set to %d", 1);
        auditInfo->printError(facade(), value.kwszPtr(), L"Not >0", repair.kwszPtr());
        if (fix && assertWriteEnabled(true, true) == Tavo::eOk)
            count = 1;
    };
    check(m_rows, L"Number of rows (%d)");
    check(m_columns, L"Number of columns (%d)");
    if (errors == 0)
        return result;
    auditInfo->errorsFound(errors);
    if (!fix)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    return static_cast<int>(result) > static_cast<int>(Tavo::eFixedAllErrors)
                   ? result
                   : Tavo::eFixedAllErrors;
}

void KtDbMInsertBlockImp::list() const
{
    KtDbBlockReferenceImp::list();
    list_printfInt(m_columns, 11456);
    list_printfInt(m_rows, 11457);
    list_printfReal(m_columnSpacing, 11458);
    list_printfReal(m_rowSpacing, 11459);
}

Tavo::ErrorStatus KtDbMInsertBlockImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kMInsertClassId;
    return Tavo::eOk;
}
