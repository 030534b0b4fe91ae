#pragma once

// The value of an attribute on a block reference.

#include "KtDbText.h"

#include <cstdint>

class KtDbAttributeDefinition;
class KtDbMText;
class KtGeMatrix3d;

/// The value of an attribute on a block reference: a single line of text with a tag, the
/// attribute flags, a field length, a lock-position flag and, optionally, a multiline form.
/// The data lives in the implementation; every operation is forwarded to it.
class PVDATABASE_EXPORT KtDbAttribute : public KtDbText
{
    KTRX_DECLARE_CLASS(KtDbAttribute)
public:
    KtDbAttribute();
    /// The text part gets position, text and style; the tag is stored.
    KtDbAttribute(const KtGePoint3d &position, const wchar_t *text, const wchar_t *tag,
                  KtDbObjectId style = KtDbObjectId::kNull);
    ~KtDbAttribute() override;

    /// A new copy the caller frees.
    wchar_t *tag() const;
    const wchar_t *tagConst() const;
    Tavo::ErrorStatus setTag(const wchar_t *tag);

    bool isInvisible() const;
    Tavo::ErrorStatus setInvisible(bool invisible);
    bool isConstant() const;
    bool isVerifiable() const;
    bool isPreset() const;
    bool lockPositionInBlock() const;
    bool isReallyLocked() const;
    Tavo::ErrorStatus setLockPositionInBlock(bool locked);

    std::uint16_t fieldLength() const;
    Tavo::ErrorStatus setFieldLength(std::uint16_t length);

    /// The attribute's own transformBy(blockTransform).
    Tavo::ErrorStatus setAttributeFromBlock(const KtGeMatrix3d &blockTransform);
    /// Takes the data of definition (null: the attribute's own) placed by blockTransform;
    /// always eOk.
    Tavo::ErrorStatus setAttributeFromBlock(const KtDbAttributeDefinition *definition,
                                            const KtGeMatrix3d &blockTransform);

    // The multiline form.
    bool isMTextAttribute() const;
    /// A copy the caller deletes; null for a single-line attribute.
    KtDbMText *getMTextAttribute() const;
    /// The held form itself; null for a single-line attribute.
    const KtDbMText *getMTextAttributeConst() const;
    /// Takes ownership; the text string becomes its contents. Null changes nothing.
    Tavo::ErrorStatus setMTextAttribute(KtDbMText *mtext);
    Tavo::ErrorStatus convertIntoMTextAttribute(bool toMultiline = true);
    /// Rebuilds the multiline form from the single-line data.
    Tavo::ErrorStatus updateMTextAttribute();

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
