#pragma once

// The annotation scale: a named ratio of paper units to drawing units, standing for a SCALE
// object of the drawing's scale list.

#include "KtDbObjectContext.h"
#include "KtDbObjectId.h"
#include "KtHeapOperators.h"

class KtDbImpAnnotationScale;
class KtDbSystemInternals;

/// An annotation-scale context. It is not a database object: whoever makes one owns it.
class PVDATABASE_EXPORT KtDbAnnotationScale : public KtDbObjectContext, public KtHeapOperators
{
    KTRX_DECLARE_CLASS(KtDbAnnotationScale)
public:
    using KtHeapOperators::operator new;
    using KtHeapOperators::operator delete;

    /// A temporary scale of 1:1 without name and without SCALE object.
    KtDbAnnotationScale();
    ~KtDbAnnotationScale() override;
    KtDbAnnotationScale(const KtDbAnnotationScale &) = delete;
    KtDbAnnotationScale &operator=(const KtDbAnnotationScale &) = delete;

    /// Takes every value of another annotation scale or of a SCALE object; eInvalidInput for
    /// null or any other object.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    /// The own name; without one the SCALE object's name (its open status answered).
    Tavo::ErrorStatus getName(KtString &name) const override;
    void setName(const KtString &name) override;
    /// The id of the SCALE object taken as a number (0 without one).
    long long uniqueIdentifier() const override;
    /// "ACDB_ANNOTATIONSCALES".
    KtString collectionName() const override;

    /// With a SCALE object its value (the open status answered), else the own value.
    virtual Tavo::ErrorStatus getPaperUnits(double &units) const;
    /// Sets the own value; a SCALE object named keeps its own. eOk.
    virtual Tavo::ErrorStatus setPaperUnits(double units);
    virtual Tavo::ErrorStatus getDrawingUnits(double &units) const;
    virtual Tavo::ErrorStatus setDrawingUnits(double units);
    /// Paper units / drawing units (the SCALE object's ratio when one is named); eOutOfMemory
    /// with scale unchanged when the drawing units lie within 1e-10 of zero.
    virtual Tavo::ErrorStatus getScale(double &scale) const;
    virtual Tavo::ErrorStatus getIsTemporaryScale(bool &temporary) const;
    /// Whether value is the uniqueIdentifier of this scale.
    virtual bool matchScaleId(long long value) const;

    /// The SCALE object this scale stands for.
    KtDbObjectId scaleId() const;
    void setScaleId(const KtDbObjectId &id);

protected:
    /// A scale whose data object is the one made for the class cls.
    explicit KtDbAnnotationScale(const KtRxClass *cls);

private:
    friend class KtDbSystemInternals;

    KtDbImpAnnotationScale *m_pImp;
};

/// The annotation scale of a viewport, member of the collection
/// "ACDB_ANNOTATIONSCALE_VIEW_COLLECTION".
class PVDATABASE_EXPORT KtDbAnnotationScaleView : public KtDbAnnotationScale
{
    KTRX_DECLARE_CLASS(KtDbAnnotationScaleView)
public:
    KtDbAnnotationScaleView();
    ~KtDbAnnotationScaleView() override;

    /// "ACDB_ANNOTATIONSCALE_VIEW_COLLECTION".
    KtString collectionName() const override;
};

class KtDbAnnotationScaleCollectionImp;
class KtDbDatabase;

/// The annotation scales of one database, "ACDB_ANNOTATIONSCALES", each standing for a SCALE
/// object of the scale list. The collection owns its contexts.
class PVDATABASE_EXPORT KtDbAnnotationScaleCollection : public KtDbObjectContextCollection
{
public:
    /// A new collection of db's scales; the caller owns it.
    static KtDbAnnotationScaleCollection *createObject(KtDbDatabase *db);

    /// The class registered as "KtDbAnnotationScaleCollection": none, so null.
    static KtRxClass *desc();
    KtRxClass *isA() const override;

    KtDbAnnotationScaleCollection();
    ~KtDbAnnotationScaleCollection() override;
    KtDbAnnotationScaleCollection(const KtDbAnnotationScaleCollection &) = delete;
    KtDbAnnotationScaleCollection &operator=(const KtDbAnnotationScaleCollection &) = delete;

    KtString name() const override;
    /// The current context; first asked for, a copy of the database's current annotation scale.
    KtDbObjectContext *currentContext(const KtDbObject *object) const override;
    /// eInvalidInput for null or a context without name, eKeyNotFound for a name not held.
    Tavo::ErrorStatus setCurrentContext(const KtDbObjectContext *context) override;
    /// Adds a SCALE object for the context to the scale list and takes the context. A name held
    /// already answers eOk and adds nothing; a context of another class or without name answers
    /// eInvalidInput.
    Tavo::ErrorStatus addContext(const KtDbObjectContext *context) override;
    /// Erases the context's SCALE object and takes the context out of the collection.
    Tavo::ErrorStatus removeContext(const KtString &name) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus lockContext(const KtDbObjectContext *context) override;
    Tavo::ErrorStatus unlockContext() override;
    bool locked() const override;
    KtDbObjectContext *getContext(const KtString &name) const override;
    bool hasContext(const KtString &name) const override;
    KtDbObjectContextCollectionIterator *newIterator() const override;

protected:
    friend class KtDbAnnotationScaleCollectionImp;

    explicit KtDbAnnotationScaleCollection(KtDbAnnotationScaleCollectionImp *imp);

    KtDbAnnotationScaleCollectionImp *m_pImp;
};

/// The viewport annotation scales, "ACDB_ANNOTATIONSCALE_VIEW_COLLECTION": members are
/// KtDbAnnotationScaleView contexts.
class PVDATABASE_EXPORT KtDbAnnotationScaleViewCollection : public KtDbAnnotationScaleCollection
{
public:
    static KtDbAnnotationScaleViewCollection *createObject(KtDbDatabase *db);

    /// The class registered as "KtDbAnnotationScaleViewCollection": none, so null.
    static KtRxClass *desc();
    KtRxClass *isA() const override;

    KtDbAnnotationScaleViewCollection();
    ~KtDbAnnotationScaleViewCollection() override = default;

    KtString name() const override;
    /// False.
    bool locked() const override;
    /// A walk of the viewport collection (copies answered as plain annotation scales).
    KtDbObjectContextCollectionIterator *newIterator() const override;
};
