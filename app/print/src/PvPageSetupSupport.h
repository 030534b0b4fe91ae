// Page setups as the page-setup dialogs read them: their names and the walk over a dictionary.
#pragma once

#include "KtDbDictionary.h"
#include "KtDbObject.h"
#include "KtDbPlotSettings.h"

#include <memory>

#include "CStdStr.h"

/// Opens each entry of dict in mode, hands it to visit(object, key) and closes it again; the
/// walk stops after an entry for which visit returns false. Entries that do not open are passed
/// over: one damaged entry must not hide the others.
template <typename Visit>
void pvVisitDictionary(const KtDbDictionary *dict, KtDb::OpenMode mode, Visit visit)
{
    std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        KtDbObject *object = nullptr;
        if (it->getObject(object, mode) != Tavo::eOk || !object)
            continue;
        const bool goOn = visit(object, it->name());
        (void)object->close();
        if (!goOn)
            break;
    }
}

/// The name of the page setup; empty when there is none or it cannot be read.
inline CStdStr<wchar_t> pvPageSetupName(const KtDbPlotSettings *settings)
{
    const wchar_t *name = nullptr;
    if (!settings || settings->getPlotSettingsName(name) != Tavo::eOk)
        return CStdStr<wchar_t>();
    return CStdStr<wchar_t>(name);
}
