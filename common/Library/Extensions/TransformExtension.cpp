/*
 * Collects children or descendants of a transform by combining a traversal with a filter. Each
 * public query builds a Pick predicate and hands it to Direct, which looks one level down, or to
 * Deep, which recurses through Walk. The results are non-owning pointers to the live transforms,
 * and nothing is kept between calls.
 */
#include "common/Library/Extensions/TransformExtension.h"

#include <functional>

namespace Library::Extensions::TransformExtension {
namespace {

using engine::Transform;
using Pick = std::function<bool(const engine::GameObject&)>;

std::vector<Transform*> Direct(const Transform& t, const Pick& pick) {
    std::vector<Transform*> out;
    const int n = t.childCount();
    for (int i = 0; i < n; ++i) {
        Transform& child = t.GetChild(i);
        if (pick(child.gameObject())) out.push_back(&child);
    }
    return out;
}

// Tests the node before its children, which gives the pre-order. A node that pick rejects is still
// descended into, so matches below it are found.
void Walk(Transform& node, const Pick& pick, std::vector<Transform*>& out) {
    if (pick(node.gameObject())) out.push_back(&node);
    const int n = node.childCount();
    for (int i = 0; i < n; ++i) Walk(node.GetChild(i), pick, out);
}

// Starts Walk at each child, so t itself is never tested. With children A (holding A1) and B, an
// accept-all pick gives A, A1, B.
std::vector<Transform*> Deep(const Transform& t, const Pick& pick) {
    std::vector<Transform*> out;
    const int n = t.childCount();
    for (int i = 0; i < n; ++i) Walk(t.GetChild(i), pick, out);
    return out;
}

Pick All() {
    return [](const engine::GameObject&) { return true; };
}
// The lambda holds a view, not a copy, so the caller's text must outlive the Pick; here each Pick
// is used up within the query call.
Pick ByName(std::string_view name) {
    return [name](const engine::GameObject& g) { return g.name() == name; };
}
// A negative layer matches nothing, whatever layer the object is on.
Pick ByLayer(int layer) {
    return [layer](const engine::GameObject& g) { return layer >= 0 && g.layer() == layer; };
}
Pick ByTag(std::string_view tag) {
    return [tag](const engine::GameObject& g) { return g.CompareTag(tag); };
}

}  // namespace

std::vector<Transform*> GetChildren(const Transform& t) {
    return Direct(t, All());
}
std::vector<Transform*> GetChildrenByName(const Transform& t, std::string_view name) {
    return Direct(t, ByName(name));
}
std::vector<Transform*> GetChildrenByLayer(const Transform& t, int layer) {
    return Direct(t, ByLayer(layer));
}
std::vector<Transform*> GetChildrenByLayer(const Transform& t, std::string_view layerName) {
    return Direct(t, ByLayer(engine::LayerMask::NameToLayer(layerName)));
}
std::vector<Transform*> GetChildrenByTag(const Transform& t, std::string_view tag) {
    return Direct(t, ByTag(tag));
}

std::vector<Transform*> GetAllDeepChildren(const Transform& t) {
    return Deep(t, All());
}
std::vector<Transform*> GetAllDeepChildrenByName(const Transform& t, std::string_view name) {
    return Deep(t, ByName(name));
}
std::vector<Transform*> GetAllDeepChildrenByLayer(const Transform& t, int layer) {
    return Deep(t, ByLayer(layer));
}
std::vector<Transform*> GetAllDeepChildrenByLayer(const Transform& t, std::string_view layerName) {
    return Deep(t, ByLayer(engine::LayerMask::NameToLayer(layerName)));
}
std::vector<Transform*> GetAllDeepChildrenByTag(const Transform& t, std::string_view tag) {
    return Deep(t, ByTag(tag));
}

// Takes a non-const transform because Walk starts at t and may put a mutable pointer to it in the
// result.
std::vector<Transform*> FindAllDeepChildren(Transform& t) {
    std::vector<Transform*> out;
    Walk(t, All(), out);
    return out;
}

}  // namespace Library::Extensions::TransformExtension
