#pragma once

// Shared set-up of the DWG file layer tests: the runtime with the database's classes and the
// file layer's, and a memory stream holding given bytes.

#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvFlatMemBuf.h"

#include <fstream>
#include <sstream>
#include <string>

inline void pvDwgTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    static bool registered = false;
    if (registered)
        return;
    ktdbRxInitPredefinedClasses();
    ktdbRxInitDwgClasses();
    registered = true;
}

/// A stream at position 0 over bytes.
inline void pvDwgFillStream(PvFlatMemBuf &stream, const std::string &bytes)
{
    if (!bytes.empty())
        stream.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.rewind();
}

/// The bytes of a file; empty when it cannot be read.
inline std::string pvDwgFileContents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
