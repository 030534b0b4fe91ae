#pragma once

// The data an annotative object keeps for one object context (an annotation scale ...), and the
// protocol extension through which drawing and editing code finds that data for an object.

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbObject;
class KtDbObjectContext;

/// The data of one object for one context. The context is not owned.
class PVDATABASE_EXPORT KtDbObjectContextData : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbObjectContextData)
public:
    KtDbObjectContextData() = default;
    ~KtDbObjectContextData() override = default;

    /// The context this data stands for, or null.
    virtual KtDbObjectContext *context() const { return m_context; }

    virtual void setContext(KtDbObjectContext *context) { m_context = context; }

    /// Whether this is the data the object draws with when no context applies.
    virtual bool isDefaultContextData() const { return m_isDefault; }

    virtual void setIsDefaultContextData(bool isDefault) { m_isDefault = isDefault; }

    /// Takes the context and the default flag of other data; eWrongObjectType otherwise.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

private:
    KtDbObjectContext *m_context = nullptr;
    bool m_isDefault = false;
};

/// Context data for an annotation scale: the scale factor the data was made for.
class PVDATABASE_EXPORT KtDbAnnotScaleObjectContextData : public KtDbObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbAnnotScaleObjectContextData)
public:
    KtDbAnnotScaleObjectContextData() = default;
    ~KtDbAnnotScaleObjectContextData() override = default;

    /// The drawing units per paper unit of the scale; eNotInitializedYet until one is set.
    virtual Tavo::ErrorStatus getScale(double &scale) const;
    virtual void setScale(double scale);
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

private:
    double m_scale = 1.0;
    bool m_hasScale = false;
};

/// The placement of single-line text at one annotation scale, in the text's ECS.
class PVDATABASE_EXPORT KtDbTextObjectContextData : public KtDbAnnotScaleObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbTextObjectContextData)
public:
    KtDbTextObjectContextData() = default;
    ~KtDbTextObjectContextData() override = default;

    int horizontalMode() const { return m_horizontalMode; }

    void setHorizontalMode(int mode) { m_horizontalMode = mode; }

    double rotation() const { return m_rotation; }

    void setRotation(double rotation) { m_rotation = rotation; }

    KtGePoint2d positionInEcs() const { return m_position; }

    void setPositionInEcs(const KtGePoint2d &position) { m_position = position; }

    KtGePoint2d alignmentPointInEcs() const { return m_alignment; }

    void setAlignmentPointInEcs(const KtGePoint2d &point) { m_alignment = point; }

    /// From other text context data: everything. From a single-line text: its rotation, its
    /// insertion and alignment points (OCS x, y) and its horizontal mode.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

private:
    int m_horizontalMode = 0;
    double m_rotation = 0.0;
    KtGePoint2d m_position;
    KtGePoint2d m_alignment;
};

/// The placement of a block reference at one annotation scale: its insertion point in the
/// reference's ECS, its rotation and its scale factors.
class PVDATABASE_EXPORT KtDbBlkRefObjectContextData : public KtDbAnnotScaleObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbBlkRefObjectContextData)
public:
    KtDbBlkRefObjectContextData() = default;
    ~KtDbBlkRefObjectContextData() override = default;

    virtual KtGePoint3d positionInEcs() const { return m_position; }

    virtual double rotation() const { return m_rotation; }

    virtual KtGeScale3d scaleFactors() const { return m_scale; }

    virtual void setPositionInEcs(const KtGePoint3d &position) { m_position = position; }

    virtual void setRotation(double rotation) { m_rotation = rotation; }

    virtual void setScaleFactors(const KtGeScale3d &scale) { m_scale = scale; }

    /// From other block-reference data: everything. From an object whose class is exactly the
    /// block reference: its ECS insertion point, rotation and scale factors. Nothing from
    /// anything else.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

private:
    KtGePoint3d m_position;
    double m_rotation = 0.0;
    KtGeScale3d m_scale;
};

/// The object-context protocol extension of a class of annotative objects: finds the context
/// data an object keeps. Returned data stays owned by the object.
class PVDATABASE_EXPORT KtDbObjectContextPE : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbObjectContextPE)
public:
    KtDbObjectContextPE() = default;
    ~KtDbObjectContextPE() override = default;

    /// The object's data for context, or null.
    virtual KtDbObjectContextData *getContextData(const KtDbObject *object,
                                                  const KtDbObjectContext &context) const = 0;
    /// The object's default data in the collection of that name, or null.
    virtual KtDbObjectContextData *getDefaultContextData(const KtDbObject *object,
                                                         const KtString &collectionName) const = 0;
    /// Every data of the object in the collection of that name, in the object's order.
    virtual Tavo::ErrorStatus getContextDataList(const KtDbObject *object,
                                                 const KtString &collectionName,
                                                 KtArray<KtDbObjectContextData *> &data) const = 0;
};

/// The extension registered for the classes of annotative objects; it is looked up by this
/// class and used as a KtDbObjectContextPE.
class PVDATABASE_EXPORT KtDbObjectContextInterface : public KtDbObjectContextPE
{
    KTRX_DECLARE_CLASS(KtDbObjectContextInterface)
public:
    KtDbObjectContextInterface() = default;
    ~KtDbObjectContextInterface() override = default;
};
