// The writer of 2007 files (stand-in until its writer is built).
#include "PvDwgR21FileWriter.h"

KTRX_DEFINE_CLASS(PvDwgR21FileWriter, PvDwgFileWriter, L"PvDwgR21FileWriter", L"PvDwgFileWriter", 0,
                  0, 0, nullptr, nullptr, nullptr)

PvDwgR21FileWriter::PvDwgR21FileWriter() = default;

PvDwgR21FileWriter::~PvDwgR21FileWriter() = default;
