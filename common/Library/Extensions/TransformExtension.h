// Queries on a transform's children. Each returns a new array. Direct
// queries look at the children only; deep queries walk the whole subtree
// below the transform in pre-order (a node, then each child's subtree in
// child order) and never include the transform itself. The component
// variants keep, for each matching transform that has a component of type
// T, its first such component, and skip the others.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Library::Extensions::TransformExtension {

/// Every direct child, in child order.
std::vector<engine::Transform*> GetChildren(const engine::Transform& t);
/// Direct children whose name equals the text exactly (case-sensitive).
std::vector<engine::Transform*> GetChildrenByName(const engine::Transform& t,
                                                  std::string_view name);
/// Direct children whose object is on the layer (index 0-31).
std::vector<engine::Transform*> GetChildrenByLayer(const engine::Transform& t, int layer);
/// Direct children on the named layer; an undefined name matches nothing.
std::vector<engine::Transform*> GetChildrenByLayer(const engine::Transform& t,
                                                   std::string_view layerName);
/// Direct children whose object carries the tag.
std::vector<engine::Transform*> GetChildrenByTag(const engine::Transform& t, std::string_view tag);

/// Every descendant, in pre-order.
std::vector<engine::Transform*> GetAllDeepChildren(const engine::Transform& t);
/// Descendants with that exact name, in pre-order.
std::vector<engine::Transform*> GetAllDeepChildrenByName(const engine::Transform& t,
                                                         std::string_view name);
/// Descendants on the layer, in pre-order.
std::vector<engine::Transform*> GetAllDeepChildrenByLayer(const engine::Transform& t, int layer);
/// Descendants on the named layer; an undefined name matches nothing.
std::vector<engine::Transform*> GetAllDeepChildrenByLayer(const engine::Transform& t,
                                                          std::string_view layerName);
/// Descendants with the tag, in pre-order.
std::vector<engine::Transform*> GetAllDeepChildrenByTag(const engine::Transform& t,
                                                        std::string_view tag);

/// The transform itself followed by the pre-order walk of its subtree.
std::vector<engine::Transform*> FindAllDeepChildren(engine::Transform& t);

/// For each transform in order that has a component of type T, its first
/// such component; transforms without one are skipped.
template <class T>
std::vector<T*> FilterChildrenWithComponent(const std::vector<engine::Transform*>& transforms) {
    std::vector<T*> out;
    for (engine::Transform* t : transforms)
        if (T* c = t->gameObject().GetComponent<T>()) out.push_back(c);
    return out;
}

/// Components of type T on the direct children.
template <class T>
std::vector<T*> GetChildrenComponent(const engine::Transform& t) {
    return FilterChildrenWithComponent<T>(GetChildren(t));
}
/// Components of type T on the direct children with that name.
template <class T>
std::vector<T*> GetChildrenComponentByName(const engine::Transform& t, std::string_view name) {
    return FilterChildrenWithComponent<T>(GetChildrenByName(t, name));
}
/// Components of type T on the direct children on the layer.
template <class T>
std::vector<T*> GetChildrenComponentByLayer(const engine::Transform& t, int layer) {
    return FilterChildrenWithComponent<T>(GetChildrenByLayer(t, layer));
}
/// Components of type T on the direct children on the named layer.
template <class T>
std::vector<T*> GetChildrenComponentByLayer(const engine::Transform& t,
                                            std::string_view layerName) {
    return FilterChildrenWithComponent<T>(GetChildrenByLayer(t, layerName));
}
/// Components of type T on the direct children with the tag.
template <class T>
std::vector<T*> GetChildrenComponentByTag(const engine::Transform& t, std::string_view tag) {
    return FilterChildrenWithComponent<T>(GetChildrenByTag(t, tag));
}

/// Components of type T on the descendants, in pre-order.
template <class T>
std::vector<T*> GetAllDeepChildrenComponent(const engine::Transform& t) {
    return FilterChildrenWithComponent<T>(GetAllDeepChildren(t));
}
/// Components of type T on the descendants with that name.
template <class T>
std::vector<T*> GetAllDeepChildrenComponentByName(const engine::Transform& t,
                                                  std::string_view name) {
    return FilterChildrenWithComponent<T>(GetAllDeepChildrenByName(t, name));
}
/// Components of type T on the descendants on the layer.
template <class T>
std::vector<T*> GetAllDeepChildrenComponentByLayer(const engine::Transform& t, int layer) {
    return FilterChildrenWithComponent<T>(GetAllDeepChildrenByLayer(t, layer));
}
/// Components of type T on the descendants on the named layer.
template <class T>
std::vector<T*> GetAllDeepChildrenComponentByLayer(const engine::Transform& t,
                                                   std::string_view layerName) {
    return FilterChildrenWithComponent<T>(GetAllDeepChildrenByLayer(t, layerName));
}
/// Components of type T on the descendants with the tag.
template <class T>
std::vector<T*> GetAllDeepChildrenComponentByTag(const engine::Transform& t, std::string_view tag) {
    return FilterChildrenWithComponent<T>(GetAllDeepChildrenByTag(t, tag));
}

}  // namespace Library::Extensions::TransformExtension
