#pragma once

// Not public: the routines that build a table's block, cell by cell and row by row: the text of a
// cell placed for any rotation and attachment, backgrounds and contents put into the block, and
// the grid lines.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtDbTable.h"
#include "KtDbTableImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"

class KtDbBlockTableRecord;
class KtDbEntity;
class KtDbLine;
class KtDbMText;

/// One cache per cell, rows of columns, for one recomputation of the block.
using KtTableCellCalcGrid = KtArray<KtArray<KtTableCellCalcCache>>;

// ---- text in a cell ----

/// Fills the cache with the room the MText needs in the cell and the offset of its insertion
/// point from the cell's origin corner; nothing when a pointer is null.
PVDATABASE_EXPORT void g_calcMtextLayeroutInCell(const KtDbTable *table, const KtDbTableImp *imp,
                                                 int row, int column, double width, double height,
                                                 KtDbMText *mtext, KtTableCellCalcCache *cache);
/// The MText's actual bounding points and the size of their box.
PVDATABASE_EXPORT bool g_calcRotateTxtExtentSize(KtDbMText *mtext, double &width, double &height,
                                                 KtArray<KtGePoint3d> &points);
PVDATABASE_EXPORT bool g_calcRotateTxtPosion(double left, double top, KtDb::FlowDirection flow,
                                             const KtDbMText *mtext, double width, double height,
                                             const KtArray<KtGePoint3d> &points,
                                             KtGeVector3d &offset);
PVDATABASE_EXPORT void g_caclRotateTxtPosInQuad1(KtDb::FlowDirection flow, double width,
                                                 double height, int attachment, double left,
                                                 double top, double angle, double textWidth,
                                                 double textHeight, double extentWidth,
                                                 double extentHeight, KtGeVector3d &offset);
PVDATABASE_EXPORT void g_caclRotateTxtPosInQuad2(KtDb::FlowDirection flow, double width,
                                                 double height, int attachment, double left,
                                                 double top, double angle, double textWidth,
                                                 double textHeight, double extentWidth,
                                                 double extentHeight, KtGeVector3d &offset);
PVDATABASE_EXPORT void g_caclRotateTxtPosInQuad3(KtDb::FlowDirection flow, double width,
                                                 double height, int attachment, double left,
                                                 double top, double angle, double textWidth,
                                                 double textHeight, double extentWidth,
                                                 double extentHeight, KtGeVector3d &offset);
PVDATABASE_EXPORT void g_caclRotateTxtPosInQuad4(KtDb::FlowDirection flow, double width,
                                                 double height, int attachment, double left,
                                                 double top, double angle, double textWidth,
                                                 double textHeight, double extentWidth,
                                                 double extentHeight, KtGeVector3d &offset);
/// The angle in [0, 2pi); a NaN or infinite angle counts as 0.
PVDATABASE_EXPORT double g_adjustRadianAngle(double angle);
/// False for no points.
PVDATABASE_EXPORT bool g_getMaxOrMinPoint(const KtArray<KtGePoint3d> &points, KtGePoint3d &minimum,
                                          KtGePoint3d &maximum);

/// Puts the backgrounds and contents of one row into the block; nothing without a record. A
/// cached entity placed as it is leaves the cache for the block; with copy set (a repeated
/// label row) or on a table with breaking on, where a row may be drawn again, a
/// duplicate is placed and the cached entity stays unplaced and the grid's to delete.
PVDATABASE_EXPORT void addRowContent(const KtDbTable *table, KtDbTableImp *imp,
                                     KtGePoint3d rowStart, int row, double tableAngle,
                                     const KtGeVector3d &rowDirection,
                                     const KtGeVector3d &columnDirection,
                                     KtTableCellCalcGrid &cache, KtDbBlockTableRecord *record,
                                     bool copy);

/// The offset that places a group with the given extents at its aligned place in the cell.
PVDATABASE_EXPORT KtGePoint3d getInsertPoint(const KtDbTable *table, int row, int column,
                                             double width, double height,
                                             const KtGePoint3d &minimum,
                                             const KtGePoint3d &maximum);

// ---- grid lines ----

/// The grid-line types of an edge mask.
PVDATABASE_EXPORT int getGrLineTypes(int edges);
PVDATABASE_EXPORT bool mergedFlag(const KtDbTable *table, int row, int column);
PVDATABASE_EXPORT int mergedWidth(const KtDbTable *table, int row, int column);
PVDATABASE_EXPORT int mergedHeight(const KtDbTable *table, int row, int column);
/// The segments of the row's cells; answers the start point moved along all columns.
PVDATABASE_EXPORT KtGePoint3d makeRow(const KtDbTable *table, const KtGePoint3d &rowStart, int row,
                                      const KtGeVector3d &rowDirection,
                                      const KtGeVector3d &columnDirection,
                                      const KtDbObjectId &hiddenLayer,
                                      KtArray<KtDbEntity *> &lines);
PVDATABASE_EXPORT void addRightVerticalLine(const KtDbTable *table, const KtGePoint3d &point,
                                            int row, const KtGeVector3d &rowDirection,
                                            const KtGeVector3d &columnDirection,
                                            const KtDbObjectId &hiddenLayer,
                                            KtArray<KtDbEntity *> &lines);
PVDATABASE_EXPORT void addBottomHorLines(const KtDbTable *table, KtGePoint3d &point, int row,
                                         const KtGeVector3d &rowDirection,
                                         const KtGeVector3d &columnDirection,
                                         const KtDbObjectId &hiddenLayer,
                                         KtArray<KtDbEntity *> &lines);
PVDATABASE_EXPORT void correctDoubleLinePoints(const KtDbTable *table, int row, int column,
                                               KtDb::GridLineType type,
                                               const KtGeVector3d &rowDirection,
                                               const KtGeVector3d &columnDirection, KtGePoint3d &p1,
                                               KtGePoint3d &p2, KtGePoint3d &p3, KtGePoint3d &p4);
PVDATABASE_EXPORT void correctSingleLinePoints(const KtDbTable *table, int row, int column,
                                               KtDb::GridLineType type,
                                               const KtGeVector3d &rowDirection,
                                               const KtGeVector3d &columnDirection,
                                               KtGePoint3d &start, KtGePoint3d &end);
PVDATABASE_EXPORT void setPropertyToLine(const KtDbTable *table, int row, int column, int type,
                                         const KtDbObjectId &hiddenLayer, KtDbLine *line);
