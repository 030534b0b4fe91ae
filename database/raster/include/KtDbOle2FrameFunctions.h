#pragma once

// Functions for plug-in modules working on OLE2 frames: a hit test, the frame's rotation, and
// the text attributes of the object kept in the frame's "ACAD" extended data.

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbOle2Frame;

/// eOk when point lies on the frame seen along viewDir, eOutOfRange when not; eNotApplicable
/// when the drawing's OLEFRAME header setting is 0; eInvalidInput when the bottom side has no
/// length seen along viewDir; eNullEntityPointer for a frame without data.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbOleHitTest(const KtDbOle2Frame *frame, const KtGePoint3d &point, const KtGeVector3d &viewDir);
/// The frame's rotation about its normal through the lower-left corner; identity first.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleGetRotationMatrix(const KtDbOle2Frame *frame,
                                                             KtGeMatrix3d &matrix);

// The attributes between the 1000 "OLEBEGIN" and "OLEEND" groups. A getter answers
// eInvalidInput and leaves its output alone when the attribute is missing; a setter makes the
// whole block when the frame has none and answers the status of storing the extended data.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleGetOriginalWidthHeight(const KtDbOle2Frame *frame,
                                                                  double &width, double &height);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleSetOriginalWidthHeight(KtDbOle2Frame *frame,
                                                                  double width, double height);
/// A new copy (ktutNewString) that the caller frees.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleGetSelectedFontName(const KtDbOle2Frame *frame,
                                                               wchar_t *&fontName);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleSetSelectedFontName(KtDbOle2Frame *frame,
                                                               const wchar_t *fontName);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleGetSelectedFontPointSize(const KtDbOle2Frame *frame,
                                                                    int &pointSize);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleSetSelectedFontPointSize(KtDbOle2Frame *frame,
                                                                    int pointSize);
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbOleGetSelectedTextSizeInTavoUnits(const KtDbOle2Frame *frame, double &textSize);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleSetSelectedTextSizeInTavoUnits(KtDbOle2Frame *frame,
                                                                          double textSize);
/// A new copy (ktutNewString) that the caller frees.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleGetOriginalSelectedFontName(const KtDbOle2Frame *frame,
                                                                       wchar_t *&fontName);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleSetOriginalSelectedFontName(KtDbOle2Frame *frame,
                                                                       const wchar_t *fontName);
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbOleGetOriginalSelectedFontPointSize(const KtDbOle2Frame *frame, int &pointSize);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOleSetOriginalSelectedFontPointSize(KtDbOle2Frame *frame,
                                                                            int pointSize);
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbOleGetOriginalSelectedTextSizeInTavoUnits(const KtDbOle2Frame *frame, double &textSize);
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbOleSetOriginalSelectedTextSizeInTavoUnits(KtDbOle2Frame *frame, double textSize);
