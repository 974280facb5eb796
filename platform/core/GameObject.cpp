// SPDX-License-Identifier: MIT
#include "platform/core/GameObject.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "platform/core/Engine.h"

namespace orv {

// ---- Component ----

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
RectTransform* Component::rectTransform() const { return owner_ ? owner_->rect() : nullptr; }

// The callback runs only for a component that has already been awoken on an object active in the
// hierarchy; otherwise just the flag and the hierarchy counter change. The flag is set first, so
// OnEnable and OnDisable already read the new state, and Guarded keeps an exception in them from
// reaching the caller.
void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    GameObject::NoteHierarchyChange();
    if (owner_ && owner_->activeInHierarchy() && awoken_) {
        if (e) Guarded("OnEnable", [this] { OnEnable(); });
        else Guarded("OnDisable", [this] { OnDisable(); });
    }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

// Throws without a current engine, because there is nothing to hand the routine to; StopRoutines
// in the same situation quietly does nothing.
RoutineRef Component::StartRoutine(Routine r) {
    Engine* e = Engine::Current();
    if (!e) throw std::logic_error("StartRoutine without an engine");
    return e->Start(this, std::move(r));
}

void Component::StopRoutines() {
    if (auto* e = Engine::Current()) e->StopRoutinesOf(this);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(std::make_unique<Transform>(this)) {}

// Members go in reverse order of declaration: components, then children, then the transform, so
// the transform still exists while the components are destructed. OnDestroy is not called from
// here.
GameObject::~GameObject() = default;

RectTransform* GameObject::rect() const { return transform_->AsRect(); }

// The parent's child list, or the engine for a root, owns the new object; the returned pointer
// does not. A new object has its own active flag on, so its hierarchy state is simply the
// parent's.
GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    std::unique_ptr<GameObject> o(new GameObject(name));
    GameObject* raw = o.get();
    NoteHierarchyChange();
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(o));
    } else {
        Engine* e = Engine::Current();
        if (!e) throw std::logic_error("GameObject::Create without an engine");
        e->AddRoot(std::move(o));
    }
    return raw;
}

bool GameObject::activeInHierarchy() const { return activeInHierarchy_; }

// A child's state depends on this object only through activeInHierarchy_, so when that stays the
// same the whole subtree below is still right and is skipped. Children already hidden by their own
// flag stop the recursion in the same way.
void GameObject::RefreshActive() {
    bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : children_) c->RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    NoteHierarchyChange();
    bool was = activeInHierarchy();
    active_ = active;
    RefreshActive();
    bool now = activeInHierarchy();
    Engine* e = Engine::Current();
    // Under a hidden parent, active_ changes but the object was and stays inactive in the
    // hierarchy, so the engine hears nothing.
    if (was == now || !e) return;
    if (now) e->OnActivated(this);
    else e->OnDeactivated(this);
}

// Position in the parent's list, or among the scene's roots when there is no parent; -1 when it is
// not found there.
int GameObject::SiblingIndex() const {
    if (!parent_) {
        auto roots = SceneRoots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == this) return static_cast<int>(i);
        return -1;
    }
    const auto& list = parent_->children_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Does nothing for a root. The index counts positions after the object has been taken out: in A,
// B, C, moving A to 1 leaves B, C and inserts at 1, giving B, A, C.
void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    int cur = SiblingIndex();
    if (cur < 0) return;
    NoteHierarchyChange();
    // Ownership is taken out before the erase, which would otherwise delete this object.
    auto self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    // The size is read after the erase, so the upper bound means the end of the list;
    // SetAsLastSibling relies on this with its huge index.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    // IsDescendantOf counts the object itself, so making an object its own parent throws here too,
    // before anything has been changed.
    if (newParent && newParent->IsDescendantOf(this)) throw std::logic_error("SetParent would make a cycle");
    NoteHierarchyChange();
    Engine* e = Engine::Current();
    bool was = activeInHierarchy();
    // Holds the object alive between leaving the old owner's list and joining the new one.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        self = std::move(*it);
        list.erase(it);
    } else {
        self = e->TakeRoot(this);
    }
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(std::move(self));
    else e->AddRoot(std::move(self));
    // Needs the new parent_ in place, since the state is worked out from it. The engine is told
    // afterwards, and only if the move really showed or hid the object.
    RefreshActive();
    bool now = activeInHierarchy();
    if (e && was != now) {
        if (now) e->OnActivated(this);
        else e->OnDeactivated(this);
    }
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

std::string GameObject::Describe() const {
    struct Lines : RefVisitor {
        std::string out;
        void Object(const char* name, GameObject*& ref, bool) override {
            out += std::string("    ") + name + " -> " + (ref ? ref->Path() : std::string("none")) + "\n";
        }
        void Part(const char* name, Component*& ref, bool) override {
            out += std::string("    ") + name + " -> " +
                   (ref ? ref->gameObject()->Path() + " " + ref->TypeName() : std::string("none")) + "\n";
        }
    };
    std::string s = Path() + (active_ ? "" : " (inactive)") + "\n";
    for (const auto& c : components_) {
        s += std::string("  ") + c->TypeName();
        if (std::string d = c->Describe(); !d.empty()) s += ": " + d;
        s += "\n";
        Lines refs;
        c->References(refs);
        s += refs.out;
    }
    return s;
}

// Empty segments are dropped, so "/A//B/" gives A and B.
static std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    std::istringstream ss(path);
    while (std::getline(ss, cur, '/'))
        if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Each segment takes the first direct child of that name, with no going back: if two children are
// called A and only the second holds B, "A/B" finds nothing. An empty path gives nullptr, not this
// object.
GameObject* GameObject::FindChild(const std::string& nameOrPath) const {
    const GameObject* cur = this;
    for (auto& seg : SplitPath(nameOrPath)) {
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == seg) { next = c.get(); break; }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct second child. The object itself is not tested.
GameObject* GameObject::FindDescendant(const std::string& name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (auto* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

// Settles on the first match for the first segment and never tries another. Later segments may
// skip levels: "A/C" also finds C in A/B/C.
GameObject* GameObject::Find(const std::string& path) {
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    GameObject* cur = nullptr;
    for (GameObject* r : SceneRoots()) {
        if (r->name_ == parts[0]) { cur = r; break; }
        if ((cur = r->FindDescendant(parts[0]))) break;
    }
    for (size_t i = 1; cur && i < parts.size(); ++i) cur = cur->FindDescendant(parts[i]);
    return cur;
}

// The owner is set before the engine hears of the component, so whatever the engine does with it
// can already reach its object.
Component* GameObject::AddComponentRaw(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    NoteHierarchyChange();
    components_.push_back(std::move(c));
    if (auto* e = Engine::Current()) e->OnComponentAdded(raw);
    return raw;
}

// Copies the subtree depth first and records each original and its copy in the map. References
// still point at the originals and the engine knows nothing of the new components; Instantiate
// does both afterwards. The parent must not be null.
GameObject* GameObject::CloneInto(const GameObject* o, GameObject* parent, CloneMap& map) {
    std::unique_ptr<GameObject> copy(new GameObject(o->name_));
    GameObject* raw = copy.get();
    NoteHierarchyChange();
    raw->transform_ = o->transform_->NewFor(raw);
    raw->active_ = o->active_;
    raw->layer_ = o->layer_;
    raw->transform_->CopyFrom(*o->transform_);
    raw->parent_ = parent;
    raw->activeInHierarchy_ = raw->active_ && parent->activeInHierarchy_;
    parent->children_.push_back(std::move(copy));
    map.objects[o] = raw;
    for (auto& c : o->components_) {
        auto cc = c->Clone();
        cc->owner_ = raw;
        // Clone may copy these flags from an original that is already running; cleared, they let
        // the copy go through its own lifecycle.
        cc->awoken_ = cc->started_ = cc->destroyed_ = false;
        map.components[c.get()] = cc.get();
        raw->components_.push_back(std::move(cc));
    }
    for (auto& ch : o->children_) CloneInto(ch.get(), raw, map);
    return raw;
}

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) throw std::invalid_argument("Instantiate of a null object");
    Engine* e = Engine::Current();
    CloneMap map;
    GameObject* holder = parent;
    // CloneInto needs a parent, so a copy meant as a root is built under this temporary holder and
    // moved out later.
    std::unique_ptr<GameObject> tempRoot;
    if (!holder) {
        tempRoot.reset(new GameObject("__clone_holder"));
        holder = tempRoot.get();
    }
    GameObject* copy = CloneInto(original, holder, map);
    // The count is kept on the original, hence the const_cast: two clones of "Coin" become
    // "Coin#1" and "Coin#2", and a clone of the first is "Coin#1#1".
    int k = ++const_cast<GameObject*>(original)->cloneCounter_;
    copy->name_ = original->name_ + "#" + std::to_string(k);
    struct Remap : RefVisitor {
        const CloneMap& map;
        explicit Remap(const CloneMap& m) : map(m) {}
        void Object(const char*, GameObject*& ref, bool) override { ref = map.Map(ref); }
        void Part(const char*, Component*& ref, bool) override { ref = map.Map(ref); }
    } remap(map);
    // This waits until the whole subtree is copied, since a reference may lead to an object cloned
    // later. The map has no fixed order, so OnCloned must not count on other components having
    // been remapped yet.
    for (auto& [from, to] : map.components) {
        to->References(remap);
        to->OnCloned();
    }
    if (tempRoot) {
        auto self = std::move(tempRoot->children_.back());
        tempRoot->children_.pop_back();
        self->parent_ = nullptr;
        GameObject* moved = self.get();
        e->AddRoot(std::move(self));
        // RefreshActive returns early when nothing changes, so the cached flag is first set to the
        // opposite of what it will compute for a root.
        moved->activeInHierarchy_ = !moved->active_;  // force a refresh below
        moved->RefreshActive();
    }
    // Register in tree order so Awake runs parents first.
    struct Reg {
        static void Go(GameObject* g, Engine* e) {
            for (auto& c : g->components_) e->OnComponentAdded(c.get());
            for (auto& ch : g->children_) Go(ch.get(), e);
        }
    };
    // The engine learns of the components only now, with references remapped, OnCloned done and
    // the copy in its final place.
    if (e) Reg::Go(copy, e);
    return copy;
}

void GameObject::Destroy(GameObject* obj) {
    // The flag makes repeated calls harmless: an object is queued once. Its children are not
    // marked themselves.
    if (!obj || obj->pendingDestroy_) return;
    obj->pendingDestroy_ = true;
    if (auto* e = Engine::Current()) e->QueueDestroy(obj);
}

void GameObject::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    if (auto* e = Engine::Current()) e->DestroyNow(obj);
}

// The flag goes on the root of the object's tree, so keptAcrossLoads of a child itself stays
// unchanged.
void GameObject::DontDestroyOnLoad(GameObject* obj) {
    GameObject* r = obj;
    while (r->parent_) r = r->parent_;
    r->keep_ = true;
}

// Returns an empty list without an engine, so searches over the scene then find nothing.
std::vector<GameObject*> SceneRoots() {
    Engine* e = Engine::Current();
    return e ? e->Roots() : std::vector<GameObject*>{};
}

}  // namespace orv
