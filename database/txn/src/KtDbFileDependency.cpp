// One file that an object depends on, kept in step with the database's list.
#include "KtDbFileDependency.h"

#include "KtDbDatabase.h"
#include "KtDbFileDependencyManager.h"

// Keeps the file name of an object in step with the reference counts of the manager. setFileName
// trades the old entry for the new one, subClose enters a name that was stored without a database,
// and subErase gives the entry up or takes it back. All three set m_registered, which keeps
// subClose from counting a name twice. With update false the name is only stored and marked as
// registered; the manager is not called.
void KtDbFileDependency::setFileName(const wchar_t *name, KtDbDatabase *database, bool update)
{
    const wchar_t *given = name ? name : L"";
    if (*given == 0 && m_fileName.isEmpty())
        return;
    if (!update) {
        m_registered = true;
        m_fileName = given;
        return;
    }
    KtDbFileDependencyManager *manager = database ? database->fileDependencyManager() : nullptr;
    if (database == nullptr) {
        m_fileName = given;
        return;
    }
    if (manager != nullptr) {
        if (!m_fileName.isEmpty())
            (void)manager->eraseEntry(m_feature.kwszPtr(), m_fileName.kwszPtr(), false);
        if (*given != 0)
            (void)manager->createEntry(m_feature.kwszPtr(), given, false, false);
    }
    m_fileName = given;
    m_registered = true;
}

void KtDbFileDependency::subClose(KtDbDatabase *database)
{
    if (m_registered || m_fileName.isEmpty() || database == nullptr)
        return;
    if (KtDbFileDependencyManager *manager = database->fileDependencyManager()) {
        (void)manager->createEntry(m_feature.kwszPtr(), m_fileName.kwszPtr(), false, false);
        m_registered = true;
    }
}

void KtDbFileDependency::subErase(bool erasing, KtDbDatabase *database)
{
    KtDbFileDependencyManager *manager = database ? database->fileDependencyManager() : nullptr;
    if (manager == nullptr || m_fileName.isEmpty())
        return;
    // Without force, erasing gives back one reference, so an entry that other objects share stays
    // in the list.
    if (erasing) {
        (void)manager->eraseEntry(m_feature.kwszPtr(), m_fileName.kwszPtr(), false);
        m_registered = false;
    } else {
        (void)manager->createEntry(m_feature.kwszPtr(), m_fileName.kwszPtr(), false, false);
        m_registered = true;
    }
}
