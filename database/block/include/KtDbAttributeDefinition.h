#pragma once

// The definition of an attribute in a block.

#include "KtDbText.h"

#include <cstdint>

class KtDbMText;

/// The definition of an attribute in a block: a single line of text whose string is the
/// default value, with a tag, a prompt, the attribute flags, a field length, a lock-position
/// flag and, optionally, a multiline form. The data lives in the implementation; every
/// operation is forwarded to it.
class PVDATABASE_EXPORT KtDbAttributeDefinition : public KtDbText
{
    KTRX_DECLARE_CLASS(KtDbAttributeDefinition)
public:
    KtDbAttributeDefinition();
    /// Sets, in this order, position, default value, tag, prompt and style.
    KtDbAttributeDefinition(const KtGePoint3d &position, const wchar_t *text, const wchar_t *tag,
                            const wchar_t *prompt, KtDbObjectId style = KtDbObjectId::kNull);
    ~KtDbAttributeDefinition() override;

    /// A new copy the caller frees.
    wchar_t *prompt() const;
    const wchar_t *promptConst() const;
    Tavo::ErrorStatus setPrompt(const wchar_t *prompt);
    /// A new copy the caller frees.
    wchar_t *tag() const;
    const wchar_t *tagConst() const;
    Tavo::ErrorStatus setTag(const wchar_t *tag);

    bool isInvisible() const;
    Tavo::ErrorStatus setInvisible(bool invisible);
    bool isConstant() const;
    Tavo::ErrorStatus setConstant(bool constant);
    bool isVerifiable() const;
    Tavo::ErrorStatus setVerifiable(bool verify);
    bool isPreset() const;
    Tavo::ErrorStatus setPreset(bool preset);
    bool lockPositionInBlock() const;
    Tavo::ErrorStatus setLockPositionInBlock(bool locked);

    std::uint16_t fieldLength() const;
    Tavo::ErrorStatus setFieldLength(std::uint16_t length);

    /// Aligns as for the tag, which is what a definition shows.
    Tavo::ErrorStatus adjustAlignment(const KtDbDatabase *db = nullptr) override;

    // The multiline form.
    bool isMTextAttributeDefinition() const;
    /// A copy the caller deletes; null for a single-line definition.
    KtDbMText *getMTextAttributeDefinition() const;
    const KtDbMText *getMTextAttributeDefinitionConst() const;
    /// Deletes the form held before and takes mtext (null included); the text string stays.
    Tavo::ErrorStatus setMTextAttributeDefinition(KtDbMText *mtext);
    Tavo::ErrorStatus convertIntoMTextAttributeDefinition(bool toMultiline = true);
    Tavo::ErrorStatus updateMTextAttributeDefinition();

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
