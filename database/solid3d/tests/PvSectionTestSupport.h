/*
 * Keeps what an object writes in memory so that a test can inspect it, change it or feed it back
 * to the object. On the DWG side, writes append to one list and reads walk the same list with a
 * cursor, so an object must read in the order and with the kinds it wrote. The first failed read
 * latches a status that stops the later reads until it is reset. On the DXF side, writing and
 * reading are separate: one class collects the groups written and picks them out by code, the
 * other holds an input filer over groups given as text.
 */
#pragma once

// Filers and drawings for the tests of section objects, their settings and the section manager:
// a DWG filer that records typed items and reads them back, a DXF output filer that records
// every group, and the reading of an object from DXF text.

#include "KtCmColor.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfInFiler.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

/// One value written to a PvSectionDwgFiler.
struct PvSectionItem
{
    /// 'b' bool, 'c' int8, 's' int16, 'i' int32, 'I' uint32, 'l' int64, 'L' uint64, 'S' uint16,
    /// 'C' uint8, 'd' double, 't' text, 'P' point, 'V' vector, 'h' hard, 'o' hard owner,
    /// 'p' soft pointer, 'w' soft owner, 'y' bytes
    char kind;
    // Holds the value for the bool and integer kinds; the other kinds leave it 0 and use the field
    // that fits them.
    long long number = 0;
    double real = 0.0;
    // Shared by points and vectors, so only kind tells the two apart.
    double xyz[3] = {0.0, 0.0, 0.0};
    std::wstring text;
    KtDbObjectId id;
    std::vector<unsigned char> bytes;
};

/// A DWG filer of a chosen type and version whose writes append typed items; reads take them
/// back in order and fail with eEndOfFile at the end or at an item of another kind.
class PvSectionDwgFiler : public KtDbDwgFiler
{
public:
    // The type and version are only reported back through filerType and dwgVersion, for objects
    // that branch on them. They do not change how items are stored or matched.
    explicit PvSectionDwgFiler(int type = KtDb::kCopyFiler,
                               KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent)
        : m_type(type), m_version(version)
    {}

    // Public so that a test can look at, alter or drop items between the write and the read.
    std::vector<PvSectionItem> items;
    // Index of the item the next read takes. Writing does not move it, so a filer just written to
    // reads from the first item; set it to 0 to read the same items again.
    std::size_t next = 0;

    Tavo::ErrorStatus filerStatus() const override { return m_status; }

    int filerType() const override { return m_type; }

    // A failure set here makes the following reads fail without taking an item. Writes still
    // append, but return this status.
    void setFilerStatus(Tavo::ErrorStatus status) override { m_status = status; }

    // Clears the status only. The cursor stays where it was, so reading resumes at the item that
    // failed to match.
    void resetFilerStatus() override { m_status = Tavo::eOk; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Each of the four id types has its own kind, so an id written as a hard owner cannot be read
    // back as a pointer or a soft owner.
    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *id) override
    {
        return takeId('o', id);
    }

    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override
    {
        return putId('o', id);
    }

    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId *id) override
    {
        return takeId('w', id);
    }

    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override
    {
        return putId('w', id);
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

    Tavo::ErrorStatus readString(wchar_t **text) override
    {
        const PvSectionItem *item = take('t');
        if (item && text) {
            // The caller's old buffer is freed first, so *text must be null or come from new[]; an
            // uninitialized pointer would be deleted. The caller owns the new buffer.
            delete[] * text;
            *text = new wchar_t[item->text.size() + 1];
            std::wcscpy(*text, item->text.c_str());
        }
        return m_status;
    }

    Tavo::ErrorStatus writeString(const wchar_t *text) override
    {
        PvSectionItem item{'t'};
        // A null text is stored as an empty one, so it reads back as an empty string and not as
        // null.
        item.text = text ? text : L"";
        items.push_back(item);
        return m_status;
    }

    Tavo::ErrorStatus readString(KtString &text) override
    {
        const PvSectionItem *item = take('t');
        if (item)
            text = item->text.c_str();
        return m_status;
    }

    Tavo::ErrorStatus writeString(const KtString &text) override
    {
        // Forwards to the pointer overload, so both give a 't' item and text written by one can be
        // read by the other.
        return writeString(text.kwszPtr());
    }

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
        // Values above the signed range are stored as negative numbers and the cast in takeNumber
        // restores them: 18446744073709551615 is kept as -1 and comes back unchanged.
        return putNumber('L', static_cast<long long>(value));
    }

    Tavo::ErrorStatus readUInt32(unsigned int *value) override { return takeNumber('I', value); }

    Tavo::ErrorStatus writeUInt32(unsigned int value) override { return putNumber('I', value); }

    Tavo::ErrorStatus readUInt16(unsigned short *value) override { return takeNumber('S', value); }

    Tavo::ErrorStatus writeUInt16(unsigned short value) override { return putNumber('S', value); }

    Tavo::ErrorStatus readUInt8(unsigned char *value) override { return takeNumber('C', value); }

    Tavo::ErrorStatus writeUInt8(unsigned char value) override { return putNumber('C', value); }

    Tavo::ErrorStatus readBoolean(bool *value) override { return takeNumber('b', value); }

    Tavo::ErrorStatus writeBoolean(bool value) override { return putNumber('b', value); }

    // Shares kind 'b' with readBoolean, so either call reads what writeBool or writeBoolean wrote.
    Tavo::ErrorStatus readBool(bool *value) override { return takeNumber('b', value); }

    Tavo::ErrorStatus writeBool(bool value) override { return putNumber('b', value); }

    Tavo::ErrorStatus readDouble(double *value) override
    {
        const PvSectionItem *item = take('d');
        if (item && value)
            *value = item->real;
        return m_status;
    }

    Tavo::ErrorStatus writeDouble(double value) override
    {
        PvSectionItem item{'d'};
        item.real = value;
        items.push_back(item);
        return m_status;
    }

    Tavo::ErrorStatus readPoint2d(KtGePoint2d *) override { return no(); }

    Tavo::ErrorStatus writePoint2d(const KtGePoint2d &) override { return no(); }

    Tavo::ErrorStatus readPoint3d(KtGePoint3d *value) override
    {
        const PvSectionItem *item = take('P');
        if (item && value)
            value->set(item->xyz[0], item->xyz[1], item->xyz[2]);
        return m_status;
    }

    Tavo::ErrorStatus writePoint3d(const KtGePoint3d &value) override
    {
        return putTriple('P', value.x, value.y, value.z);
    }

    Tavo::ErrorStatus readVector2d(KtGeVector2d *) override { return no(); }

    Tavo::ErrorStatus writeVector2d(const KtGeVector2d &) override { return no(); }

    Tavo::ErrorStatus readVector3d(KtGeVector3d *value) override
    {
        // A point at this position fails here although it fills the same xyz, which exposes a
        // reader that mixes up the two.
        const PvSectionItem *item = take('V');
        if (item && value)
            value->set(item->xyz[0], item->xyz[1], item->xyz[2]);
        return m_status;
    }

    Tavo::ErrorStatus writeVector3d(const KtGeVector3d &value) override
    {
        return putTriple('V', value.x, value.y, value.z);
    }

    Tavo::ErrorStatus readScale3d(KtGeScale3d *) override { return no(); }

    Tavo::ErrorStatus writeScale3d(const KtGeScale3d &) override { return no(); }

    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override
    {
        const PvSectionItem *item = take('y');
        // The count must equal the length written: 16 bytes cannot be read as 8 and 8. On a wrong
        // length the cursor has already passed the item, unlike a mismatch of kind.
        if (!item || item->bytes.size() != count) {
            m_status = Tavo::eEndOfFile;
            return m_status;
        }
        // An empty vector may give a null data pointer, which memcpy must not receive even for a
        // count of 0.
        if (count)
            std::memcpy(bytes, item->bytes.data(), count);
        return m_status;
    }

    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override
    {
        PvSectionItem item{'y'};
        const auto *from = static_cast<const unsigned char *>(bytes);
        item.bytes.assign(from, from + count);
        items.push_back(item);
        return m_status;
    }

    Tavo::ErrorStatus seek(int, int) override { return no(); }

    // The position is an index into items, not a byte offset.
    long long tell() const override { return static_cast<long long>(next); }

private:
    // Returns the error without storing it in m_status, so an unsupported call does not make the
    // reads after it fail.
    Tavo::ErrorStatus no() { return Tavo::eNotImplementedYet; }

    // All supported reads go through here. It returns the next item and moves the cursor only when
    // the status is good and the kind matches; otherwise it returns null. The pointer refers into
    // items, so use it before anything is appended.
    const PvSectionItem *take(char kind)
    {
        if (m_status != Tavo::eOk)
            return nullptr;
        // A 32-bit count goes out signed and comes back unsigned, as in a binary filer.
        const auto same = [kind](char written) {
            // Only the two 32-bit kinds are interchangeable: an int32 of -1 read as uint32 gives
            // 4294967295. An 's' item read as 'i' still fails, so a change of width shows up.
            return written == kind
                   || ((kind == 'i' || kind == 'I') && (written == 'i' || written == 'I'));
        };
        if (next >= items.size() || !same(items[next].kind)) {
            m_status = Tavo::eEndOfFile;
            return nullptr;
        }
        return &items[next++];
    }

    template <typename T> Tavo::ErrorStatus takeNumber(char kind, T *value)
    {
        const PvSectionItem *item = take(kind);
        // A null value pointer still uses up the item, which lets a caller skip it.
        if (item && value)
            *value = static_cast<T>(item->number);
        return m_status;
    }

    template <typename T> Tavo::ErrorStatus takeId(char kind, T *id)
    {
        const PvSectionItem *item = take(kind);
        if (item && id)
            *id = T(item->id);
        return m_status;
    }

    // Appends whatever the status is, then returns the status, so a failure set earlier reaches
    // the writing object while its items are still recorded.
    Tavo::ErrorStatus putNumber(char kind, long long value)
    {
        PvSectionItem item{kind};
        item.number = value;
        items.push_back(item);
        return m_status;
    }

    Tavo::ErrorStatus putTriple(char kind, double x, double y, double z)
    {
        PvSectionItem item{kind};
        item.xyz[0] = x;
        item.xyz[1] = y;
        item.xyz[2] = z;
        items.push_back(item);
        return m_status;
    }

    Tavo::ErrorStatus putId(char kind, const KtDbObjectId &id)
    {
        // The typed id is kept as a plain KtDbObjectId; kind alone remembers which reference it
        // was, and takeId builds the typed id again.
        PvSectionItem item{kind};
        item.id = id;
        items.push_back(item);
        return m_status;
    }

    int m_type;
    KtDb::KtDbDwgVersion m_version;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};

/// A DXF output filer that records every group, the 32-bit ones and ids included (an id as the
/// number of its stub, 0 for the null id).
class PvSectionDxfOut : public PvDbDxfRecordingOutFiler
{
public:
    using PvDbDxfRecordingOutFiler::PvDbDxfRecordingOutFiler;

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        // A double holds every 32-bit integer exactly, so tests can compare these numbers for
        // equality.
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt(short code, int value) override { return writeInt32(code, value); }

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        // The number only tells a null id (0.0) from a set one (1.0). To check which object was
        // written, look in ids, which also receives the null ids and so has one entry for each
        // call.
        groups.push_back({code, {id.isNull() ? 0.0 : 1.0}, {}});
        ids.push_back(id);
        return Tavo::eOk;
    }

    /// The ids written, in order.
    std::vector<KtDbObjectId> ids;

    /// The numbers of the groups of code, in order.
    std::vector<double> numbersOf(short code) const
    {
        // Groups without a number are skipped, so the result can be shorter than that of textsOf
        // for the same code.
        std::vector<double> found;
        for (const PvDbDxfGroup &group : groups)
            if (group.code == code && !group.numbers.empty())
                found.push_back(group.numbers[0]);
        return found;
    }

    /// The texts of the groups of code, in order.
    std::vector<std::wstring> textsOf(short code) const
    {
        // Every group of the code gives an entry, and one recorded with a number only, as by
        // writeInt32, gives an empty text.
        std::vector<std::wstring> found;
        for (const PvDbDxfGroup &group : groups)
            if (group.code == code)
                found.push_back(group.text);
        return found;
    }
};

/// DXF text of an object or entity of type that a test reads with the object's dxfInFields:
/// the groups after group 0, halting at the class boundaries as a file read does.
struct PvSectionDxfText
{
    PvSectionDxfText(KtDbDatabase *db, const std::string &type, const std::string &groups)
        : input(db, groups, false, type)
    {
        // Has to be set before dxfInFields runs, so that each class in the object's hierarchy
        // stops at the next subclass marker and leaves the following groups to the class they
        // belong to.
        input.filer->haltAtClassBoundries(true);
    }

    // The filer belongs to input: use the pointer only while this struct lives, and do not delete
    // it. Its read position is shared, so a second read goes on where the first stopped.
    KtDbDxfInFiler *filer() const { return input.filer.get(); }

    PvEntityDxfGroups input;
};
