// The properties palette as the internal services hold it for the rest of the system.
#pragma once

/// The application's properties palette, registered with the internal services
/// (pvRegisterOPM). What it shows is its own business; the rest of the system only tells it
/// when what it shows may have changed.
class ITavoOPM
{
public:
    virtual ~ITavoOPM() = default;

    /// Reads what the palette shows afresh.
    virtual void refresh() = 0;
};
