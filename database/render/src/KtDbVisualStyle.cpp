// The visual style object: its facade, its properties and its place among the drawing's objects.

#include "KtDbVisualStyle.h"

#include "KtDbAbstractViewTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpVisualStyle.h"
#include "KtDbLayout.h"
#include "KtDbRxInitCallback.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewInfo.h"
#include "KtDbViewTable.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

// Handed to the class definition below as its creation function. The object comes from the default
// constructor, so it already has its implementation attached, and the caller takes ownership of
// it.
KtRxObject *makeKtDbVisualStyle()
{
    return new KtDbVisualStyle;
}

// The seam of view and viewport records: the type of the visual style of id, -1 when it does
// not open as one.
int visualStyleTypeOfId(KtDbObjectId id)
{
    // Both the status and the pointer are tested, so an id that is null, erased or otherwise
    // refused ends in -1 without anything to close.
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return -1;
    // Stays -1 when the id opens as some other class: a layout's id opens, fails the cast, is
    // closed and still answers -1.
    int type = -1;
    if (const KtDbVisualStyle *style = KtDbVisualStyle::cast(object))
        type = static_cast<int>(style->type());
    (void)object->close();
    return type;
}

} // namespace

// The registered class name is the same string that dxfOutFields writes as the subclass marker and
// dxfInFields looks for. It differs from the C++ name, so renaming the C++ class must not change
// it.
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbVisualStyle, KtDbObject, L"AcDbVisualStyle", L"AcDbObject", 26,
                                0, 4095, makeKtDbVisualStyle, L"VISUALSTYLE", L"VuzoduDED Classes")

void ktdbVisualStylesStartUp()
{
    // View and viewport records reach the style type through this function pointer. Until it is
    // set here they have no way to this lookup.
    ktdbViewVisualStyleType = visualStyleTypeOfId;
}

void ktdbVisualStylesShutDown()
{
    // Cleared only while it still points to the function installed at start-up; a different
    // function put there in the meantime stays in place.
    if (ktdbViewVisualStyleType == visualStyleTypeOfId)
        ktdbViewVisualStyleType = nullptr;
}

// ---- The facade ---------------------------------------------------------------------------------

KtDbVisualStyle::KtDbVisualStyle() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with null internals first, since the implementation needs the finished
    // base as its facade. Every forwarding method below depends on this attachment.
    KtDbSystemInternals::setImpObject(this, new KtDbImpVisualStyle(this));
}

// Attaches no implementation itself: the token goes straight to the base. Until one is attached,
// the forwarding methods must not be called.
KtDbVisualStyle::KtDbVisualStyle(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbVisualStyle::~KtDbVisualStyle() = default;

KtDbImpVisualStyle *KtDbVisualStyle::imp() const
{
    // The cast is unchecked and relies on the attached implementation being a KtDbImpVisualStyle.
    // The const is removed for the lookup, so even const methods get a pointer through which the
    // object could be changed.
    return static_cast<KtDbImpVisualStyle *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbVisualStyle *>(this)));
}

// As in the other trait setters here, the implementation's result is dropped and the caller gets
// eOk. A caller who must know whether a value was taken reads it back with trait().
Tavo::ErrorStatus KtDbVisualStyle::setTrait(Property property, const KtGiVariant *value,
                                            Operation operation)
{
    (void)imp()->setTrait(property, value, operation);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVisualStyle::setTrait(Property property, int value, Operation operation)
{
    (void)imp()->setTrait(property, value, operation);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVisualStyle::setTrait(Property property, bool value, Operation operation)
{
    (void)imp()->setTrait(property, value, operation);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVisualStyle::setTrait(Property property, double value, Operation operation)
{
    (void)imp()->setTrait(property, value, operation);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVisualStyle::setTrait(Property property, double red, double green,
                                            double blue, Operation operation)
{
    (void)imp()->setTrait(property, red, green, blue, operation);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVisualStyle::setTrait(Property property, const KtCmColor *value,
                                            Operation operation)
{
    (void)imp()->setTrait(property, value, operation);
    return Tavo::eOk;
}

const KtGiVariant &KtDbVisualStyle::trait(Property property, Operation *operation) const
{
    // Returns a reference to the value the implementation points at, not a copy. Code that changes
    // the style while still needing the old value copies it first, as setFiledType does.
    return *imp()->trait(property, operation);
}

Tavo::ErrorStatus KtDbVisualStyle::setTraitFlag(Property property, unsigned int bits, bool on)
{
    (void)imp()->setTraitFlag(property, bits, on);
    return Tavo::eOk;
}

bool KtDbVisualStyle::traitFlag(Property property, unsigned int bits) const
{
    return imp()->traitFlag(property, bits);
}

KtGiVisualStyle::Type KtDbVisualStyle::type() const
{
    return imp()->type();
}

Tavo::ErrorStatus KtDbVisualStyle::setType(KtGiVisualStyle::Type type)
{
    (void)imp()->setType(type);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVisualStyle::setType(int type)
{
    // The number is converted without a range check, so the caller answers for passing a value of
    // the enumeration.
    return setType(static_cast<KtGiVisualStyle::Type>(type));
}

const KtGiFaceStyle &KtDbVisualStyle::faceStyle() const
{
    // imp() yields a non-const pointer even in a const method. The cast makes the call go through
    // a const view of the value part, away from the access that filing uses to alter the style
    // parts in place. The edge and display getters do the same.
    return static_cast<const KtGiImpVisualStyle *>(imp())->faceStyle();
}

Tavo::ErrorStatus KtDbVisualStyle::setFaceStyle(const KtGiFaceStyle &style)
{
    imp()->setFaceStyle(style);
    return Tavo::eOk;
}

const KtGiEdgeStyle &KtDbVisualStyle::edgeStyle() const
{
    return static_cast<const KtGiImpVisualStyle *>(imp())->edgeStyle();
}

Tavo::ErrorStatus KtDbVisualStyle::setEdgeStyle(const KtGiEdgeStyle &style)
{
    imp()->setEdgeStyle(style);
    return Tavo::eOk;
}

const KtGiDisplayStyle &KtDbVisualStyle::displayStyle() const
{
    return static_cast<const KtGiImpVisualStyle *>(imp())->displayStyle();
}

Tavo::ErrorStatus KtDbVisualStyle::setDisplayStyle(const KtGiDisplayStyle &style)
{
    imp()->setDisplayStyle(style);
    return Tavo::eOk;
}

const wchar_t *KtDbVisualStyle::description() const
{
    imp()->assertReadEnabled();
    // The pointer is borrowed from a string object: the caller must not free it and copies the
    // text if it has to outlast a change of the description.
    return imp()->description().kwszPtr();
}

Tavo::ErrorStatus KtDbVisualStyle::setDescription(const wchar_t *description)
{
    // Null is refused before write access is asserted, so a rejected call leaves the object's
    // modification state alone. An empty string is accepted.
    if (!description)
        return Tavo::eInvalidInput;
    (void)imp()->assertWriteEnabled(true, true);
    imp()->setDescription(description);
    return Tavo::eOk;
}

bool KtDbVisualStyle::isInternalUseOnly() const
{
    return imp()->isInternalUseOnly();
}

void KtDbVisualStyle::setInternalUseOnly(bool internalUseOnly)
{
    imp()->setInternalUseOnly(internalUseOnly);
}

Tavo::ErrorStatus KtDbVisualStyle::copyTo(KtGiVisualStyle *style) const
{
    return imp()->copyTo(style);
}

Tavo::ErrorStatus KtDbVisualStyle::copyFrom(const KtGiVisualStyle *style)
{
    return imp()->copyFrom(style);
}

std::uint32_t KtDbVisualStyle::setAttributes(KtGiDrawableTraits *traits)
{
    return imp()->setAttributes(traits);
}

void KtDbVisualStyle::setGsNode(KtGsNode *node)
{
    imp()->setGsNode(node);
}

KtGsNode *KtDbVisualStyle::gsNode() const
{
    return imp()->gsNode();
}

KtGiDrawable *KtDbVisualStyle::drawable()
{
    return imp()->drawable();
}

Tavo::ErrorStatus KtDbVisualStyle::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbVisualStyle::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbVisualStyle::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbVisualStyle::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbVisualStyle::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                    KtDbObject *&replaceObj,
                                                    KtDbObjectId &replaceId, bool &exchangeXData)
{
    return imp()->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

// ---- The implementation ---------------------------------------------------------------------------

KtDbImpVisualStyle::KtDbImpVisualStyle(KtDbObject *facade) : KtDbImpObject(facade) {}

// The implementation owns the result buffer chain m_priorRoundTrip, and the whole chain is
// released with it.
KtDbImpVisualStyle::~KtDbImpVisualStyle()
{
    (void)ktutRelRb(m_priorRoundTrip);
}

KtDbImpVisualStyle *KtDbImpVisualStyle::of(const KtDbVisualStyle *style)
{
    // Same lookup as imp(), for code that holds a style pointer which may be null; null gives
    // null.
    return style ? static_cast<KtDbImpVisualStyle *>(
                   KtDbSystemInternals::getImpObject(const_cast<KtDbVisualStyle *>(style)))
                 : nullptr;
}

KtGiDrawable *KtDbImpVisualStyle::drawable()
{
    return facade();
}

std::uint32_t KtDbImpVisualStyle::setAttributes(KtGiDrawableTraits *)
{
    return 0;
}

void KtDbImpVisualStyle::setGsNode(KtGsNode *) {}

KtGsNode *KtDbImpVisualStyle::gsNode() const
{
    return nullptr;
}

bool KtDbImpVisualStyle::isInternalUseOnly() const
{
    assertReadEnabled();
    return m_internalUseOnly;
}

// Write access is asserted before the member changes. Filing assigns m_internalUseOnly directly,
// having made the same assertion at the start of its read.
void KtDbImpVisualStyle::setInternalUseOnly(bool internalUseOnly)
{
    (void)assertWriteEnabled(true, true);
    m_internalUseOnly = internalUseOnly;
}

Tavo::ErrorStatus KtDbImpVisualStyle::copyTo(KtGiVisualStyle *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpVisualStyle::copyFrom(const KtGiVisualStyle *)
{
    return Tavo::eNotImplementedYet;
}

// A style does not hold its own name: it is the key under which the owning dictionary lists this
// object. eOk does not promise a name. If the owner cannot be opened, is no dictionary or has no
// key for the object, the argument is left as it came in.
Tavo::ErrorStatus KtDbImpVisualStyle::name(KtString &name) const
{
    const KtDbObjectId owner = ownerId();
    if (owner.isErased())
        return Tavo::eInvalidOwnerObject;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus opened = ktdbOpenKtDbObject(object, owner, KtDb::kForRead);
    // Kept apart from object, because the dictionary may be reached without having been opened
    // here, and the close below depends on that difference.
    const KtDbObject *dictionaryObject = opened == Tavo::eOk ? object : nullptr;
    // A save's walk of the dictionary holds it open for write: the key is read from it as it is.
    if (opened == Tavo::eWasOpenForWrite || opened == Tavo::eWasOpenForNotify)
        dictionaryObject = static_cast<KtDbStub *>(owner)->object();
    if (const KtDbDictionary *dictionary = KtDbDictionary::cast(dictionaryObject)) {
        // A local key keeps a failed lookup from touching the caller's string.
        KtString key;
        if (dictionary->nameAt(objectId(), key) == Tavo::eOk)
            name = key;
    }
    // Closes only what this method opened. A dictionary taken from its stub belongs to whoever has
    // it open for write, and closing it here would end that session.
    if (opened == Tavo::eOk && object)
        (void)object->close();
    return Tavo::eOk;
}

bool KtDbImpVisualStyle::isAnonimousVisualStyle() const
{
    KtString key;
    // The empty test covers the case where name() returns eOk without having found a key.
    if (name(key) != Tavo::eOk || key.isEmpty())
        return false;
    const wchar_t *text = key.kwszPtr();
    // A key such as *X1 is anonymous, X1 is not; only the first character counts.
    return text && text[0] == L'*';
}

namespace {

// The visual style of every record of the table (a viewport or view table) refers to id.
bool visualStyleTableRefers(KtDbSymbolTable *table, KtDbObjectId id)
{
    // Takes over a table the caller has opened: it is closed before the return, so callers must
    // not close it again.
    if (!table)
        return false;
    bool found = false;
    KtDbSymbolTableIterator *it = nullptr;
    if (table->newIterator(it) == Tavo::eOk && it) {
        for (; !found && !it->done(); it->step()) {
            KtDbSymbolTableRecord *record = nullptr;
            // A record that does not open counts as not referring. The step sits in the loop
            // header, so continue still moves on.
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            if (const auto *view = KtDbAbstractViewTableRecord::cast(record))
                found = view->visualStyle() == id;
            (void)record->close();
        }
        // The iterator belongs to this function and goes before the table it walks is closed.
        delete it;
    }
    (void)table->close();
    return found;
}

// A paper-space viewport of the layout, or its shade plot, refers to id.
bool visualStyleLayoutRefers(KtDbLayout *layout, KtDbObjectId id)
{
    // Compared first because it needs no further object to be opened.
    if (layout->shadePlotId() == id)
        return true;
    KtArray<KtDbObjectId> viewports = layout->getViewportArray();
    for (int i = 0; i < viewports.length(); ++i) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, viewports[i], KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        // The answer is held in a local so that the viewport is closed before the function
        // returns.
        bool found = false;
        if (const KtDbViewport *viewport = KtDbViewport::cast(object))
            found = viewport->visualStyle() == id;
        (void)object->close();
        if (found)
            return true;
    }
    return false;
}

} // namespace

// Searches the viewport table, the view table and then the layouts, stopping at the first
// reference. Objects that cannot be opened are passed over, so false means that no reference was
// found among those that could be read.
bool KtDbImpVisualStyle::doesVisualStyleHaveReferences(KtDbDatabase *db, KtDbObjectId id)
{
    if (!db)
        return false;
    KtDbViewportTable *viewports = nullptr;
    // The helper runs only after a successful open, which is also the only case in which there is
    // a table for it to close.
    if (db->getSymbolTable(viewports, KtDb::kForRead) == Tavo::eOk
        && visualStyleTableRefers(viewports, id))
        return true;
    KtDbViewTable *views = nullptr;
    if (db->getSymbolTable(views, KtDb::kForRead) == Tavo::eOk && visualStyleTableRefers(views, id))
        return true;
    KtDbDictionary *layouts = nullptr;
    // Both tables have been ruled out by now, so without a layout dictionary the answer is false.
    if (db->getLayoutDictionary(layouts, KtDb::kForRead) != Tavo::eOk || !layouts)
        return false;
    bool found = false;
    KtDbDictionaryIterator *it = layouts->newIterator();
    // The iterator may be null; then the loop is skipped, and deleting a null pointer below does
    // nothing.
    for (; it && !found && !it->done(); it->next()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        if (KtDbLayout *layout = KtDbLayout::cast(object))
            found = visualStyleLayoutRefers(layout, id);
        (void)object->close();
    }
    delete it;
    (void)layouts->close();
    return found;
}
