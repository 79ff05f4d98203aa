#pragma once
// A stand-in browser runtime for the web views: browsers arrive at the next
// pump; loads, placings and hides are written down, and the test plays the
// pages' part by raising the runtime's notifications
// (s3eWebViewRuntimeEvents).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/s3eWebViewRuntime.h"

namespace civtest {

struct StandInWebRuntime : s3eWebViewRuntime {
    static inline StandInWebRuntime* last = nullptr;
    std::vector<s3eWebViewCEFView*> waiting;
    std::vector<std::string> calls;
    int browsers = 0;

    StandInWebRuntime() { last = this; }
    ~StandInWebRuntime() override { last = nullptr; }
    static std::unique_ptr<s3eWebViewRuntime> Make() { return std::make_unique<StandInWebRuntime>(); }

    bool Initialise(const s3eWebViewRuntimeSettings&) override { return true; }
    bool CreateBrowser(s3eWebViewCEFView* view, const s3eWebViewBrowserSettings&, const std::string& url, bool, bool,
                       const s3eWebViewRect& r) override
    {
        calls.push_back("show " + Rect(r) + (url.empty() ? "" : " " + url));
        waiting.push_back(view);
        return true;
    }
    void Load(void*, const std::string& url) override { calls.push_back("load " + url); }
    void Place(void*, const s3eWebViewRect& r, bool show) override
    {
        calls.push_back((show ? "show " : "place ") + Rect(r));
    }
    void Hide(void*) override { calls.push_back("hide"); }
    void CloseBrowser(void*) override {}
    void DoWork() override
    {
        auto views = std::move(waiting);
        waiting.clear();
        for (auto* v : views) s3eWebViewRuntimeEvents::BrowserCreated(v, reinterpret_cast<void*>(uintptr_t(++browsers)));
    }
    void Shutdown() override {}
    // What was asked of the runtime since the last time.
    static std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> taken = std::move(last->calls);
        last->calls.clear();
        return taken;
    }
    static std::string Rect(const s3eWebViewRect& r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height);
    }
};

}  // namespace civtest
