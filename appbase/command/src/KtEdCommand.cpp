/*
 * Defines the runtime class of KtEdCommand and its defaulted, out-of-line destructor.
 */
#include "KtEdCommand.h"

#include <type_traits>

KTRX_DEFINE_CLASS(KtEdCommand, KtRxObject, L"AcEdCommand", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)

KtEdCommand::~KtEdCommand() = default;
