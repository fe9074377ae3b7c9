/*
 * Carries out a game object's requests that need its scene: creation, activation, component
 * attachment, destruction. The object changes its own flags or component list first and then tells
 * the scene, so the scene works from the new state.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Current().scene().CreateObject(name, parent);
}

// A new object is active itself but neither active in hierarchy nor born, so components attached
// at this stage are not woken by Attach.
GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->RefreshActivation(*this);
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Both links are set before the scene hears of the component, because its lookups go through
    // gameObject_.
    raw->gameObject_ = this;
    raw->objectDestroyRequested_ = &destroyRequested_;
    if (!rectTransform_)
        if (auto* r = dynamic_cast<RectTransform*>(raw)) rectTransform_ = r;
    components_.push_back(std::move(c));
    scene_->NoteComponentAdded(*raw);
    // Waking comes last, once the component is in the list and GetComponent can find it.
    if (born_ && activeInHierarchy_ && !destroyRequested_) scene_->WakeComponent(*raw);
}

RectTransform* GameObject::rectTransform() const {
    if (rectTransform_ && !rectTransform_->destroyRequested_) return rectTransform_;
    // None, or the kept one is going: another may stand behind it.
    return rectTransform_ ? GetComponent<RectTransform>() : nullptr;
}

void Destroy(GameObject* object) {
    if (object) object->scene().Destroy(object);
}
void Destroy(Component* component) {
    if (component) component->gameObject().scene().Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) object->scene().DontDestroyOnLoad(object);
}
