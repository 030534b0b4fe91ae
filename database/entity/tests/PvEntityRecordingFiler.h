/*
 * Stores written values as tagged items at the end of one list and serves reads from that same
 * list through a cursor that starts at the first item. A read gets a value only when the item at
 * the cursor carries the tag it asks for, so reads must follow the writes in the same order and
 * with matching types. Numbers and ids pass through private helpers that append an item, or check
 * its tag and step the cursor. Both directions share one status, which a failed read sets and
 * which stays set until it is replaced or reset.
 */
#pragma once

// A DWG filer for the entity tests: writes append typed items to a list, reads take them back
// in order, so a test can both look at what was written and read it back.

#include "KtDbDwgFiler.h"
#include "KtDbFilerController.h"
#include "KtDbObjectId.h"

#include <cstring>
#include <vector>

struct PvEntityFiledItem
{
    // Further tags in use are 'S' uint16, 'I' uint32, 'l' int64 and 'L' uint64. Ownership ids
    // share the pointer tags: hard ownership is filed as 'h' and soft ownership as 'p', so a list
    // alone does not tell an owner from a pointer.
    char kind; ///< 'b' bool, 'c' int8, 'C' uint8, 's' int16, 'i' int32, 'd' double, 'h' hard
               ///< pointer, 'p' soft pointer, 'y' bytes
    long long number = 0;
    double real = 0.0;
    KtDbObjectId id;
    std::vector<unsigned char> bytes;
};

class PvEntityRecordingFiler : public KtDbDwgFiler
{
public:
    PvEntityRecordingFiler(int type, KtDb::KtDbDwgVersion version)
        : m_type(type), m_version(version)
    {}

    std::vector<PvEntityFiledItem> items;
    // Index of the item the next read looks at. Writes leave it alone, so a filer just written to
    // can be read from the start at once; setting it back to 0 reads the list again.
    size_t next = 0;

    Tavo::ErrorStatus filerStatus() const override { return m_status; }

    int filerType() const override { return m_type; }

    /// The loader a test hands in; the filer's default controller without one.
    KtDbFilerController *controller() const override
    {
        return loader ? loader : KtDbDwgFiler::controller();
    }

    // Not owned: the filer neither deletes it nor copies it, so it must outlive the calls that use
    // it.
    KtDbFilerController *loader = nullptr;

    void setFilerStatus(Tavo::ErrorStatus status) override { m_status = status; }

    // Clears the status only. The list and the cursor stay as they are, so reading goes on at the
    // item that did not match.
    void resetFilerStatus() override { m_status = Tavo::eOk; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        // The maintenance release is reported as 0 whatever the version.
        release = static_cast<KtDb::MaintenanceReleaseVersion>(0);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *id) override
    {
        return takeId('h', id);
    }

    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override
    {
        return putId('h', id);
    }

    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId *id) override
    {
        return takeId('p', id);
    }

    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override
    {
        return putId('p', id);
    }

    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId *id) override { return takeId('h', id); }

    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override
    {
        return putId('h', id);
    }

    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId *id) override { return takeId('p', id); }

    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override
    {
        return putId('p', id);
    }

    Tavo::ErrorStatus readInt8(char *value) override { return takeNumber('c', value); }

    Tavo::ErrorStatus writeInt8(char value) override { return putNumber('c', value); }

    Tavo::ErrorStatus readString(wchar_t **) override { return no(); }

    Tavo::ErrorStatus writeString(const wchar_t *) override { return no(); }

    Tavo::ErrorStatus readString(KtString &) override { return no(); }

    Tavo::ErrorStatus writeString(const KtString &) override { return no(); }

    Tavo::ErrorStatus readBChunk(hqs_binary *) override { return no(); }

    Tavo::ErrorStatus writeBChunk(const hqs_binary &) override { return no(); }

    Tavo::ErrorStatus readKtDbHandle(KtDbHandle *) override { return no(); }

    Tavo::ErrorStatus writeKtDbHandle(const KtDbHandle &) override { return no(); }

    Tavo::ErrorStatus readInt64(long long *value) override { return takeNumber('l', value); }

    Tavo::ErrorStatus writeInt64(long long value) override { return putNumber('l', value); }

    Tavo::ErrorStatus readInt32(int *value) override { return takeNumber('i', value); }

    Tavo::ErrorStatus writeInt32(int value) override { return putNumber('i', value); }

    Tavo::ErrorStatus readInt16(short *value) override { return takeNumber('s', value); }

    Tavo::ErrorStatus writeInt16(short value) override { return putNumber('s', value); }

    Tavo::ErrorStatus readUInt64(unsigned long long *value) override
    {
        return takeNumber('L', value);
    }

    Tavo::ErrorStatus writeUInt64(unsigned long long value) override
    {
        // The cast keeps the bit pattern and the read casts it back, so the largest uint64 is held
        // as -1 and still comes back unchanged. A test that looks at the number directly sees the
        // signed form.
        return putNumber('L', static_cast<long long>(value));
    }

    Tavo::ErrorStatus readUInt32(unsigned int *value) override { return takeNumber('I', value); }

    Tavo::ErrorStatus writeUInt32(unsigned int value) override { return putNumber('I', value); }

    Tavo::ErrorStatus readUInt16(unsigned short *value) override { return takeNumber('S', value); }

    Tavo::ErrorStatus writeUInt16(unsigned short value) override { return putNumber('S', value); }

    Tavo::ErrorStatus readUInt8(unsigned char *value) override { return takeNumber('C', value); }

    Tavo::ErrorStatus writeUInt8(unsigned char value) override { return putNumber('C', value); }

    // Shares the tag 'b' with readBool, so a value written by either boolean method can be read by
    // the other.
    Tavo::ErrorStatus readBoolean(bool *value) override { return takeNumber('b', value); }

    Tavo::ErrorStatus writeBoolean(bool value) override { return putNumber('b', value); }

    Tavo::ErrorStatus readBool(bool *value) override { return takeNumber('b', value); }

    Tavo::ErrorStatus writeBool(bool value) override { return putNumber('b', value); }

    Tavo::ErrorStatus readDouble(double *value) override
    {
        // Doubles use their own field instead of the integer one, so they come back exactly,
        // fractions included.
        const PvEntityFiledItem *item = take('d');
        if (item && value)
            *value = item->real;
        return m_status;
    }

    Tavo::ErrorStatus writeDouble(double value) override
    {
        // Only the tag is given here; the other fields keep their default values.
        PvEntityFiledItem item{'d'};
        item.real = value;
        items.push_back(item);
        return m_status;
    }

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
        const PvEntityFiledItem *item = take('y');
        // The count must equal the stored length; a part of an item cannot be read. With 8 bytes
        // filed, asking for 4 gives eEndOfFile, and the cursor has by then already moved past the
        // item, unlike after a tag mismatch.
        if (!item || item->bytes.size() != count) {
            m_status = Tavo::eEndOfFile;
            return m_status;
        }
        // An empty item is a valid read, and its data pointer may be null, so nothing is copied
        // for a count of 0.
        if (count)
            memcpy(bytes, item->bytes.data(), count);
        return m_status;
    }

    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override
    {
        PvEntityFiledItem item{'y'};
        const auto *from = static_cast<const unsigned char *>(bytes);
        // Takes a copy, so the caller's memory may change or go once this returns.
        item.bytes.assign(from, from + count);
        items.push_back(item);
        return m_status;
    }

    Tavo::ErrorStatus seek(int, int) override { return no(); }

    // Counts items, not bytes, and follows reads only: after ten writes and no read it is still 0.
    long long tell() const override { return static_cast<long long>(next); }

    /// Items of kind, in order.
    std::vector<PvEntityFiledItem> ofKind(char kind) const
    {
        // Returns copies and does not touch the cursor, so a test can inspect the list between
        // reads.
        std::vector<PvEntityFiledItem> found;
        for (const PvEntityFiledItem &item : items)
            if (item.kind == kind)
                found.push_back(item);
        return found;
    }

private:
    // Refuses a type this filer does not file. Nothing is appended and the status member is not
    // changed, so only the returned code shows the refusal; filerStatus() does not.
    Tavo::ErrorStatus no() { return Tavo::eNotImplementedYet; }

    const PvEntityFiledItem *take(char kind)
    {
        // The end of the list and a wrong tag are reported alike. The cursor stays put, so with
        // 's' next, a request for 'i' fails and a later request for 's' still finds its item.
        if (next >= items.size() || items[next].kind != kind) {
            m_status = Tavo::eEndOfFile;
            return nullptr;
        }
        // The pointer leads into the vector and is good only until the list next grows, so callers
        // use it at once.
        return &items[next++];
    }

    template <typename T> Tavo::ErrorStatus takeNumber(char kind, T *value)
    {
        const PvEntityFiledItem *item = take(kind);
        // A null target still consumes the item, which lets a caller skip a value. The target is
        // left untouched when no item matched.
        if (item && value)
            *value = static_cast<T>(item->number);
        // This is the shared status, not the outcome of this read alone: after an earlier mismatch
        // a matching read still stores its value and steps on, yet returns eEndOfFile until the
        // status is reset.
        return m_status;
    }

    template <typename T> Tavo::ErrorStatus takeId(char kind, T *id)
    {
        const PvEntityFiledItem *item = take(kind);
        if (item && id)
            *id = item->id;
        return m_status;
    }

    Tavo::ErrorStatus putNumber(char kind, long long value)
    {
        PvEntityFiledItem item{kind};
        item.number = value;
        // The item is appended even while the status holds an error; the return value merely
        // passes that error on.
        items.push_back(item);
        return m_status;
    }

    Tavo::ErrorStatus putId(char kind, const KtDbObjectId &id)
    {
        PvEntityFiledItem item{kind};
        // Only the plain id is kept; whether it was hard or soft survives in the tag.
        item.id = id;
        items.push_back(item);
        return m_status;
    }

    int m_type;
    KtDb::KtDbDwgVersion m_version;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};
