#pragma once

// Not public: the progress meter a database implementation runs while it converts objects, and
// the lookup of the built-in visual-style names.

#include "PvDatabaseExport.h"

#include <cstdint>

class KtDbImpDatabase;

/// Held by value by the database implementation, which sets its database just before start.
/// Shows nothing; it only notes whether a conversion runs.
class PVDATABASE_EXPORT KtDbConversionMeter final
{
public:
    KtDbConversionMeter() = default;
    // Not virtual: its owner holds it by value and nothing derives from it.
    ~KtDbConversionMeter() = default;

    virtual void start(const wchar_t *displayString);
    virtual void stop();
    virtual void meterProgress();
    virtual void setLimit(int max);

    bool isRunning() const { return m_running; }

    KtDbImpDatabase *database() const { return m_pDatabase; }

    void setDatabase(KtDbImpDatabase *db) { m_pDatabase = db; }

private:
    KtDbImpDatabase *m_pDatabase = nullptr;
    bool m_running = false;
};

/// Whether a visual-style name is one of the built-in ones.
class PVDATABASE_EXPORT KtDbVisualStyleDefVSChk
{
public:
    /// The visual-style type of the built-in name, matched exactly (callers fold case first);
    /// all bits set for a null or unknown name.
    static std::uint32_t Search(const wchar_t *name);
};
