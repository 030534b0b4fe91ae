#pragma once

// The DXF filer that every object writes its groups through into a DXF file.

#include "KtDb.h"
#include "KtDbDwgVersion.h"
#include "KtDbDxfFiler.h"
#include "KtDbHandle.h"
#include "PvDatabaseExport.h"

#include <functional>

class PvFileOStream;
template <class Stream> class KtDbDxfOutStream;
/// The queue of owned ids that the controller writes into the OBJECTS section.
class PvDbObjectIdRefList;

/// Turns each typed write into groups on the output stream: text up to R2004 in the narrow form,
/// from R2007 in UTF-8; angles (codes 50-59) in degrees; ids as handles, the ids of owned
/// objects queued for the OBJECTS section. The first group 5 it receives is held back and put
/// after the layer, linetype, colour and thickness groups of an R12 entity, with a held group
/// 67 after it. Reads do nothing. The status is sticky: after a failure every write is skipped
/// until resetFilerStatus.
class PVDATABASE_EXPORT KtDbDxfOutFiler : public KtDbDxfFiler
{
public:
    /// Receives each owned id the filer queues, with its reference kind.
    using ObjectQueue = std::function<void(const KtDbObjectId &, KtDb::ReferenceType)>;

    /// The group codes the first held handle waits for, in order.
    static const short s_orderFdTb[7];

    /// Over the controller's stream, which stays the controller's.
    KtDbDxfOutFiler(KtDbDxfOutStream<PvFileOStream> *stream, KtDbDatabase *db, int precision,
                    KtDb::KtDbDwgVersion version, KtDb::MaintenanceReleaseVersion release);
    /// Over a new text file of its own at fileName (precision 16, version 2013); ids are written
    /// as bare handles and nothing is queued.
    KtDbDxfOutFiler(const wchar_t *fileName, KtDbDatabase *db);
    ~KtDbDxfOutFiler() override;

    Tavo::ErrorStatus rewindFiler() override;
    Tavo::ErrorStatus filerStatus() const override;
    void resetFilerStatus() override;
    int filerType() const override;
    KtDbDatabase *database() const override;
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;
    int precision() const override;
    /// Values below -1 store -1.
    void setPrecision(int places) override;
    Tavo::ErrorStatus readResBuf(resbuf *rb) override;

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
    bool includesDefaultValues() const override;

    /// Writes whatever is still held back and ends the order check; the status.
    virtual Tavo::ErrorStatus writeEOF();

    /// Where queued ids go (the controller's list of objects to write); an empty queue is
    /// ignored.
    void setObjectQueue(ObjectQueue queue);
    /// Queues owned ids at the tail of list, which stays the caller's; a null list is ignored.
    void setObjectList(PvDbObjectIdRefList *list);

    /// The stream written to.
    KtDbDxfOutStream<PvFileOStream> *stream() const { return m_pStream; }

private:
    /// Places a held handle; true while the status is eOk.
    bool isDxfOutOk(int code)
    {
        // Most groups come with no handle held: nothing to place.
        if (m_orderState < 0 || m_orderState >= 7)
            return m_status == Tavo::eOk;
        return placeHeldHandle(code);
    }

    /// isDxfOutOk while a handle is held.
    bool placeHeldHandle(int code);
    /// Writes the real groups with the asked precision in force.
    template <typename Write> void withPrecision(int precision, Write write);
    void writeHandleGroup(short code, const KtDbHandle &handle);
    /// A text value: from R2007 UTF-8; before, 8-bit text in the drawing's code page with
    /// \U+XXXX for the characters it lacks (a string that holds 8-bit text only goes out as it
    /// is). Caret-escaped, before R2007 in text form only.
    void writeText(short code, const KtString &text);
    /// writeText of a text given in wide characters.
    void writeWideText(short code, const wchar_t *wide);

    Tavo::ErrorStatus m_status = Tavo::eOk;
    KtDbDatabase *m_pDb;
    KtDbDxfOutStream<PvFileOStream> *m_pStream;
    KtDbHandle m_heldHandle;
    short m_heldPaperSpace = 0;
    int m_precision;
    int m_orderState = -1;
    KtDb::KtDbDwgVersion m_version;
    KtDb::MaintenanceReleaseVersion m_release;
    ObjectQueue m_objectQueue;
    bool m_paperSpaceHeld = false;
    bool m_standalone = false;
};
