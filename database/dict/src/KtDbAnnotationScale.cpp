// The annotation scale, the viewport annotation scale and their data objects.

#include "KtDbAnnotationScale.h"

#include "KtDbAnnotationScaleCollectionImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbObject.h"
#include "KtDbScale.h"
#include "KtDbScaleImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Drawing units of this size or smaller, either sign, count as zero in getScale.
constexpr double kAnnoScaleZeroUnits = 1e-10;

// The SCALE object of id open for read, or null with the open status in es.
KtDbScale *annoScaleOpen(const KtDbObjectId &id, Tavo::ErrorStatus &es)
{
    KtDbObject *object = nullptr;
    es = ktdbOpenKtDbObject(object, id, KtDb::kForRead);
    if (es != Tavo::eOk)
        return nullptr;
    KtDbScale *scale = KtDbScale::cast(object);
    // On success the object stays open and the caller must close it. An object of another class is
    // closed here, because the caller gets null and has nothing to close.
    if (!scale) {
        (void)object->close();
        // es still holds eOk from the open. Callers return es when they get null, so without this
        // they would report success.
        es = Tavo::eNotThatKindOfClass;
    }
    return scale;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbAnnotationScale, KtDbObjectContext, L"AcDbAnnotationScale",
                  L"AcDbObjectContext", 0, 0, 0, nullptr, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtDbAnnotationScaleView, KtDbAnnotationScale, L"AcDbAnnotationScaleView",
                  L"AcDbAnnotationScale", 0, 0, 0, nullptr, nullptr, nullptr)

// ---- the data object ----

KtDbImpAnnotationScale::~KtDbImpAnnotationScale() = default;

// Null for a null scale, otherwise the data object that the facade owns.
KtDbImpAnnotationScale *KtDbImpAnnotationScale::of(const KtDbAnnotationScale *scale)
{
    return KtDbSystemInternals::getImpAnnotationScale(scale);
}

// The own name wins and the SCALE object is asked when there is none, the reverse of the unit
// getters, where a valid id wins. With neither name nor id the answer is eOk and name keeps what
// the caller had in it.
Tavo::ErrorStatus KtDbImpAnnotationScale::getName(KtString &name) const
{
    if (!m_name.isEmpty()) {
        name = m_name;
        return Tavo::eOk;
    }
    if (!m_scaleId.isValid())
        return Tavo::eOk;
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbScale *scale = annoScaleOpen(m_scaleId, es);
    if (!scale)
        return es;
    name = scale->scaleName();
    (void)scale->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::setName(const KtString &name)
{
    // Changes this context's own name. A collection holding the context keeps it under the key it
    // was entered with, and the SCALE object is not renamed.
    m_name = name;
    return Tavo::eOk;
}

// The address of the stub behind the scale id, as a number. Contexts with the same id answer the
// same number. As a memory address it has no meaning in another session, so it must not be stored.
long long KtDbImpAnnotationScale::uniqueIdentifier() const
{
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(
            static_cast<const void *>(static_cast<KtDbStub *>(m_scaleId))));
}

KtString KtDbImpAnnotationScale::collectionName() const
{
    return KtString(L"ACDB_ANNOTATIONSCALES");
}

Tavo::ErrorStatus KtDbImpAnnotationScale::copyFrom(const KtRxObject *other)
{
    if (const auto *scale = KtDbAnnotationScale::cast(other)) {
        const KtDbImpAnnotationScale *source = of(scale);
        // Copying from itself changes nothing and counts as success.
        if (!source || source == this)
            return Tavo::eOk;
        // The source's own values stand where its SCALE object cannot be read.
        m_drawingUnits = source->m_drawingUnits;
        // Both units are preset from the source's fields, then overwritten by its getters. The
        // getters leave their argument alone on failure, so the preset survives. Stored 1 and 50
        // with a SCALE object of 1 and 100 gives 1 and 100, or 1 and 50 when the object does not
        // open.
        m_paperUnits = source->m_paperUnits;
        (void)source->getIsTemporaryScale(m_isTemporary);
        (void)source->getDrawingUnits(m_drawingUnits);
        (void)source->getPaperUnits(m_paperUnits);
        m_isUnitScale = source->m_isUnitScale;
        KtString name;
        (void)source->getName(name);
        // The copy gets the resolved name, even when the source took it from its SCALE object, so
        // its getName needs no open afterwards. When the name could not be read, the copy's name
        // becomes empty.
        m_name = name;
        // With a valid id the copy's unit getters go on reading the SCALE object, and the units
        // copied above serve once the id is cleared.
        m_scaleId = source->m_scaleId;
        return Tavo::eOk;
    }
    if (const auto *scale = KtDbScale::cast(other)) {
        m_isTemporary = scale->isTemporaryScale();
        m_drawingUnits = scale->drawingUnits();
        m_paperUnits = scale->paperUnits();
        m_isUnitScale = scale->isUnitScale();
        m_name = scale->scaleName();
        // The data of a SCALE object names no SCALE object.
        const KtDbImpAnnotationScale *source = ktdbScaleAnnotationData(scale);
        // A null id makes the getters answer from the fields just filled. Keeping the former id
        // would make them read the units of the former SCALE object instead.
        m_scaleId = source ? source->m_scaleId : KtDbObjectId();
        return Tavo::eOk;
    }
    return Tavo::eInvalidInput;
}

// With a valid id the value comes from the SCALE object, otherwise from the field. On failure
// units is untouched, which copyFrom and addContext rely on when they preset it.
Tavo::ErrorStatus KtDbImpAnnotationScale::getPaperUnits(double &units) const
{
    if (!m_scaleId.isValid()) {
        units = m_paperUnits;
        return Tavo::eOk;
    }
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbScale *scale = annoScaleOpen(m_scaleId, es);
    if (!scale)
        return es;
    units = scale->paperUnits();
    (void)scale->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::setPaperUnits(double units)
{
    // The field alone is written. While the scale id is valid, getPaperUnits answers from the
    // SCALE object and this value does not show. The drawing units work the same way.
    m_paperUnits = units;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::getDrawingUnits(double &units) const
{
    if (!m_scaleId.isValid()) {
        units = m_drawingUnits;
        return Tavo::eOk;
    }
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbScale *scale = annoScaleOpen(m_scaleId, es);
    if (!scale)
        return es;
    units = scale->drawingUnits();
    (void)scale->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::setDrawingUnits(double units)
{
    m_drawingUnits = units;
    return Tavo::eOk;
}

// Paper units per drawing unit: 1 paper unit for 50 drawing units gives 0.02. With a valid id the
// SCALE object computes the value and the fields are not consulted.
Tavo::ErrorStatus KtDbImpAnnotationScale::getScale(double &scale) const
{
    if (m_scaleId.isValid()) {
        Tavo::ErrorStatus es = Tavo::eOk;
        KtDbScale *object = annoScaleOpen(m_scaleId, es);
        if (!object)
            return es;
        scale = object->scale();
        (void)object->close();
        return Tavo::eOk;
    }
    // Guards the division below; scale is left as it was. Drawing units of 1e-10 are refused,
    // 2e-10 still divides.
    if (std::fabs(m_drawingUnits) <= kAnnoScaleZeroUnits)
        return Tavo::eOutOfMemory;
    scale = m_paperUnits / m_drawingUnits;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::getIsTemporaryScale(bool &temporary) const
{
    // Answered from the field even when the scale id is valid, unlike the units, so it opens
    // nothing and cannot fail.
    temporary = m_isTemporary;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::setIsTemporaryScale(bool temporary)
{
    m_isTemporary = temporary;
    return Tavo::eOk;
}

bool KtDbImpAnnotationScale::matchScaleId(long long value) const
{
    return value == uniqueIdentifier();
}

KtDbAnnotationScaleViewImp::KtDbAnnotationScaleViewImp(KtDbAnnotationScale *owner)
    : KtDbImpAnnotationScale(owner)
{}

KtDbAnnotationScaleViewImp::~KtDbAnnotationScaleViewImp() = default;

// ---- the facades ----

KtDbImpAnnotationScale *KtDbSystemInternals::createAnnotationScaleImp(const KtRxClass *cls,
                                                                      KtDbAnnotationScale *scale)
{
    const KtRxClass *view = KtDbAnnotationScaleView::desc();
    // The test for a null cls matters when the view class has no descriptor yet: two nulls would
    // compare equal and every scale would get the viewport data.
    if (cls && cls == view)
        return new KtDbAnnotationScaleViewImp(scale);
    // Two nulls do match here, which gives plain data when neither cls nor the descriptor exists.
    // Any class other than these two falls through to null, and the constructor then supplies
    // plain data itself.
    if (cls == KtDbAnnotationScale::desc())
        return new KtDbImpAnnotationScale(scale);
    return nullptr;
}

KtDbImpAnnotationScale *KtDbSystemInternals::getImpAnnotationScale(const KtDbAnnotationScale *scale)
{
    return scale ? scale->m_pImp : nullptr;
}

KtDbAnnotationScale::KtDbAnnotationScale() : KtDbAnnotationScale(desc()) {}

// The class comes in as an argument because a virtual isA() called from a base constructor would
// not reach the derived class. m_pImp is never null after construction, so the forwarding methods
// below use it unchecked.
KtDbAnnotationScale::KtDbAnnotationScale(const KtRxClass *cls)
    : m_pImp(KtDbSystemInternals::createAnnotationScaleImp(cls, this))
{
    // Before the classes are registered every scale gets the plain data.
    if (!m_pImp)
        m_pImp = new KtDbImpAnnotationScale(this);
}

KtDbAnnotationScale::~KtDbAnnotationScale()
{
    // The facade is the sole owner of its data object.
    delete m_pImp;
}

Tavo::ErrorStatus KtDbAnnotationScale::copyFrom(const KtRxObject *other)
{
    return m_pImp->copyFrom(other);
}

Tavo::ErrorStatus KtDbAnnotationScale::getName(KtString &name) const
{
    return m_pImp->getName(name);
}

void KtDbAnnotationScale::setName(const KtString &name)
{
    (void)m_pImp->setName(name);
}

long long KtDbAnnotationScale::uniqueIdentifier() const
{
    return m_pImp->uniqueIdentifier();
}

KtString KtDbAnnotationScale::collectionName() const
{
    return m_pImp->collectionName();
}

Tavo::ErrorStatus KtDbAnnotationScale::getPaperUnits(double &units) const
{
    return m_pImp->getPaperUnits(units);
}

Tavo::ErrorStatus KtDbAnnotationScale::setPaperUnits(double units)
{
    return m_pImp->setPaperUnits(units);
}

Tavo::ErrorStatus KtDbAnnotationScale::getDrawingUnits(double &units) const
{
    return m_pImp->getDrawingUnits(units);
}

Tavo::ErrorStatus KtDbAnnotationScale::setDrawingUnits(double units)
{
    return m_pImp->setDrawingUnits(units);
}

Tavo::ErrorStatus KtDbAnnotationScale::getScale(double &scale) const
{
    return m_pImp->getScale(scale);
}

Tavo::ErrorStatus KtDbAnnotationScale::getIsTemporaryScale(bool &temporary) const
{
    return m_pImp->getIsTemporaryScale(temporary);
}

bool KtDbAnnotationScale::matchScaleId(long long value) const
{
    return m_pImp->matchScaleId(value);
}

KtDbObjectId KtDbAnnotationScale::scaleId() const
{
    return m_pImp->m_scaleId;
}

void KtDbAnnotationScale::setScaleId(const KtDbObjectId &id)
{
    // Switches where values come from: a valid id makes the unit getters read the SCALE object, a
    // null id returns them to the stored fields. The own name and the stored units are not
    // changed.
    m_pImp->m_scaleId = id;
}

// Passing its own descriptor is what selects the viewport data object in createAnnotationScaleImp.
KtDbAnnotationScaleView::KtDbAnnotationScaleView() : KtDbAnnotationScale(desc()) {}

KtDbAnnotationScaleView::~KtDbAnnotationScaleView() = default;

KtString KtDbAnnotationScaleView::collectionName() const
{
    return KtString(L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION");
}

// ---- the collections ----

namespace {
// These two names are also spelled out in the collectionName methods of the scales above. Both
// places must stay the same, or a context would name a collection that does not answer to it.
constexpr const wchar_t *kAscScales = L"ACDB_ANNOTATIONSCALES";
constexpr const wchar_t *kAscViews = L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION";

// The status is dropped, so an empty result stands for a null context, one without a name and one
// whose SCALE object cannot be read. Callers refuse an empty name instead of using it as a key.
KtString ascNameOf(const KtDbObjectContext *context)
{
    KtString name;
    if (context)
        (void)context->getName(name);
    return name;
}

/// The walk over a collection's map; it answers copies of the contexts.
class KtDbAnnotationScaleCollectionIterator : public KtDbObjectContextCollectionIterator
{
public:
    // Holds a reference to the collection's map, so the collection must outlive the iterator.
    // Contexts come in key order, not in the order they were added. Adding contexts during a walk
    // is harmless, but removing the one it stands on leaves the position invalid until start() is
    // called.
    explicit KtDbAnnotationScaleCollectionIterator(
            const std::map<std::wstring, KtDbObjectContext *> &contexts)
        : m_contexts(contexts), m_at(contexts.begin())
    {}

    /// The class registered as "KtDbAnnotationScaleCollectionIterator": none, so null.
    static KtRxClass *desc() { return ktrxFindClass(L"KtDbAnnotationScaleCollectionIterator"); }

    KtRxClass *isA() const override { return desc(); }

    Tavo::ErrorStatus start() override
    {
        m_at = m_contexts.begin();
        return Tavo::eOk;
    }

    bool next() override
    {
        // True means the position moved, possibly onto the end. With one context the first call
        // answers true and done() is then true; a second call answers false. Loops should
        // therefore test done().
        if (m_at == m_contexts.end())
            return false;
        ++m_at;
        return true;
    }

    bool done() const override { return m_at == m_contexts.end(); }

    Tavo::ErrorStatus getContext(KtDbObjectContext *&context) const override
    {
        // Each call makes a new object that the iterator does not keep, so it belongs to the
        // caller. Changing it leaves the collection's context alone. At the end of the walk the
        // answer is an empty scale with eOk, not null. Viewport contexts are copied into plain
        // scales too.
        auto *copy = new KtDbAnnotationScale;
        if (m_at != m_contexts.end() && m_at->second)
            (void)copy->copyFrom(m_at->second);
        context = copy;
        return Tavo::eOk;
    }

private:
    const std::map<std::wstring, KtDbObjectContext *> &m_contexts;
    std::map<std::wstring, KtDbObjectContext *>::const_iterator m_at;
};

/// The walk over the viewport collection: the same, under its own class name.
class KtDbAnnotationScaleViewCollectionIterator : public KtDbAnnotationScaleCollectionIterator
{
public:
    using KtDbAnnotationScaleCollectionIterator::KtDbAnnotationScaleCollectionIterator;

    /// The class registered as "KtDbAnnotationScaleViewCollectionIterator": none, so null.
    static KtRxClass *desc() { return ktrxFindClass(L"KtDbAnnotationScaleViewCollectionIterator"); }

    KtRxClass *isA() const override { return desc(); }
};
} // namespace

KtDbAnnotationScaleCollectionImp::~KtDbAnnotationScaleCollectionImp()
{
    // The current context may be in the map, in the retired list or in neither, as when it came
    // from the database's cannoscale(). The flag records whether one of the loops has deleted it
    // already, so that it is freed exactly once.
    bool currentHeld = false;
    for (auto &entry : m_contexts) {
        currentHeld = currentHeld || entry.second == m_pCurrent;
        delete entry.second;
    }
    for (KtDbObjectContext *context : m_retired) {
        currentHeld = currentHeld || context == m_pCurrent;
        delete context;
    }
    if (!currentHeld)
        delete m_pCurrent;
}

KtDbAnnotationScaleCollectionImp *
KtDbAnnotationScaleCollectionImp::getImpl(const KtDbObjectContextCollection *collection)
{
    const auto *own = dynamic_cast<const KtDbAnnotationScaleCollection *>(collection);
    // Null for a null collection or one of another kind.
    return own ? own->m_pImp : nullptr;
}

KtRxClass *KtDbAnnotationScaleCollectionImp::annotationContextClass() const
{
    return KtDbAnnotationScale::desc();
}

bool KtDbAnnotationScaleCollectionImp::acceptsContext(const KtDbObjectContext *context) const
{
    // Derived classes pass as well, so this collection also takes viewport scales, while the
    // viewport collection refuses plain ones. The C++ type is tested, so class registration plays
    // no part.
    return dynamic_cast<const KtDbAnnotationScale *>(context) != nullptr;
}

KtDbAnnotationScale *
KtDbAnnotationScaleCollectionImp::createAnnotation(const KtDbObjectId &id) const
{
    auto *scale = new KtDbAnnotationScale;
    // Nothing but the id is set. Name and units are read from the SCALE object when asked for. The
    // caller owns the result.
    scale->setScaleId(id);
    return scale;
}

KtRxClass *KtDbAnnotationScaleViewCollectionImp::annotationContextClass() const
{
    return KtDbAnnotationScaleView::desc();
}

bool KtDbAnnotationScaleViewCollectionImp::acceptsContext(const KtDbObjectContext *context) const
{
    return dynamic_cast<const KtDbAnnotationScaleView *>(context) != nullptr;
}

KtDbAnnotationScale *
KtDbAnnotationScaleViewCollectionImp::createAnnotation(const KtDbObjectId &id) const
{
    // It must be the viewport class, since acceptsContext of this collection would refuse a plain
    // scale.
    auto *scale = new KtDbAnnotationScaleView;
    scale->setScaleId(id);
    return scale;
}

bool KtDbAnnotationScaleCollectionImp::enterContext(KtDbObjectContext *context)
{
    const KtString name = ascNameOf(context);
    if (name.isEmpty())
        return false;
    // On true the map owns the context and the destructor deletes it. On false, for no name or a
    // name already taken, the context still belongs to the caller.
    return m_contexts.emplace(name.kwszPtr(), context).second;
}

Tavo::ErrorStatus KtDbAnnotationScaleCollectionImp::addContext(const KtDbObjectContext *context,
                                                               bool isUnitScale)
{
    if (!context || !acceptsContext(context))
        return Tavo::eInvalidInput;
    const KtString name = ascNameOf(context);
    if (name.isEmpty())
        return Tavo::eInvalidInput;
    // The first context under a name stays. A second one of that name is not taken over and no
    // SCALE object is made, though the answer is eOk. The test comes before the one for a
    // database, so it holds without one too.
    if (m_contexts.count(name.kwszPtr()) != 0)
        return Tavo::eOk;
    if (!m_pDatabase)
        return Tavo::eNoDatabase;
    KtDbDictionary *list = nullptr;
    Tavo::ErrorStatus es = m_pDatabase->getScaleListDictionary(list, KtDb::kForWrite);
    // A null list with eOk must still be an error, or the caller would believe the context was
    // added.
    if (!list)
        return es != Tavo::eOk ? es : Tavo::eNullObjectPointer;
    // The units through the context's getters: a context standing for a SCALE object (of
    // another drawing, say) gives that object's units.
    const auto *source = static_cast<const KtDbAnnotationScale *>(context);
    const KtDbImpAnnotationScale *values = KtDbImpAnnotationScale::of(source);
    // Preset from the fields in case the getters below fail, as in copyFrom.
    double drawingUnits = values->m_drawingUnits;
    double paperUnits = values->m_paperUnits;
    (void)source->getDrawingUnits(drawingUnits);
    (void)source->getPaperUnits(paperUnits);
    auto *scale = new KtDbScale;
    (void)scale->setDrawingUnits(drawingUnits);
    (void)scale->setPaperUnits(paperUnits);
    (void)scale->setIsTemporaryScale(false);
    (void)scale->setIsUnitScale(isUnitScale);
    scale->setScaleName(name.kwszPtr());
    KtDbObjectId scaleId;
    // The key "*A" asks the dictionary to generate a unique key, so the entry is not filed under
    // the scale's name. The name lives in the SCALE object itself.
    es = list->setAt(L"*A", scale, scaleId);
    if (es != Tavo::eOk) {
        // The dictionary did not take the object, so it is still owned here and is deleted. After
        // a successful setAt it belongs to the database and may only be closed.
        delete scale;
        (void)list->close();
        return es;
    }
    (void)scale->close();
    (void)list->close();
    // From now on the collection owns the context it was handed.
    auto *owned =
            const_cast<KtDbAnnotationScale *>(static_cast<const KtDbAnnotationScale *>(context));
    // Set only after the store succeeded, so a failed call leaves the caller's context unchanged.
    // From here its unit getters read the new SCALE object.
    owned->setScaleId(scaleId);
    m_contexts.emplace(name.kwszPtr(), owned);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAnnotationScaleCollectionImp::removeContext(const KtString &name)
{
    // The current context is matched by name, not by pointer, since it may be a separate object
    // that is not in the map. This happens before the lookup, so it is dropped even when the name
    // then turns out to be missing from the map.
    if (m_pCurrent && ascNameOf(m_pCurrent).compare(name) == 0) {
        if (std::find(m_retired.begin(), m_retired.end(), m_pCurrent) == m_retired.end()) {
            bool inMap = false;
            for (auto &entry : m_contexts)
                inMap = inMap || entry.second == m_pCurrent;
            // A current context in the map is left for the steps below to retire. Adding it here
            // as well would list it twice, and the destructor would delete it twice.
            if (!inMap)
                m_retired.push_back(m_pCurrent);
        }
        // The next call of currentContext asks the database again.
        m_pCurrent = nullptr;
    }
    const auto found = m_contexts.find(name.kwszPtr());
    if (found == m_contexts.end())
        return Tavo::eKeyNotFound;
    const auto *scale = dynamic_cast<const KtDbAnnotationScale *>(found->second);
    const KtDbObjectId scaleId = scale ? scale->scaleId() : KtDbObjectId();
    if (scaleId.isValid()) {
        KtDbObject *object = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, scaleId, KtDb::kForWrite);
        // The context stays in the map when its SCALE object cannot be opened for write, so the
        // collection and the drawing's scale list do not drift apart.
        if (es != Tavo::eOk)
            return es;
        (void)object->erase(true);
        (void)object->close();
    }
    // Records of annotative objects may still point at the context: it stays alive.
    m_retired.push_back(found->second);
    // This ends the validity of found, so the pointer had to be moved to the retired list first.
    m_contexts.erase(found);
    return Tavo::eOk;
}

KtDbAnnotationScaleCollection *KtDbAnnotationScaleCollection::createObject(KtDbDatabase *db)
{
    auto *collection = new KtDbAnnotationScaleCollection;
    // The constructor makes its data object without a database, and addContext answers eNoDatabase
    // until one is bound.
    collection->m_pImp->setDatabase(db);
    return collection;
}

KtRxClass *KtDbAnnotationScaleCollection::desc()
{
    return ktrxFindClass(L"KtDbAnnotationScaleCollection");
}

KtRxClass *KtDbAnnotationScaleCollection::isA() const
{
    return desc();
}

KtDbAnnotationScaleCollection::KtDbAnnotationScaleCollection()
    : m_pImp(new KtDbAnnotationScaleCollectionImp(nullptr))
{}

// Lets a derived collection supply its own data object, which this class then owns and deletes.
KtDbAnnotationScaleCollection::KtDbAnnotationScaleCollection(KtDbAnnotationScaleCollectionImp *imp)
    : m_pImp(imp)
{}

KtDbAnnotationScaleCollection::~KtDbAnnotationScaleCollection()
{
    delete m_pImp;
}

KtString KtDbAnnotationScaleCollection::name() const
{
    return KtString(kAscScales);
}

KtDbObjectContext *KtDbAnnotationScaleCollection::currentContext(const KtDbObject *object) const
{
    // Looked up on first use and then kept. The database of object is preferred to the
    // collection's own, but once a current context is set, object no longer matters. The result
    // stays owned by the collection, so callers must not delete it.
    if (!m_pImp->m_pCurrent) {
        KtDbDatabase *db = object ? object->database() : nullptr;
        if (!db)
            db = m_pImp->m_pDatabase;
        if (db)
            m_pImp->m_pCurrent = db->cannoscale();
    }
    return m_pImp->m_pCurrent;
}

Tavo::ErrorStatus KtDbAnnotationScaleCollection::setCurrentContext(const KtDbObjectContext *context)
{
    const KtString name = ascNameOf(context);
    if (!context || name.isEmpty())
        return Tavo::eInvalidInput;
    // The argument serves only for its name: a copy from an iterator named "1:10" selects the
    // collection's own "1:10".
    const auto found = m_pImp->m_contexts.find(name.kwszPtr());
    if (found == m_pImp->m_contexts.end())
        return Tavo::eKeyNotFound;
    KtDbAnnotationScale *former = m_pImp->m_pCurrent;
    // A null former counts as held, so nothing is retired for it. A former context in neither
    // container goes to the retired list, which keeps pointers handed out earlier valid and lets
    // the destructor free it.
    bool formerHeld = !former;
    for (auto &entry : m_pImp->m_contexts)
        formerHeld = formerHeld || entry.second == former;
    for (KtDbObjectContext *retired : m_pImp->m_retired)
        formerHeld = formerHeld || retired == former;
    if (!formerHeld)
        m_pImp->m_retired.push_back(former);
    m_pImp->m_pCurrent = dynamic_cast<KtDbAnnotationScale *>(found->second);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAnnotationScaleCollection::addContext(const KtDbObjectContext *context)
{
    // Scales added through this public call are not marked as unit scales.
    return m_pImp->addContext(context, false);
}

Tavo::ErrorStatus KtDbAnnotationScaleCollection::removeContext(const KtString &name)
{
    return m_pImp->removeContext(name);
}

Tavo::ErrorStatus KtDbAnnotationScaleCollection::lockContext(const KtDbObjectContext *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbAnnotationScaleCollection::unlockContext()
{
    return Tavo::eNotImplementedYet;
}

bool KtDbAnnotationScaleCollection::locked() const
{
    // A fixed answer that does not depend on lockContext or unlockContext; the viewport collection
    // answers false.
    return true;
}

KtDbObjectContext *KtDbAnnotationScaleCollection::getContext(const KtString &name) const
{
    const auto found = m_pImp->m_contexts.find(name.kwszPtr());
    // The collection's own context, not a copy as the iterator gives. The caller must not delete
    // it.
    return found != m_pImp->m_contexts.end() ? found->second : nullptr;
}

bool KtDbAnnotationScaleCollection::hasContext(const KtString &name) const
{
    return m_pImp->m_contexts.count(name.kwszPtr()) != 0;
}

KtDbObjectContextCollectionIterator *KtDbAnnotationScaleCollection::newIterator() const
{
    return new KtDbAnnotationScaleCollectionIterator(m_pImp->m_contexts);
}

KtDbAnnotationScaleViewCollection *KtDbAnnotationScaleViewCollection::createObject(KtDbDatabase *db)
{
    auto *collection = new KtDbAnnotationScaleViewCollection;
    collection->m_pImp->setDatabase(db);
    return collection;
}

KtDbAnnotationScaleViewCollection::KtDbAnnotationScaleViewCollection()
    : KtDbAnnotationScaleCollection(new KtDbAnnotationScaleViewCollectionImp(nullptr))
{}

KtDbObjectContextCollectionIterator *KtDbAnnotationScaleViewCollection::newIterator() const
{
    return new KtDbAnnotationScaleViewCollectionIterator(m_pImp->m_contexts);
}

KtRxClass *KtDbAnnotationScaleViewCollection::desc()
{
    return ktrxFindClass(L"KtDbAnnotationScaleViewCollection");
}

KtRxClass *KtDbAnnotationScaleViewCollection::isA() const
{
    return desc();
}

KtString KtDbAnnotationScaleViewCollection::name() const
{
    return KtString(kAscViews);
}

bool KtDbAnnotationScaleViewCollection::locked() const
{
    return false;
}
