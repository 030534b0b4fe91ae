#pragma once

// The in-memory filer that proxy data is replayed through and the header gathers its
// references with.

#include "PvDwgR24FSplitStreamFiler.h"
#include "PvFlatMemBuf.h"

#include <memory>

/// A 2010-generation split filer over memory buffers with a version of its own (31 and the
/// current maintenance release until setDwgVersion). Texts go through the string stream when
/// the text flag is set, else inline (a KtString as a BS byte count and its 8-bit bytes).
///
/// A default-built filer is open for writing into a scratch buffer with a controller of its own
/// whose database is the host's working database, references kept inline: each hard-owner or
/// soft-owner reference it writes for an object that is not erased is appended to that
/// controller's pending list in writing order; pointer references are only written.
class PVDATABASE_EXPORT PvDwgProxyAuxFiler : public PvDwgR24FSplitStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgProxyAuxFiler)

    PvDwgProxyAuxFiler();
    /// Empties and releases both buffers.
    ~PvDwgProxyAuxFiler() override;

    int filerType() const override;
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;
    void setDwgVersion(KtDb::KtDbDwgVersion version, KtDb::MaintenanceReleaseVersion release);

    /// As the 2007 filer: data into buf, handles into the first buffer, texts into the second;
    /// the text flag is set.
    void openW(PvStreamBuf *buf, KtDbFilerController *controller);
    /// As the 2007 filer over buf; the text flag is set.
    void openR(PvStreamBuf *buf, KtDbFilerController *controller);
    /// Data into buf, handles into the second buffer. With string data that is not empty its
    /// bytes are copied into the first buffer, the string stream reads that copy and the text
    /// flag is set; else the first buffer is emptied and texts go inline.
    void openW(PvStreamBuf *buf, KtDbFilerController *controller, PvStreamBuf *strData);
    /// Data from buf, handles from the start of the second buffer (where the last write put
    /// them). With string data that is not empty, texts come from it and the flag is set; else
    /// they are read inline.
    void openR(PvStreamBuf *buf, KtDbFilerController *controller, PvStreamBuf *strData);
    /// Closes the data stream without appending the handles; with the flag also the string
    /// stream, which lets go of its buffer.
    void close() override;

    Tavo::ErrorStatus readString(wchar_t **text) override;
    Tavo::ErrorStatus writeString(const wchar_t *text) override;
    /// Inline: a count of 0 gives the empty text; a count running past the data gives the
    /// empty text and eDwgObjectImproperlyRead.
    Tavo::ErrorStatus readString(KtString &text) override;
    /// Inline: more than 32,767 bytes keep their first 32,767 and set eStringTooLong.
    Tavo::ErrorStatus writeString(const KtString &text) override;

    /// Whether texts go through the string stream.
    bool usesStringStream() const { return m_textFlag; }

    /// Whether the string stream takes texts written (the three-buffer form of openW).
    bool writesStringStream() const { return m_textFlag && m_stringsWritten; }

    /// The controller holding the gathered references of a default-built filer.
    KtDbFilerController *referenceController() const { return m_pController.get(); }

protected:
    void queueReference(const KtDbObjectId &id, KtDb::ReferenceType type) override;

private:
    PvFlatMemBuf m_first;
    PvFlatMemBuf m_second;
    bool m_textFlag = false;
    bool m_stringsWritten = false;
    KtDb::KtDbDwgVersion m_version = KtDb::kDwgAC1027;
    KtDb::MaintenanceReleaseVersion m_release = KtDb::kMaintenanceReleaseCurrent;
    std::unique_ptr<PvFlatMemBuf> m_pBuffer;
    std::unique_ptr<KtDbFilerController> m_pController;
};
