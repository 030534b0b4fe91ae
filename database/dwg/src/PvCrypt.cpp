// The cipher interface's runtime class.

#include "PvCrypt.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(PvCrypt, KtRxObject, L"PvCrypt", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)

PvCrypt::~PvCrypt() = default;
