// The list of outside files a database depends on.
#include "KtDbFileDependencyManager.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvDwgFileWriter.h"
#include "PvHeap.h"
#include "PvStreamBuf.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <sys/stat.h>

namespace {

// Keeps the outside files a database depends on as reference-counted entries, finds each file
// through the host and notes its size and time. Callers reach an entry by feature and name or by
// index. The state of an iteration lives in m_store, so there is one at a time: iteratorInitialize
// must come before iteratorNext, and countEntries and writeFeatures end whatever iteration was
// running. With walkXrefTree, iteratorNext also reads the xref drawings it meets, holds them on
// m_walkStack and adds copies of their entries to this list, where they stay until the next
// iteration starts.
constexpr wchar_t kFileDepXrefFeature[] = L"ACAD:XRef";
// What the host's search may write, in characters.
constexpr int kFileDepFindBuffer = 1024;

bool fileDepEqual(const wchar_t *a, const wchar_t *b)
{
    // Null and empty count as equal because setText stores empty text as null. The comparison is
    // exact, so letter case matters for features and names.
    return std::wcscmp(a ? a : L"", b ? b : L"") == 0;
}

bool fileDepEmpty(const wchar_t *text)
{
    return text == nullptr || *text == 0;
}

std::string fileDepLocalPath(const KtString &path)
{
    return pvWideToUtf8(path.kwszPtr() ? path.kwszPtr() : L"");
}

// The key the xref walk knows a drawing by: the real path when the file exists.
std::wstring fileDepCacheKey(const KtString &path)
{
    const std::string local = fileDepLocalPath(path);
    // Resolving links and relative parts gives two spellings of one file the same key, so it is
    // read once. realpath allocates the result here, which is why it is freed below.
    if (char *real = ::realpath(local.c_str(), nullptr)) {
        const std::wstring resolved = pvUtf8ToWide(real);
        std::free(real);
        return resolved;
    }
    return path.kwszPtr() ? path.kwszPtr() : L"";
}

// Whether the drawing at path may be read in a walk: a regular file (no device, FIFO or
// folder) of at most INT32_MAX bytes, as the xref loader takes them.
bool fileDepIsReadableDrawing(const KtString &path)
{
    struct stat info
    {};

    // stat follows symbolic links and does not open the file, so a FIFO cannot block the walk
    // here.
    return ::stat(fileDepLocalPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode)
           && info.st_size >= 0 && info.st_size <= INT32_MAX;
}

} // namespace

// ---- Entries -------------------------------------------------------------------------------

KtFileDependencyInfo::~KtFileDependencyInfo()
{
    for (wchar_t **field :
         {&fullFileName, &foundName, &foundDirectory, &fingerprintGuid, &versionGuid, &feature})
        setText(*field, nullptr);
}

void KtFileDependencyInfo::setText(wchar_t *&field, const wchar_t *text)
{
    // The copy is made before the old text is freed, so text may point at the field's own string.
    wchar_t *copy = fileDepEmpty(text) ? nullptr : _pvStrdup(text);
    _pvStrdupFree(field);
    field = copy;
}

KtFileDependencyManager::~KtFileDependencyManager() = default;

// ---- The manager ---------------------------------------------------------------------------

KtDbFileDependencyManager::KtDbFileDependencyManager(KtDbDatabase *database) : m_pDatabase(database)
{
    m_hints[L"ACAD:XRef"] = PvRxHostServices::kXRefDrawing;
    m_hints[L"Acad:Text"] = PvRxHostServices::kFontFile;
    m_hints[L"Acad:Image"] = PvRxHostServices::kEmbeddedImageFile;
    m_store.owner = this;
}

KtDbFileDependencyManager::~KtDbFileDependencyManager()
{
    // Drawings still held by an unfinished walk go first. The list owns its entries, copies
    // included, and deleting a null slot does nothing.
    endWalk();
    for (int i = 0; i < m_store.entries.length(); ++i)
        delete m_store.entries[i];
}

// Copies taken over in a walk are passed over, so a name leads only to this database's own
// entries. A slot holds good only until dropTakenOver closes the gaps, while the index of an entry
// does not change.
int KtDbFileDependencyManager::findSlot(const wchar_t *feature, const wchar_t *fullFileName) const
{
    if (feature == nullptr || fullFileName == nullptr)
        return -1;
    for (int i = 0; i < m_store.entries.length(); ++i) {
        const KtFileDependencyInfo *entry = m_store.entries[i];
        if (entry != nullptr && m_store.takenOverIds.count(entry->index) == 0
            && fileDepEqual(entry->feature, feature)
            && fileDepEqual(entry->fullFileName, fullFileName))
            return i;
    }
    return -1;
}

// Unlike findSlot this also finds the copies taken over in a walk, which lets a caller look up
// whatever index iteratorNext returned. Zero is no index: createEntry and iteratorNext return it
// for "none".
int KtDbFileDependencyManager::slotOfIndex(int index) const
{
    if (index <= 0)
        return -1;
    for (int i = 0; i < m_store.entries.length(); ++i) {
        if (m_store.entries[i] != nullptr && m_store.entries[i]->index == index)
            return i;
    }
    return -1;
}

void KtDbFileDependencyManager::removeSlot(int slot)
{
    delete m_store.entries[slot];
    // The slot is emptied, not taken out, so the slots after it and m_store.position still point
    // at the same entries. Loops over the list must therefore expect null.
    m_store.entries[slot] = nullptr;
}

int KtDbFileDependencyManager::createEntry(const wchar_t *feature, const wchar_t *fullFileName,
                                           bool affectsGraphics, bool noIncrement)
{
    if (fileDepEmpty(feature) || fileDepEmpty(fullFileName))
        return 0;
    const int slot = findSlot(feature, fullFileName);
    if (slot >= 0) {
        KtFileDependencyInfo *entry = m_store.entries[slot];
        // Naming a file again adds a reference, up to INT32_MAX, where the count stops instead of
        // overflowing. For an entry that exists, the affectsGraphics argument has no effect.
        if (!noIncrement && entry->referenceCount < INT32_MAX)
            ++entry->referenceCount;
        return entry->index;
    }
    auto *entry = new KtFileDependencyInfo;
    KtFileDependencyInfo::setText(entry->feature, feature);
    KtFileDependencyInfo::setText(entry->fullFileName, fullFileName);
    entry->isModified = true;
    entry->affectsGraphics = affectsGraphics;
    entry->referenceCount = 1;
    // Numbers are handed out upwards and not reused, so the index of a removed entry does not come
    // to mean another file.
    entry->index = m_store.nextId++;
    m_store.entries.push_back(entry);
    ++m_pending;
    return entry->index;
}

Tavo::ErrorStatus KtDbFileDependencyManager::getEntry(const wchar_t *feature,
                                                      const wchar_t *fullFileName,
                                                      KtFileDependencyInfo *&info, bool skipUpdate)
{
    const int slot = findSlot(feature, fullFileName);
    info = slot >= 0 ? m_store.entries[slot] : nullptr;
    if (info == nullptr)
        return Tavo::eKeyNotFound;
    // Size and time are compared only when the host finds the file; a missing file leaves the flag
    // as it was. The flag is only raised here, and updateSlot is what clears it. The entry handed
    // out still belongs to the list.
    if (!skipUpdate && updatePath(info) && updateFileInfo(info))
        info->isModified = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFileDependencyManager::getEntry(int index, KtFileDependencyInfo *&info,
                                                      bool skipUpdate)
{
    const int slot = slotOfIndex(index);
    info = slot >= 0 ? m_store.entries[slot] : nullptr;
    if (info == nullptr)
        return Tavo::eInvalidIndex;
    if (!skipUpdate && updatePath(info) && updateFileInfo(info))
        info->isModified = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFileDependencyManager::updateSlot(int slot)
{
    KtFileDependencyInfo *entry = m_store.entries[slot];
    // A file that cannot be found keeps its modified flag. Otherwise the present size and time are
    // stored and the flag is cleared, so the next getEntry reports only changes made after this
    // point.
    if (!updatePath(entry))
        return Tavo::eKeyNotFound;
    (void)updateFileInfo(entry);
    entry->isModified = false;
    return Tavo::eOk;
}

void KtDbFileDependencyManager::eraseSlot(int slot, bool force)
{
    KtFileDependencyInfo *entry = m_store.entries[slot];
    // With three references an erase leaves two, and with one it removes the entry. force removes
    // it whatever the count, and pointers obtained from getEntry are then dead.
    if (force || entry->referenceCount <= 1)
        removeSlot(slot);
    else
        --entry->referenceCount;
}

Tavo::ErrorStatus KtDbFileDependencyManager::updateEntry(const wchar_t *feature,
                                                         const wchar_t *fullFileName)
{
    const int slot = findSlot(feature, fullFileName);
    if (slot < 0)
        return Tavo::eKeyNotFound;
    return updateSlot(slot);
}

Tavo::ErrorStatus KtDbFileDependencyManager::updateEntry(int index)
{
    const int slot = slotOfIndex(index);
    if (slot < 0)
        return Tavo::eInvalidIndex;
    return updateSlot(slot);
}

Tavo::ErrorStatus KtDbFileDependencyManager::eraseEntry(const wchar_t *feature,
                                                        const wchar_t *fullFileName, bool force)
{
    const int slot = findSlot(feature, fullFileName);
    if (slot < 0)
        return Tavo::eKeyNotFound;
    eraseSlot(slot, force);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFileDependencyManager::eraseEntry(int index, bool force)
{
    const int slot = slotOfIndex(index);
    if (slot < 0)
        return Tavo::eInvalidIndex;
    eraseSlot(slot, force);
    return Tavo::eOk;
}

int KtDbFileDependencyManager::countEntries()
{
    // Counting runs a complete iteration without filters, so the settings of an earlier one are
    // lost. getEntry refreshes each entry on the way, which means that counting searches for the
    // files again and may mark entries as modified.
    iteratorInitialize(nullptr, false, false, false);
    int count = 0;
    for (int index = iteratorNext(); index != 0; index = iteratorNext()) {
        KtFileDependencyInfo *entry = nullptr;
        if (getEntry(index, entry, false) != Tavo::eOk || entry == nullptr)
            continue;
        if (m_pending != 0)
            (void)updatePath(entry);
        ++count;
    }
    m_pending = 0;
    m_store.position = -1;
    return count;
}

void KtDbFileDependencyManager::dropTakenOver()
{
    // Copies from an earlier walk and removed slots go; the iteration starts afresh anyway.
    PvVector<KtFileDependencyInfo *> kept;
    // Slots holding own entry A, null, a copy and own entry B become A, B. Only pointers move, so
    // pointers to own entries stay valid while their slots may shift; pointers to copies do not
    // survive.
    for (int i = 0; i < m_store.entries.length(); ++i) {
        KtFileDependencyInfo *entry = m_store.entries[i];
        if (entry == nullptr)
            continue;
        if (m_store.takenOverIds.count(entry->index) != 0)
            delete entry;
        else
            kept.push_back(entry);
    }
    m_store.entries = kept;
    m_store.takenOverIds.clear();
}

void KtDbFileDependencyManager::iteratorInitialize(const wchar_t *feature, bool modifiedOnly,
                                                   bool affectsGraphicsOnly, bool walkXrefTree)
{
    endWalk();
    dropTakenOver();
    m_store.filter = feature != nullptr ? feature : L"";
    m_store.modifiedOnly = modifiedOnly;
    m_store.affectsGraphicsOnly = affectsGraphicsOnly;
    m_store.walkXrefTree = walkXrefTree;
    m_store.position = m_store.entries.isEmpty() ? -1 : 0;
    if (walkXrefTree && m_pDatabase != nullptr) {
        // The drawing itself is known from the start: an xref that leads back to it is not
        // read a second time.
        const wchar_t *own = nullptr;
        if (m_pDatabase->getFilename(own) == Tavo::eOk && !fileDepEmpty(own)) {
            const std::wstring key = fileDepCacheKey(KtString(own));
            // emplace succeeds only for a key that is not there yet. Only such a key is noted for
            // removal, so what setDatabaseCache supplied outlasts the walk.
            if (m_store.databaseCache.emplace(key, m_pDatabase).second)
                m_walkKeys.push_back(key);
        }
    }
}

KtFileDependencyInfo *KtDbFileDependencyManager::nextOwnEntry()
{
    if (m_store.position < 0)
        return nullptr;
    // The path is looked up before the filters are applied, so a returned entry has a current
    // foundName, which descendInto depends on. An entry must pass all filters that are set; an
    // xref that fails one is not returned and so not descended into either.
    for (int i = m_store.position; i < m_store.entries.length(); ++i) {
        KtFileDependencyInfo *entry = m_store.entries[i];
        if (entry == nullptr || m_store.takenOverIds.count(entry->index) != 0)
            continue;
        (void)updatePath(entry);
        if ((m_store.modifiedOnly && !entry->isModified)
            || (m_store.affectsGraphicsOnly && !entry->affectsGraphics)
            || (!m_store.filter.isEmpty()
                && !fileDepEqual(entry->feature, m_store.filter.kwszPtr())))
            continue;
        if (!m_store.walkXrefTree && entry->index > kTakenOverIdBase)
            continue;
        // Stored as one past the returned entry, so the next call resumes behind it. The length is
        // read afresh each time, so an entry appended while the iteration runs is still reached.
        m_store.position = i + 1;
        return entry;
    }
    m_store.position = m_store.entries.length();
    return nullptr;
}

void KtDbFileDependencyManager::descendInto(KtDbFileDependencyManager *from,
                                            KtFileDependencyInfo *entry)
{
    // Only a drawing the host's search found is read, and only a regular file of bounded size.
    if (fileDepEmpty(entry->foundName))
        return;
    KtString path;
    from->getActualFileName(path, entry);
    const std::wstring key = fileDepCacheKey(path);
    // Any key in the cache means "seen", whether its value is a drawing or null. This stops loops
    // such as B to C and back to B, and a second read of a drawing that two others share.
    if (m_store.databaseCache.count(key) != 0)
        return;
    // Entered before the checks, so a file that is unsuitable or fails to load is not tried again
    // in this walk. m_walkKeys lets endWalk take the key out again.
    m_store.databaseCache[key] = nullptr;
    m_walkKeys.push_back(key);
    if (!fileDepIsReadableDrawing(path))
        return;
    auto *drawing = new KtDbDatabase(false, true);
    KtDbFileDependencyManager *nested = nullptr;
    // Every object is read in, so that each one that names a file has entered it, and the
    // file is let go at once.
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(drawing);
    // The steps run in order and stop at the first failure. nested then stays null and the drawing
    // is deleted here, while its key remains in the cache with a null value.
    if (imp != nullptr && drawing->readDwgFile(path.kwszPtr()) == Tavo::eOk
        && imp->closeInput(true) == Tavo::eOk)
        nested = drawing->fileDependencyManager();
    if (nested == nullptr) {
        delete drawing;
        return;
    }
    m_store.databaseCache[key] = drawing;
    // The nested manager gets the same filters but does not walk by itself: this manager's stack
    // does all the descending. From the push on, the stack is responsible for deleting the
    // drawing.
    nested->iteratorInitialize(m_store.filter.kwszPtr(), m_store.modifiedOnly,
                               m_store.affectsGraphicsOnly, false);
    m_walkStack.push_back({nested, drawing});
    m_store.nestedManager = nested;
}

void KtDbFileDependencyManager::endWalk()
{
    // Innermost first: a drawing goes only after the drawings read through it.
    while (!m_walkStack.empty()) {
        delete m_walkStack.back().drawing;
        m_walkStack.pop_back();
    }
    m_store.nestedManager = nullptr;
    // Only the keys that the walk added are erased, so a later walk reads those drawings afresh.
    for (const std::wstring &key : m_walkKeys)
        m_store.databaseCache.erase(key);
    m_walkKeys.clear();
}

// The walk goes depth first. If this database names xref B, and B names xref C and then a font,
// the calls return B, C, the entries of C, then the font, and after that the rest of this
// database's own entries. Zero marks the end.
int KtDbFileDependencyManager::iteratorNext()
{
    if (m_store.walkXrefTree) {
        // The drawings of the walk are kept on a stack of their own, not on the call stack, so
        // a long chain of nested xrefs costs no depth.
        while (!m_walkStack.empty()) {
            KtDbFileDependencyManager *nested = m_walkStack.back().manager;
            m_store.nestedManager = nested;
            KtFileDependencyInfo *entry = nested->nextOwnEntry();
            if (entry == nullptr) {
                KtDbDatabase *drawing = m_walkStack.back().drawing;
                m_walkStack.pop_back();
                // Its key stays in the cache, so it is not read again in this walk.
                for (auto &cached : m_store.databaseCache) {
                    if (cached.second == drawing)
                        cached.second = nullptr;
                }
                delete drawing;
                m_store.nestedManager = m_walkStack.empty() ? nullptr : m_walkStack.back().manager;
                continue;
            }
            // Descending comes before the test for known entries, so an xref that is already
            // listed is still opened if its key is new. entry stays valid, because its drawing
            // lies beneath the one just pushed.
            if (fileDepEqual(entry->feature, kFileDepXrefFeature))
                descendInto(nested, entry);
            bool known = false;
            // Copies taken over earlier are in this list too, so a font named by two xrefs is
            // returned once.
            for (int i = 0; !known && i < m_store.entries.length(); ++i) {
                const KtFileDependencyInfo *own = m_store.entries[i];
                known = own != nullptr && fileDepEqual(own->feature, entry->feature)
                        && fileDepEqual(own->fullFileName, entry->fullFileName);
            }
            if (known)
                continue;
            // The copy has its own strings because the drawing that holds entry is deleted once
            // its entries run out.
            auto *copy = new KtFileDependencyInfo;
            for (auto field :
                 {&KtFileDependencyInfo::fullFileName, &KtFileDependencyInfo::foundName,
                  &KtFileDependencyInfo::foundDirectory, &KtFileDependencyInfo::fingerprintGuid,
                  &KtFileDependencyInfo::versionGuid, &KtFileDependencyInfo::feature})
                KtFileDependencyInfo::setText(copy->*field, entry->*field);
            copy->isModified = entry->isModified;
            copy->affectsGraphics = entry->affectsGraphics;
            copy->timeStamp = entry->timeStamp;
            copy->fileSize = entry->fileSize;
            copy->referenceCount = entry->referenceCount;
            // The base lifts the index above the plain numbering, and takenOverIds keeps findSlot
            // and nextOwnEntry from treating the copy as an own entry.
            copy->index = kTakenOverIdBase + m_store.nextId++;
            m_store.entries.push_back(copy);
            m_store.takenOverIds.insert(copy->index);
            return copy->index;
        }
    }
    KtFileDependencyInfo *entry = nextOwnEntry();
    if (entry == nullptr) {
        // Ending the walk removes the drawings and keys but not the copies, so indexes it returned
        // can still be passed to getEntry until the next iteratorInitialize.
        if (m_store.walkXrefTree)
            endWalk();
        return 0;
    }
    if (m_store.walkXrefTree && fileDepEqual(entry->feature, kFileDepXrefFeature))
        descendInto(this, entry);
    return entry->index;
}

// ---- Finding and checking the files --------------------------------------------------------

bool KtDbFileDependencyManager::updatePath(KtFileDependencyInfo *info)
{
    // createEntry adds one for each new entry and a lookup of any entry takes one off, never going
    // below zero.
    if (m_pending > 0)
        --m_pending;
    // Drawings name their files with either separator; the host looks with "/".
    std::wstring name = info->fullFileName ? info->fullFileName : L"";
    for (wchar_t &c : name) {
        if (c == L'\\')
            c = L'/';
    }
    std::vector<wchar_t> buffer(kFileDepFindBuffer, L'\0');
    const bool found = s_pServices != nullptr && !name.empty()
                       && s_pServices->findFile(buffer.data(), kFileDepFindBuffer, name.c_str(),
                                                m_pDatabase, searchHint(KtString(info->feature)))
                                  == Tavo::eOk;
    // Ends the text even if the host filled the whole buffer, since it is read below as a
    // terminated string.
    buffer.back() = L'\0';
    if (!found || buffer[0] == 0) {
        // Not found: the entry stays, unresolved. The folder it was last seen in is kept for
        // the file it came from.
        KtFileDependencyInfo::setText(info->foundName, nullptr);
        return false;
    }
    const std::wstring path(buffer.data());
    // "/proj/refs/site.dwg" is split into "site.dwg" and "/proj/refs/". The folder keeps its
    // separator because getActualFileName simply joins the two parts.
    const std::size_t cut = path.find_last_of(L"\\/");
    const std::wstring foundName = cut == std::wstring::npos ? path : path.substr(cut + 1);
    const std::wstring folder =
            cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
    KtFileDependencyInfo::setText(info->foundName, foundName.c_str());
    KtFileDependencyInfo::setText(info->foundDirectory, folder.c_str());
    return true;
}

bool KtDbFileDependencyManager::updateFileInfo(KtFileDependencyInfo *info)
{
    // Depends on updatePath having run: without a found name nothing is checked and the stored
    // size and time stay.
    if (fileDepEmpty(info->foundName))
        return false;
    KtString actual;
    getActualFileName(actual, info);
    std::int32_t size = 0;
    std::int32_t stamp = 0;

    // Looked at only: the file is never opened.
    struct stat status
    {};

    // If the file cannot be looked at or is not a regular one, size and stamp remain 0, so a file
    // that had other values before is reported as changed.
    if (::stat(fileDepLocalPath(actual).c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        size = static_cast<std::int32_t>(static_cast<std::uint32_t>(status.st_size));
        const std::time_t modified = status.st_mtime;
        std::tm parts{};
        if (::gmtime_r(&modified, &parts) != nullptr) {
            // Unsigned arithmetic wraps as the stamp's 32-bit scale does.
            std::uint32_t value = 12u * static_cast<std::uint32_t>(parts.tm_year)
                                  + 31u * static_cast<std::uint32_t>(parts.tm_mon)
                                  + static_cast<std::uint32_t>(parts.tm_mday);
            value = value * 24u + static_cast<std::uint32_t>(parts.tm_hour);
            value = value * 60u + static_cast<std::uint32_t>(parts.tm_min);
            value = value * 60u + static_cast<std::uint32_t>(parts.tm_sec);
            value -= 82944000u;
            stamp = static_cast<std::int32_t>(value);
        }
    }
    const bool changed = size != info->fileSize || stamp != info->timeStamp;
    info->fileSize = size;
    info->timeStamp = stamp;
    return changed;
}

void KtDbFileDependencyManager::getActualFileName(KtString &name,
                                                  const KtFileDependencyInfo *info) const
{
    if (info == nullptr) {
        name = L"";
        return;
    }
    // Both parts are needed for the found path. When either is missing, for example after a failed
    // search, the name as the drawing gave it is used.
    if (!fileDepEmpty(info->foundDirectory) && !fileDepEmpty(info->foundName)) {
        name = info->foundDirectory;
        name.append(info->foundName);
        return;
    }
    name = info->fullFileName ? info->fullFileName : L"";
}

PvRxHostServices::FindFileHint KtDbFileDependencyManager::searchHint(const KtString &feature) const
{
    // Looked up with find, so an unknown feature does not add itself to the table and gets the
    // default hint.
    const auto found = m_hints.find(feature.kwszPtr() ? feature.kwszPtr() : L"");
    return found != m_hints.end() ? found->second : PvRxHostServices::kDefault;
}

void KtDbFileDependencyManager::setDatabaseCache(const PvDepDatabaseCache &cache)
{
    // The walk must end before the new cache is stored, because endWalk erases the keys it noted
    // and would otherwise take them out of the new one.
    endWalk();
    m_store.databaseCache = cache;
}

void KtDbFileDependencyManager::writeFeatures(PvDwgFileWriter *writer)
{
    PvStreamBuf *stream = writer != nullptr ? writer->stream() : nullptr;
    if (stream == nullptr)
        return;
    (void)countEntries();
    // One feature for each entry, in the order the iteration gives the entries: the entry
    // section refers to the features by that position.
    PvVector<KtString> features;
    // The filters are off and paths were refreshed by the count above, so getEntry is told to skip
    // its update. Equal features are not merged: two fonts give the same feature twice, which
    // keeps the positions matched to the entries.
    iteratorInitialize(nullptr, false, false, false);
    for (int index = iteratorNext(); index != 0; index = iteratorNext()) {
        KtFileDependencyInfo *entry = nullptr;
        if (getEntry(index, entry, true) == Tavo::eOk && entry != nullptr)
            features.push_back(KtString(entry->feature ? entry->feature : L""));
    }
    m_store.position = -1;
    const std::uint32_t count = static_cast<std::uint32_t>(features.length());
    // The count is written low byte first on any machine: three entries give 03 00 00 00. An empty
    // list still writes its zero count.
    const unsigned char raw[4] = {
            static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
            static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    stream->writeBytes(raw, 4);
    for (int i = 0; i < features.length(); ++i)
        writer->writeString32(features[i]);
}
