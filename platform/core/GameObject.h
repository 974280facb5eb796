// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace orv {

class GameObject;
class Component;
class RectTransform;

// Maps originals to their copies while a subtree is cloned, so that references
// inside the copied subtree point at the copies.
class CloneMap {
public:
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    GameObject* Map(GameObject* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* Map(Component* c) const {
        auto it = c ? components.find(c) : components.end();
        return it == components.end() ? c : it->second;
    }
};

// Is handed every reference a component keeps to an object, a component or a transform
// of its scene, each with its field's name. One list serves cloning (references into the
// copied subtree turn into references into the copy), `describe` and the checks that a
// scene leaves no reference empty. A visitor may replace what it is given.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void Object(const char* name, GameObject*& ref, bool optional) = 0;
    // A reference to a component.
    virtual void Part(const char* name, Component*& ref, bool optional) = 0;

    // A reference the scene must set.
    template <class T>
    void operator()(const char* name, T*& ref) { Typed(name, ref, false); }
    // A reference that may stay empty.
    template <class T>
    void Optional(const char* name, T*& ref) { Typed(name, ref, true); }
    // A list of references, each of which may be empty.
    template <class T>
    void operator()(const char* name, std::vector<T*>& refs) {
        for (T*& r : refs) Typed(name, r, true);
    }

private:
    template <class T>
    void Typed(const char* name, T*& ref, bool optional);
};

class Component {
public:
    virtual ~Component() = default;
    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    RectTransform* rectTransform() const;

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The app is about to close (window closed, Exit, quit key): keep what must survive.
    virtual void OnApplicationQuit() {}
    // The scene was built only to look ahead at what its first frame will draw, so its
    // pictures can be prepared while the player is still on another screen; it never
    // wakes (no Awake, Start or OnDestroy) and is taken down right after. A screen that
    // shows or builds things in Start does here what changes that first frame's
    // pictures (hides its panels, builds its board), with no other effect: no sounds,
    // files, adverts or routines.
    virtual void LookAhead() {}
    // Lower runs first (Awake/Start/Update order between components).
    virtual int ExecutionOrder() const { return 0; }
    // A readable name of the component type, for `describe` and logs.
    virtual const char* TypeName() const { return "Component"; }
    // What the component reports of its state for the automation `describe` command.
    virtual std::string Describe() const { return ""; }

    virtual std::unique_ptr<Component> Clone() const = 0;
    // The size of the whole component object (checks of what a clone copied read it).
    virtual size_t ObjectSize() const = 0;
    // Whether its type has an Update of its own: those without are not called each frame.
    virtual bool HasUpdate() const { return true; }
    // Hands each reference of the component to the visitor, with its field's name.
    virtual void References(RefVisitor&) {}
    // A clone was made and its references visited: drop what belonged to the original's
    // run (lists of built objects, callbacks, caches).
    virtual void OnCloned() {}
    // The layout pass gave its object's rect another size (components with RoleSizeWatch).
    virtual void OnRectSizeChanged() {}

    // What the UI pass needs to know without a dynamic_cast (set by the UI classes).
    enum UiRole : uint8_t { RoleNone = 0, RoleImage = 1, RoleText = 2, RoleLayoutGroup = 4, RoleFitter = 8, RoleMask = 16, RoleLine = 32, RoleLayoutElement = 64, RoleSizeWatch = 128 };
    uint8_t uiRole() const { return uiRole_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool IsActiveAndEnabled() const;

    // Timed routines owned by this component.
    RoutineRef StartRoutine(Routine r);
    void StopRoutines();

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    uint8_t uiRole_ = RoleNone;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    uint64_t serial_ = 0;
};

// Implements Clone by copy construction for a concrete component type.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    size_t ObjectSize() const override { return sizeof(Derived); }
    // Inherited from Component unchanged, &Derived::Update is still Component's.
    bool HasUpdate() const override { return !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>; }
};

class GameObject {
public:
    // Creates an object under a parent (nullptr: a root of the current scene).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Creates a UI object with a rect transform (defined by the ui layer).
    static GameObject* CreateUI(const std::string& name, GameObject* parent);
    // Deep copy of a subtree and its components; the copy is named "<name>#<k>" for the k-th clone.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent);
    // Destroyed at the end of the frame (still found until then).
    static void Destroy(GameObject* obj);
    static void DestroyImmediate(GameObject* obj);
    static void DontDestroyOnLoad(GameObject* obj);

    // "A/B/C": A anywhere in the scene, B among A's descendants, ... depth first, hidden included.
    static GameObject* Find(const std::string& path);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return pendingDestroy_; }
    bool keptAcrossLoads() const { return keep_; }

    Transform* transform() const { return transform_.get(); }
    RectTransform* rect() const;

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int i) const { return children_.at(i).get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Moves under another parent (nullptr: scene root), keeping local values.
    void SetParent(GameObject* newParent);
    bool IsDescendantOf(const GameObject* ancestor) const;
    // Full path from the root, for messages.
    std::string Path() const;
    // The object's path, then each component with what it reports of its state and
    // where each of its references leads (the automation `describe`).
    std::string Describe() const;
    // Counts what changed the shape of any tree: objects made, destroyed, moved, shown or
    // hidden, components added or switched. What the layout pass keeps of a subtree
    // holds only while this stays the same.
    static uint64_t HierarchyChanges() { return hierarchyChanges_; }
    static void NoteHierarchyChange() { ++hierarchyChanges_; }

    // Direct child by name, or a relative path "A/B" below this object.
    GameObject* FindChild(const std::string& nameOrPath) const;
    // First descendant (depth first) with this name.
    GameObject* FindDescendant(const std::string& name) const;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // The first component with a UI role, without a dynamic_cast.
    Component* FirstWithRole(uint8_t role) const {
        for (auto& c : components_)
            if (c->uiRole() & role) return c.get();
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string name);
    Component* AddComponentRaw(std::unique_ptr<Component> c);
    static GameObject* CloneInto(const GameObject* original, GameObject* parent, CloneMap& map);
    void RefreshActive();  // recompute the cached activeInHierarchy of this subtree

    static inline uint64_t hierarchyChanges_ = 1;
    std::string name_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool keep_ = false;
    bool pendingDestroy_ = false;
    int layer_ = 0;
    int cloneCounter_ = 0;
    GameObject* parent_ = nullptr;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T>
void RefVisitor::Typed(const char* name, T*& ref, bool optional) {
    if constexpr (std::is_base_of_v<GameObject, T>) {
        GameObject* o = ref;
        Object(name, o, optional);
        ref = static_cast<T*>(o);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        Component* c = ref;
        Part(name, c, optional);
        ref = static_cast<T*>(c);
    } else {
        static_assert(std::is_base_of_v<Transform, T>, "a reference is to an object, a component or a transform");
        // A transform goes with its object.
        GameObject* before = ref ? ref->gameObject() : nullptr;
        GameObject* o = before;
        Object(name, o, optional);
        if (o != before) ref = o ? static_cast<T*>(o->transform()) : nullptr;
    }
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponentRaw(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
        if (!includeInactive && !ch->activeSelf()) continue;
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    struct Walk {
        static void Go(const GameObject* o, bool inc, std::vector<T*>& out) {
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            for (auto& ch : o->children())
                if (inc || ch->activeSelf()) Go(ch.get(), inc, out);
        }
    };
    Walk::Go(this, includeInactive, out);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

std::vector<GameObject*> SceneRoots();

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* r : SceneRoots())
        if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* r : SceneRoots()) {
        auto v = r->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

}  // namespace orv
