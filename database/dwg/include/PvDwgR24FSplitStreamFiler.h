#pragma once

// The object filer of 2010-and-later files.

#include "PvDwgR21FSplitStreamFiler.h"

/// The 2007 object filer with the record form of 2010 and later files: the object type is a
/// two-bit prefix and one or two raw bytes, and the record holds no data-end field. The data end
/// E, where the handle stream begins, comes from the record frame: the loader sets it
/// (setDataEnd) before readInitData, and close sets it when a record is written.
class PVDATABASE_EXPORT PvDwgR24FSplitStreamFiler : public PvDwgR21FSplitStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgR24FSplitStreamFiler)

    PvDwgR24FSplitStreamFiler();
    ~PvDwgR24FSplitStreamFiler() override;

    /// The status of the streams: a data end past the record's bytes or a text trailer outside
    /// the data is reported here, so that the loader does not take a damaged record as read.
    Tavo::ErrorStatus filerStatus() const override;
    /// For writing, appends the texts with their trailer to the data, keeps that position as the
    /// data end and appends the handle stream's bytes there; then closes the string stream, the
    /// handle and the data streams.
    void close() override;
    /// close's record end with the streams left open.
    void finishW() override;
    /// With the data end already set: finds the texts before it through their trailer, ends the
    /// data where the texts begin and starts the handle stream at the data end. A data end past
    /// the bytes held sets eDwgObjectImproperlyRead, a trailer outside the data
    /// eDwgNeedsRecovery (texts absent).
    void readInitData() override;
    /// Bits 00 and a byte (0 to 255), 01 and a byte (plus 0x1F0), 10 or 11 and a raw short.
    unsigned short readDwgType() override;
    /// Types below 256 as 00 and a byte, 496 to 751 as 01 and the byte type - 496, every other
    /// type as 10 and a raw short.
    void writeDwgType(unsigned short type) override;
    /// The two-bit form and its byte or RS.
    unsigned dwgTypeCode(unsigned short type, std::uint64_t &bits) const override;

private:
    /// close's and finishW's end of a written record.
    void endR24Record();
};
