#pragma once
// A headless engine at 60 fps for the motion component tests.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace ashgrove {

class MotionTest : public ::testing::Test {
  protected:
    Engine engine;
    HeadlessBackend backend{engine};

    Node& Add(const std::string& name, Node* parent = nullptr) {
        return (parent ? *parent : engine.Root()).AddChild(name);
    }
    // Runs frames until `done` holds; the number of frames run, or -1 after `limit`.
    template <class Pred>
    int FramesUntil(Pred done, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            backend.RunFrames(1);
            if (done()) return i;
        }
        return -1;
    }
};

}  // namespace ashgrove
