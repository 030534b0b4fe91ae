/*
 * Stands in for a DXF stream in memory. Reading moves an index through the script and a push-back
 * moves it one group back, so a reader can look ahead; the write calls append groups of the same
 * form to a second list. A set error stays until the status is reset, but it does not stop reads
 * or writes.
 */
#pragma once

// A DXF filer for the class section's tests and fuzz driver: serves a script of groups and
// records what is written; keeps the error that setError sets.

#include "KtDbDxfFiler.h"
#include "PvDbDxfFilerStub.h"
#include "TavoResBuf.h"

#include <string>
#include <vector>

namespace PvDbClassesTest {

// One DXF group: a text when isText, else a number.
struct ClassGroup
{
    short code;
    bool isText;
    long long number;
    std::wstring text;
};

inline ClassGroup textGroup(short code, const wchar_t *text)
{
    return {code, true, 0, text};
}

inline ClassGroup numberGroup(short code, long long number)
{
    return {code, false, number, {}};
}

class RecordingDxfFiler : public PvDbDxfFilerStub
{
public:
    using PvDbDxfFilerStub::writeString;

    RecordingDxfFiler(int version, int release) : m_version(version), m_release(release) {}

    std::vector<ClassGroup> script;
    std::vector<ClassGroup> written;
    size_t next = 0;
    int pushBacks = 0;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        if (next >= script.size())
            return Tavo::eEndOfFile;
        const ClassGroup &group = script[next++];
        rb->restype = group.code;
        // The text is lent, not copied: the pointer leads into the script, so the reader must not
        // free it, and the script must not change while it is in use.
        if (group.isText)
            rb->resval.rstring = const_cast<wchar_t *>(group.text.c_str());
        else if (group.code >= 90 && group.code < 100)
            rb->resval.rlong = static_cast<int32_t>(group.number);
        else
            rb->resval.rint = static_cast<short>(group.number);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus pushBackItem() override
    {
        // At the start there is nothing to give back: the call still succeeds, but it is not
        // counted.
        if (next > 0) {
            --next;
            ++pushBacks;
        }
        return Tavo::eOk;
    }

    Tavo::ErrorStatus setError(const wchar_t *, ...) override
    {
        // The message is ignored; whatever its text, the status becomes the same error code.
        m_status = Tavo::eBadDxfSequence;
        return m_status;
    }

    Tavo::ErrorStatus filerStatus() const override { return m_status; }

    void resetFilerStatus() override { m_status = Tavo::eOk; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = static_cast<KtDb::KtDbDwgVersion>(m_version);
        release = static_cast<KtDb::MaintenanceReleaseVersion>(m_release);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        // Null text is recorded as an empty string, so the two look alike in the result.
        written.push_back(textGroup(code, text ? text : L""));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override { return put(code, value); }

    Tavo::ErrorStatus writeBool(short code, bool value) override { return put(code, value); }

    Tavo::ErrorStatus writeInt16(short code, short value) override { return put(code, value); }

private:
    Tavo::ErrorStatus put(short code, long long value)
    {
        // The three number writers meet here, so the list does not tell their widths apart; a bool
        // is kept as 0 or 1.
        written.push_back(numberGroup(code, value));
        return Tavo::eOk;
    }

    int m_version;
    int m_release;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};

} // namespace PvDbClassesTest
