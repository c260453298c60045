/*
 * Looks up a scene's live root objects by name and frees its roots.
 */
#include "platform/scene.h"

#include "platform/game_object.h"

namespace Engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}
// Defined here because unique_ptr needs the complete GameObject to delete it.
Scene::~Scene() = default;

GameObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& r : roots_)
        if (r->name() == name && !r->IsDestroyed()) return r.get();
    return nullptr;
}

}  // namespace Engine
