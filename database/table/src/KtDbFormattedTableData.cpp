// Formatted table data: registration, the facade, and the cell formats, merges, inherited
// insertion and field ids of the implementation.

#include "KtDbFormattedTableData.h"

#include "KtDbFormattedTableDataImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"

namespace {

KtRxObject *makeFormattedTableDataObject()
{
    return makeKtDbFormattedTableData();
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbFormattedTableData, KtDbLinkedTableData,
                                L"AcDbFormattedTableData", L"AcDbLinkedTableData", 27, 25, 1152,
                                makeFormattedTableDataObject, L"", L"")

KtDbFormattedTableData *makeKtDbFormattedTableData()
{
    return new KtDbFormattedTableData;
}

// ---- the object ------------------------------------------------------------------------------

KtDbFormattedTableData::KtDbFormattedTableData()
    : KtDbLinkedTableData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbFormattedTableDataImp(this));
}

KtDbFormattedTableData::KtDbFormattedTableData(KtDbSystemInternals *token)
    : KtDbLinkedTableData(token)
{}

KtDbFormattedTableData::~KtDbFormattedTableData() = default;

KtDbFormattedTableDataImp *KtDbFormattedTableData::imp() const
{
    return static_cast<KtDbFormattedTableDataImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbFormattedTableData *>(this)));
}

int KtDbFormattedTableData::insertRowAndInherit(int index, int inheritFrom, int count)
{
    return imp()->insertRowAndInherit(index, inheritFrom, count);
}

int KtDbFormattedTableData::insertColumnAndInherit(int index, int inheritFrom, int count)
{
    return imp()->insertColumnAndInherit(index, inheritFrom, count);
}

Tavo::ErrorStatus KtDbFormattedTableData::setFieldId(int row, int col, const KtDbObjectId &fieldId,
                                                     KtDb::CellOption option)
{
    return imp()->setFieldId(row, col, fieldId, option);
}

Tavo::ErrorStatus KtDbFormattedTableData::setFieldId(int row, int col, int index,
                                                     const KtDbObjectId &fieldId,
                                                     KtDb::CellOption option)
{
    return imp()->setFieldId(row, col, index, fieldId, option);
}

Tavo::ErrorStatus KtDbFormattedTableData::merge(const KtCellRange &range)
{
    return imp()->merge(range);
}

Tavo::ErrorStatus KtDbFormattedTableData::unmerge(const KtCellRange &range)
{
    return imp()->unmerge(range);
}

bool KtDbFormattedTableData::isMerged(int row, int col) const
{
    return imp()->isMerged(row, col);
}

KtCellRange KtDbFormattedTableData::getMergeRange(int row, int col) const
{
    return imp()->getMergeRange(row, col);
}

bool KtDbFormattedTableData::isFormatEditable(int row, int col) const
{
    return imp()->isFormatEditable(row, col);
}

double KtDbFormattedTableData::rotation(int row, int col) const
{
    return imp()->rotation(row, col);
}

double KtDbFormattedTableData::rotation(int row, int col, int index) const
{
    return imp()->rotation(row, col, index);
}

Tavo::ErrorStatus KtDbFormattedTableData::setRotation(int row, int col, double rotation)
{
    return imp()->setRotation(row, col, rotation);
}

Tavo::ErrorStatus KtDbFormattedTableData::setRotation(int row, int col, int index, double rotation)
{
    return imp()->setRotation(row, col, index, rotation);
}

double KtDbFormattedTableData::scale(int row, int col) const
{
    return imp()->scale(row, col);
}

double KtDbFormattedTableData::scale(int row, int col, int index) const
{
    return imp()->scale(row, col, index);
}

Tavo::ErrorStatus KtDbFormattedTableData::setScale(int row, int col, double scale)
{
    return imp()->setScale(row, col, scale);
}

Tavo::ErrorStatus KtDbFormattedTableData::setScale(int row, int col, int index, double scale)
{
    return imp()->setScale(row, col, index, scale);
}

bool KtDbFormattedTableData::isAutoScale(int row, int col) const
{
    return imp()->isAutoScale(row, col);
}

bool KtDbFormattedTableData::isAutoScale(int row, int col, int index) const
{
    return imp()->isAutoScale(row, col, index);
}

Tavo::ErrorStatus KtDbFormattedTableData::setAutoScale(int row, int col, bool autoScale)
{
    return imp()->setAutoScale(row, col, autoScale);
}

Tavo::ErrorStatus KtDbFormattedTableData::setAutoScale(int row, int col, int index, bool autoScale)
{
    return imp()->setAutoScale(row, col, index, autoScale);
}

KtDb::CellAlignment KtDbFormattedTableData::alignment(int row, int col) const
{
    return imp()->alignment(row, col);
}

Tavo::ErrorStatus KtDbFormattedTableData::setAlignment(int row, int col,
                                                       KtDb::CellAlignment alignment)
{
    return imp()->setAlignment(row, col, alignment);
}

KtCmColor KtDbFormattedTableData::contentColor(int row, int col) const
{
    return imp()->contentColor(row, col);
}

KtCmColor KtDbFormattedTableData::contentColor(int row, int col, int index) const
{
    return imp()->contentColor(row, col, index);
}

Tavo::ErrorStatus KtDbFormattedTableData::setContentColor(int row, int col, const KtCmColor &color)
{
    return imp()->setContentColor(row, col, color);
}

Tavo::ErrorStatus KtDbFormattedTableData::setContentColor(int row, int col, int index,
                                                          const KtCmColor &color)
{
    return imp()->setContentColor(row, col, index, color);
}

KtDbObjectId KtDbFormattedTableData::textStyle(int row, int col) const
{
    return imp()->textStyle(row, col);
}

KtDbObjectId KtDbFormattedTableData::textStyle(int row, int col, int index) const
{
    return imp()->textStyle(row, col, index);
}

Tavo::ErrorStatus KtDbFormattedTableData::setTextStyle(int row, int col, const KtDbObjectId &id)
{
    return imp()->setTextStyle(row, col, id);
}

Tavo::ErrorStatus KtDbFormattedTableData::setTextStyle(int row, int col, int index,
                                                       const KtDbObjectId &id)
{
    return imp()->setTextStyle(row, col, index, id);
}

double KtDbFormattedTableData::textHeight(int row, int col) const
{
    return imp()->textHeight(row, col);
}

double KtDbFormattedTableData::textHeight(int row, int col, int index) const
{
    return imp()->textHeight(row, col, index);
}

Tavo::ErrorStatus KtDbFormattedTableData::setTextHeight(int row, int col, double height)
{
    return imp()->setTextHeight(row, col, height);
}

Tavo::ErrorStatus KtDbFormattedTableData::setTextHeight(int row, int col, int index, double height)
{
    return imp()->setTextHeight(row, col, index, height);
}

KtCmColor KtDbFormattedTableData::backgroundColor(int row, int col) const
{
    return imp()->backgroundColor(row, col);
}

Tavo::ErrorStatus KtDbFormattedTableData::setBackgroundColor(int row, int col,
                                                             const KtCmColor &color)
{
    return imp()->setBackgroundColor(row, col, color);
}

KtDb::CellContentLayout KtDbFormattedTableData::contentLayout(int row, int col) const
{
    return imp()->contentLayout(row, col);
}

Tavo::ErrorStatus KtDbFormattedTableData::setContentLayout(int row, int col,
                                                           KtDb::CellContentLayout layout)
{
    return imp()->setContentLayout(row, col, layout);
}

KtDb::FlowDirection KtDbFormattedTableData::flowDirection() const
{
    return imp()->flowDirection();
}

Tavo::ErrorStatus KtDbFormattedTableData::setFlowDirection(KtDb::FlowDirection direction)
{
    return imp()->setFlowDirection(direction);
}

double KtDbFormattedTableData::margin(int row, int col, KtDb::CellMargin margin) const
{
    return imp()->margin(row, col, margin);
}

Tavo::ErrorStatus KtDbFormattedTableData::setMargin(int row, int col, KtDb::CellMargin margins,
                                                    double value)
{
    return imp()->setMargin(row, col, margins, value);
}

bool KtDbFormattedTableData::isMergeAllEnabled(int row, int col) const
{
    return imp()->isMergeAllEnabled(row, col);
}

Tavo::ErrorStatus KtDbFormattedTableData::enableMergeAll(int row, int col, bool enable)
{
    return imp()->enableMergeAll(row, col, enable);
}

KtDb::GridLineStyle KtDbFormattedTableData::gridLineStyle(int row, int col,
                                                          KtDb::GridLineType type) const
{
    return imp()->gridLineStyle(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridLineStyle(int row, int col,
                                                           KtDb::GridLineType types,
                                                           KtDb::GridLineStyle style)
{
    return imp()->setGridLineStyle(row, col, types, style);
}

KtDb::LineWeight KtDbFormattedTableData::gridLineWeight(int row, int col,
                                                        KtDb::GridLineType type) const
{
    return imp()->gridLineWeight(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridLineWeight(int row, int col,
                                                            KtDb::GridLineType types,
                                                            KtDb::LineWeight lineWeight)
{
    return imp()->setGridLineWeight(row, col, types, lineWeight);
}

KtDbObjectId KtDbFormattedTableData::gridLinetype(int row, int col, KtDb::GridLineType type) const
{
    return imp()->gridLinetype(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridLinetype(int row, int col,
                                                          KtDb::GridLineType types,
                                                          const KtDbObjectId &linetype)
{
    return imp()->setGridLinetype(row, col, types, linetype);
}

KtCmColor KtDbFormattedTableData::gridColor(int row, int col, KtDb::GridLineType type) const
{
    return imp()->gridColor(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridColor(int row, int col, KtDb::GridLineType types,
                                                       const KtCmColor &color)
{
    return imp()->setGridColor(row, col, types, color);
}

KtDb::Visibility KtDbFormattedTableData::gridVisibility(int row, int col,
                                                        KtDb::GridLineType type) const
{
    return imp()->gridVisibility(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridVisibility(int row, int col,
                                                            KtDb::GridLineType types,
                                                            KtDb::Visibility visibility)
{
    return imp()->setGridVisibility(row, col, types, visibility);
}

double KtDbFormattedTableData::gridDoubleLineSpacing(int row, int col,
                                                     KtDb::GridLineType type) const
{
    return imp()->gridDoubleLineSpacing(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridDoubleLineSpacing(int row, int col,
                                                                   KtDb::GridLineType types,
                                                                   double spacing)
{
    return imp()->setGridDoubleLineSpacing(row, col, types, spacing);
}

Tavo::ErrorStatus KtDbFormattedTableData::getGridProperty(int row, int col, KtDb::GridLineType type,
                                                          KtGridProperty &property) const
{
    return imp()->getGridProperty(row, col, type, property);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridProperty(int row, int col,
                                                          KtDb::GridLineType types,
                                                          const KtGridProperty &property)
{
    return imp()->setGridProperty(row, col, types, property);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridProperty(const KtCellRange &range,
                                                          KtDb::GridLineType types,
                                                          const KtGridProperty &property)
{
    return imp()->setGridProperty(range, types, property);
}

KtDb::CellProperty KtDbFormattedTableData::getOverride(int row, int col, int index) const
{
    return imp()->getOverride(row, col, index);
}

KtDb::GridProperty KtDbFormattedTableData::getOverride(int row, int col,
                                                       KtDb::GridLineType type) const
{
    return imp()->getOverride(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setOverride(int row, int col, int index,
                                                      KtDb::CellProperty properties)
{
    return imp()->setOverride(row, col, index, properties);
}

Tavo::ErrorStatus KtDbFormattedTableData::setOverride(int row, int col, KtDb::GridLineType type,
                                                      KtDb::GridProperty properties)
{
    return imp()->setOverride(row, col, type, properties);
}

Tavo::ErrorStatus KtDbFormattedTableData::removeAllOverrides(int row, int col)
{
    return imp()->removeAllOverrides(row, col);
}

Tavo::ErrorStatus KtDbFormattedTableData::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbFormattedTableData::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbFormattedTableData::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbFormattedTableData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

// ---- the implementation ----------------------------------------------------------------------

KtDbFormattedTableDataImp::KtDbFormattedTableDataImp(KtDbObject *facade)
    : KtDbLinkedTableDataImp(facade)
{}

KtDbFormattedTableDataImp::~KtDbFormattedTableDataImp() = default;

int KtDbFormattedTableDataImp::insertRowAndInherit(int index, int inheritFrom, int count)
{
    return 0;
}

int KtDbFormattedTableDataImp::insertColumnAndInherit(int index, int inheritFrom, int count)
{
    return 0;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setFieldId(int row, int col,
                                                        const KtDbObjectId &fieldId,
                                                        KtDb::CellOption option)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setFieldId(int row, int col, int index,
                                                        const KtDbObjectId &fieldId,
                                                        KtDb::CellOption option)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::merge(const KtCellRange &range)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::unmerge(const KtCellRange &range)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbFormattedTableDataImp::isMerged(int row, int col) const
{
    return false;
}

KtCellRange KtDbFormattedTableDataImp::getMergeRange(int row, int col) const
{
    return KtCellRange();
}

bool KtDbFormattedTableDataImp::isFormatEditable(int row, int col) const
{
    return false;
}

double KtDbFormattedTableDataImp::rotation(int row, int col) const
{
    return 0;
}

double KtDbFormattedTableDataImp::rotation(int row, int col, int index) const
{
    return 0;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setRotation(int row, int col, double rotation)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setRotation(int row, int col, int index,
                                                         double rotation)
{
    return Tavo::eNotImplementedYet;
}

double KtDbFormattedTableDataImp::scale(int row, int col) const
{
    return 0;
}

double KtDbFormattedTableDataImp::scale(int row, int col, int index) const
{
    return 0;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setScale(int row, int col, double scale)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setScale(int row, int col, int index, double scale)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbFormattedTableDataImp::isAutoScale(int row, int col) const
{
    return false;
}

bool KtDbFormattedTableDataImp::isAutoScale(int row, int col, int index) const
{
    return false;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setAutoScale(int row, int col, bool autoScale)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setAutoScale(int row, int col, int index,
                                                          bool autoScale)
{
    return Tavo::eNotImplementedYet;
}

KtDb::CellAlignment KtDbFormattedTableDataImp::alignment(int row, int col) const
{
    return KtDb::CellAlignment();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setAlignment(int row, int col,
                                                          KtDb::CellAlignment alignment)
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbFormattedTableDataImp::contentColor(int row, int col) const
{
    return KtCmColor();
}

KtCmColor KtDbFormattedTableDataImp::contentColor(int row, int col, int index) const
{
    return KtCmColor();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setContentColor(int row, int col,
                                                             const KtCmColor &color)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setContentColor(int row, int col, int index,
                                                             const KtCmColor &color)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbFormattedTableDataImp::textStyle(int row, int col) const
{
    return KtDbObjectId();
}

KtDbObjectId KtDbFormattedTableDataImp::textStyle(int row, int col, int index) const
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setTextStyle(int row, int col, const KtDbObjectId &id)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setTextStyle(int row, int col, int index,
                                                          const KtDbObjectId &id)
{
    return Tavo::eNotImplementedYet;
}

double KtDbFormattedTableDataImp::textHeight(int row, int col) const
{
    return 0;
}

double KtDbFormattedTableDataImp::textHeight(int row, int col, int index) const
{
    return 0;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setTextHeight(int row, int col, double height)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setTextHeight(int row, int col, int index,
                                                           double height)
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbFormattedTableDataImp::backgroundColor(int row, int col) const
{
    return KtCmColor();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setBackgroundColor(int row, int col,
                                                                const KtCmColor &color)
{
    return Tavo::eNotImplementedYet;
}

KtDb::CellContentLayout KtDbFormattedTableDataImp::contentLayout(int row, int col) const
{
    return KtDb::CellContentLayout();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setContentLayout(int row, int col,
                                                              KtDb::CellContentLayout layout)
{
    return Tavo::eNotImplementedYet;
}

KtDb::FlowDirection KtDbFormattedTableDataImp::flowDirection() const
{
    return KtDb::FlowDirection();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setFlowDirection(KtDb::FlowDirection direction)
{
    return Tavo::eNotImplementedYet;
}

double KtDbFormattedTableDataImp::margin(int row, int col, KtDb::CellMargin margin) const
{
    return 0;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setMargin(int row, int col, KtDb::CellMargin margins,
                                                       double value)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbFormattedTableDataImp::isMergeAllEnabled(int row, int col) const
{
    return false;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::enableMergeAll(int row, int col, bool enable)
{
    return Tavo::eNotImplementedYet;
}

KtDb::GridLineStyle KtDbFormattedTableDataImp::gridLineStyle(int row, int col,
                                                             KtDb::GridLineType type) const
{
    return KtDb::GridLineStyle();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridLineStyle(int row, int col,
                                                              KtDb::GridLineType types,
                                                              KtDb::GridLineStyle style)
{
    return Tavo::eNotImplementedYet;
}

KtDb::LineWeight KtDbFormattedTableDataImp::gridLineWeight(int row, int col,
                                                           KtDb::GridLineType type) const
{
    return KtDb::LineWeight();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridLineWeight(int row, int col,
                                                               KtDb::GridLineType types,
                                                               KtDb::LineWeight lineWeight)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbFormattedTableDataImp::gridLinetype(int row, int col,
                                                     KtDb::GridLineType type) const
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridLinetype(int row, int col,
                                                             KtDb::GridLineType types,
                                                             const KtDbObjectId &linetype)
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbFormattedTableDataImp::gridColor(int row, int col, KtDb::GridLineType type) const
{
    return KtCmColor();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridColor(int row, int col,
                                                          KtDb::GridLineType types,
                                                          const KtCmColor &color)
{
    return Tavo::eNotImplementedYet;
}

KtDb::Visibility KtDbFormattedTableDataImp::gridVisibility(int row, int col,
                                                           KtDb::GridLineType type) const
{
    return KtDb::Visibility();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridVisibility(int row, int col,
                                                               KtDb::GridLineType types,
                                                               KtDb::Visibility visibility)
{
    return Tavo::eNotImplementedYet;
}

double KtDbFormattedTableDataImp::gridDoubleLineSpacing(int row, int col,
                                                        KtDb::GridLineType type) const
{
    return 0;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridDoubleLineSpacing(int row, int col,
                                                                      KtDb::GridLineType types,
                                                                      double spacing)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::getGridProperty(int row, int col,
                                                             KtDb::GridLineType type,
                                                             KtGridProperty &property) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridProperty(int row, int col,
                                                             KtDb::GridLineType types,
                                                             const KtGridProperty &property)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridProperty(const KtCellRange &range,
                                                             KtDb::GridLineType types,
                                                             const KtGridProperty &property)
{
    return Tavo::eNotImplementedYet;
}

KtDb::CellProperty KtDbFormattedTableDataImp::getOverride(int row, int col, int index) const
{
    return KtDb::CellProperty();
}

KtDb::GridProperty KtDbFormattedTableDataImp::getOverride(int row, int col,
                                                          KtDb::GridLineType type) const
{
    return KtDb::GridProperty();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setOverride(int row, int col, int index,
                                                         KtDb::CellProperty properties)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setOverride(int row, int col, KtDb::GridLineType type,
                                                         KtDb::GridProperty properties)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::removeAllOverrides(int row, int col)
{
    return Tavo::eNotImplementedYet;
}

KtDbTableStyle *KtDbFormattedTableDataImp::openTableStyle() const
{
    return nullptr;
}

void KtDbFormattedTableDataImp::closeTableStyle(KtDbTableStyle *) {}
