// The layer filter tree, its storage under the layer table and the conversion of the older flat
// filter list.

#include "KtLyLayerFilter.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayerTableRecordImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecDxfFiler.h"
#include "KtDbXrecord.h"
#include "KtLyLayerFilterExprImp.h"
#include "KtLyLayerFilterImp.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

const wchar_t *const kLayerFilterClassName = L"AcLyLayerFilter";
const wchar_t *const kLayerGroupClassName = L"AcLyLayerGroup";

KtRxObject *lyMakeLayerFilterObject()
{
    return makeKtLyLayerFilter();
}

KtRxObject *lyMakeLayerGroupObject()
{
    return makeKtLyLayerGroup();
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtLyLayerFilter, KtRxObject, kLayerFilterClassName, L"VuRuVuvuvu",
                                0, 0, 0, lyMakeLayerFilterObject, kLayerFilterClassName, L"")
KTRX_DEFINE_CLASS(
        KtLyRootFilter, KtLyLayerFilter, L"KtLyRootFilter", kLayerFilterClassName, 0, 0, 0,
        []() -> KtRxObject * { return makeKtLyRootFilter(); }, nullptr, nullptr)
KTRX_DEFINE_CLASS(
        KtLyInUseFilter, KtLyLayerFilter, L"KtLyInUseFilter", kLayerFilterClassName, 0, 0, 0,
        []() -> KtRxObject * { return makeKtLyInUseFilter(); }, nullptr, nullptr)
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtLyLayerGroup, KtLyLayerFilter, kLayerGroupClassName,
                                kLayerFilterClassName, 0, 0, 0, lyMakeLayerGroupObject,
                                kLayerGroupClassName, L"")

namespace {

const wchar_t *const kFilterTreeKey = L"ACLYDICTIONARY";
const wchar_t *const kFlatFiltersKey = L"ACAD_LAYERFILTERS";

KtLyGroupFilterImp *groupImp(const KtLyLayerFilter *filter)
{
    return static_cast<KtLyGroupFilterImp *>(filter->imp());
}

bool parentPasses(const KtLyLayerFilter *filter, KtDbLayerTableRecord *layer)
{
    const KtLyLayerFilter *parent = filter->parent();
    return !parent || parent->filter(layer);
}

} // namespace

// ---- Filters ---------------------------------------------------------------------------------

KtLyLayerFilterImp::~KtLyLayerFilterImp()
{
    // Each nested filter once, also when it was added twice.
    for (int i = 0; i < m_nested.length(); ++i) {
        bool earlier = false;
        for (int j = 0; j < i && !earlier; ++j)
            earlier = m_nested[j] == m_nested[i];
        if (!earlier)
            delete m_nested[i];
    }
    delete m_pTree;
}

bool KtLyLayerFilterImp::isValidName(const wchar_t *name)
{
    return name && std::wcslen(name) <= 254 && std::wcspbrk(name, L"<>/\\\":;*+?|,") == nullptr;
}

KtLyLayerFilter::KtLyLayerFilter() : m_pImp(new KtLyLayerFilterImp) {}

KtLyLayerFilter::KtLyLayerFilter(KtLySystemInternals *) {}

KtLyLayerFilter::~KtLyLayerFilter()
{
    delete m_pImp;
}

void KtLyLayerFilter::setImp(KtLyLayerFilterImp *imp)
{
    delete m_pImp;
    m_pImp = imp;
}

const wchar_t *KtLyLayerFilter::name() const
{
    return m_pImp->m_name.kwszPtr() ? m_pImp->m_name.kwszPtr() : L"";
}

Tavo::ErrorStatus KtLyLayerFilter::setName(const wchar_t *name)
{
    if (!KtLyLayerFilterImp::isValidName(name))
        return Tavo::eInvalidInput;
    m_pImp->m_name = name;
    return Tavo::eOk;
}

bool KtLyLayerFilter::allowRename() const
{
    return true;
}

Tavo::ErrorStatus KtLyLayerFilter::getImages(void *&imageList, unsigned int &expanded,
                                             unsigned int &collapsed) const
{
    imageList = nullptr;
    expanded = 29;
    collapsed = 30;
    return Tavo::eOk;
}

KtLyLayerFilter *KtLyLayerFilter::parent() const
{
    return m_pImp->m_pParent;
}

const KtArray<KtLyLayerFilter *> &KtLyLayerFilter::getNestedFilters() const
{
    return m_pImp->m_nested;
}

Tavo::ErrorStatus KtLyLayerFilter::addNested(KtLyLayerFilter *filter)
{
    if (!filter)
        return Tavo::eInvalidInput;
    // Nested under itself or under a filter below it, a filter would own itself.
    for (const KtLyLayerFilter *above = this; above; above = above->parent()) {
        if (above == filter)
            return Tavo::eInvalidInput;
    }
    // A filter has one owner: moved here from another parent, it leaves that one's list.
    KtLyLayerFilter *previous = filter->parent();
    if (previous && previous != this) {
        int at = -1;
        while (previous->m_pImp->m_nested.find(filter, at))
            previous->m_pImp->m_nested.removeAt(at);
    }
    m_pImp->m_nested.append(filter);
    filter->m_pImp->m_pParent = this;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtLyLayerFilter::removeNested(KtLyLayerFilter *filter)
{
    if (!filter)
        return Tavo::eInvalidInput;
    int at = -1;
    if (m_pImp->m_nested.find(filter, at)) {
        m_pImp->m_nested.removeAt(at);
        // Out of the list it belongs to the caller and may outlive this filter.
        if (filter->m_pImp->m_pParent == this && !m_pImp->m_nested.find(filter, at))
            filter->m_pImp->m_pParent = nullptr;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtLyLayerFilter::generateNested()
{
    return Tavo::eOk;
}

bool KtLyLayerFilter::dynamicallyGenerated() const
{
    return false;
}

bool KtLyLayerFilter::allowNested() const
{
    return true;
}

bool KtLyLayerFilter::allowDelete() const
{
    return true;
}

bool KtLyLayerFilter::isProxy() const
{
    return false;
}

bool KtLyLayerFilter::isIdFilter() const
{
    return false;
}

bool KtLyLayerFilter::filter(KtDbLayerTableRecord *layer) const
{
    if (!layer || !parentPasses(this, layer))
        return false;
    if (!m_pImp->m_pTree)
        return true;
    return m_pImp->m_pTree->filter(layer, m_pImp->m_pDb ? m_pImp->m_pDb : layer->database());
}

Tavo::ErrorStatus KtLyLayerFilter::showEditor()
{
    return Tavo::eNotApplicable;
}

const wchar_t *KtLyLayerFilter::filterExpression() const
{
    return m_pImp->m_expression.kwszPtr() ? m_pImp->m_expression.kwszPtr() : L"";
}

Tavo::ErrorStatus KtLyLayerFilter::setFilterExpression(const wchar_t *expression)
{
    const KtString text(expression ? expression : L"");
    if (text.isEmpty()) {
        delete m_pImp->m_pTree;
        m_pImp->m_pTree = nullptr;
        m_pImp->m_expression = text;
        return Tavo::eOk;
    }
    KtArray<KtLyAndExpr *> conjunctions(0, 8);
    if (parseFilterExpression(text, conjunctions) != Tavo::eOk)
        return Tavo::eInvalidInput;
    delete m_pImp->m_pTree;
    m_pImp->m_pTree = new KtLyBoolExprImp(conjunctions);
    m_pImp->m_expression = text;
    return Tavo::eOk;
}

const KtLyBoolExpr *KtLyLayerFilter::filterExpressionTree() const
{
    return m_pImp->m_pTree;
}

bool KtLyLayerFilter::compareTo(const KtLyLayerFilter *other) const
{
    return other && other->m_pImp == m_pImp;
}

Tavo::ErrorStatus KtLyLayerFilter::readFrom(KtDbDxfFiler *filer)
{
    if (!filer)
        return Tavo::eInvalidInput;
    resbuf rb{};
    while (!filer->atEOF() && filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 300)
            (void)setName(rb.resval.rstring);
        else if (rb.restype == 301)
            (void)setFilterExpression(rb.resval.rstring);
    }
    m_pImp->m_pDb = filer->database();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtLyLayerFilter::writeTo(KtDbDxfFiler *filer) const
{
    if (!filer)
        return Tavo::eInvalidInput;
    (void)filer->writeInt32(90, 1);
    (void)filer->writeString(300, name());
    (void)filer->writeString(301, filterExpression());
    return filer->filerStatus();
}

KtLyRootFilter::KtLyRootFilter()
{
    (void)setName(L"All");
}

bool KtLyRootFilter::filter(KtDbLayerTableRecord *) const
{
    return true;
}

KtLyInUseFilter::KtLyInUseFilter()
{
    imp()->m_name = L"All Used Layers";
    (void)setFilterExpression(L"USED == \"TRUE\"");
}

bool KtLyInUseFilter::filter(KtDbLayerTableRecord *layer) const
{
    return layer && layer->isInUse();
}

KtLyLayerGroup::KtLyLayerGroup() : KtLyLayerFilter(static_cast<KtLySystemInternals *>(nullptr))
{
    setImp(new KtLyGroupFilterImp);
}

bool KtLyLayerGroup::filter(KtDbLayerTableRecord *layer) const
{
    if (!layer || !parentPasses(this, layer))
        return false;
    int at = 0;
    return groupImp(this)->m_layerIds.find(layer->objectId(), at);
}

Tavo::ErrorStatus KtLyLayerGroup::readFrom(KtDbDxfFiler *filer)
{
    if (!filer)
        return Tavo::eInvalidInput;
    resbuf rb{};
    while (!filer->atEOF() && filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 300) {
            (void)setName(rb.resval.rstring);
        } else if (rb.restype == 330) {
            KtDbObjectId id;
            if (ktdbGetObjectId(id, rb.resval.rlname) == Tavo::eOk)
                groupImp(this)->m_layerIds.append(id);
        }
    }
    imp()->m_pDb = filer->database();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtLyLayerGroup::writeTo(KtDbDxfFiler *filer) const
{
    if (!filer)
        return Tavo::eInvalidInput;
    (void)filer->writeInt32(90, 1);
    (void)filer->writeString(300, name());
    const KtArray<KtDbObjectId> &ids = groupImp(this)->m_layerIds;
    for (int i = 0; i < ids.length(); ++i)
        (void)filer->writeObjectId(330, ids[i]);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtLyLayerGroup::addLayerId(const KtDbObjectId &id)
{
    groupImp(this)->m_layerIds.append(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtLyLayerGroup::removeLayerId(const KtDbObjectId &id)
{
    int at = 0;
    if (groupImp(this)->m_layerIds.find(id, at))
        groupImp(this)->m_layerIds.removeAt(at);
    return Tavo::eOk;
}

const KtArray<KtDbObjectId> &KtLyLayerGroup::layerIds() const
{
    return groupImp(this)->m_layerIds;
}

KtLyLayerFilter *makeKtLyLayerFilter()
{
    return new KtLyLayerFilter;
}

KtLyLayerFilter *makeKtLyRootFilter()
{
    return new KtLyRootFilter;
}

KtLyLayerFilter *makeKtLyInUseFilter()
{
    return new KtLyInUseFilter;
}

KtLyLayerGroup *makeKtLyLayerGroup()
{
    return new KtLyLayerGroup;
}

// ---- Free functions --------------------------------------------------------------------------

KtLyLayerFilterManager *ktlyGetLayerFilterManager(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp)
        return nullptr;
    if (!imp->layerFilterManager())
        imp->setLayerFilterManager(new KtLyLayerFilterManagerImp(db));
    return imp->layerFilterManager();
}

bool ktlyUsesUsed(const KtLyLayerFilter *filter)
{
    for (; filter; filter = filter->parent()) {
        const auto *tree = static_cast<const KtLyBoolExprImp *>(filter->filterExpressionTree());
        if (tree && tree->isUsesUsed())
            return true;
    }
    return false;
}

void ktlySetLayerUsed(KtDbLayerTableRecord *layer)
{
    if (!layer)
        return;
    // The bit records undo, so the record must be open for write while it is set.
    const bool upgraded = !layer->isWriteEnabled() && layer->upgradeOpen() == Tavo::eOk;
    if (layer->isWriteEnabled())
        static_cast<KtDbLayerTableRecordImp *>(KtDbSystemInternals::getImpObject(layer))
                ->setIsInUseBit(true);
    if (upgraded)
        (void)layer->downgradeOpen();
}

void ktlySetAllLayersUsed(KtDbLayerTable *table)
{
    if (!table)
        return;
    KtDbSymbolTableIterator *it = nullptr;
    if (table->newIterator(it, true, true) != Tavo::eOk || !it)
        return;
    for (; !it->done(); it->step()) {
        KtDbSymbolTableRecord *record = nullptr;
        if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
            break;
        if (auto *layer = KtDbLayerTableRecord::cast(record))
            ktlySetLayerUsed(layer);
        (void)record->close();
    }
    delete it;
}

KtString splitLegacyFilter(const KtString &pattern, const KtString &prefix)
{
    const std::wstring text = pattern.kwszPtr() ? pattern.kwszPtr() : L"";
    if (text.empty() || text == L"*")
        return KtString();
    std::wstring joined;
    int items = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        std::wstring item = text.substr(start, comma == std::wstring::npos ? std::wstring::npos
                                                                           : comma - start);
        if (!item.empty()) {
            if (item[0] != L'"' && item[0] != L'\'') {
                item.insert(0, 1, L'"');
                if (item.back() != L'"' || item.size() == 1)
                    item.push_back(L'"');
            }
            if (items++ > 0)
                joined += L" OR ";
            joined += std::wstring(prefix.kwszPtr() ? prefix.kwszPtr() : L"") + item;
        }
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (items >= 2)
        joined = L"(" + joined + L")";
    return KtString(joined.c_str());
}

// ---- Loading and storing the tree ------------------------------------------------------------

namespace {

/// Opens the "ACLYDICTIONARY" of the owner's extension dictionary for read; null when absent.
KtDbDictionary *filterTreeDictionary(const KtDbObject *owner)
{
    KtDbObject *object = nullptr;
    if (owner->extensionDictionary().isNull()
        || ktdbOpenKtDbObject(object, owner->extensionDictionary(), KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbDictionary *tree = nullptr;
    if (auto *extension = KtDbDictionary::cast(object)) {
        KtDbObject *entry = nullptr;
        if (extension->getAt(kFilterTreeKey, entry, KtDb::kForRead) == Tavo::eOk) {
            tree = KtDbDictionary::cast(entry);
            if (!tree)
                (void)entry->close();
        }
    }
    (void)object->close();
    return tree;
}

void loadNested(KtLyLayerFilter *parent, const KtDbObject *owner, KtLyLayerFilter *&current,
                int depth)
{
    // Filter xrecords nest through their own extension dictionaries; a cycle of them in a
    // damaged drawing ends here.
    if (depth > 64)
        return;
    KtDbDictionary *tree = filterTreeDictionary(owner);
    if (!tree)
        return;
    std::unique_ptr<KtDbDictionaryIterator> it(tree->newIterator());
    for (; it && !it->done(); it->next()) {
        KtDbObject *object = nullptr;
        if (it->getObject(object, KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        auto *xrecord = KtDbXrecord::cast(object);
        if (!xrecord) {
            (void)object->close();
            continue;
        }
        KtDbXrecDxfFiler filer(xrecord, xrecord->database());
        resbuf rb{};
        bool marked = false;
        KtLyLayerFilter *filter = nullptr;
        if (filer.readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 290)
                marked = rb.resval.rint != 0;
            else
                (void)filer.pushBackItem();
            if (filer.readResBuf(&rb) == Tavo::eOk && rb.restype == 1 && rb.resval.rstring) {
                KtRxClass *cls = ktrxFindClass(rb.resval.rstring);
                KtRxObject *made = cls ? cls->create() : nullptr;
                filter = KtLyLayerFilter::cast(made);
                if (made && !filter)
                    delete made;
            }
        }
        if (filter && filter->readFrom(&filer) == Tavo::eOk) {
            (void)parent->addNested(filter);
            if (marked)
                current = filter;
            loadNested(filter, xrecord, current, depth + 1);
        } else {
            delete filter;
        }
        (void)object->close();
    }
    (void)tree->close();
}

/// The filter of a flat list entry; null when the entry is malformed or does not parse.
KtLyLayerFilter *convertFlat(KtDbXrecord *xrecord)
{
    resbuf *chain = nullptr;
    if (xrecord->rbChain(&chain, xrecord->database()) != Tavo::eOk)
        return nullptr;
    static const short kCodes[] = {1, 1, 1, 1, 70, 1, 1};
    std::wstring texts[7];
    int flags = 0;
    const resbuf *rb = chain;
    bool complete = true;
    for (int i = 0; i < 7 && complete; ++i, rb = rb ? rb->rbnext : nullptr) {
        complete = rb && rb->restype == kCodes[i];
        if (!complete)
            break;
        if (kCodes[i] == 70)
            flags = rb->resval.rint;
        else
            texts[i] = rb->resval.rstring ? rb->resval.rstring : L"";
    }
    ktutRelRb(chain);
    if (!complete)
        return nullptr;
    std::wstring expression;
    const auto join = [&expression](const std::wstring &part) {
        if (part.empty())
            return;
        if (!expression.empty())
            expression += L" AND ";
        expression += part;
    };
    const auto split = [](const std::wstring &pattern, const wchar_t *prefix) {
        const KtString text = splitLegacyFilter(KtString(pattern.c_str()), KtString(prefix));
        return std::wstring(text.kwszPtr() ? text.kwszPtr() : L"");
    };
    join(split(texts[1], L"NAME=="));
    join(split(texts[2], L"COLOR=="));
    join(split(texts[3], L"LINETYPE=="));

    static const struct
    {
        int test, value;
        const wchar_t *set, *clear;
    } kFlags[] = {
            {0x1, 0x2, L"OFF==\"True\"", L"OFF==\"False\""},
            {0x4, 0x8, L"FROZEN==\"False\"", L"FROZEN==\"True\""},
            {0x10, 0x20, L"VPFROZEN==\"False\"", L"VPFROZEN==\"True\""},
            {0x40, 0x80, L"NEWVPFROZEN==\"False\"", L"NEWVPFROZEN==\"True\""},
            {0x100, 0x200, L"LOCKED==\"False\"", L"LOCKED==\"True\""},
            {0x400, 0x800, L"PLOTTABLE==\"False\"", L"PLOTTABLE==\"True\""},
    };

    std::wstring state;
    for (const auto &flag : kFlags) {
        if (!(flags & flag.test))
            continue;
        if (!state.empty())
            state += L" AND ";
        state += (flags & flag.value) ? flag.set : flag.clear;
    }
    join(state);
    std::wstring weight = split(texts[5], L"LINEWEIGHT==");
    for (std::size_t at; (at = weight.find(L" mm")) != std::wstring::npos;)
        weight.erase(at, 3);
    join(weight);
    join(split(texts[6], L"PLOTSTYLENAME=="));
    auto *filter = new KtLyLayerFilter;
    (void)filter->setName(texts[0].c_str());
    if (filter->setFilterExpression(expression.c_str()) != Tavo::eOk) {
        delete filter;
        return nullptr;
    }
    return filter;
}

void convertFlatList(KtLyLayerFilter *root, KtDbDictionary *flat)
{
    std::unique_ptr<KtDbDictionaryIterator> it(flat->newIterator());
    for (; it && !it->done(); it->next()) {
        KtDbObject *object = nullptr;
        if (it->getObject(object, KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        if (auto *xrecord = KtDbXrecord::cast(object)) {
            if (KtLyLayerFilter *filter = convertFlat(xrecord))
                (void)root->addNested(filter);
        }
        (void)object->close();
    }
}

void storeNested(const KtLyLayerFilter *parent, KtDbObject *owner, const KtLyLayerFilter *current,
                 int depth)
{
    if (depth > 64)
        return;
    if (!owner->extensionDictionary().isNull()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, owner->extensionDictionary(), KtDb::kForWrite)
            == Tavo::eOk) {
            if (auto *extension = KtDbDictionary::cast(object)) {
                (void)extension->remove(kFilterTreeKey);
                (void)extension->remove(kFlatFiltersKey);
            }
            (void)object->close();
        }
    }
    const KtArray<KtLyLayerFilter *> &nested = parent->getNestedFilters();
    KtDbDictionary *tree = nullptr;
    for (int i = 0; i < nested.length(); ++i) {
        const KtLyLayerFilter *filter = nested[i];
        if (!filter || filter->dynamicallyGenerated())
            continue;
        if (!tree) {
            if (owner->extensionDictionary().isNull())
                (void)owner->createExtensionDictionary();
            KtDbObject *object = nullptr;
            if (owner->extensionDictionary().isNull()
                || ktdbOpenKtDbObject(object, owner->extensionDictionary(), KtDb::kForWrite)
                           != Tavo::eOk)
                return;
            auto *extension = KtDbDictionary::cast(object);
            tree = new KtDbDictionary;
            KtDbObjectId id;
            if (!extension || extension->setAt(kFilterTreeKey, tree, id) != Tavo::eOk) {
                delete tree;
                (void)object->close();
                return;
            }
            (void)object->close();
        }
        auto *xrecord = new KtDbXrecord;
        KtDbObjectId id;
        if (tree->setAt(L"*A", xrecord, id) != Tavo::eOk) {
            delete xrecord;
            continue;
        }
        {
            KtDbXrecDxfFiler filer(xrecord, xrecord->database());
            if (filter == current)
                (void)filer.writeBoolean(290, true);
            (void)filer.writeString(1, filter->isA()->name());
            (void)filter->writeTo(&filer);
        }
        storeNested(filter, xrecord, current, depth + 1);
        (void)xrecord->close();
    }
    if (tree)
        (void)tree->close();
    (void)owner->releaseExtensionDictionary();
}

} // namespace

KtLyLayerFilterManagerImp::~KtLyLayerFilterManagerImp()
{
    delete m_pRoot;
}

Tavo::ErrorStatus KtLyLayerFilterManagerImp::getFilters(KtLyLayerFilter *&root,
                                                        KtLyLayerFilter *&current)
{
    if (m_pRoot) {
        root = m_pRoot;
        current = m_pCurrent;
        return Tavo::eOk;
    }
    root = new KtLyRootFilter;
    (void)root->addNested(new KtLyInUseFilter);
    current = root;
    KtDbSymbolTable *table = nullptr;
    if (!m_pDb || m_pDb->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return Tavo::eOk;
    KtDbObject *object = nullptr;
    if (!table->extensionDictionary().isNull()
        && ktdbOpenKtDbObject(object, table->extensionDictionary(), KtDb::kForRead) == Tavo::eOk) {
        if (auto *extension = KtDbDictionary::cast(object)) {
            KtDbObjectId id;
            if (extension->getAt(kFilterTreeKey, id) == Tavo::eOk) {
                loadNested(root, table, current, 0);
            } else {
                KtDbObject *flat = nullptr;
                if (extension->getAt(kFlatFiltersKey, flat, KtDb::kForRead) == Tavo::eOk) {
                    if (auto *list = KtDbDictionary::cast(flat))
                        convertFlatList(root, list);
                    (void)flat->close();
                }
            }
        }
        (void)object->close();
    }
    (void)table->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtLyLayerFilterManagerImp::setFilters(KtLyLayerFilter *root,
                                                        KtLyLayerFilter *current)
{
    if (!root)
        return Tavo::eInvalidInput;
    // The manager owns the tree it is given; an earlier one goes.
    if (root != m_pRoot)
        delete m_pRoot;
    m_pRoot = root;
    m_pCurrent = current;
    KtDbSymbolTable *table = nullptr;
    if (!m_pDb || m_pDb->getLayerTable(table, KtDb::kForWrite) != Tavo::eOk || !table)
        return Tavo::eOk;
    storeNested(root, table, current, 0);
    (void)table->close();
    return Tavo::eOk;
}
