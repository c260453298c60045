#pragma once
// Base of the long-lived managers. The first instance of a type registers itself as Instance(),
// moves to the persistent scene so it survives every scene change, and runs OnInit. A later
// duplicate (the same manager placed in another scene) destroys its own object.
#include "platform/component.h"
#include "platform/game_object.h"

namespace Engine {

template <typename T>
class Singleton : public Component {
public:
    static T* Instance() { return instance_; }

protected:
    virtual void OnInit() {}

    void Awake() override {
        if (instance_ == nullptr) {
            instance_ = static_cast<T*>(this);
            GameObject::DontDestroyOnLoad(&gameObject());
            OnInit();
        } else if (instance_ != this) {
            GameObject::Destroy(&gameObject());
        }
    }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

}  // namespace Engine
