// The store of a document's view snapshots: one scratch file of records back to back, and the
// map from snapshot ids to record positions.
#include "TavoSnapshotManager.h"

#include "KtApDocument.h"
#include "PvAssert.h"
#include "PvCrtShims.h"
#include "PvMorvaResource.h"
#include "PvPrivateScratchFile.h"
#include "TavoDocContext.h"
#include "TavoSnapshot.h"

#include <cwchar>
#include <limits>
#include <string>
#include <unistd.h>

#include "IPvFile.h"
#include "IPvFileFactory.h"

namespace {

constexpr std::uint32_t kNoId = 0xFFFFFFFFu;
// Ids index a vector of int length.
constexpr std::uint32_t kIdLimit = 0x7FFFFFFFu;
// The document's name is cut to this many characters in the store file's name, so that the name
// stays far below the folder's limit on a name's length.
constexpr std::size_t kNameLimit = 96;
const wchar_t kStoreSuffix[] = L".thumbnail.cached";
constexpr unsigned int kReadOnlyTextId = 853;

// The store file's name part: the document's file name without its folder and without the
// " - Read Only" that a read-only window appends to it.
std::wstring storeBaseName(TavoDocContext *context)
{
    KtApDocument *document = context ? context->document() : nullptr;
    const wchar_t *fileName = document ? document->fileName() : nullptr;
    std::wstring name = fileName ? fileName : L"";
    const KtString readOnly = pvGetMorvaResourceString(kReadOnlyTextId);
    if (readOnly.kwszPtr() && *readOnly.kwszPtr()) {
        const std::size_t at = name.find(readOnly.kwszPtr());
        if (at != std::wstring::npos && at > 0)
            name.erase(at);
    }
    const std::size_t slash = name.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    if (name.size() > kNameLimit)
        name.erase(kNameLimit);
    return name;
}

} // namespace

std::int64_t &TavoSnapshotOffsetMap::set(std::uint32_t id)
{
    PV_ASSERT(id < kIdLimit && "snapshot id out of range");
    const int count = static_cast<int>(id) + 1;
    const int old = length();
    if (count > old) {
        setLogicalLength(count);
        for (int i = old; i < count; ++i)
            (*this)[i] = -1;
    }
    return (*this)[static_cast<int>(id)];
}

const std::int64_t *TavoSnapshotOffsetMap::find(std::int64_t position) const
{
    if (position < 0)
        return nullptr;
    int low = 0;
    int high = length() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        // The valid entries increase with the id; the entries of -1 between them are skipped.
        int probe = middle;
        while (probe <= high && (*this)[probe] == -1)
            ++probe;
        if (probe > high) {
            high = middle - 1;
            continue;
        }
        const std::int64_t value = (*this)[probe];
        if (value == position)
            return &(*this)[probe];
        if (value < position)
            low = probe + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

TavoSnapshotManager::TavoSnapshotManager(TavoDocContext *docContext) : m_pDocContext(docContext) {}

TavoSnapshotManager::~TavoSnapshotManager()
{
    m_offsets.setPhysicalLength(0);
    deleteFile();
}

TavoSnapshot *TavoSnapshotManager::createSnapshot() const
{
    return new TavoSnapshot;
}

TavoSnapshot *TavoSnapshotManager::createSnapshot(const TavoSnapshot &snapshot) const
{
    return new TavoSnapshot(snapshot);
}

bool TavoSnapshotManager::seekTo(std::int64_t position) const
{
    return position >= 0 && m_pFile->seek(position, 1, 0) == position;
}

int TavoSnapshotManager::commitSnapshot(TavoSnapshot *&snapshot, bool deleteAfter)
{
    if (!snapshot || !snapshot->isValid() || !fileStream())
        return -1;
    if (m_nextId < 0 || static_cast<std::uint32_t>(m_nextId) >= kIdLimit)
        return -1;

    // The new record follows the newest stored snapshot that is not newer than the most recent
    // id; when the most recent id itself lost its record (a failed commit), that is the one
    // below it, so that no record still in the map is overwritten.
    const int count = m_offsets.length();
    const std::int64_t recent =
            m_mostResentId == kNoId ? -1 : static_cast<std::int64_t>(m_mostResentId);
    int keep = static_cast<int>(std::min<std::int64_t>(recent, count - 1));
    while (keep >= 0 && m_offsets[keep] == -1)
        --keep;
    std::int64_t write = 0;
    if (keep >= 0) {
        const std::int64_t at = m_offsets[keep];
        if (!seekTo(at))
            return -1;
        const std::int64_t length = TavoSnapshot::readSize(m_pFile);
        // A record holds at least its header; one that reaches beyond the file is damaged.
        if (length < 18 || length > m_pFile->size() - at - 8)
            return -1;
        write = at + 8 + length;
    }

    // Snapshots made before some records were undone are thrown away.
    if (recent + 1 < count) {
        for (int i = static_cast<int>(recent + 1); i < count; ++i)
            m_offsets[i] = -1;
        if (!seekTo(write))
            return -1;
        m_pFile->setEOF(true);
    }

    if (!seekTo(write))
        return -1;
    const std::uint32_t id = static_cast<std::uint32_t>(m_nextId++);
    m_mostResentId = id;
    snapshot->setId(id);
    // A write that only fails when the buffered bytes reach the disk counts as failed too.
    if (!snapshot->serialize(m_pFile) || !m_pFile->flush())
        return -1;
    m_offsets.set(id) = write;
    // Only a stored snapshot is taken over; a refused one stays the caller's.
    if (deleteAfter) {
        delete snapshot;
        snapshot = nullptr;
    }
    return static_cast<int>(id);
}

bool TavoSnapshotManager::readAt(std::int64_t position, TavoSnapshot &out) const
{
    if (!fileStream() || !seekTo(position))
        return false;
    return out.deserialize(m_pFile);
}

TavoSnapshot *TavoSnapshotManager::getSnapshotAt(std::uint32_t id) const
{
    TavoSnapshot *snapshot = new TavoSnapshot;
    if (!getSnapshotAt(id, *snapshot)) {
        delete snapshot;
        return nullptr;
    }
    return snapshot;
}

bool TavoSnapshotManager::getSnapshotAt(std::uint32_t id, TavoSnapshot &out) const
{
    const std::int64_t position = offsetById(id);
    if (position < 0 || !readAt(position, out))
        return false;
    // Each record carries the id it was committed under; another id means the map and the file
    // disagree.
    if (out.id() != id)
        return false;
    return true;
}

TavoSnapshot *TavoSnapshotManager::mostResentSnapshot()
{
    return getSnapshotAt(m_mostResentId);
}

HBITMAP TavoSnapshotManager::getBitMapAt(std::uint32_t id) const
{
    TavoSnapshot snapshot;
    if (!getSnapshotAt(id, snapshot))
        return nullptr;
    return snapshot.createHBmp();
}

HBITMAP TavoSnapshotManager::mostResentBitMap()
{
    return getBitMapAt(m_mostResentId);
}

std::int64_t TavoSnapshotManager::offsetById(std::uint32_t id) const
{
    if (id == kNoId || id >= static_cast<std::uint32_t>(m_offsets.length()))
        return -1;
    return m_offsets[static_cast<int>(id)];
}

std::int64_t TavoSnapshotManager::readSnapshotSize() const
{
    IPvFile *file = fileStream();
    return file ? TavoSnapshot::readSize(file) : 0;
}

void TavoSnapshotManager::clearAllSnapshot()
{
    m_offsets.setPhysicalLength(0);
    m_mostResentId = kNoId;
    if (m_fileFailed || !m_pFile)
        return;
    if (seekTo(0))
        m_pFile->setEOF(true);
}

void TavoSnapshotManager::deleteFile()
{
    if (!m_pFile)
        return;
    m_pFile->close(false);
    m_pFile->deleteFile();
    // The records went with the file: their ids read as never committed, and the next commit
    // starts a new file at position 0. The ids keep running.
    for (int i = 0; i < m_offsets.length(); ++i)
        m_offsets[i] = -1;
    if (IPvFileFactory *factory = pvFileFactory())
        factory->destory(m_pFile);
    else
        delete m_pFile;
    m_pFile = nullptr;
}

IPvFile *TavoSnapshotManager::fileStream() const
{
    if (m_pFile)
        return m_pFile;
    m_fileFailed = true;
    IPvFileFactory *factory = pvFileFactory();
    wchar_t path[1024];
    if (!factory || !getUnicFilePathname(path, 1024))
        return nullptr;
    IPvFile *file = nullptr;
    const int status = factory->create(file, path, 0, 3, 0, 0);
    // The name was only needed to open the file; nobody else may reach the pictures through it.
    (void)::unlink(pvWideToUtf8(path).c_str());
    if (status != 0 || !file)
        return nullptr;
    m_pFile = file;
    m_fileFailed = false;
    return m_pFile;
}

bool TavoSnapshotManager::getUnicFilePathname(wchar_t *buffer, int size) const
{
    if (!buffer || size <= 0)
        return false;
    const std::wstring base = storeBaseName(m_pDocContext);
    // The document's name, a dot, six random characters and the store's suffix.
    std::string prefix = pvWideToUtf8(base);
    if (!prefix.empty())
        prefix += '.';
    const std::string path =
            pvReservePrivateScratchFile(prefix.c_str(), pvWideToUtf8(kStoreSuffix).c_str());
    if (path.empty())
        return false;
    const std::wstring wide = pvUtf8ToWide(path.c_str());
    if (wide.empty() || wide.size() >= static_cast<std::size_t>(size)) {
        (void)::unlink(path.c_str());
        return false;
    }
    std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
    return true;
}
