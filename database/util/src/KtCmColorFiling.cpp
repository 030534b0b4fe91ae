// The named colour through the DWG and DXF filers.
#include "KtCmColor.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "TavoMemory.h"

namespace {

// Generation 24 and later file the whole word and the names; earlier ones only the index.
constexpr int kColorTrueColorVersion = 24;

short colorFixedIndex(short index)
{
    return static_cast<unsigned short>(index) > 257 ? short(256) : index;
}

// The filer hands out texts made with new[]; the colour keeps its names on the C heap of the
// flat interface.
Tavo::ErrorStatus colorReadName(KtDbDwgFiler *filer, wchar_t *&name)
{
    wchar_t *read = nullptr;
    Tavo::ErrorStatus es = filer->readString(&read);
    if (read) {
        (void)ktutNewString(read, name);
        delete[] read;
    }
    return es;
}

} // namespace

Tavo::ErrorStatus KtCmColor::dwgIn(KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    if (version >= kColorTrueColorVersion)
        return dwgInAsTrueColor(filer);
    short index = 0;
    Tavo::ErrorStatus es = filer->readInt16(&index);
    (void)m_color.setColorIndex(colorFixedIndex(index));
    return es;
}

Tavo::ErrorStatus KtCmColor::dwgInAsTrueColor(KtDbDwgFiler *filer)
{
    short unused = 0;
    (void)filer->readInt16(&unused);
    int word = 0;
    (void)filer->readInt32(&word);
    m_color = KtCmEntityColor(static_cast<unsigned int>(word));
    unsigned char flags = 0;
    (void)filer->readUInt8(&flags);
    wchar_t *name = nullptr;
    wchar_t *book = nullptr;
    if (flags & kHasColorName)
        (void)colorReadName(filer, name);
    if (flags & kHasBookName)
        (void)colorReadName(filer, book);
    replaceNames(name, book, flags);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtCmColor::dwgOut(KtDbDwgFiler *filer) const
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    if (version >= kColorTrueColorVersion)
        return dwgOutAsTrueColor(filer);
    (void)filer->writeInt16(static_cast<short>(colorIndex()));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtCmColor::dwgOutAsTrueColor(KtDbDwgFiler *filer) const
{
    (void)filer->writeInt16(0);
    (void)filer->writeInt32(static_cast<int>(m_color.color()));
    if (!m_color.isByColor()) {
        (void)filer->writeUInt8(0);
        return filer->filerStatus();
    }
    (void)filer->writeUInt8(m_flags);
    if (m_flags & kHasColorName)
        (void)filer->writeString(m_pColorName ? m_pColorName : L"");
    if (m_flags & kHasBookName)
        (void)filer->writeString(m_pBookName ? m_pBookName : L"");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtCmColor::dxfOut(KtDbDxfFiler *filer, int groupCodeOffset) const
{
    (void)filer->writeInt16(static_cast<short>(groupCodeOffset + 62),
                            static_cast<short>(colorIndex()));
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    if (version >= kColorTrueColorVersion && m_color.isByColor()) {
        (void)filer->writeInt32(static_cast<short>(groupCodeOffset + 420),
                                static_cast<int>(m_color.color() & 0x00FFFFFFu));
        const int keyLength = dictionaryKeyLength();
        if (keyLength > 0) {
            wchar_t *key = nullptr;
            if (ktutNewString(key, keyLength + 1) != Tavo::eOk)
                return Tavo::eOutOfMemory;
            getDictionaryKey(key);
            (void)filer->writeString(static_cast<short>(groupCodeOffset + 430), key);
            void *block = key;
            ktutDelBuffer(block);
        }
    }
    return filer->filerStatus();
}

void fixColorIndex(short &index, KtDbDxfFiler *, KtDbObject *)
{
    index = colorFixedIndex(index);
}

void fixColorIndex(short &index, KtDbDwgFiler *, KtDbObject *)
{
    index = colorFixedIndex(index);
}
