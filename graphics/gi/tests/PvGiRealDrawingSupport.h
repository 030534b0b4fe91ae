// Loading the corpus drawings the world-draw tests regenerate.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvTestSupport.h"

#include <memory>
#include <string>

/// The corpus drawing at path loaded into a new database, or null (with the reason in why).
inline std::unique_ptr<KtDbDatabase> realDrawingLoad(const std::string &path, std::string &why)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    auto db = std::make_unique<KtDbDatabase>(false, true);
    const std::wstring wide = pvWiden(path);
    const bool dwg = path.size() > 4 && path.compare(path.size() - 4, 4, ".dwg") == 0;
    const Tavo::ErrorStatus es = dwg ? db->readDwgFile(wide.c_str()) : db->dxfIn(wide.c_str());
    if (es != Tavo::eOk) {
        why = "status " + std::to_string(static_cast<int>(es));
        return nullptr;
    }
    return db;
}
