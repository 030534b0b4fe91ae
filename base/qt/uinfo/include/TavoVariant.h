// The typed value that the configuration store exchanges.
#pragma once

/// A plain value: the type and a heap block (_pvMalloc) whose first 32-bit word is the block's
/// total size in bytes, followed by the payload. The holder owns the block and frees it with
/// _pvFree; copies share it.
struct TavoVariant
{
    enum Type {
        kNone = 0,
        kInt = 1,        ///< a 32-bit integer (block of 8 bytes)
        kDouble = 2,     ///< a double (block of 12 bytes)
        kRaw = 3,        ///< 8 raw bytes (block of 12 bytes)
        kBytes = 4,      ///< any bytes
        kWideString = 5, ///< a NUL-terminated wide string
    };

    int type = kNone;
    void *data = nullptr;
};
