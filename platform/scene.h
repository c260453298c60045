#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A scene holds its root objects; a root owns its children. The runtime keeps the active scene and
// the persistent scene ("DontDestroyOnLoad"), whose objects survive every scene change.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class GameObject;
    friend class Runtime;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Engine
