#pragma once

// Filers that record what is written and serve reads from a script, for the colour tests and
// the colour fuzz driver.

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "PvDbDxfFilerStub.h"
#include "TavoResBuf.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

/// One filed value: its kind ('s' 16-bit, 'i' 32-bit, 'b' 8-bit, 't' text), the group code of
/// a DXF write (0 for DWG) and the value.
struct PvDbColorItem
{
    char kind;
    int code;
    long long number;
    std::wstring text;

    bool operator==(const PvDbColorItem &o) const
    {
        return kind == o.kind && code == o.code && number == o.number && text == o.text;
    }
};

/// Records writes; reads take the script's items in order and fail with eEndOfFile (sticky)
/// past its end or on an item of another kind.
class PvDbColorDwgFiler : public KtDbDwgFiler
{
public:
    explicit PvDbColorDwgFiler(int version = 31) : m_version(version) {}

    std::vector<PvDbColorItem> written;
    std::vector<PvDbColorItem> script;
    size_t next = 0;

    Tavo::ErrorStatus filerStatus() const override { return m_status; }

    int filerType() const override { return KtDb::kCopyFiler; }

    void setFilerStatus(Tavo::ErrorStatus status) override { m_status = status; }

    void resetFilerStatus() override { m_status = Tavo::eOk; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = static_cast<KtDb::KtDbDwgVersion>(m_version);
        release = KtDb::kMaintenanceRelease0;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus readInt16(short *value) override
    {
        const PvDbColorItem *item = take('s');
        if (item && value)
            *value = static_cast<short>(item->number);
        return item ? Tavo::eOk : m_status;
    }

    Tavo::ErrorStatus readInt32(int *value) override
    {
        const PvDbColorItem *item = take('i');
        if (item && value)
            *value = static_cast<int>(item->number);
        return item ? Tavo::eOk : m_status;
    }

    Tavo::ErrorStatus readUInt8(unsigned char *value) override
    {
        const PvDbColorItem *item = take('b');
        if (item && value)
            *value = static_cast<unsigned char>(item->number);
        return item ? Tavo::eOk : m_status;
    }

    Tavo::ErrorStatus readString(wchar_t **text) override
    {
        const PvDbColorItem *item = take('t');
        if (!item)
            return m_status;
        delete[] * text;
        *text = new wchar_t[item->text.size() + 1];
        wcscpy(*text, item->text.c_str());
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt16(short value) override { return put('s', value); }

    Tavo::ErrorStatus writeInt32(int value) override { return put('i', value); }

    Tavo::ErrorStatus writeUInt8(unsigned char value) override { return put('b', value); }

    Tavo::ErrorStatus writeString(const wchar_t *text) override
    {
        written.push_back({'t', 0, 0, text ? text : L""});
        return Tavo::eOk;
    }

    // Nothing else is filed by a colour.
    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *) override { return no(); }

    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &) override { return no(); }

    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId *) override { return no(); }

    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &) override { return no(); }

    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId *) override { return no(); }

    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &) override { return no(); }

    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId *) override { return no(); }

    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &) override { return no(); }

    Tavo::ErrorStatus readInt8(char *) override { return no(); }

    Tavo::ErrorStatus writeInt8(char) override { return no(); }

    Tavo::ErrorStatus readString(KtString &) override { return no(); }

    Tavo::ErrorStatus writeString(const KtString &) override { return no(); }

    Tavo::ErrorStatus readBChunk(hqs_binary *) override { return no(); }

    Tavo::ErrorStatus writeBChunk(const hqs_binary &) override { return no(); }

    Tavo::ErrorStatus readKtDbHandle(KtDbHandle *) override { return no(); }

    Tavo::ErrorStatus writeKtDbHandle(const KtDbHandle &) override { return no(); }

    Tavo::ErrorStatus readInt64(long long *) override { return no(); }

    Tavo::ErrorStatus writeInt64(long long) override { return no(); }

    Tavo::ErrorStatus readUInt64(unsigned long long *) override { return no(); }

    Tavo::ErrorStatus writeUInt64(unsigned long long) override { return no(); }

    Tavo::ErrorStatus readUInt32(unsigned int *) override { return no(); }

    Tavo::ErrorStatus writeUInt32(unsigned int) override { return no(); }

    Tavo::ErrorStatus readUInt16(unsigned short *) override { return no(); }

    Tavo::ErrorStatus writeUInt16(unsigned short) override { return no(); }

    Tavo::ErrorStatus readBoolean(bool *) override { return no(); }

    Tavo::ErrorStatus writeBoolean(bool) override { return no(); }

    Tavo::ErrorStatus readBool(bool *) override { return no(); }

    Tavo::ErrorStatus writeBool(bool) override { return no(); }

    Tavo::ErrorStatus readDouble(double *) override { return no(); }

    Tavo::ErrorStatus writeDouble(double) override { return no(); }

    Tavo::ErrorStatus readPoint2d(KtGePoint2d *) override { return no(); }

    Tavo::ErrorStatus writePoint2d(const KtGePoint2d &) override { return no(); }

    Tavo::ErrorStatus readPoint3d(KtGePoint3d *) override { return no(); }

    Tavo::ErrorStatus writePoint3d(const KtGePoint3d &) override { return no(); }

    Tavo::ErrorStatus readVector2d(KtGeVector2d *) override { return no(); }

    Tavo::ErrorStatus writeVector2d(const KtGeVector2d &) override { return no(); }

    Tavo::ErrorStatus readVector3d(KtGeVector3d *) override { return no(); }

    Tavo::ErrorStatus writeVector3d(const KtGeVector3d &) override { return no(); }

    Tavo::ErrorStatus readScale3d(KtGeScale3d *) override { return no(); }

    Tavo::ErrorStatus writeScale3d(const KtGeScale3d &) override { return no(); }

    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override
    {
        const PvDbColorItem *item = take('x');
        if (item && bytes)
            memset(bytes, 0, count);
        return item ? Tavo::eOk : m_status;
    }

    Tavo::ErrorStatus writeBytes(const void *, unsigned int count) override
    {
        return put('x', count);
    }

    Tavo::ErrorStatus seek(int, int) override { return no(); }

    long long tell() const override { return static_cast<long long>(next); }

private:
    const PvDbColorItem *take(char kind)
    {
        if (next >= script.size() || script[next].kind != kind) {
            if (m_status == Tavo::eOk)
                m_status = Tavo::eEndOfFile;
            return nullptr;
        }
        return &script[next++];
    }

    Tavo::ErrorStatus put(char kind, long long value)
    {
        written.push_back({kind, 0, value, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus no() { return Tavo::eNotImplementedYet; }

    int m_version;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};

/// Records the groups written and serves the script's groups to readResBuf: 16-bit values for
/// codes below 300 (offset by at most 99), texts where the item has kind 't', else 32-bit
/// values. Past the script readResBuf answers eEndOfFile and fills nothing.
class PvDbColorDxfFiler : public PvDbDxfFilerStub
{
public:
    using PvDbDxfFilerStub::writeString;

    explicit PvDbColorDxfFiler(int version = 31) : m_version(version) {}

    std::vector<PvDbColorItem> written;
    std::vector<PvDbColorItem> script;
    size_t next = 0;
    int pushBacks = 0;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        if (next >= script.size())
            return Tavo::eEndOfFile;
        const PvDbColorItem &item = script[next++];
        m_lastRead = true;
        if (!rb)
            return Tavo::eOk;
        rb->restype = static_cast<short>(item.code);
        if (item.kind == 't')
            rb->resval.rstring = const_cast<wchar_t *>(item.text.c_str());
        else if (item.kind == 's')
            rb->resval.rint = static_cast<short>(item.number);
        else
            rb->resval.rlong = static_cast<int32_t>(item.number);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus pushBackItem() override
    {
        if (m_lastRead && next > 0) {
            --next;
            ++pushBacks;
        }
        m_lastRead = false;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = static_cast<KtDb::KtDbDwgVersion>(m_version);
        release = KtDb::kMaintenanceRelease0;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        written.push_back({'t', code, 0, text ? text : L""});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override { return put('i', code, value); }

    Tavo::ErrorStatus writeInt16(short code, short value) override { return put('s', code, value); }

    Tavo::ErrorStatus writeInt8(short code, char value) override { return put('c', code, value); }

private:
    Tavo::ErrorStatus put(char kind, short code, long long value)
    {
        written.push_back({kind, code, value, {}});
        return Tavo::eOk;
    }

    int m_version;
    bool m_lastRead = false;
};
