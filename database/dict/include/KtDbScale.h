#pragma once

// The scale object: one named drawing scale of the scale list "ACAD_SCALELIST".

#include "KtDbObject.h"
#include "KtRxClass.h"
#include "KtString.h"

class KtDbSystemInternals;

/// A named ratio of paper units to drawing units kept in the drawing's scale list. The list's
/// keys are not the scale names: the standard scales sit under "A0" to "D2", scales added later
/// under anonymous keys.
class PVDATABASE_EXPORT KtDbScale : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbScale)
public:
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// A temporary 1:1 scale without name.
    KtDbScale();
    /// A facade without implementation, for the object model.
    explicit KtDbScale(KtDbSystemInternals *);
    ~KtDbScale() override;

    const wchar_t *scaleName() const;
    /// A null name is taken as empty.
    void setScaleName(const wchar_t *name);
    /// Paper units / drawing units; 0.0 when the drawing units lie within 1e-10 of zero.
    double scale() const;
    double drawingUnits() const;
    Tavo::ErrorStatus setDrawingUnits(double value);
    double paperUnits() const;
    Tavo::ErrorStatus setPaperUnits(double value);
    /// A new scale is temporary until set otherwise or filed: filing always reads it back as a
    /// lasting scale.
    bool isTemporaryScale() const;
    Tavo::ErrorStatus setIsTemporaryScale(bool temporary);
    bool isUnitScale() const;
    Tavo::ErrorStatus setIsUnitScale(bool unitScale);

    /// Does nothing: mangled stays as it is.
    void getXRefMangledName(KtString name, KtString &mangled, KtDbDatabase *db) const;

    /// Whether a scale of the scale list of db is named name (exactly, letter case included).
    /// With uniqueName, also hands out a name no scale of the list has: name itself, else name
    /// followed by "(1)", "(2)" and so on. False, uniqueName untouched, when the list cannot be
    /// opened.
    static bool nameExists(const wchar_t *name, KtString *uniqueName, KtDbDatabase *db);
};
