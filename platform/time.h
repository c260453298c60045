#pragma once
// Frame time as the game sees it. The runtime writes these once at the start of every frame.
namespace Engine {

class Time {
public:
    static float deltaTime() { return static_cast<float>(delta_); }  // scaled
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    static double time() { return time_; }  // scaled, since start-up
    static double unscaledTime() { return unscaledTime_; }
    static double realtimeSinceStartup() { return realtime_; }
    static float timeScale() { return scale_; }
    static void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
    static long frameCount() { return frame_; }

private:
    friend class Runtime;
    static inline double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0, realtime_ = 0;
    static inline float scale_ = 1.0f;
    static inline long frame_ = 0;
};

}  // namespace Engine
