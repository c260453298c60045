#pragma once
// A blank runtime on the headless backend, and builders for the small UI trees the tests need.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "platform/application.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/game_object.h"
#include "platform/process_state.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"

namespace UiTest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetProcessState();
        Engine::UiSystem::Install();
    }
    void TearDown() override {
        Engine::ResetProcessState();
        Engine::Screen::SetSize(1080, 1920);
    }

    Engine::Canvas& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        auto& go = Engine::GameObject::Create(name);
        auto& c = go.AddComponent<Engine::Canvas>();
        c.SetSortingOrder(sortingOrder);
        return c;
    }

    // An element with a RectTransform under `parent`.
    Engine::RectTransform& MakeRect(const char* name, Engine::Transform& parent, glm::vec2 anchorMin,
                                    glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
        auto& go = Engine::GameObject::Create(name, &parent);
        auto& rt = go.AddComponent<Engine::RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(sizeDelta);
        return rt;
    }

    // A centred box of `size` at `position` from the parent's centre.
    Engine::RectTransform& MakeBox(const char* name, Engine::Transform& parent, glm::vec2 position, glm::vec2 size) {
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    Engine::HeadlessBackend backend{1080, 1920};
};

}  // namespace UiTest
