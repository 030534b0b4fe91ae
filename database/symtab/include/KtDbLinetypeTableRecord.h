#pragma once

// A linetype: its description, pattern length, alignment and dash elements.

#include "KtDbSymbolTableRecord.h"

class KtGeVector2d;

/// A linetype: a description, the pattern length and up to 127 dash elements (dash, gap or
/// dot, each optionally carrying an embedded shape or text). Getters with an index outside
/// 0..numDashes()-1 are undefined; setters ignore it.
class PVDATABASE_EXPORT KtDbLinetypeTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbLinetypeTableRecord)
public:
    /// The most elements the accessors allow.
    static constexpr int kMaxDashes = 127;

    KtDbLinetypeTableRecord();
    ~KtDbLinetypeTableRecord() override;

    /// A new copy of the description, freed by the caller. eOk.
    Tavo::ErrorStatus comments(wchar_t *&description) const;
    /// The stored description. eOk.
    Tavo::ErrorStatus comments(const wchar_t *&description) const;
    Tavo::ErrorStatus setComments(const wchar_t *description);

    double patternLength() const;
    void setPatternLength(double length);

    int numDashes() const;
    /// n outside 0..127 is ignored; every element is blank afterwards.
    void setNumDashes(int n);

    double dashLengthAt(int index) const;
    void setDashLengthAt(int index, double length);
    KtDbObjectId shapeStyleAt(int index) const;
    void setShapeStyleAt(int index, KtDbObjectId styleId);
    /// 0 unless the element carries a shape.
    int shapeNumberAt(int index) const;
    /// Makes the element a shape element.
    void setShapeNumberAt(int index, int shapeNumber);
    KtGeVector2d shapeOffsetAt(int index) const;
    void setShapeOffsetAt(int index, const KtGeVector2d &offset);
    double shapeScaleAt(int index) const;
    void setShapeScaleAt(int index, double scale);
    /// Radians.
    double shapeRotationAt(int index) const;
    void setShapeRotationAt(int index, double rotation);
    bool shapeIsUcsOrientedAt(int index) const;
    void setShapeIsUcsOrientedAt(int index, bool isUcsOriented);

    /// A new copy of the element's text, freed by the caller. eOk.
    Tavo::ErrorStatus textAt(int index, wchar_t *&text) const;
    /// The stored text. eOk.
    Tavo::ErrorStatus textAt(int index, const wchar_t *&text) const;
    /// A text makes the element a text element; null clears the text bit. eInvalidInput for
    /// an index outside the elements.
    Tavo::ErrorStatus setTextAt(int index, const wchar_t *text);

    /// Whether the alignment code is 'S'.
    bool isScaledToFit() const;
    void setIsScaledToFit(bool scaledToFit);

    // Drawable protocol: a linetype draws nothing itself.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// false.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    void setGsNode(KtGsNode *node) override;
    /// Null.
    KtGsNode *gsNode() const override;
    /// The record itself.
    KtGiDrawable *drawable() override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For an implementation the object model attaches.
    explicit KtDbLinetypeTableRecord(KtDbSystemInternals *);
};
