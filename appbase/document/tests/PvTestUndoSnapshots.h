// Turns UNDOSNAPSHOT on for the tests of view snapshots that travel with undo records.
#pragma once

#include "PvSysvarValue.h"
#include "TavoNameToRegVarLink.h"
#include "TavoRtCodes.h"

/// Sets UNDOSNAPSHOT to 1 and gives it its former value back on restore, at the latest when it
/// goes. on() is false, and nothing is restored, where the variable cannot be read or set.
class PvTestUndoSnapshots
{
public:
    PvTestUndoSnapshots()
    {
        resbuf value = {};
        value.restype = RTSHORT;
        value.resval.rint = 1;
        (void)TavoNameToRegVarLink::InitializeInstance();
        m_on = tavoGetRegVarValue(L"UNDOSNAPSHOT", &m_former)
               && tavoSetRegVarValue(L"UNDOSNAPSHOT", &value);
    }

    ~PvTestUndoSnapshots() { restore(); }

    PvTestUndoSnapshots(const PvTestUndoSnapshots &) = delete;
    PvTestUndoSnapshots &operator=(const PvTestUndoSnapshots &) = delete;

    bool on() const { return m_on; }

    void restore()
    {
        if (m_on)
            (void)tavoSetRegVarValue(L"UNDOSNAPSHOT", &m_former);
        m_on = false;
    }

private:
    resbuf m_former = {};
    bool m_on = false;
};
