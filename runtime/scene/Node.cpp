/*
 * Keeps a tree in which each parent owns its children, and derives drawing order, placement,
 * colour and life cycle from it. Adding a child or changing its z-order only marks the parent's
 * list dirty; getChildren sorts it on the next read, and drawing, searching and entering go
 * through that call. Transforms are worked out on demand from the parent chain, while visit
 * carries them down as it goes. Removed nodes pass through NodeGraveyard and are destroyed at its
 * flush. Actions and updates are handed to the shared Scheduler.
 */
#include "scene/Node.h"

#include "scene/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace rt {

namespace {
// Shared by all parents; a node that is added again gets a fresh number and so goes after its
// equals in z-order.
uint32_t nextArrival = 0;
}

Node::Node() = default;

Node::~Node() {
    Scheduler& scheduler = Scheduler::instance();
    scheduler.actions().removeAllActionsFromTarget(this);
    if (updateScheduled_) scheduler.unscheduleUpdate(this);
}

void Node::addChildNode(std::unique_ptr<Node> child, int zOrder) {
    if (!child) return;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->zOrder_ = zOrder;
    raw->arrival_ = nextArrival++;
    children_.push_back(std::move(child));
    childrenDirty_ = true;
    if (running_) raw->enterTree(true);
}

std::unique_ptr<Node> Node::detachFromParent() {
    if (!parent_) return nullptr;
    // Runs while parent_ is still set, so an exit handler can still reach the scene through
    // root().
    if (running_) onExit();
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::removeFromParent() {
    if (!parent_) return;
    stopAllActions();
    NodeGraveyard::instance().bury(detachFromParent());
}

void Node::removeChild(Node* child) {
    if (child && child->parent_ == this) child->removeFromParent();
}

void Node::removeAllChildren() {
    // The list is read afresh each round because exit handlers run by the removal may change it.
    while (!children_.empty())
        children_.back()->removeFromParent();
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// The reference is to the live list, so a caller whose loop may add or remove children must copy
// the pointers first, as onEnter does.
const std::vector<std::unique_ptr<Node>>& Node::getChildren() const {
    sortChildren();
    return children_;
}

void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& c : getChildren())
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : getChildren())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::findDescendant(std::string_view name) const {
    // Nodes are compared as they are found and not when they leave the queue, so the starting node
    // itself never matches.
    std::deque<const Node*> pending{this};
    while (!pending.empty()) {
        const Node* n = pending.front();
        pending.pop_front();
        for (const auto& c : n->getChildren()) {
            if (c->name_ == name) return c.get();
            pending.push_back(c.get());
        }
    }
    return nullptr;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

// The translation is chosen so that the pivot lands on pos. Size 100 x 50, anchor (0.5, 0.5),
// position (200, 100) and scale 2 without rotation give pivot (50, 25) and translation (100, 50);
// the pivot then maps to 2 * 50 + 100 = 200 in x.
AffineTransform Node::nodeToParentTransform() const {
    // Translate to position, rotate and scale about the anchor.
    Vec2 pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 pos = position_;
    if (ignoreAnchorForPosition_) pos = pos + Vec2{pivot.x, pivot.y};
    float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    t.tx = pos.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = pos.y - (t.b * pivot.x + t.d * pivot.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the outside, so the node's own transform is applied first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    Size s = getContentSize();
    return convertToWorldSpace(nodePoint + Vec2{anchor_.x * s.width, anchor_.y * s.height});
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    Size s = getContentSize();
    return convertToNodeSpace(worldPoint) - Vec2{anchor_.x * s.width, anchor_.y * s.height};
}

Rect Node::getBoundingBox() const {
    Size s = getContentSize();
    return nodeToParentTransform().apply(Rect{0, 0, s.width, s.height});
}

// Stays in float and rounds once at the end: 200 under a parent of 200 gives 156.86, so 157, where
// visit cuts the fraction at each level and gets 156.
uint8_t Node::getDisplayedOpacity() const {
    float o = opacity_;
    for (const Node* p = parent_; p; p = p->parent_)
        o = o * p->opacity_ / 255.0f;
    return static_cast<uint8_t>(std::lround(o));
}

Color3B Node::getDisplayedColor() const {
    float r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p; p = p->parent_)
        r = r * p->color_.r / 255.0f, g = g * p->color_.g / 255.0f, b = b * p->color_.b / 255.0f;
    return {static_cast<uint8_t>(std::lround(r)), static_cast<uint8_t>(std::lround(g)),
            static_cast<uint8_t>(std::lround(b))};
}

void Node::enterTree(bool transitionFinished) {
    onEnter();
    if (transitionFinished) onEnterTransitionDidFinish();
}

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their handlers is entered at once
    // by addChildNode. The running_ test below then keeps a snapshot node that was removed and
    // added again from entering twice.
    running_ = true;
    // A snapshot: children may add or remove nodes while entering; removed ones stay allocated this frame.
    std::vector<Node*> snapshot;
    for (const auto& c : getChildren())
        snapshot.push_back(c.get());
    for (Node* c : snapshot)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> snapshot;
    for (const auto& c : getChildren())
        snapshot.push_back(c.get());
    for (Node* c : snapshot)
        if (c->parent_ == this && c->running_) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
    running_ = false;
    std::vector<Node*> snapshot;
    for (const auto& c : getChildren())
        snapshot.push_back(c.get());
    for (Node* c : snapshot)
        if (c->parent_ == this && c->running_) c->onExit();
}

Action* Node::runAction(std::unique_ptr<Action> action) {
    return Scheduler::instance().actions().addAction(std::move(action), this);
}

void Node::stopAllActions() {
    Scheduler::instance().actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Scheduler::instance().actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Scheduler::instance().actions().removeActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Scheduler::instance().actions().numberOfRunningActions(this);
}

void Node::scheduleUpdate() {
    // The flag keeps repeated calls to one registration and tells the destructor whether there is
    // one to undo.
    if (updateScheduled_) return;
    updateScheduled_ = true;
    Scheduler::instance().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (!updateScheduled_) return;
    updateScheduled_ = false;
    Scheduler::instance().unscheduleUpdate(this);
}

void Node::visit(RenderQueue& queue, const AffineTransform& parentWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    if (!visible_) return;
    AffineTransform world = parentWorld.concat(nodeToParentTransform());
    auto opacity = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    Color3B color{static_cast<uint8_t>(color_.r * parentColor.r / 255),
                  static_cast<uint8_t>(color_.g * parentColor.g / 255),
                  static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    const auto& children = getChildren();
    size_t i = 0;
    // Negative z-orders form the front of the sorted list: with -1, 0, 2 the order is -1, this
    // node, 0, 2.
    for (; i < children.size() && children[i]->zOrder_ < 0; ++i)
        children[i]->visit(queue, world, opacity, color);
    draw(queue, world, opacity, color);
    for (; i < children.size(); ++i)
        children[i]->visit(queue, world, opacity, color);
}

// Same order as visit, but hidden nodes are passed on too; visit leaves out a hidden node with
// everything below it.
void Node::forEachInDrawOrder(const std::function<void(const EventTarget&)>& visit) const {
    const auto& children = getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder_ < 0; ++i)
        children[i]->forEachInDrawOrder(visit);
    visit(*this);
    for (; i < children.size(); ++i)
        children[i]->forEachInDrawOrder(visit);
}

NodeGraveyard& NodeGraveyard::instance() {
    static NodeGraveyard graveyard;
    return graveyard;
}

void NodeGraveyard::flush() {
    while (!graves_.empty()) {
        std::vector<std::unique_ptr<Node>> batch;
        // Swapped out so that destructors which bury more nodes push into graves_ and not into the
        // vector being cleared; the loop then takes those.
        batch.swap(graves_);
        batch.clear();
    }
}

} // namespace rt
