// The result codes of the flat function interface as the plain integers its functions answer.
#pragma once

#include "TavoPromptStatus.h"

namespace KtEdFlatResult {

constexpr int kRtNormal = Tavo::RTNORMAL;
constexpr int kRtFailed = Tavo::RTFAILED;
constexpr int kRtNoInput = Tavo::RTNONE;
constexpr int kRtCancel = Tavo::RTCANCELLED;
constexpr int kRtRejected = Tavo::RTREFUSED;
constexpr int kRtKword = Tavo::RTKWORD;
constexpr int kRtInterrupted = Tavo::RTCOREINPUT10;

} // namespace KtEdFlatResult
