#pragma once
// Web views: pages shown inside the window or in a window of their own, and
// their events (loads, special links, script calls) delivered to handlers
// on the main thread with the view as the callback's instance.
#include "platform/s3eTypes.h"

class s3eWebViewCEFView;
typedef s3eWebViewCEFView s3eWebView;

constexpr int32_t S3E_DEVICE_WEBVIEW = 27;

enum s3eWebViewCallback {
    S3E_WEBVIEW_STARTED_LOADING = 0,   // also an "app://" navigation (cancelled)
    S3E_WEBVIEW_FINISHED_LOADING = 1,
    S3E_WEBVIEW_FAILED_LOADING = 2,
    S3E_WEBVIEW_FROM_JAVASCRIPT = 3,   // an "s3e://" address
    S3E_WEBVIEW_FROM_JAVASCRIPT_EXEC = 4,  // the page called s3e.exec(text)
    S3E_WEBVIEW_CLOSED = 5,
    S3E_WEBVIEW_CALLBACK_MAX = 8,
};

enum { S3E_WEBVIEW_FLAG_OWN_WINDOW = 1 };

// Handlers: (view, event data: zero-terminated UTF-8 or none, user data).
typedef int32_t (*s3eWebViewCallbackFn)(s3eWebView* view, void* systemData, void* userData);

s3eResult s3eWebViewInit();
void s3eWebViewTerminate();
s3eWebView* s3eWebViewCreate(bool transparent);
s3eResult s3eWebViewShow(s3eWebView* view, int x, int y, int width, int height, uint32_t flags = 0);
s3eResult s3eWebViewHide(s3eWebView* view);
s3eResult s3eWebViewResize(s3eWebView* view, int x, int y, int width, int height);
s3eResult s3eWebViewNavigate(s3eWebView* view, const char* url);
s3eResult s3eWebViewRegister(int32_t callbackId, s3eWebViewCallbackFn fn, void* userData, s3eWebView* view);
s3eResult s3eWebViewUnRegister(int32_t callbackId, s3eWebViewCallbackFn fn, s3eWebView* view);
s3eResult s3eWebViewDestroy(s3eWebView* view);
s3eResult s3eWebViewStop(s3eWebView* view);
