#pragma once

// The visual style object: a named set of display settings kept in "ACAD_VISUALSTYLE".

#include "KtDbObject.h"
#include "KtGiDisplayStyle.h"
#include "KtString.h"

/// A visual style. For now it carries its description, type, internal-use flag and the face and
/// edge settings, and files the description and type only; its runtime class has no factory yet, so visual styles read from
/// a drawing keep coming back as they came.
class PVDATABASE_EXPORT KtDbVisualStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbVisualStyle)
public:
    KtDbVisualStyle() = default;
    ~KtDbVisualStyle() override = default;

    const wchar_t *description() const;
    /// eInvalidInput for a null text, else eOk.
    Tavo::ErrorStatus setDescription(const wchar_t *description);
    int type() const;
    void setType(int type);
    bool isInternalUseOnly() const;
    void setInternalUseOnly(bool internalUseOnly);
    const KtGiFaceStyle &faceStyle() const;
    /// eOk.
    Tavo::ErrorStatus setFaceStyle(const KtGiFaceStyle &style);
    const KtGiEdgeStyle &edgeStyle() const;
    /// eOk.
    Tavo::ErrorStatus setEdgeStyle(const KtGiEdgeStyle &style);

    /// The common object data, then the description and the type (32-bit).
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The common groups, then 100 "AcDbVisualStyle", 2 the description and 70 the type.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    KtString m_description;
    int m_type = 0;
    bool m_internalUseOnly = false;
    KtGiFaceStyle m_faceStyle;
    KtGiEdgeStyle m_edgeStyle;
};
