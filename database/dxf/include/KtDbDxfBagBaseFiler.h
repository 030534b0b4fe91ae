#pragma once

// The state and status handling shared by the filers that work on a resbuf chain.

#include "KtDbDxfFiler.h"
#include "KtString.h"

class KtDbDatabase;
struct resbuf;

/// A DXF filer over a chain of resbufs instead of a file, for the flat function interface.
/// Values are not converted: angles stay in radians, ids travel as entity names, precision is
/// ignored. The base refuses every write with eFilerError; the output filer overrides them.
class PVDATABASE_EXPORT KtDbDxfBagBaseFiler : public KtDbDxfFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbDxfBagBaseFiler)

    /// db, or the host's working database when db is null.
    explicit KtDbDxfBagBaseFiler(KtDbDatabase *db = nullptr);
    ~KtDbDxfBagBaseFiler() override;

    /// eNotImplementedYet; nothing moves.
    Tavo::ErrorStatus rewindFiler() override;
    /// The status, eEndOfFile answered as eOk.
    Tavo::ErrorStatus filerStatus() const override;
    void resetFilerStatus() override;
    const wchar_t *errorMessage() const override;
    /// 3.
    int filerType() const override;
    KtDbDatabase *database() const override;
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;
    void setDwgVersion(KtDb::KtDbDwgVersion version, KtDb::MaintenanceReleaseVersion release);

    /// eFilerError, nothing written.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override;
    Tavo::ErrorStatus writeInt8(short code, char value) override;
    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override;
    Tavo::ErrorStatus writeString(short code, const KtString &text) override;
    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) override;
    Tavo::ErrorStatus writeKtDbHandle(short code, const KtDbHandle &handle) override;
    Tavo::ErrorStatus writeInt64(short code, long long value) override;
    Tavo::ErrorStatus writeInt32(short code, int value) override;
    Tavo::ErrorStatus writeInt16(short code, short value) override;
    Tavo::ErrorStatus writeUInt64(short code, unsigned long long value) override;
    Tavo::ErrorStatus writeUInt32(short code, unsigned int value) override;
    Tavo::ErrorStatus writeUInt16(short code, unsigned short value) override;
    Tavo::ErrorStatus writeUInt8(short code, unsigned char value) override;
    Tavo::ErrorStatus writeBoolean(short code, bool value) override;
    Tavo::ErrorStatus writeInt(short code, int value) override;
    Tavo::ErrorStatus writeBool(short code, bool value) override;
    Tavo::ErrorStatus writeDouble(short code, double value, int precision = -1) override;
    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &value,
                                   int precision = -1) override;
    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value,
                                   int precision = -1) override;
    Tavo::ErrorStatus writeVector2d(short code, const KtGeVector2d &value,
                                    int precision = -1) override;
    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &value,
                                    int precision = -1) override;
    Tavo::ErrorStatus writeScale3d(short code, const KtGeScale3d &value,
                                   int precision = -1) override;
    /// True.
    bool includesDefaultValues() const override;
    /// The first error stays: a status other than eOk and eEndOfFile is kept and answered.
    /// Otherwise the message is formatted (when a format is given) and the status recorded.
    Tavo::ErrorStatus setVAError(Tavo::ErrorStatus status, const wchar_t *format,
                                 va_list args) override;

protected:
    resbuf *m_pLast = nullptr; // output: the last item; input: the next item to read
    resbuf *m_pHead = nullptr;
    KtDbDatabase *m_pDb = nullptr;
    KtDb::KtDbDwgVersion m_version = KtDb::kDwgAC1027;
    KtDb::MaintenanceReleaseVersion m_release = KtDb::kMaintenanceReleaseCurrent;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    KtString m_message;
};
