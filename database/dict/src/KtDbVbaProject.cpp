// The macro project object: its bytes and their filing.

#include "KtDbVbaProject.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbRxInitCallback.h"
#include "KtRxClass.h"
#include "PvDwgFileController.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdint>

namespace {
// Given to the class definition below to make an empty project object, which the caller then owns.
KtRxObject *makeKtDbVbaProject()
{
    return new KtDbVbaProject;
}

// DXF writes binary data as hexadecimal text, so 127 bytes become 254 characters in one group.
constexpr int kVbaChunkSize = 127;

constexpr const wchar_t *kVbaClassName = L"AcDbVbaProject";
constexpr const wchar_t *kVbaParentName = L"AcDbObject";
constexpr const wchar_t *kVbaDxfName = L"VBA_PROJECT";
constexpr const wchar_t *kVbaAppName = L"tavo";
constexpr int kVbaBirthVersion = 19;
constexpr int kVbaProxyFlags = 0xFFF;

// 2004 and later files keep the bytes in a section of their own, read and written by the file's
// loader and writer; an object then files only the count.
bool vbaBytesInSection(KtDbDwgFiler *filer)
{
    if (filer->filerType() != KtDb::kFileFiler)
        return false;
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    // When the version cannot be had, the filer is treated as one of the current version.
    if (filer->dwgVersion(version, release) != Tavo::eOk)
        version = KtDb::kDwgCurrent;
    return version >= 24;
}
} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbVbaProject, KtDbObject, kVbaClassName, kVbaParentName,
                                kVbaBirthVersion, 0, kVbaProxyFlags, makeKtDbVbaProject,
                                kVbaDxfName, kVbaAppName)

void KtDbVbaProject::getVbaProject(PvVector<unsigned char> &bytes) const
{
    assertReadEnabled();
    bytes = PvVector<unsigned char>(m_project.asArrayPtr(), m_project.length());
}

void KtDbVbaProject::setVbaProject(const PvVector<unsigned char> &bytes)
{
    assertWriteEnabled();
    m_project = PvVector<unsigned char>(bytes.asArrayPtr(), bytes.length());
}

Tavo::ErrorStatus KtDbVbaProject::dwgInFields(KtDbDwgFiler *filer)
{
    assertWriteEnabled();
    (void)KtDbObject::dwgInFields(filer);
    int count = 0;
    (void)filer->readInt32(&count);
    // Emptied before the count is judged, so a count that is zero, negative or unreadable leaves
    // an empty project and not the old bytes.
    m_project = PvVector<unsigned char>();
    if (count <= 0 || filer->filerStatus() != Tavo::eOk)
        return Tavo::eOk;
    if (vbaBytesInSection(filer)) {
        // The loader of the file hands out what its project section holds.
        auto *loader = PvDwgInController::cast(filer->controller());
        std::uint32_t size = std::uint32_t(count);
        unsigned char *data = nullptr;
        // The bytes are taken only when the section holds exactly as many as the object announced;
        // on any difference the project stays empty.
        if (loader != nullptr && loader->getVbaProjectData(size, data) == Tavo::eOk
            && size == std::uint32_t(count) && data != nullptr)
            m_project.append(data, count);
        return Tavo::eOk;
    }
    // The count comes from the file: grow in steps so that a false count fails at the end of
    // the data instead of reserving its whole size first.
    unsigned char chunk[4096];
    // A count of 10000 is read in steps of 4096, 4096 and 1808 bytes.
    while (count > 0) {
        const int step = std::min(count, int(sizeof(chunk)));
        if (filer->readBytes(chunk, unsigned(step)) != Tavo::eOk) {
            // A project is kept whole or not at all, so the steps already read are thrown away.
            m_project = PvVector<unsigned char>();
            break;
        }
        m_project.append(chunk, step);
        count -= step;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVbaProject::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbObject::dwgOutFields(filer);
    (void)filer->writeInt32(m_project.length());
    // The count before this is written in every case, since the reader needs it even when the
    // bytes lie elsewhere. For an empty project the count is 0 and the reader stops there.
    if (!vbaBytesInSection(filer) && !m_project.isEmpty())
        (void)filer->writeBytes(m_project.asArrayPtr(), unsigned(m_project.length()));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVbaProject::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    // For these older versions nothing is written, not even the common object groups, and that
    // counts as success.
    if (version <= KtDb::kDwgAC1014)
        return Tavo::eOk;
    (void)KtDbObject::dxfOutFields(filer);
    (void)filer->writeString(100, L"AcDbVbaProject");
    (void)filer->writeInt32(90, m_project.length());
    // A project of 300 bytes goes out as chunks of 127, 127 and 46. An empty one writes the count
    // 0 and no chunk.
    for (int at = 0; at < m_project.length(); at += kVbaChunkSize) {
        hqs_binary chunk;
        chunk.clen = short(std::min(kVbaChunkSize, m_project.length() - at));
        // The chunk only points into the project's own bytes; the const_cast is needed because its
        // buffer member is not const.
        chunk.buf = const_cast<char *>(reinterpret_cast<const char *>(m_project.asArrayPtr() + at));
        (void)filer->writeBChunk(310, chunk);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVbaProject::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbVbaProject"))
        return Tavo::eOk;
    // The old bytes go only once the marker has been found; without it the project stays as it
    // was.
    m_project = PvVector<unsigned char>();
    resbuf rb{};
    // The count in group 90 is not used: the length is the sum of the chunks, which are joined in
    // the order they arrive.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 310 && rb.resval.rbinary.clen > 0 && rb.resval.rbinary.buf)
            m_project.append(reinterpret_cast<const unsigned char *>(rb.resval.rbinary.buf),
                             rb.resval.rbinary.clen);
    }
    return Tavo::eOk;
}
