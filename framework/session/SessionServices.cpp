#include "framework/session/SessionServices.h"

#include "platform/s3eTimer.h"

namespace Duv {

namespace {
SessionServices* g_sessionServices = nullptr;
}

int64_t SessionServices::NowUtcMs()
{
    return s3eTimerGetUTC();
}

SessionServices* GetSessionServices()
{
    return g_sessionServices;
}

void SetSessionServices(SessionServices* services)
{
    g_sessionServices = services;
}

}  // namespace Duv
