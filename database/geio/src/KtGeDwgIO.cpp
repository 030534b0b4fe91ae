/*
 * Files geometry values in binary DWG form by handing each one to PvGeBinaryFields through a
 * channel wrapped round the filer. One macro expands to an outFields and inFields pair for each
 * filed type, and a second to a pair that refuses without using its arguments. No field layout is
 * decided here, so writing and reading stay in step only as far as put and get do.
 */
#include "KtGeDwgIO.h"

#include "PvGeChannels.h"

const KtGeLibVersion KtGeDwgIO::KtGeDwgIOVersion(255, 255, 255, 255);

// The channel is a local built afresh in each call, and the status of put or get goes straight
// back to the caller. A type added to the filed list needs a put and a get that accept it, or the
// expansion will not compile.
#define KTGE_DWGIO_DEFINE(T)                                                                       \
    Tavo::ErrorStatus KtGeDwgIO::outFields(KtDbDwgFiler *filer, const T &value)                    \
    {                                                                                              \
        PvGeBinaryFields::DwgChannel channel(filer);                                               \
        return PvGeBinaryFields::put(channel, value);                                              \
    }                                                                                              \
    Tavo::ErrorStatus KtGeDwgIO::inFields(KtDbDwgFiler *filer, T &value)                           \
    {                                                                                              \
        PvGeBinaryFields::DwgChannel channel(filer);                                               \
        return PvGeBinaryFields::get(channel, value);                                              \
    }
KTGE_FILED_TYPES(KTGE_DWGIO_DEFINE)
#undef KTGE_DWGIO_DEFINE

#define KTGE_DWGIO_REFUSE(T)                                                                       \
    Tavo::ErrorStatus KtGeDwgIO::outFields(KtDbDwgFiler *, const T &)                              \
    {                                                                                              \
        return Tavo::eNotImplementedYet;                                                           \
    }                                                                                              \
    Tavo::ErrorStatus KtGeDwgIO::inFields(KtDbDwgFiler *, T &)                                     \
    {                                                                                              \
        return Tavo::eNotImplementedYet;                                                           \
    }
KTGE_UNFILED_TYPES(KTGE_DWGIO_REFUSE)
#undef KTGE_DWGIO_REFUSE
