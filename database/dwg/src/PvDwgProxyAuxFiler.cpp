// The in-memory filer of proxy replay and of the header's reference gathering.

#include "PvDwgProxyAuxFiler.h"

#include "KtDbFilerController.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDwgStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

KTRX_DEFINE_CLASS(PvDwgProxyAuxFiler, PvDwgR24FSplitStreamFiler, L"PvDwgProxyAuxFiler",
                  L"PvDwgR24FSplitStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {
constexpr std::uint64_t kProxyAuxReserve = 4096;
// The longest inline text: its byte count is a signed BS.
constexpr std::size_t kProxyAuxLongestText = 0x7FFF;

// Copies the bytes of source into target, which then holds exactly them.
void proxyAuxCopy(PvStreamBuf *source, PvFlatMemBuf &target)
{
    const std::uint64_t length = source->length();
    target.setlength(0);
    target.rewind();
    std::vector<unsigned char> bytes(kProxyAuxReserve);
    for (std::uint64_t at = 0; at < length;) {
        const auto chunk = static_cast<std::uint32_t>(std::min<std::uint64_t>(length - at, 4096));
        source->getBytes(at, bytes.data(), chunk);
        target.writeBytes(bytes.data(), chunk);
        at += chunk;
    }
    target.rewind();
}
} // namespace

PvDwgProxyAuxFiler::PvDwgProxyAuxFiler()
    : m_pBuffer(new PvFlatMemBuf), m_pController(new KtDbFilerController)
{
    (void)m_first.reserve(kProxyAuxReserve);
    (void)m_second.reserve(kProxyAuxReserve);
    (void)m_pBuffer->reserve(kProxyAuxReserve);
    m_pController->setDatabase(s_pServices ? s_pServices->workingDatabase() : nullptr);
    m_pController->setDwgVersion(KtDb::kDwgAC1027);
    m_pController->setMaintenanceRelease(KtDb::kMaintenanceReleaseCurrent);
    setDwgVersion(KtDb::kDwgAC1027, KtDb::kMaintenanceReleaseCurrent);
    PvDwgFSplitStreamFiler::openW(m_pBuffer.get(), m_pController.get());
}

PvDwgProxyAuxFiler::~PvDwgProxyAuxFiler()
{
    // The streams let go of the buffers before these go.
    m_stringFiler.openR(static_cast<PvDwgStream *>(nullptr));
    separateIds(true);
    currentHandleFiler()->openR(static_cast<PvDwgStream *>(nullptr));
    m_first.setlength(0);
    m_second.setlength(0);
}

int PvDwgProxyAuxFiler::filerType() const
{
    return 0;
}

Tavo::ErrorStatus PvDwgProxyAuxFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                                 KtDb::MaintenanceReleaseVersion &release) const
{
    version = m_version;
    release = m_release;
    return Tavo::eOk;
}

void PvDwgProxyAuxFiler::setDwgVersion(KtDb::KtDbDwgVersion version,
                                       KtDb::MaintenanceReleaseVersion release)
{
    m_version = version;
    m_release = release;
    (void)setDwgVer(version, release);
}

void PvDwgProxyAuxFiler::openW(PvStreamBuf *buf, KtDbFilerController *controller)
{
    PvDwgR21FSplitStreamFiler::openW(buf, &m_first, &m_second, controller);
    m_textFlag = true;
    m_stringsWritten = true;
}

void PvDwgProxyAuxFiler::openR(PvStreamBuf *buf, KtDbFilerController *controller)
{
    PvDwgR21FSplitStreamFiler::openR(buf, controller);
    m_textFlag = true;
    m_stringsWritten = false;
}

void PvDwgProxyAuxFiler::openW(PvStreamBuf *buf, KtDbFilerController *controller,
                               PvStreamBuf *strData)
{
    PvDwgFSplitStreamFiler::openW(buf, &m_second, controller);
    m_stringsWritten = false;
    if (strData != nullptr && strData->length() > 0) {
        proxyAuxCopy(strData, m_first);
        m_stringFiler.openR(&m_first, controller);
        m_textFlag = true;
    } else {
        m_first.setlength(0);
        m_first.rewind();
        m_textFlag = false;
    }
}

void PvDwgProxyAuxFiler::openR(PvStreamBuf *buf, KtDbFilerController *controller,
                               PvStreamBuf *strData)
{
    PvDwgFileStreamFiler::openR(buf, controller);
    // Handles come from the start of what the last write through this filer put there.
    separateIds(true);
    currentHandleFiler()->openR(&m_second, controller);
    m_stringsWritten = false;
    if (strData != nullptr && strData->length() > 0) {
        proxyAuxCopy(strData, m_first);
        m_stringFiler.openR(strData, controller);
        m_textFlag = true;
    } else {
        m_first.setlength(0);
        m_first.rewind();
        m_textFlag = false;
    }
}

void PvDwgProxyAuxFiler::close()
{
    // The handle stream keeps its own buffer, which is sized to what was written.
    if (currentHandleFiler() != this)
        currentHandleFiler()->close();
    PvDwgStreamFiler::close();
    if (m_textFlag) {
        m_stringFiler.close();
        m_stringFiler.openR(static_cast<PvDwgStream *>(nullptr));
    }
}

Tavo::ErrorStatus PvDwgProxyAuxFiler::readString(wchar_t **text)
{
    if (m_textFlag)
        return PvDwgR21FSplitStreamFiler::readString(text);
    return PvDwgStreamFiler::readString(text);
}

Tavo::ErrorStatus PvDwgProxyAuxFiler::writeString(const wchar_t *text)
{
    if (m_textFlag)
        return PvDwgR21FSplitStreamFiler::writeString(text);
    return PvDwgStreamFiler::writeString(text);
}

Tavo::ErrorStatus PvDwgProxyAuxFiler::readString(KtString &text)
{
    if (m_textFlag)
        return PvDwgR21FSplitStreamFiler::readString(text);
    text = KtString();
    short count = 0;
    (void)readInt16(count);
    if (count <= 0)
        return Tavo::eOk;
    const long long at = tellBit();
    const std::uint64_t left =
            at >= 0 && std::uint64_t(at) < length() ? length() - std::uint64_t(at) : 0;
    if (std::uint64_t(count) * 8 > left) {
        setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    std::string bytes(static_cast<std::size_t>(count), '\0');
    (void)readBytes(&bytes[0], static_cast<unsigned int>(count));
    text.append(bytes.c_str());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgProxyAuxFiler::writeString(const KtString &text)
{
    if (m_textFlag)
        return PvDwgR21FSplitStreamFiler::writeString(text);
    const char *bytes = text.kszPtr();
    std::size_t count = bytes != nullptr ? std::strlen(bytes) : 0;
    if (count > kProxyAuxLongestText) {
        count = kProxyAuxLongestText;
        setFilerStatus(Tavo::eStringTooLong);
    }
    (void)writeInt16(static_cast<short>(count));
    if (count > 0)
        (void)writeBytes(bytes, static_cast<unsigned int>(count));
    return Tavo::eOk;
}

void PvDwgProxyAuxFiler::queueReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (controller() != m_pController.get()) {
        PvDwgR24FSplitStreamFiler::queueReference(id, type);
        return;
    }
    if (!id.isNull())
        m_pController->appendReference(id, type);
}
