// Hyperlinks of entities, read from and written to their "PE_URL" extended data.

#include "KtDbHyperlink.h"

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbObject.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cwchar>

// Keeps the hyperlinks of an entity as a flat chain of extended data groups and turns that chain
// into a collection and back. Reading goes from the protocol extension's methods through
// getHyperlinks, which calls readNextUrl until the chain ends; writing goes through addNextUrl,
// whose group order readNextUrl expects. The extension is one shared object held in
// g_pEntityHyperlinkPE. The classes must be initialized before addExtensions attaches it to the
// entity class, and removeExtensions detaches it before deleting it.
KTRX_DEFINE_CLASS(KtDbEntityHyperlinkPE, KtRxObject, L"AcDbEntityHyperlinkPE", L"VuRuVuvuvu", 0, 0,
                  0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbSubHyperlink, KtRxObject, L"KtDbSubHyperlink", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace {

/// The implementation attached to the entity class, while it is.
KtDbImpEntityHyperlinkPE *g_pEntityHyperlinkPE = nullptr;

KtDbImpHyperlink hlMake(const wchar_t *name, const wchar_t *description, const wchar_t *subLocation)
{
    KtDbImpHyperlink link;
    link.setName(name);
    link.setDescription(description);
    link.setSubLocation(subLocation);
    return link;
}

const wchar_t *hlText(const resbuf *rb)
{
    // A null string reads as an empty one, so the result can be assigned to a KtString directly.
    return rb->resval.rstring ? rb->resval.rstring : L"";
}

bool hlIsOpenBrace(const resbuf *rb)
{
    // Code 1002 also marks the closing brace, so the text has to be compared too.
    return rb->restype == 1002 && rb->resval.rstring && std::wcscmp(rb->resval.rstring, L"{") == 0;
}

} // namespace

// ---- Values and collections ---------------------------------------------------------------------

KtDbHyperlink::~KtDbHyperlink() = default;

// The description wins; failing that, name and sub-location are joined, so "a.dwg" with "View1"
// shows as "a.dwg - View1"; failing that, the name stands alone. The pointer leads into a member
// string and holds until that string changes.
const wchar_t *KtDbImpHyperlink::getDisplayString() const
{
    if (!m_description.isEmpty())
        return m_description.kwszPtr();
    if (!m_subLocation.isEmpty()) {
        // The joined text needs a member to live in, since a local string would be gone on return.
        // The next call builds it afresh.
        m_display = m_name;
        m_display.append(L" - ");
        m_display.append(m_subLocation);
        return m_display.kwszPtr();
    }
    return m_name.kwszPtr();
}

KtDbHyperlink *newKtDbHyperlink()
{
    return new KtDbImpHyperlink;
}

KtDbHyperlinkCollection::~KtDbHyperlinkCollection() = default;

void KtDbImpHyperlinkCollection::addHead(const wchar_t *name, const wchar_t *description,
                                         const wchar_t *subLocation)
{
    m_links.insertAt(0, hlMake(name, description, subLocation));
}

void KtDbImpHyperlinkCollection::addTail(const wchar_t *name, const wchar_t *description,
                                         const wchar_t *subLocation)
{
    m_links.push_back(hlMake(name, description, subLocation));
}

void KtDbImpHyperlinkCollection::addAt(int index, const wchar_t *name, const wchar_t *description,
                                       const wchar_t *subLocation)
{
    // An index equal to the length is allowed and appends; one beyond it is ignored without
    // notice.
    if (index < 0 || index > m_links.length())
        return;
    m_links.insertAt(index, hlMake(name, description, subLocation));
}

void KtDbImpHyperlinkCollection::removeHead()
{
    removeAt(0);
}

void KtDbImpHyperlinkCollection::removeTail()
{
    // On an empty collection this asks for index -1, which removeAt ignores.
    removeAt(m_links.length() - 1);
}

void KtDbImpHyperlinkCollection::removeAt(int index)
{
    if (index < 0 || index >= m_links.length())
        return;
    m_links.removeAt(index);
}

KtDbHyperlink *KtDbImpHyperlinkCollection::item(int index) const
{
    if (index < 0 || index >= m_links.length())
        return nullptr;
    // The pointer leads into the array's own storage, so it must not be kept across calls that add
    // or remove links.
    return &m_links[index];
}

// ---- Extended data ------------------------------------------------------------------------------

namespace xdata {

// Links the new node in behind tail and keeps whatever followed tail. Although tail is a reference
// it is not moved: the caller does that. With a null tail the node comes back unlinked, and null
// means that no node could be made.
resbuf *addString(resbuf *&tail, int code, const wchar_t *text)
{
    resbuf *rb = ktutNewRb(code);
    if (!rb)
        return nullptr;
    ktutBuildRbString(rb, text ? text : L"");
    if (tail) {
        rb->rbnext = tail->rbnext;
        tail->rbnext = rb;
    }
    return rb;
}

// Writes one link as eight groups: 1000 name, 1002 "{", 1000 description, 1000 sub-location, 1002
// "{", 1071 flags, and two 1002 "}". The tail ends on the last one, so the next link can be added
// with the same variable.
void addNextUrl(resbuf *&tail, const KtDbHyperlink *link)
{
    if (!tail || !link)
        return;

    // The order of this table is the stored format. readNextUrl tells the texts apart by position,
    // so a change here needs the same change there.
    const struct
    {
        int code;
        const wchar_t *text;
    } texts[] = {{1000, link->name()},
                 {1002, L"{"},
                 {1000, link->description()},
                 {1000, link->subLocation()},
                 {1002, L"{"}};

    for (const auto &group : texts) {
        resbuf *rb = addString(tail, group.code, group.text);
        // A failed allocation ends the link early; the nodes already written stay linked in the
        // chain, which remains releasable as a whole.
        if (!rb)
            return;
        tail = rb;
    }
    resbuf *flags = ktutNewRb(1071);
    if (!flags)
        return;
    flags->resval.rlong = link->flags();
    flags->rbnext = tail->rbnext;
    tail->rbnext = flags;
    tail = flags;
    for (int i = 0; i < 2; ++i) {
        resbuf *rb = addString(tail, 1002, L"}");
        if (!rb)
            return;
        tail = rb;
    }
}

// Reads one link and leaves the cursor at the first group after it, or at null when the chain is
// used up. Texts and flags that are missing keep the values passed in, so callers hand in empty
// strings and 0.
bool readNextUrl(resbuf *&cursor, KtString &name, KtString &description, KtString &subLocation,
                 std::int32_t &flags)
{
    if (!cursor)
        return false;
    if (cursor->restype != 1000) {
        // Clearing the cursor makes the end final: a link has to start with a 1000 group, and
        // nothing after this point can be read as one.
        cursor = nullptr;
        return false;
    }
    name = hlText(cursor);
    cursor = cursor->rbnext;
    if (!cursor || cursor->restype != 1002)
        return true;
    cursor = cursor->rbnext;
    if (!cursor)
        return false;
    // A single text inside the braces is taken as the description; a second one right after it is
    // the sub-location.
    if (cursor->restype == 1000) {
        description = hlText(cursor);
        cursor = cursor->rbnext;
        if (!cursor)
            return false;
        if (cursor->restype == 1000) {
            subLocation = hlText(cursor);
            cursor = cursor->rbnext;
            if (!cursor)
                return false;
        }
    }
    if (hlIsOpenBrace(cursor)) {
        cursor = cursor->rbnext;
        if (!cursor)
            return false;
        // Only a 32-bit group holds the flags; another one leaves them as they are.
        if (cursor->restype == 1071)
            flags = cursor->resval.rlong;
        // The group inside the inner braces is passed whatever its code is. The closing braces are
        // skipped by position, and a chain that ends before them still counts as a read link.
        cursor = cursor->rbnext;
        if (cursor)
            cursor = cursor->rbnext; // the "}" of the flags
    }
    if (cursor)
        cursor = cursor->rbnext; // the "}" of the hyperlink
    return true;
}

void getHyperlinks(KtDbObject *object, KtDbHyperlinkCollection *collection, bool oneOnly)
{
    if (!object || !collection)
        return;
    // The chain belongs to this function and is released at the end, after the texts have been
    // copied into the collection.
    resbuf *chain = object->xData(APPNAME);
    if (!chain)
        return;
    // The first group carries the application name, so the links start at the second.
    resbuf *cursor = chain->rbnext;
    while (cursor) {
        KtString name;
        KtString description;
        KtString subLocation;
        std::int32_t flags = 0;
        // A broken link ends the reading, but the links added before it stay in the collection.
        if (!readNextUrl(cursor, name, description, subLocation, flags))
            break;
        collection->addTail(name.kwszPtr(), description.kwszPtr(), subLocation.kwszPtr());
        // addTail has no argument for the flags, so they are set on the entry it has just
        // appended.
        if (KtDbHyperlink *last = collection->item(collection->count() - 1))
            last->setFlags(flags);
        if (oneOnly)
            break;
    }
    (void)ktutRelRb(chain);
}

} // namespace xdata

// ---- The protocol extension ---------------------------------------------------------------------

KtDbEntityHyperlinkPE::~KtDbEntityHyperlinkPE() = default;

void KtDbEntityHyperlinkPE::rxInitExtensions()
{
    KtDbEntityHyperlinkPE::rxInit();
    KtDbSubHyperlink::rxInit();
}

void KtDbEntityHyperlinkPE::addExtensions()
{
    // A second call does nothing, and neither does one made before the class descriptors exist,
    // which is why rxInitExtensions has to run earlier.
    if (g_pEntityHyperlinkPE || !KtDbEntity::desc() || !KtDbEntityHyperlinkPE::desc())
        return;
    g_pEntityHyperlinkPE = new KtDbImpEntityHyperlinkPE;
    KtDbEntity::desc()->addX(KtDbEntityHyperlinkPE::desc(), g_pEntityHyperlinkPE);
}

void KtDbEntityHyperlinkPE::removeExtensions()
{
    if (!g_pEntityHyperlinkPE)
        return;
    (void)KtDbEntity::desc()->delX(KtDbEntityHyperlinkPE::desc());
    delete g_pEntityHyperlinkPE;
    // The null pointer lets a later addExtensions attach a new object.
    g_pEntityHyperlinkPE = nullptr;
}

// On eOk the caller owns the collection and deletes it, also when it is empty because the object
// has no links. On an error it is null.
Tavo::ErrorStatus KtDbImpEntityHyperlinkPE::getHyperlinkCollection(
        KtDbObject *object, KtDbHyperlinkCollection *&collection, bool oneOnly, bool)
{
    collection = nullptr;
    if (!object)
        return Tavo::eNullObjectPointer;
    if (!object->isReadEnabled())
        return Tavo::eNotOpenForRead;
    collection = new KtDbImpHyperlinkCollection;
    xdata::getHyperlinks(object, collection, oneOnly);
    return Tavo::eOk;
}

// Gathers the links of several objects in one collection, in the order of the ids. Objects that
// cannot be opened are skipped, and the result is eOk regardless.
Tavo::ErrorStatus KtDbImpEntityHyperlinkPE::getHyperlinkCollection(
        const KtArray<KtDbObjectId> &ids, KtDbHyperlinkCollection *&collection, bool oneOnly, bool)
{
    collection = new KtDbImpHyperlinkCollection;
    for (int i = 0; i < ids.length(); ++i) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, ids[i], KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        const int before = collection->count();
        xdata::getHyperlinks(object, collection, oneOnly);
        (void)object->close();
        // The count before the object tells whether it added something: an object without links
        // does not end the search for the single link wanted.
        if (oneOnly && collection->count() > before)
            break;
    }
    return Tavo::eOk;
}

// Replaces the stored links by those of the collection. Nothing is merged with the old ones, so a
// caller that adds a link has to read the collection first.
Tavo::ErrorStatus
KtDbImpEntityHyperlinkPE::setHyperlinkCollection(KtDbObject *object,
                                                 KtDbHyperlinkCollection *collection)
{
    if (!object)
        return Tavo::eNullObjectPointer;
    if (!object->isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    // Extended data belongs to a registered application name, so the name is entered in the table
    // before the data is set. An object outside a database skips this step.
    if (KtDbDatabase *db = object->database()) {
        KtDbRegAppTable *table = nullptr;
        if (db->getRegAppTable(table, KtDb::kForWrite) == Tavo::eOk && table) {
            if (!table->has(xdata::APPNAME)) {
                auto *record = new KtDbRegAppTableRecord;
                KtDbObjectId id;
                // A record that the table accepted is closed; one that was refused still belongs
                // to this function and is deleted.
                if (record->setName(xdata::APPNAME) == Tavo::eOk
                    && table->add(id, record) == Tavo::eOk)
                    (void)record->close();
                else
                    delete record;
            }
            (void)table->close();
        }
    }
    resbuf *chain = ktutNewRb(1001);
    if (!chain)
        return Tavo::eOutOfMemory;
    ktutBuildRbString(chain, xdata::APPNAME);
    // The chain opens with the application name, which is what getHyperlinks skips. With a null or
    // empty collection it consists of that group alone.
    resbuf *tail = chain;
    for (int i = 0; collection && i < collection->count(); ++i)
        xdata::addNextUrl(tail, collection->item(i));
    const Tavo::ErrorStatus es = object->setXData(chain);
    (void)ktutRelRb(chain);
    return es;
}

// Counts by building the full collection and deleting it again. After an error the pointer is
// null, so the count stays 0 and the delete has no effect.
Tavo::ErrorStatus KtDbImpEntityHyperlinkPE::getHyperlinkCount(KtDbObject *object, unsigned &count,
                                                              bool ignoreNested)
{
    count = 0;
    KtDbHyperlinkCollection *collection = nullptr;
    const Tavo::ErrorStatus es = getHyperlinkCollection(object, collection, false, ignoreNested);
    if (collection)
        count = static_cast<unsigned>(collection->count());
    delete collection;
    return es;
}

Tavo::ErrorStatus KtDbImpEntityHyperlinkPE::getHyperlinkCount(const KtArray<KtDbObjectId> &ids,
                                                              unsigned &count, bool ignoreNested)
{
    count = 0;
    for (int i = 0; i < ids.length(); ++i) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, ids[i], KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        // Counted into a variable of its own, because the single-object form sets its count to 0
        // at the start and would wipe the sum.
        unsigned one = 0;
        if (getHyperlinkCount(object, one, ignoreNested) == Tavo::eOk)
            count += one;
        (void)object->close();
    }
    return Tavo::eOk;
}

// Reads the first link at most. An object without the data, or with just the application name,
// gives eBadDxfSequence and not eOk, so callers must tell this status from a real failure.
Tavo::ErrorStatus KtDbImpEntityHyperlinkPE::hasHyperlink(KtDbObject *object, bool &has, bool)
{
    has = false;
    if (!object)
        return Tavo::eNullObjectPointer;
    if (!object->isReadEnabled())
        return Tavo::eNotOpenForRead;
    resbuf *chain = object->xData(xdata::APPNAME);
    if (!chain || !chain->rbnext) {
        (void)ktutRelRb(chain);
        return Tavo::eBadDxfSequence;
    }
    resbuf *cursor = chain->rbnext;
    KtString name;
    KtString description;
    KtString subLocation;
    std::int32_t flags = 0;
    has = xdata::readNextUrl(cursor, name, description, subLocation, flags);
    (void)ktutRelRb(chain);
    return Tavo::eOk;
}

// Stops at the first object for which the single form returns eOk and takes has from it. Objects
// without hyperlink data are passed over, and when none is left the result is eBadDxfSequence.
Tavo::ErrorStatus KtDbImpEntityHyperlinkPE::hasHyperlink(const KtArray<KtDbObjectId> &ids,
                                                         bool &has, bool ignoreNested)
{
    has = false;
    for (int i = 0; i < ids.length(); ++i) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, ids[i], KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        const Tavo::ErrorStatus es = hasHyperlink(object, has, ignoreNested);
        (void)object->close();
        if (es == Tavo::eOk)
            return Tavo::eOk;
    }
    return Tavo::eBadDxfSequence;
}

// ---- The rest -----------------------------------------------------------------------------------

KtDbSubHyperlink::~KtDbSubHyperlink() = default;
