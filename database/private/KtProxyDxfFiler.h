#pragma once

// Not public: the DXF filers over the coded group form a placeholder keeps of the DXF data of
// an object whose class is not available.

#include "KtDb.h"
#include "KtDbDxfFiler.h"
#include "KtDbProxyInfo.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <memory>
#include <vector>

class KtDbDatabase;
class KtString;
class PvDwgStream;
class PvFlatMemBuf;
struct resbuf;

/// Writes and reads DXF groups in the coded form: every group code as a bit short, then its
/// value by the code's data kind (reals bit double, 32-bit integers bit long, 16- and 8-bit
/// integers bit short, 64-bit integers bit long long, points three bit doubles, texts and
/// chunks a bit short byte count and the bytes, object ids an entry of the id list), and a
/// closing group code 0. Texts go to the string stream, which may be the data stream itself.
///
/// A count or id the data cannot hold ends reading: the status becomes eInvalidInput and
/// every later read answers it with the "no group" code -9999. Reading past the end of
/// sound data answers -9999 with eOk.
///
/// As with the file's input filer, the text or bytes of a group that readResBuf gives out stay
/// the filer's: they last until the next read, and the filer frees them.
class PVDATABASE_EXPORT KtProxyDxfFiler : public KtDbDxfFiler
{
public:
    using IdList = std::vector<KtDbProxyInfo::Reference>;

    KtProxyDxfFiler();
    ~KtProxyDxfFiler() override;
    KtProxyDxfFiler(const KtProxyDxfFiler &) = delete;
    KtProxyDxfFiler &operator=(const KtProxyDxfFiler &) = delete;

    /// Takes the streams (strings may be data, or null for data) and the id list; state
    /// before a group (reading) or writing. The streams are deleted with the filer when owned.
    void openR(KtDbDatabase *db, PvDwgStream *data, PvDwgStream *strings, IdList *ids,
               bool ownsStreams);
    void openW(KtDbDatabase *db, PvDwgStream *data, PvDwgStream *strings, IdList *ids,
               bool ownsStreams);

    Tavo::ErrorStatus rewindFiler() override;
    Tavo::ErrorStatus filerStatus() const override;
    void resetFilerStatus() override;
    int filerType() const override;
    KtDbDatabase *database() const override;
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override;
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override;
    Tavo::ErrorStatus writeInt8(short code, char value) override;
    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override;
    Tavo::ErrorStatus writeString(short code, const KtString &text) override;
    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) override;
    /// The handle as its hexadecimal text, so that it reads back as a text group.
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
    bool includesDefaultValues() const override;
    Tavo::ErrorStatus pushBackItem() override;
    bool atEOF() override;
    bool atSubclassData(const wchar_t *className) override;
    bool atExtendedData() override;
    bool atEndOfObject() override;
    void haltAtClassBoundries(bool halt) override;

    /// The next group code; its value stays unread for the typed reads. -9999 at the end.
    int nextItem();
    // Typed reads of the value of the group nextItem gave out.
    Tavo::ErrorStatus readString(KtString &text);
    Tavo::ErrorStatus readInt8(char &value);
    Tavo::ErrorStatus readInt16(short &value);
    Tavo::ErrorStatus readInt32(int &value);
    Tavo::ErrorStatus readInt64(long long &value);
    Tavo::ErrorStatus readDouble(double &value);
    Tavo::ErrorStatus readPoint3d(KtGePoint3d &value);
    Tavo::ErrorStatus readBinaryChunk(std::vector<unsigned char> &bytes);
    Tavo::ErrorStatus readObjectId(KtDbObjectId &id);
    /// A handle group's value: the text writeKtDbHandle stored, as a handle.
    Tavo::ErrorStatus readHandle(KtDbHandle &handle);

    /// Copies every group up to the end of the data into target; the last read's status.
    Tavo::ErrorStatus copyItemsTo(KtDbDxfFiler *target);
    /// Writes rb's group into this filer. eOk.
    Tavo::ErrorStatus copyItem(const resbuf &rb);
    /// Reads one group from source and writes it into this filer; the read's failure.
    Tavo::ErrorStatus copyItem(KtDbDxfFiler *source);

    /// One typed write of rb's group into target by the data kind of its code. eOk.
    static Tavo::ErrorStatus doCopyFilerOneItem(const resbuf &rb, KtDbDxfFiler *target);
    /// Reads one group from source and writes it into target; the read's failure.
    static Tavo::ErrorStatus doCopyFilerOneItem(KtDbDxfFiler *source, KtDbDxfFiler *target);

protected:
    /// Deletes the owned streams (each once) and forgets them.
    void dropStreams();

    PvDwgStream *dataStream() const { return m_pData; }

    PvDwgStream *stringStream() const { return m_pStrings; }

    bool isWriting() const { return m_state == kWriting; }

    void setClosed() { m_state = kClosed; }

private:
    enum State { kClosed = 0, kBeforeGroup = 1, kCodeRead = 2, kValueUnread = 3, kWriting = 4 };

    bool writable() const;
    void writeCode(short code);
    bool peek();
    bool dataAtEnd() const;
    /// Reads the value of the current group into rb (null skips it).
    bool readValue(resbuf *rb);
    bool readCount(PvDwgStream *stream, unsigned &count);
    bool readText(KtString &text);
    /// Marks the data damaged and ends reading.
    void damaged();
    /// Frees the text or bytes readResBuf gave out last.
    void releaseGiven();
    void stepToValue();

    int m_state = kClosed;
    KtDbDatabase *m_pDb = nullptr;
    PvDwgStream *m_pData = nullptr;
    PvDwgStream *m_pStrings = nullptr;
    IdList *m_pIds = nullptr;
    int m_idIndex = 0;
    int m_code = 0;
    std::uint64_t m_pushBackPos = 0;
    bool m_pushBackInData = true;
    bool m_ownsStreams = true;
    bool m_halt = true;
    Tavo::ErrorStatus m_status = Tavo::eOk;

protected:
    int m_version = KtDb::kDwgCurrent;
    int m_release = KtDb::kMaintenanceReleaseCurrent;

private:
    // Where the value of the current group starts: string stream and id index (the data
    // stream's is the push-back position).
    std::uint64_t m_pushBackStringPos = 0;
    int m_pushBackIdIndex = 0;
    bool m_damaged = false;
    // The text or bytes (C heap) of the group readResBuf gave out last.
    void *m_pGiven = nullptr;
};

/// The proxy filer bound to one placeholder's data: openR reads the groups stored there,
/// openW stores new ones when the filer is closed.
class PVDATABASE_EXPORT KtProxy2OrigDxfFiler : public KtProxyDxfFiler
{
public:
    KtProxy2OrigDxfFiler();
    ~KtProxy2OrigDxfFiler() override;

    void openR(KtDbDatabase *db, KtDbProxyInfo *info);
    /// Strings get a stream of their own when the proxy's drawing format is 26 or more.
    void openW(KtDbDatabase *db, KtDbProxyInfo *info);
    /// After writing stores the closing code 0 and the data (and string data) in the proxy.
    void close();
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;
    void clearStream();

private:
    KtDbProxyInfo *m_pInfo = nullptr;
    std::unique_ptr<PvFlatMemBuf> m_dataBuf;
    std::unique_ptr<PvFlatMemBuf> m_stringBuf;
    std::unique_ptr<PvDwgStream> m_dataStream;
    std::unique_ptr<PvDwgStream> m_stringStream;
};
