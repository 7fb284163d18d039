/*
 * Keeps boxes in a binary tree whose inner nodes enclose their two children, with the nodes in one
 * vector and linked by index. Create, Update and Destroy work through InsertLeaf and RemoveLeaf,
 * which relink nodes and then have Refit repair heights and boxes up to the root, rotating through
 * Balance on the way. The index Create returns stays with its leaf through updates and rotations
 * until Destroy or Clear.
 */
#include "platform/physics/AabbTree.h"

#include <algorithm>

namespace eng {

// Reuses a freed node before growing the vector. Growing can move the nodes, so no reference into
// nodes_ may be held across this call.
int AabbTree::Alloc() {
    if (free_ >= 0) {
        const int i = free_;
        free_ = nodes_[i].parent;
        nodes_[i] = Node{};
        return i;
    }
    nodes_.push_back(Node{});
    return int(nodes_.size()) - 1;
}

void AabbTree::Free(int i) {
    nodes_[i] = Node{};
    nodes_[i].height = -1;
    // Free nodes form a list threaded through their parent field, with free_ as its head.
    nodes_[i].parent = free_;
    free_ = i;
}

void AabbTree::Clear() {
    nodes_.clear();
    root_ = -1;
    // The free list must go too, as its indices refer to nodes that no longer exist.
    free_ = -1;
    leaves_ = 0;
}

int AabbTree::Create(const Aabb& box, int user) {
    const int leaf = Alloc();
    nodes_[leaf].box = box.Inflated(kMargin);
    nodes_[leaf].user = user;
    nodes_[leaf].height = 0;
    InsertLeaf(leaf);
    ++leaves_;
    return leaf;
}

void AabbTree::Destroy(int proxy) {
    // Unlinking comes first because it reads the leaf's parent, which Free overwrites with the
    // free list link.
    RemoveLeaf(proxy);
    Free(proxy);
    --leaves_;
}

void AabbTree::Update(int proxy, const Aabb& box) {
    // Movement inside the fat box costs nothing. A cube stored with one margin on each side is
    // kept until its side has shrunk by more than six margins, since the limit allows four on each
    // side.
    const Aabb& fat = nodes_[proxy].box;
    // Fat boxes that outgrew their leaf (a collider that shrank) are refitted too,
    // so queries do not keep finding it from far away.
    if (fat.Contains(box) && fat.Area() <= box.Inflated(4.0f * kMargin).Area()) return;
    RemoveLeaf(proxy);
    nodes_[proxy].box = box.Inflated(kMargin);
    InsertLeaf(proxy);
}

// Descends toward the sibling whose union with the new leaf costs least
// (surface area), then walks back up rebalancing.
void AabbTree::InsertLeaf(int leaf) {
    if (root_ < 0) {
        root_ = leaf;
        nodes_[leaf].parent = -1;
        return;
    }
    // Copied rather than referenced, because it is used again after Alloc may have moved the
    // nodes.
    const Aabb leafBox = nodes_[leaf].box;
    int idx = root_;
    while (!nodes_[idx].IsLeaf()) {
        const int l = nodes_[idx].left, r = nodes_[idx].right;
        const float area = nodes_[idx].box.Area();
        const float combined = Union(nodes_[idx].box, leafBox).Area();
        // Compares pairing the leaf with this whole node against going into a child; inherit is
        // the growth of this box that either child would also cause. Take unit cubes at x 0..1 and
        // 9..10 as children: a cube at 1..2 costs 42 here, 5 left and 19 right, so it goes left.
        // One at 99..100 costs 402 here against 561 and 543, so the walk stops.
        const float cost = 2.0f * combined;
        const float inherit = 2.0f * (combined - area);
        auto childCost = [&](int c) {
            const float u = Union(leafBox, nodes_[c].box).Area();
            // Joining a leaf creates a new parent of the full union's area, while an inner child
            // already has its box and only adds the growth.
            return (nodes_[c].IsLeaf() ? u : u - nodes_[c].box.Area()) + inherit;
        };
        const float cl = childCost(l), cr = childCost(r);
        if (cost < cl && cost < cr) break;
        idx = cl < cr ? l : r;
    }
    const int sibling = idx;
    const int oldParent = nodes_[sibling].parent;
    // The new parent takes the sibling's place and holds both it and the leaf, so each inner node
    // has exactly two children.
    const int newParent = Alloc();
    nodes_[newParent].parent = oldParent;
    nodes_[newParent].box = Union(leafBox, nodes_[sibling].box);
    nodes_[newParent].height = nodes_[sibling].height + 1;
    nodes_[newParent].left = sibling;
    nodes_[newParent].right = leaf;
    nodes_[sibling].parent = newParent;
    nodes_[leaf].parent = newParent;
    if (oldParent >= 0) {
        if (nodes_[oldParent].left == sibling)
            nodes_[oldParent].left = newParent;
        else
            nodes_[oldParent].right = newParent;
    } else {
        root_ = newParent;
    }
    Refit(nodes_[leaf].parent);
}

// Unlinks the leaf and frees its parent, whose place the sibling takes. The leaf's own node is not
// freed, so Update can insert it again under the same index.
void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == root_) {
        root_ = -1;
        return;
    }
    const int parent = nodes_[leaf].parent;
    const int grand = nodes_[parent].parent;
    const int sibling = nodes_[parent].left == leaf ? nodes_[parent].right : nodes_[parent].left;
    if (grand >= 0) {
        if (nodes_[grand].left == parent)
            nodes_[grand].left = sibling;
        else
            nodes_[grand].right = sibling;
        nodes_[sibling].parent = grand;
        Free(parent);
        Refit(grand);
    } else {
        root_ = sibling;
        nodes_[sibling].parent = -1;
        Free(parent);
    }
    nodes_[leaf].parent = -1;
}

void AabbTree::Refit(int idx) {
    while (idx >= 0) {
        // Balance may put another node in this place, so the height and box are worked out for the
        // index it returns. It compares the children's heights, which are already right because
        // the walk goes upward.
        idx = Balance(idx);
        Node& n = nodes_[idx];
        n.height = 1 + std::max(nodes_[n.left].height, nodes_[n.right].height);
        n.box = Union(nodes_[n.left].box, nodes_[n.right].box);
        idx = n.parent;
    }
}

// One rotation when a node's children differ in height by more than one: the
// taller child takes the node's place, and the node keeps the grandchild that
// leaves the tree best balanced.
int AabbTree::Balance(int iA) {
    Node& A = nodes_[iA];
    // Below height 2 both children are leaves. Past this, a child taller by more than one has
    // height 2 or more, so its own children exist.
    if (A.IsLeaf() || A.height < 2) return iA;
    const int iB = A.left, iC = A.right;
    const int balance = nodes_[iC].height - nodes_[iB].height;
    auto replaceInParent = [&](int oldChild, int newChild, int parent) {
        if (parent < 0) {
            root_ = newChild;
        } else if (nodes_[parent].left == oldChild) {
            nodes_[parent].left = newChild;
        } else {
            nodes_[parent].right = newChild;
        }
    };
    if (balance > 1) {
        Node& C = nodes_[iC];
        const int iF = C.left, iG = C.right;
        C.left = iA;
        // C must take over A's parent before the next line overwrites it.
        C.parent = A.parent;
        A.parent = iC;
        replaceInParent(iA, iC, C.parent);
        // With B at height 0, F at 1 and G at 0, C keeps F and A takes G: A becomes 1 and C 2,
        // where A stood at 3. Giving F away instead would leave C at 3.
        const bool fTaller = nodes_[iF].height > nodes_[iG].height;
        const int keep = fTaller ? iF : iG, give = fTaller ? iG : iF;
        C.right = keep;
        A.right = give;
        nodes_[give].parent = iA;
        // A is now below C, so its box and height must be settled before C's are built from them.
        A.box = Union(nodes_[iB].box, nodes_[give].box);
        A.height = 1 + std::max(nodes_[iB].height, nodes_[give].height);
        C.box = Union(A.box, nodes_[keep].box);
        C.height = 1 + std::max(A.height, nodes_[keep].height);
        return iC;
    }
    // The mirror case: the left child B rises, keeps its taller child and gives the other to A as
    // its left.
    if (balance < -1) {
        Node& B = nodes_[iB];
        const int iD = B.left, iE = B.right;
        B.left = iA;
        B.parent = A.parent;
        A.parent = iB;
        replaceInParent(iA, iB, B.parent);
        const bool dTaller = nodes_[iD].height > nodes_[iE].height;
        const int keep = dTaller ? iD : iE, give = dTaller ? iE : iD;
        B.right = keep;
        A.left = give;
        nodes_[give].parent = iA;
        A.box = Union(nodes_[iC].box, nodes_[give].box);
        A.height = 1 + std::max(nodes_[iC].height, nodes_[give].height);
        B.box = Union(A.box, nodes_[keep].box);
        B.height = 1 + std::max(A.height, nodes_[keep].height);
        return iB;
    }
    return iA;
}

}  // namespace eng
