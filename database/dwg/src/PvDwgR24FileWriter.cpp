// The writers of 2010 and 2013 files (stand-in until its writer is built).
#include "PvDwgR24FileWriter.h"

KTRX_DEFINE_CLASS(PvDwgR24FileWriter, PvDwgR18FileWriter, L"PvDwgR24FileWriter",
                  L"PvDwgR18FileWriter", 0, 0, 0, nullptr, nullptr, nullptr)

PvDwgR24FileWriter::PvDwgR24FileWriter() = default;

PvDwgR24FileWriter::~PvDwgR24FileWriter() = default;

KTRX_DEFINE_CLASS(PvDwgR27FileWriter, PvDwgR24FileWriter, L"PvDwgR27FileWriter",
                  L"PvDwgR24FileWriter", 0, 0, 0, nullptr, nullptr, nullptr)

PvDwgR27FileWriter::PvDwgR27FileWriter() = default;

PvDwgR27FileWriter::~PvDwgR27FileWriter() = default;
