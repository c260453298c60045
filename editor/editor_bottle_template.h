#pragma once
// The editor bottle's template: the game's glass art, stretched upwards so that its liquid column
// is as tall as the editor's 3.8-unit liquid (the game's column is 3.2), with the game's layers.
namespace Engine {
class Transform;
}

namespace LevelEditor {

class HolderEditor;

// How much taller than the game's glass the editor's is.
float EditorGlassStretch();

// A bottle under parent at its origin, capacity 4, empty, visible.
HolderEditor& BuildHolderEditor(Engine::Transform* parent);

}  // namespace LevelEditor
