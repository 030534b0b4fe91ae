#pragma once

// The kind of value a DXF group code carries, which decides how the value is laid out in a
// file: its width in the binary form, its slot when read. Reader and writer share it so that
// what one writes the other reads.

enum class PvDbDxfGroupKind { Text, Chunk, X, Y, Z, Angle, Int16, Int32, Int64, Bool };

/// The kind of code c by the ranges of the codes.
constexpr PvDbDxfGroupKind pvDbDxfGroupKindByRange(int c)
{
    if ((c >= 310 && c <= 319) || c == 1004)
        return PvDbDxfGroupKind::Chunk;
    if ((c >= 10 && c <= 19) || (c >= 110 && c <= 119) || (c >= 210 && c <= 219))
        return PvDbDxfGroupKind::X;
    if ((c >= 20 && c <= 29) || (c >= 120 && c <= 129) || (c >= 220 && c <= 229))
        return PvDbDxfGroupKind::Y;
    if ((c >= 30 && c <= 49) || (c >= 130 && c <= 149) || (c >= 230 && c <= 239)
        || (c >= 460 && c <= 469) || (c >= 1010 && c <= 1049))
        return PvDbDxfGroupKind::Z;
    if (c >= 50 && c <= 59)
        return PvDbDxfGroupKind::Angle;
    if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289)
        || (c >= 370 && c <= 389) || c == 1070 || (c >= 1072 && c <= 1079))
        return PvDbDxfGroupKind::Int16;
    if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459) || c == 1071)
        return PvDbDxfGroupKind::Int32;
    if (c >= 160 && c <= 169)
        return PvDbDxfGroupKind::Int64;
    if (c >= 290 && c <= 299)
        return PvDbDxfGroupKind::Bool;
    return PvDbDxfGroupKind::Text;
}

/// The codes a file holds, -9 to 1079, by table: every group read and written asks.
struct PvDbDxfGroupKinds
{
    static constexpr int kFirst = -9;
    static constexpr int kLast = 1079;
    PvDbDxfGroupKind kind[kLast - kFirst + 1];
};

constexpr PvDbDxfGroupKinds pvDbDxfMakeGroupKinds()
{
    PvDbDxfGroupKinds t{};
    for (int c = PvDbDxfGroupKinds::kFirst; c <= PvDbDxfGroupKinds::kLast; ++c)
        t.kind[c - PvDbDxfGroupKinds::kFirst] = pvDbDxfGroupKindByRange(c);
    return t;
}

inline constexpr PvDbDxfGroupKinds kPvDbDxfGroupKinds = pvDbDxfMakeGroupKinds();

inline PvDbDxfGroupKind pvDbDxfGroupKindOf(int c)
{
    if (c >= PvDbDxfGroupKinds::kFirst && c <= PvDbDxfGroupKinds::kLast)
        return kPvDbDxfGroupKinds.kind[c - PvDbDxfGroupKinds::kFirst];
    return pvDbDxfGroupKindByRange(c);
}
