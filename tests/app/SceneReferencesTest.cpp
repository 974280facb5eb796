// SPDX-License-Identifier: MIT
// Every scene, cloned whole: no component of the copy may still point into the
// original, whether the reference is declared or was forgotten in its declaration; and
// no reference a scene must set is empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/support/AllScenes.h"
#include "tests/support/AppRunTest.h"

namespace orv::test {
namespace {

void Walk(GameObject* o, const std::function<void(GameObject*)>& f) {
    f(o);
    for (auto& ch : o->children()) Walk(ch.get(), f);
}

// The declared references of a component that point into `inside`, or that are empty
// though required, by field name.
struct Check : RefVisitor {
    const std::set<const void*>* inside = nullptr;
    std::vector<std::string> found;
    void Object(const char* name, GameObject*& ref, bool optional) override { Note(name, ref, optional); }
    void Part(const char* name, Component*& ref, bool optional) override { Note(name, ref, optional); }
    void Note(const char* name, const void* ref, bool optional) {
        if (inside ? inside->count(ref) > 0 : !ref && !optional) found.push_back(name);
    }
};

class SceneReferencesTest : public AppRunTest {
protected:
    SceneReferencesTest() : AppRunTest(&RegisterAllScenes, "references") {}
};

TEST_F(SceneReferencesTest, AClonedSceneKeepsNoReferenceIntoTheOriginalAndNoneIsEmpty) {
    Run();
    const std::vector<std::string> scenes = Engine::SceneNames();
    ASSERT_GE(scenes.size(), 7u);
    std::vector<std::string> faults;
    for (const std::string& scene : scenes) {
        d->LoadScene(scene);
        d->Frames(2);
        for (GameObject* root : d->app().engine().Roots()) {
            if (root->keptAcrossLoads()) continue;
            std::set<const void*> original;
            std::map<const void*, std::string> named;
            Walk(root, [&](GameObject* o) {
                original.insert(o);
                original.insert(o->transform());
                named[o] = o->Path();
                named[o->transform()] = o->Path() + " transform";
                for (auto& c : o->components()) {
                    original.insert(c.get());
                    named[c.get()] = o->Path() + " " + c->TypeName();
                    Check empty;
                    c->References(empty);
                    for (const std::string& f : empty.found)
                        faults.push_back(scene + ": " + o->Path() + " " + c->TypeName() + "." + f + " is empty");
                }
            });
            GameObject* copy = GameObject::Instantiate(root, nullptr);
            // The copy has the original's shape: both are walked side by side.
            std::function<void(GameObject*, GameObject*)> compare = [&](GameObject* from, GameObject* o) {
                for (size_t i = 0; i < o->components().size(); ++i) {
                    Component* c = o->components()[i].get();
                    const Component* was = from->components()[i].get();
                    const std::string where = scene + ": " + o->Path() + " " + c->TypeName();
                    Check into;
                    into.inside = &original;
                    c->References(into);
                    for (const std::string& f : into.found) faults.push_back(where + "." + f + " points into the original");
                    // A field left out of References shows as a pointer copied from the
                    // original that still points into it.
                    const auto* bytes = reinterpret_cast<const unsigned char*>(c);
                    const auto* wasBytes = reinterpret_cast<const unsigned char*>(was);
                    for (size_t at = 0; at + sizeof(void*) <= c->ObjectSize(); at += alignof(void*)) {
                        const void* word = nullptr;
                        const void* wasWord = nullptr;
                        std::memcpy(&word, bytes + at, sizeof word);
                        std::memcpy(&wasWord, wasBytes + at, sizeof wasWord);
                        if (word && word == wasWord && original.count(word))
                            faults.push_back(where + " keeps a pointer into the original at byte " + std::to_string(at) +
                                             ", to " + named[word]);
                    }
                }
                for (size_t i = 0; i < o->children().size(); ++i)
                    compare(from->children()[i].get(), o->children()[i].get());
            };
            compare(root, copy);
            GameObject::DestroyImmediate(copy);
        }
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace orv::test
