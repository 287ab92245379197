/*
 * Keeps an object's pose relative to its parent and works out world values from it on demand. The
 * local setters write a field and call Invalidate, which marks the cached matrices of the whole
 * subtree stale; LocalToWorld rebuilds them when next asked. World setters convert into the
 * parent's space and then go through the local ones. Reparenting and reordering edit the child and
 * root lists directly, so those lists, the parent pointer and the cache must change together.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"

namespace engine {

// Visits the whole subtree even where it is already stale, because each descendant's version and
// OnPoseChanged must register every change. A setter on an object with many descendants therefore
// costs a walk over them all.
void Transform::Invalidate() {
    worldDirty_ = true;
    ++version_;
    OnPoseChanged();
    for (auto* child : Object().children_) child->transform_->Invalidate();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(const Quat& q) {
    // mat4_cast expects unit length; a longer or shorter quaternion would bring scale into the
    // world matrix.
    localRotation_ = glm::normalize(q);
    Invalidate();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Invalidate();
}

// Scale applies first, then rotation, then translation: with scale 2, no rotation and position
// (5,0,0), the local point (1,0,0) lands at (7,0,0). The result refers to the cache, so its
// contents change when the matrix is next rebuilt.
const Mat4& Transform::LocalToWorld() const {
    if (worldDirty_) {
        Mat4 local =
            glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
        Transform* parent = Parent();
        // The recursion climbs only to the nearest ancestor with a valid matrix.
        world_ = parent ? parent->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

// Multiplies the local rotations up to the root instead of reading the matrix, so scale cannot
// distort the result. Nothing is cached here.
Quat Transform::Rotation() const {
    Quat q = localRotation_;
    for (Transform* p = Parent(); p; p = p->Parent()) q = p->localRotation_ * q;
    return q;
}

// A per-axis product that ignores rotation, so it is only approximate for a turned child under an
// unevenly scaled parent.
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = Parent(); p; p = p->Parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    Transform* parent = Parent();
    // With w = 1 the parent's translation counts: under an unturned, unscaled parent at (10,0,0),
    // world (12,0,0) becomes local (2,0,0).
    SetLocalPosition(parent ? Vec3(parent->WorldToLocal() * Vec4(p, 1)) : p);
}

void Transform::SetRotation(const Quat& q) {
    Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetRotation(q);
    SetPosition(p);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1)); }

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length is in world units.
    SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    Quat r = EulerToQuat(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    Vec3 dir = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, up));
}

Transform* Transform::Parent() const {
    SceneObject* p = Object().parent_;
    return p ? p->transform_ : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    SceneObject& self = Object();
    SceneObject* newParent = parent ? &parent->Object() : nullptr;
    if (newParent == self.parent_) return;
    // Checked before anything is modified, so a throw leaves the hierarchy intact. The walk starts
    // at the new parent itself, which also refuses an object as its own parent.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == &self) throw BadData("an object cannot be put under its own child");
    // These values depend on the old parent chain and must be read before it is unlinked.
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();
    bool wasActive = self.IsActive();
    // Out of the old place.
    if (self.parent_) {
        std::erase(self.parent_->children_, &self);
    } else if (self.scene_) {
        std::erase(self.scene_->roots_, &self);
    }
    self.parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(&self);
        if (newParent->scene_ != self.scene_) {
            std::function<void(SceneObject&)> setScene = [&](SceneObject& o) {
                o.scene_ = newParent->scene_;
                o.detached_ = newParent->detached_;
                for (auto* c : o.children_) setScene(*c);
            };
            setScene(self);
        }
    } else if (self.scene_) {
        self.scene_->roots_.push_back(&self);
    } else if (!self.detached_) {
        self.GetEngine().Scenes().AddRoot(self, nullptr);
    }
    if (keepWorldPose) {
        Transform* p = Parent();
        localPosition_ = p ? Vec3(p->WorldToLocal() * Vec4(pos, 1)) : pos;
        localRotation_ = p ? glm::normalize(glm::inverse(p->Rotation()) * rot) : rot;
        Vec3 ps = p ? p->LossyScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 gives local 3. An axis where the parent's scale
        // is zero takes the world value undivided.
        localScale_ =
            Vec3(ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y, ps.z ? scale.z / ps.z : scale.z);
    }
    Invalidate();
    // Runs last, so the links and pose are final when the subtree is activated or deactivated.
    if (!self.detached_) {
        bool nowActive = self.IsActive();
        if (!wasActive && nowActive) self.GetEngine().ActivateTree(self);
        if (wasActive && !nowActive) self.GetEngine().DeactivateTree(self);
    }
}

size_t Transform::ChildCount() const { return Object().children_.size(); }

Transform& Transform::Child(size_t index) const {
    CheckIndex(static_cast<long long>(index), ChildCount(), "child");
    return *Object().children_[index]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = Object().FindChild(path);
    return o && o != &Object() ? o->transform_ : (path.empty() || path == "." ? const_cast<Transform*>(this) : nullptr);
}

int Transform::SiblingIndex() const {
    const SceneObject& self = Object();
    const auto& list =
        self.parent_ ? self.parent_->children_ : (self.scene_ ? self.scene_->roots_ : std::vector<SceneObject*>{});
    auto it = std::find(list.begin(), list.end(), &self);
    // An object in no list also reports 0, the same as a first sibling.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = Object();
    std::vector<SceneObject*>* list =
        self.parent_ ? &self.parent_->children_ : (self.scene_ ? &self.scene_->roots_ : nullptr);
    if (!list) return;
    // Removed before the index is applied, so the index counts the remaining siblings: moving A to
    // 1 in [A, B, C] gives [B, A, C].
    std::erase(*list, &self);
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, &self);
    // The pose is unchanged, so there is no Invalidate; only this object's version tells caches
    // about the new order.
    ++version_;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the object itself, so a transform counts as a child of itself.
    for (const SceneObject* o = &Object(); o; o = o->parent_)
        if (o == &ancestor.Object()) return true;
    return false;
}

uint64_t Transform::Version() const { return version_; }

void Transform::Describe(Type<Transform>& type) {
    // The pose is written as the object's "position", "angles" and "scale"; these are for
    // inspection and calls by name.
    type.Property("position", &Transform::Position, &Transform::SetPosition, false)
        .Property("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles, false)
        .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition, false)
        .Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, false)
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale, false)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling);
}

}  // namespace engine
