/*
 * Brings the platform up around a test and provides a scene and a renderer that append text
 * entries to a log the test owns. Since both can write into the same vector, one comparison checks
 * which calls came and in what order. They hold the log by reference, so it must outlive them, the
 * scene's destructor included. A test steers LogScene through its public result fields and its
 * onUpdate callback.
 */
#pragma once
// Fixtures shared by the engine application tests: the platform modules the
// game object needs, a clock the frame loop can be driven by, and a scene
// and a renderer that write what happens to them into one log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/app/BaseApp.h"
#include "engine/app/app/BaseGame.h"
#include "engine/app/app/EngineServices.h"
#include "engine/app/scene/BaseScene.h"
#include "platform/s3eDevice.h"
#include "platform/s3eModules.h"

namespace apptest {

using Log = std::vector<std::string>;

// Callbacks, configuration, timer, keyboard and pointer modules.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On failure the assertion leaves SetUp at once: the application is not marked as running
        // and the test body is skipped.
        ASSERT_EQ(S3E_RESULT_SUCCESS,
                  s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                                S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD |
                                S3E_DEVICE_INIT_POINTER));
        s3eDeviceSetApplicationRunning(true);
    }
    void TearDown() override
    {
        s3eDeviceSetApplicationRunning(false);
        s3eDeviceTerminate(S3E_DEVICE_INIT_KEYBOARD | S3E_DEVICE_INIT_POINTER);
    }
};

// A scene that logs its hooks as "<name>.<hook>".
class LogScene : public Vesk::NullScene {
public:
    LogScene(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~LogScene() override { m_log.push_back(m_name + ".destroyed"); }

    bool Update(float dtMs) override
    {
        m_log.push_back(m_name + ".update(" + Num(dtMs) + ")");
        // Runs after the entry is logged and before updateResult is read, so the callback can
        // still change this very update's answer.
        if (onUpdate) onUpdate(*this);
        return updateResult;
    }
    void Draw(Vesk::AppRenderer*) override { m_log.push_back(m_name + ".draw"); }
    void Build() override
    {
        // The base goes first, so whatever it causes to be logged stands before the scene's own
        // entry; OnRemoved keeps the same order.
        Vesk::BaseScene::Build();
        m_log.push_back(m_name + ".build");
    }
    void OnRemoved() override
    {
        Vesk::BaseScene::OnRemoved();
        m_log.push_back(m_name + ".removed");
    }
    int32_t OnKeyEvent(const Vesk::KeyEvent& event) override
    {
        m_log.push_back(m_name + ".key(" + std::to_string(event.key) + "," + std::to_string(event.pressed) + ")");
        // Zero counts as an answer too; only a negative keyResult hands the event on to the base
        // scene.
        if (keyResult >= 0) return keyResult;
        return Vesk::BaseScene::OnKeyEvent(event);
    }
    void OnTextInput(int32_t code, const char* text, int32_t length) override
    {
        m_log.push_back(m_name + ".text(" + std::to_string(code) + "," + std::string(text, size_t(length)) + ")");
    }
    bool OnBackPressed() override { return backResult; }
    const std::string& Name() const { return m_name; }

    // Trims the six decimals of std::to_string: 34 gives "34.000000", then "34.", then "34". The
    // decimal point stops the trimming, so 100 keeps its own zeros and 0.5 stays "0.5".
    static std::string Num(float v)
    {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    bool updateResult = true;
    int32_t keyResult = -1;  // -1: the base behaviour
    bool backResult = false;
    std::function<void(LogScene&)> onUpdate;

private:
    Log& m_log;
    std::string m_name;
};

// A renderer that logs its calls.
class LogRenderer : public Vesk::AppRenderer {
public:
    explicit LogRenderer(Log& log) : m_log(log) {}
    void CreateBuffers() override { m_log.push_back("renderer.create"); }
    void ReleaseBuffers() override { m_log.push_back("renderer.release"); }
    void BeginFrame() override { m_log.push_back("renderer.begin"); }
    void EndFrame() override { m_log.push_back("renderer.end"); }
    void SetScissor(int32_t x, int32_t y, int32_t w, int32_t h) override
    {
        m_log.push_back("scissor(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                        std::to_string(h) + ")");
    }
    void ResetScissor() override { m_log.push_back("scissor.reset"); }

private:
    Log& m_log;
};

}  // namespace apptest
