// The fill description a fill hatch record hands to a renderer's fill output.
#pragma once

#include "PvGrMatrix3d.h"
#include "PvGraphicsExport.h"

class KtCmColor;
class PvGsViewImpl;

/// What a renderer paints for a hatch: a solid fill, or a gradient of the first two colours.
/// The description owns its gradient name and colours and frees them when destroyed.
struct PVGRAPHICS_EXPORT PvTagFillOutInfo
{
    /// What the hatch was: neither kind (-1), a plain solid fill (0) or a gradient (1).
    enum Kind : int { kNeither = -1, kSolid = 0, kGradient = 1 };

    PvTagFillOutInfo() = default;
    ~PvTagFillOutInfo();
    PvTagFillOutInfo(const PvTagFillOutInfo &) = delete;
    PvTagFillOutInfo &operator=(const PvTagFillOutInfo &) = delete;

    /// True for kind 1 only: any other kind paints solid, whatever the name holds.
    bool isGradient() const { return kind == kGradient; }

    /// Copies the name (null clears it).
    void setGradientName(const wchar_t *name);
    /// Copies count colours (none for count 0 or less or null colours).
    void setColors(const KtCmColor *source, int count);
    /// A new description of its own: the same kind, numbers, fill matrix and view, a copy of
    /// the name and of the colours; no model-to-device matrix (a renderer sets that only while
    /// it fills). The caller owns it.
    PvTagFillOutInfo *clone() const;

    int kind = kSolid;
    wchar_t *gradientName = nullptr; ///< owned, NUL-terminated; null for a solid fill
    KtCmColor *colors = nullptr;     ///< owned, colorCount entries
    int colorCount = 0;
    int shift = 0;                         ///< non-zero selects the shifted gradient forms
    double angle = 0.0;                    ///< radians
    PvGrMatrix3d *modelToDevice = nullptr; ///< set by a renderer while it fills, not owned
    PvGrMatrix3d fillMatrix;               ///< the fill's plane to world
    PvGsViewImpl *view = nullptr;          ///< set by the fill record on every draw, not owned
};
