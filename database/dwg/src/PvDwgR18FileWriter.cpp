// The writer of 2004 files (stand-in until its writer is built).
#include "PvDwgR18FileWriter.h"

KTRX_DEFINE_CLASS(PvDwgR18FileWriter, PvDwgFileWriter, L"PvDwgR18FileWriter", L"PvDwgFileWriter", 0,
                  0, 0, nullptr, nullptr, nullptr)

PvDwgR18FileWriter::PvDwgR18FileWriter() = default;

PvDwgR18FileWriter::~PvDwgR18FileWriter() = default;
