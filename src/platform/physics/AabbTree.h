#pragma once
// The broadphase: a balanced tree of fattened collider boxes, so that ray casts
// and contact queries visit a handful of nodes however many colliders a level
// holds. Leaves move cheaply while they stay inside their fat box.
#include <vector>

#include "platform/physics/Aabb.h"

namespace eng {

class AabbTree {
  public:
    // Adds a leaf for `box` carrying `user`; returns its proxy id.
    int Create(const Aabb& box, int user);
    void Destroy(int proxy);
    // Refits a leaf; reinserts it only when it has left its fat box (or that box
    // has grown far larger than it needs).
    void Update(int proxy, const Aabb& box);
    void SetUser(int proxy, int user) { nodes_[proxy].user = user; }
    int User(int proxy) const { return nodes_[proxy].user; }
    const Aabb& FatBox(int proxy) const { return nodes_[proxy].box; }
    void Clear();
    int Height() const { return root_ < 0 ? 0 : nodes_[root_].height; }
    int LeafCount() const { return leaves_; }

    // f(user) for every leaf whose fat box overlaps `box`.
    template <class F>
    void Query(const Aabb& box, F&& f) const;
    // f(user, maxT) for leaves the ray enters within maxT, nearest box first;
    // f may lower maxT (the nearest hit so far) to prune the rest.
    template <class F>
    void Raycast(const RayQuery& ray, float& maxT, F&& f) const;

    static constexpr float kMargin = 0.2f;

  private:
    struct Node {
        Aabb box;
        int parent = -1;
        int left = -1;
        int right = -1;
        int height = 0;  // 0 for a leaf, -1 for a free node
        int user = -1;
        bool IsLeaf() const { return left < 0; }
    };
    int Alloc();
    void Free(int i);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Balance(int a);
    void Refit(int from);

    std::vector<Node> nodes_;
    int root_ = -1;
    int free_ = -1;
    int leaves_ = 0;
    mutable std::vector<int> stack_;
};

template <class F>
void AabbTree::Query(const Aabb& box, F&& f) const {
    if (root_ < 0) return;
    std::vector<int> stack;
    stack.swap(stack_);  // reuse the buffer; a nested query simply allocates its own
    stack.clear();
    stack.push_back(root_);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const Node& n = nodes_[i];
        if (!n.box.Overlaps(box)) continue;
        if (n.IsLeaf()) {
            f(n.user);
        } else {
            stack.push_back(n.left);
            stack.push_back(n.right);
        }
    }
    stack.swap(stack_);
}

template <class F>
void AabbTree::Raycast(const RayQuery& ray, float& maxT, F&& f) const {
    if (root_ < 0 || RayBoxEntry(ray, nodes_[root_].box, maxT) < 0.0f) return;
    std::vector<int> stack;
    stack.swap(stack_);
    stack.clear();
    stack.push_back(root_);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const Node& n = nodes_[i];
        if (n.IsLeaf()) {
            // Boxes are tested when pushed; re-test against the (maybe lowered) maxT.
            if (RayBoxEntry(ray, n.box, maxT) >= 0.0f) f(n.user, maxT);
            continue;
        }
        const float ta = RayBoxEntry(ray, nodes_[n.left].box, maxT);
        const float tb = RayBoxEntry(ray, nodes_[n.right].box, maxT);
        if (ta >= 0.0f && tb >= 0.0f) {
            if (ta <= tb) {
                stack.push_back(n.right);
                stack.push_back(n.left);
            } else {
                stack.push_back(n.left);
                stack.push_back(n.right);
            }
        } else if (ta >= 0.0f) {
            stack.push_back(n.left);
        } else if (tb >= 0.0f) {
            stack.push_back(n.right);
        }
    }
    stack.swap(stack_);
}

}  // namespace eng
