// The writer of R13 to 2000 files (stand-in until its writer is built).
#include "PvDwgFileWriter.h"

KTRX_DEFINE_CLASS(PvDwgFileWriter, PvDwgFileController, L"PvDwgFileWriter", L"PvDwgFileController",
                  0, 0, 0, nullptr, nullptr, nullptr)

PvDwgFileWriter::PvDwgFileWriter() = default;

PvDwgFileWriter::~PvDwgFileWriter() = default;

Tavo::ErrorStatus PvDwgFileWriter::writeDatabase()
{
    return Tavo::eNotImplementedYet;
}
