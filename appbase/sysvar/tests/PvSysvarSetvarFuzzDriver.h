#pragma once

// Runs the variable dialogue over arbitrary bytes: a typed name, and the answer a requester
// gives (its result code, a number, a real, a keyword and a string); then writes a header
// variable picked by the bytes with a value of a type they pick, and reads it back. Only the
// variables saved in the drawing are written, so that no profile or session value changes. A
// new drawing is the working database of each run. Shared by the fuzz harness and the test
// that replays its seeds. Aborts when the dialogue answers outside its results or a getter
// leaves a type no reader expects.

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSysvarUtility.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

inline void pvSetvarFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads the fuzzer's bytes in order; 0 past the end.
struct PvSetvarFuzzReader
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    uint8_t byte() { return at < size ? data[at++] : 0; }

    short number()
    {
        const unsigned low = byte();
        return static_cast<short>(low | (unsigned(byte()) << 8));
    }

    double real()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= std::uint64_t(byte()) << (8 * i);
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The bytes up to the next 0 as characters (bytes of 0x80 and above as Latin-1).
    std::wstring text()
    {
        std::wstring out;
        while (at < size && data[at] != 0)
            out.push_back(static_cast<wchar_t>(data[at++]));
        if (at < size)
            ++at;
        return out;
    }
};

// The answer every requester of one run gives.
struct PvSetvarFuzzAnswer
{
    int rc = RTNORM;
    short number = 0;
    double real = 0.0;
    std::wstring keyword;
    std::wstring text;
};

inline PvSetvarFuzzAnswer &pvSetvarFuzzAnswer()
{
    static PvSetvarFuzzAnswer answer;
    return answer;
}

class PvSetvarFuzzInput : public TavoAcquireInput
{
public:
    int getDistance(double &value) override { return answerReal(value); }

    int getAngle(double &value) override { return answerReal(value); }

    int getPoint(double *point) override
    {
        const PvSetvarFuzzAnswer &a = pvSetvarFuzzAnswer();
        if (a.rc == RTNORM)
            point[0] = point[1] = point[2] = a.real;
        return a.rc;
    }

    int getInt16(short &value) override
    {
        const PvSetvarFuzzAnswer &a = pvSetvarFuzzAnswer();
        if (a.rc == RTNORM)
            value = a.number;
        return a.rc;
    }

    int getInt32(int &value) override
    {
        const PvSetvarFuzzAnswer &a = pvSetvarFuzzAnswer();
        if (a.rc == RTNORM)
            value = a.number * 65537;
        return a.rc;
    }

    int getString(wchar_t *buffer, int size) override
    {
        const PvSetvarFuzzAnswer &a = pvSetvarFuzzAnswer();
        pvSetvarFuzzCheck(size > 0);
        if (a.rc != RTNORM)
            return a.rc;
        const std::wstring text = a.text.substr(0, std::size_t(size - 1));
        std::wmemcpy(buffer, text.c_str(), text.size() + 1);
        return RTNORM;
    }

    int getKeywordAfterInput(wchar_t *keyword, int size) override
    {
        const PvSetvarFuzzAnswer &a = pvSetvarFuzzAnswer();
        if (a.keyword.empty() || size <= 0)
            return RTERROR;
        const std::wstring text = a.keyword.substr(0, std::size_t(size - 1));
        std::wmemcpy(keyword, text.c_str(), text.size() + 1);
        return RTNORM;
    }

private:
    static int answerReal(double &value)
    {
        const PvSetvarFuzzAnswer &a = pvSetvarFuzzAnswer();
        if (a.rc == RTNORM)
            value = a.real;
        return a.rc;
    }
};

inline TavoAcquireInput *pvSetvarFuzzMakeInput()
{
    return new PvSetvarFuzzInput;
}

// A host whose only use is its working database.
class PvSetvarFuzzHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

inline bool pvSetvarFuzzDrawingRow(const PvSysvarLink *row)
{
    return row && row->saveLocation == kSysvarSavedInDrawing;
}

// The value of the type picked by kind.
inline resbuf pvSetvarFuzzValue(PvSetvarFuzzReader &in, std::wstring &text)
{
    resbuf rb{};
    static const short kTypes[] = {RTSHORT, RTREAL, RTSTR, RTPOINT, RT3DPOINT, RTLONG, RTANG};
    rb.restype = kTypes[in.byte() % (sizeof kTypes / sizeof kTypes[0])];
    switch (rb.restype) {
    case RTSHORT:
        rb.resval.rint = in.number();
        break;
    case RTLONG:
        // Spread over the 32-bit range, wrapping as the bytes of a stored long would.
        rb.resval.rlong = int32_t(uint32_t(int32_t(in.number())) * 65537u);
        break;
    case RTSTR:
        text = in.text();
        rb.resval.rstring = const_cast<wchar_t *>(text.c_str());
        break;
    default: {
        const double value = in.real();
        rb.resval.rreal = value;
        if (rb.restype == RTPOINT || rb.restype == RT3DPOINT)
            rb.resval.rpoint[0] = rb.resval.rpoint[1] = rb.resval.rpoint[2] = value;
        break;
    }
    }
    return rb;
}

inline int pvSetvarFuzz(const uint8_t *data, size_t size)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    // Only the table's maps: the registry map would read the user's profile.
    const bool ownSysvars = !TavoNameToSysvarLink::GetInstance();
    const bool ownHeaders = !TavoNameToHdrVarFunc::GetInstance();
    TavoNameToSysvarLink::InitializeInstance();
    TavoNameToHdrVarFunc::InitializeInstance();

    PvSetvarFuzzHost host;
    std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(true, true));
    host.setWorkingDatabase(db.get());
    KtDbHostApplicationServices *const formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    const TavoAcquireInput::Maker formerMaker = TavoAcquireInput::setMaker(pvSetvarFuzzMakeInput);

    PvSetvarFuzzReader in{data, size};
    static const int kResults[] = {RTNORM, RTNONE, RTCAN, RTERROR};
    PvSetvarFuzzAnswer &answer = pvSetvarFuzzAnswer();
    answer.rc = kResults[in.byte() % 4];
    answer.number = in.number();
    answer.real = in.real();
    answer.keyword = in.text();
    answer.text = in.text();
    const std::wstring name = in.text();
    if (pvSetvarFuzzDrawingRow(tavoFindSysvarData(name.c_str()))
        || tavoFindSysvarData(name.c_str()) == nullptr) {
        const int result = TavoSysvarUtility::setSysvarCmd(name.c_str());
        pvSetvarFuzzCheck(result == 0 || result == -1 || result == RTERROR);
    }

    // One header variable written and read back through its pair.
    const PvHeaderVarLink &entry = headerVarStorage[(in.number() & 0x7FFF) % headerVarStorageCount];
    const PvSysvarLink *row = tavoFindSysvarData(entry.name);
    std::wstring text;
    const resbuf value = pvSetvarFuzzValue(in, text);
    if (pvSetvarFuzzDrawingRow(row)) {
        (void)entry.setter(&value);
        resbuf back{};
        back.restype = row->type;
        entry.getter(&back);
        pvSetvarFuzzCheck(back.restype == row->type || back.restype == RTNONE
                          || back.restype == RTSHORT || back.restype == RTREAL
                          || back.restype == RTPOINT || back.restype == RT3DPOINT);
        if (back.restype == RTSTR)
            ktutFreeRbString(&back);
        resbuf read{};
        if (tavoGetSysvar(row, &read, true) == RTNORM && read.restype == RTSTR)
            ktutFreeRbString(&read);
    }

    (void)TavoAcquireInput::setMaker(formerMaker);
    (void)ktdbSetHostApplicationServices(formerHost);
    host.setWorkingDatabase(nullptr);
    db.reset();
    if (ownHeaders)
        TavoNameToHdrVarFunc::DestroyInstance();
    if (ownSysvars)
        TavoNameToSysvarLink::DestroyInstance();
    return 0;
}
