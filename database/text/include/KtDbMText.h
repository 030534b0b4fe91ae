#pragma once

// Multiline text with format codes.

#include "KtDb.h"
#include "KtDbEntity.h"

class KtGePoint3d;
class KtGeVector3d;

/// Multiline text with format codes.
///
/// The text does not keep its properties yet: each setter accepts its value and answers eOk,
/// so that callers that compose a text can already do so.
class PVDATABASE_EXPORT KtDbMText : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbMText)

public:
    /// Where the insertion point lies on the text's box, numbered row by row from the top left.
    enum AttachmentPoint : int {
        kTopLeft = 1,
        kTopCenter = 2,
        kTopRight = 3,
        kMiddleLeft = 4,
        kMiddleCenter = 5,
        kMiddleRight = 6,
        kBottomLeft = 7,
        kBottomCenter = 8,
        kBottomRight = 9,
    };

    enum FlowDirection : int {
        kLtoR = 1,
        kRtoL = 2,
        kTtoB = 3,
        kBtoT = 4,
        kByStyle = 5,
    };

    /// The contents with their format codes (a doubled backslash stands for one).
    Tavo::ErrorStatus setContents(const wchar_t *contents);
    Tavo::ErrorStatus setLineSpacingStyle(KtDb::LineSpacingStyle style);
    Tavo::ErrorStatus setLineSpacingFactor(double factor);
    Tavo::ErrorStatus setAttachment(AttachmentPoint attachment);
    Tavo::ErrorStatus setFlowDirection(FlowDirection direction);
    /// The insertion point.
    Tavo::ErrorStatus setLocation(const KtGePoint3d &location);
    Tavo::ErrorStatus setTextHeight(double height);
    /// The reference width; 0 means no wrapping.
    Tavo::ErrorStatus setWidth(double width);
    /// The direction of the text's x axis.
    Tavo::ErrorStatus setDirection(const KtGeVector3d &direction);
};
