/*
 * Three filers stacked by inheritance let a test run an object's DXF output without a file or a
 * database. The bottom one refuses each write, the middle one accepts the same writes and reports
 * a file filer of a chosen version, and the top one also stores some of the values. A write goes
 * to the most derived override, so whatever a subclass leaves alone falls back to plain acceptance
 * or refusal. No call order is needed, as the only state is the fixed version and the map of
 * values.
 */
#pragma once

// A DXF filer for tests that answers every abstract operation: status and reads are fine and
// empty, writes are refused. Recording fakes derive from it and override what they record.

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <array>
#include <map>

// Usable as it stands where a test needs a filer but expects no output: a write attempted by
// mistake comes back as an error status.
class PvDbDxfFilerStub : public KtDbDxfFiler
{
public:
    Tavo::ErrorStatus rewindFiler() override { return Tavo::eOk; }

    // Stays eOk even after a refused write, so a refusal shows only in the return value of the
    // write itself.
    Tavo::ErrorStatus filerStatus() const override { return Tavo::eOk; }

    void resetFilerStatus() override {}

    int filerType() const override { return 0; }

    // Null, so code run against this filer must cope with having no database, unless a subclass
    // overrides this.
    KtDbDatabase *database() const override { return nullptr; }

    Tavo::ErrorStatus writeObjectId(short, const KtDbObjectId &) override { return no(); }

    Tavo::ErrorStatus writeInt8(short, char) override { return no(); }

    Tavo::ErrorStatus writeString(short, const wchar_t *) override { return no(); }

    Tavo::ErrorStatus writeString(short, const KtString &) override { return no(); }

    Tavo::ErrorStatus writeBChunk(short, const hqs_binary &) override { return no(); }

    Tavo::ErrorStatus writeKtDbHandle(short, const KtDbHandle &) override { return no(); }

    Tavo::ErrorStatus writeInt64(short, long long) override { return no(); }

    Tavo::ErrorStatus writeInt32(short, int) override { return no(); }

    Tavo::ErrorStatus writeInt16(short, short) override { return no(); }

    Tavo::ErrorStatus writeUInt64(short, unsigned long long) override { return no(); }

    Tavo::ErrorStatus writeUInt32(short, unsigned int) override { return no(); }

    Tavo::ErrorStatus writeUInt16(short, unsigned short) override { return no(); }

    Tavo::ErrorStatus writeUInt8(short, unsigned char) override { return no(); }

    Tavo::ErrorStatus writeBoolean(short, bool) override { return no(); }

    Tavo::ErrorStatus writeInt(short, int) override { return no(); }

    Tavo::ErrorStatus writeBool(short, bool) override { return no(); }

    Tavo::ErrorStatus writeDouble(short, double, int) override { return no(); }

    Tavo::ErrorStatus writePoint2d(short, const KtGePoint2d &, int) override { return no(); }

    Tavo::ErrorStatus writePoint3d(short, const KtGePoint3d &, int) override { return no(); }

    Tavo::ErrorStatus writeVector2d(short, const KtGeVector2d &, int) override { return no(); }

    Tavo::ErrorStatus writeVector3d(short, const KtGeVector3d &, int) override { return no(); }

    Tavo::ErrorStatus writeScale3d(short, const KtGeScale3d &, int) override { return no(); }

    bool includesDefaultValues() const override { return false; }

protected:
    // The one status behind all refusals; protected, so that a derived fake can refuse a write in
    // the same way.
    static Tavo::ErrorStatus no() { return Tavo::eNotImplementedYet; }
};

/// A DXF output file filer of one version that takes every group and keeps none.
class PvDbDxfSinkFiler : public PvDbDxfFilerStub
{
public:
    explicit PvDbDxfSinkFiler(KtDb::KtDbDwgVersion version) : m_version(version) {}

    int filerType() const override { return KtDb::kFileFiler; }

    // Fills both arguments and succeeds, so code that branches on the version takes the path for
    // the one given to the constructor.
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // From here on each write the stub refuses is accepted. A write added to the stub needs its
    // override here too, or it would be refused in the sink and in the filers built on it.
    Tavo::ErrorStatus writeObjectId(short, const KtDbObjectId &) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt8(short, char) override { return Tavo::eOk; }

    // Neither text overload forwards to the other, so a subclass that records text has to override
    // both.
    Tavo::ErrorStatus writeString(short, const wchar_t *) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeString(short, const KtString &) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeBChunk(short, const hqs_binary &) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeKtDbHandle(short, const KtDbHandle &) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt64(short, long long) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt32(short, int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt16(short, short) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeUInt64(short, unsigned long long) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeUInt32(short, unsigned int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeUInt16(short, unsigned short) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeUInt8(short, unsigned char) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeBoolean(short, bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt(short, int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeBool(short, bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeDouble(short, double, int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writePoint2d(short, const KtGePoint2d &, int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writePoint3d(short, const KtGePoint3d &, int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeVector2d(short, const KtGeVector2d &, int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeVector3d(short, const KtGeVector3d &, int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeScale3d(short, const KtGeScale3d &, int) override { return Tavo::eOk; }

private:
    KtDb::KtDbDwgVersion m_version;
};

/// A 2013 DXF output file filer that keeps the last value of each real, point and vector group
/// written, as x, y, z (a real in x).
class PvDbDxfLastValueFiler : public PvDbDxfSinkFiler
{
public:
    PvDbDxfLastValueFiler() : PvDbDxfSinkFiler(KtDb::kDwgAC1027) {}

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        // The latest write wins: 2.5 and then 4.0 under code 40 leave {4.0, 0.0, 0.0}.
        values[code] = {value, 0.0, 0.0};
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &p, int) override
    {
        values[code] = {p.x, p.y, p.z};
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &v, int) override
    {
        values[code] = {v.x, v.y, v.z};
        return Tavo::eOk;
    }

    // Keyed by group code alone, so a real, a point and a vector with the same code share one
    // entry. Integers, texts, 2D points, 2D vectors and scales go to the sink and leave none.
    // Indexing with a code not yet written inserts three zeros; use find or count to tell a
    // missing group from a zero one.
    std::map<int, std::array<double, 3>> values;
};
