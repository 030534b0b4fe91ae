#pragma once

// Not public: the values of an annotation scale, for the library's folders and its tests.

#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbAnnotationScale;
class KtDbAnnotationScaleView;
class KtRxObject;

/// The values of one annotation scale; its facade forwards to them. The same data is the second
/// base of the SCALE object's implementation, which leaves the scale id and the owner null.
class PVDATABASE_EXPORT KtDbImpAnnotationScale
{
public:
    KtDbImpAnnotationScale() = default;

    explicit KtDbImpAnnotationScale(KtDbAnnotationScale *owner) : m_pOwner(owner) {}

    virtual ~KtDbImpAnnotationScale();

    /// The values of scale; null for null.
    static KtDbImpAnnotationScale *of(const KtDbAnnotationScale *scale);

    /// The own name when set; else, with a valid scale id, the SCALE object's name (its open
    /// status answered); else eOk with name unchanged.
    virtual Tavo::ErrorStatus getName(KtString &name) const;
    virtual Tavo::ErrorStatus setName(const KtString &name);
    /// The scale id taken as a number (0 without one).
    virtual long long uniqueIdentifier() const;
    /// "ACDB_ANNOTATIONSCALES".
    virtual KtString collectionName() const;
    /// From an annotation scale or a SCALE object: the temporary and unit flags, both units,
    /// the name and the scale id. eInvalidInput for null or any other object.
    virtual Tavo::ErrorStatus copyFrom(const KtRxObject *other);
    /// With a valid scale id the SCALE object's value (its open status answered), else the own.
    virtual Tavo::ErrorStatus getPaperUnits(double &units) const;
    /// The own value only; a linked SCALE object keeps its value.
    virtual Tavo::ErrorStatus setPaperUnits(double units);
    virtual Tavo::ErrorStatus getDrawingUnits(double &units) const;
    virtual Tavo::ErrorStatus setDrawingUnits(double units);
    /// Paper units / drawing units; with a valid scale id the SCALE object's ratio. eOutOfMemory
    /// with scale unchanged when the own drawing units lie within 1e-10 of zero.
    virtual Tavo::ErrorStatus getScale(double &scale) const;
    virtual Tavo::ErrorStatus getIsTemporaryScale(bool &temporary) const;
    virtual Tavo::ErrorStatus setIsTemporaryScale(bool temporary);
    /// Whether value is the scale id taken as a number.
    virtual bool matchScaleId(long long value) const;

    void setIsUnitScale(bool unit) { m_isUnitScale = unit; }

    void setScaleId(const KtDbObjectId &id) { m_scaleId = id; }

    KtDbAnnotationScale *owner() const { return m_pOwner; }

    // Used when no SCALE object is named.
    double m_drawingUnits = 1.0;
    double m_paperUnits = 1.0;
    /// When empty, the SCALE object's name stands.
    KtString m_name;
    /// The SCALE object this scale stands for.
    KtDbObjectId m_scaleId;
    /// The facade; null for the data of a SCALE object.
    KtDbAnnotationScale *m_pOwner = nullptr;
    /// Copied from a SCALE, not used otherwise.
    bool m_isUnitScale = false;
    bool m_isTemporary = true;

protected:
    // Copies only the values; the owner stays.
    KtDbImpAnnotationScale(const KtDbImpAnnotationScale &) = default;
    KtDbImpAnnotationScale &operator=(const KtDbImpAnnotationScale &) = default;
};

/// The data of a viewport annotation scale: that of an annotation scale.
class PVDATABASE_EXPORT KtDbAnnotationScaleViewImp : public KtDbImpAnnotationScale
{
public:
    explicit KtDbAnnotationScaleViewImp(KtDbAnnotationScale *owner);
    ~KtDbAnnotationScaleViewImp() override;
};
