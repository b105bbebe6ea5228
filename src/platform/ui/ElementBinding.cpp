/*
 * Walks a UI object tree and fills the empty reference fields of its panels and panel elements by
 * searching below each one for an object with the field's name. The registry's field list supplies
 * each field's name, kind and address, so no panel class needs binding code of its own. Failures
 * are collected as text and don't stop the walk.
 */
#include "platform/ui/ElementBinding.h"

#include <functional>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelElement.h"

namespace Brackenholt {

namespace {

// Depth first: a child is tested before its own descendants, and its whole subtree before its next
// sibling. The starting object itself is never a match.
GameObject* FindDescendant(GameObject& from, const std::string& name, const std::function<bool(GameObject&)>& accept) {
    for (GameObject* child : from.Children()) {
        if (child->Name() == name && accept(*child)) return child;
        if (GameObject* deeper = FindDescendant(*child, name, accept)) return deeper;
    }
    return nullptr;
}

void BindComponent(Component& c, std::vector<std::string>& errors) {
    const ComponentType* type = ComponentRegistry::Instance().Find(c.Type());
    if (!type) return;
    for (const FieldInfo& f : type->Fields) {
        void* addr = f.Address(c);
        if (f.Kind == FieldKind::Component) {
            auto& ref = *static_cast<ComponentRefBase*>(addr);
            // A reference that already has a target is kept.
            if (ref.Target) continue;
            Component* found = nullptr;
            // The predicate also records the component it accepted. An object with the right name
            // but no fitting component is passed over, and the search goes on below and beyond it.
            FindDescendant(c.Object(), f.Name, [&](GameObject& o) {
                for (auto& candidate : o.Components())
                    if (f.Accepts(candidate.get())) {
                        found = candidate.get();
                        return true;
                    }
                return false;
            });
            if (found) {
                ref.Object = found->Object().Handle();
                ref.Target = found;
            } else {
                errors.push_back(type->Name + "." + f.Name + ": no child \"" + f.Name + "\" with a " + f.TargetTypeName());
            }
        } else if (f.Kind == FieldKind::Object) {
            auto& handle = *static_cast<ObjectHandle*>(addr);
            if (!handle.IsEmpty()) continue;
            if (GameObject* o = FindDescendant(c.Object(), f.Name, [](GameObject&) { return true; }))
                handle = o->Handle();
            else
                errors.push_back(type->Name + "." + f.Name + ": no child \"" + f.Name + "\"");
        }
    }
}

void BindTree(GameObject& o, std::vector<std::string>& errors) {
    // Other component types are not bound, but their children are still visited.
    for (auto& c : o.Components())
        if (dynamic_cast<Panel*>(c.get()) || dynamic_cast<PanelElement*>(c.get())) BindComponent(*c, errors);
    for (GameObject* child : o.Children()) BindTree(*child, errors);
}

}  // namespace

std::vector<std::string> BindElementFields(GameObject& root) {
    std::vector<std::string> errors;
    BindTree(root, errors);
    return errors;
}

}  // namespace Brackenholt
