// The text description a text output record hands to a renderer's text output.
#pragma once

#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"
#include "PvWin32Types.h"

/// One run of text as the renderers that draw text natively take it. The description owns its
/// advances, its font record and its text (all allocated with new[], the font with new) and
/// frees them when destroyed.
struct PVGRAPHICS_EXPORT PvDoTextOutRecordInfo
{
    PvDoTextOutRecordInfo() = default;
    ~PvDoTextOutRecordInfo();
    PvDoTextOutRecordInfo(const PvDoTextOutRecordInfo &) = delete;
    PvDoTextOutRecordInfo &operator=(const PvDoTextOutRecordInfo &) = delete;

    /// Copies count characters and the terminating NUL into a new text, dropping the old one;
    /// a count of 0 (or a null source) gives the empty text. charCount becomes the count.
    void setText(const wchar_t *source, int count);

    KtGePoint3d insertionPoint; ///< world position
    double height = 0.0;        ///< world units, scaled by the model transform
    double width = 0.0;         ///< world units, scaled by the model transform
    int charCount = 0;
    double angle = 0.0;          ///< baseline rotation, radians
    double *advances = nullptr;  ///< one per character, owned
    tagLOGFONTW *font = nullptr; ///< owned
    wchar_t *text = nullptr;     ///< charCount + 1 characters, NUL-terminated, owned
};
