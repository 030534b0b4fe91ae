// Writes the bundled drawing templates with the drawing engine: MORVA.dwt starts imperial
// drawings, MORVAiso.dwt metric ones. Run at build time with the output folder as argument.
#include "KtDb.h"
#include "KtDbDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvDbDwgClasses.h"

#include <cstdio>
#include <string>

namespace {

void startRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    ktdbRxInitDwgClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
}

// A default drawing of the given measurement saved as path; false when it cannot be written.
bool writeTemplate(const std::wstring &path, KtDb::MeasurementValue measurement)
{
    KtDbDatabase db(true, true);
    if (db.setMeasurement(measurement) != Tavo::eOk)
        return false;
    if (measurement == KtDb::kMetric) {
        // An A3 sheet in millimetres.
        if (db.setInsunits(KtDb::kUnitsMillimeters) != Tavo::eOk
            || db.setLimmin(KtGePoint2d(0.0, 0.0)) != Tavo::eOk
            || db.setLimmax(KtGePoint2d(420.0, 297.0)) != Tavo::eOk)
            return false;
    }
    return db.saveAs(path.c_str(), false, KtDb::kDwgAC1027) == Tavo::eOk;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 || !argv[1][0]) {
        std::fprintf(stderr, "usage: PvMakeTemplates <folder>\n");
        return 2;
    }
    startRuntime();
    const std::string folder(argv[1]);
    // The folder is UTF-8 text, as the build passes it: a clone below a folder with non-ASCII
    // characters writes into that folder too.
    const std::wstring wide = pvUtf8ToWide(folder.c_str());
    if (!writeTemplate(wide + L"/MORVA.dwt", KtDb::kEnglish)
        || !writeTemplate(wide + L"/MORVAiso.dwt", KtDb::kMetric)) {
        std::fprintf(stderr, "PvMakeTemplates: cannot write the templates into %s\n",
                     folder.c_str());
        return 1;
    }
    return 0;
}
