#pragma once

// The scale object: one named drawing scale of the scale list "ACAD_SCALELIST".

#include "KtDbObject.h"
#include "KtString.h"

/// A named ratio of paper units to drawing units kept in the drawing's scale list. The list's
/// keys are not the scale names: the standard scales sit under "A0" to "D2".
class PVDATABASE_EXPORT KtDbScale : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbScale)
public:
    KtDbScale() = default;
    ~KtDbScale() override = default;

    const wchar_t *scaleName() const;
    /// A null name is taken as empty.
    void setScaleName(const wchar_t *name);
    /// Paper units / drawing units; 0.0 when the drawing units lie within 1e-10 of zero.
    double scale() const;
    double drawingUnits() const;
    Tavo::ErrorStatus setDrawingUnits(double value);
    double paperUnits() const;
    Tavo::ErrorStatus setPaperUnits(double value);
    bool isTemporaryScale() const;
    Tavo::ErrorStatus setIsTemporaryScale(bool temporary);
    bool isUnitScale() const;
    Tavo::ErrorStatus setIsUnitScale(bool unitScale);

    /// The common object data, a flag word (1: temporary), name, paper units, drawing units and
    /// the unit-scale flag.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// 100 "AcDbScale", 70 the flag word, 300 name, 140 paper units, 141 drawing units, 290 the
    /// unit-scale flag; other groups are skipped.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    double m_drawingUnits = 1.0;
    double m_paperUnits = 1.0;
    KtString m_name;
    bool m_unitScale = false;
    bool m_temporary = true;
};
