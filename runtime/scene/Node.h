// The scene graph's node. A parent owns its children; every other holder uses a plain pointer within a
// frame or a WeakRef across frames. Removing a node defers its destruction to the end of the frame, so
// removing nodes from inside touch handlers, action closures or life-cycle calls is always safe.
// Main thread only.
#pragma once

#include "core/Geometry.h"
#include "core/WeakRef.h"
#include "input/EventTarget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Action;
class RenderQueue;

class Node : public EventTarget {
public:
    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // --- Tree -----------------------------------------------------------------------------------------
    // Takes ownership; the child is entered at once when this node is running. Returns the child.
    template <class T> T* addChild(std::unique_ptr<T> child, int zOrder = 0) {
        T* raw = child.get();
        addChildNode(std::unique_ptr<Node>(std::move(child)), zOrder);
        return raw;
    }
    template <class T> T* addChild(std::unique_ptr<T> child, int zOrder, const std::string& name) {
        child->setName(name);
        return addChild(std::move(child), zOrder);
    }
    // Detaches this node (leaving the scene if it was running); it is destroyed at the end of the frame.
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    // Detaches and hands back ownership instead of destroying (for moving a node to another parent).
    std::unique_ptr<Node> detachFromParent();

    Node* getParent() const { return parent_; }
    // Children in drawing order: by z-order, then by order of arrival.
    const std::vector<std::unique_ptr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    // Direct children only, first match in drawing order; nullptr when there is none.
    Node* getChildByName(std::string_view name) const;
    Node* getChildByTag(int tag) const;
    // Breadth-first search below this node: the shallowest match wins, then the first in child order.
    Node* findDescendant(std::string_view name) const;
    // The root of the tree this node belongs to.
    Node* root();

    // --- Identity ---------------------------------------------------------------------------------------
    const std::string& getName() const { return name_; }
    void setName(std::string_view name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Which scene file this node's tree was loaded from ("" for code-made nodes); used in log lines.
    const std::string& getSourceFile() const { return sourceFile_; }
    void setSourceFile(const std::string& file) { sourceFile_ = file; }

    // --- Geometry -------------------------------------------------------------------------------------
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    // When set, the position names the bottom-left corner and the anchor is only the pivot (layers, scenes).
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    virtual Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    int getLocalZOrder() const { return zOrder_; }
    void setLocalZOrder(int z);
    // Drawing order across the whole scene: higher global z draws later, whatever the tree says.
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
    // The same, relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- Look -----------------------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    uint8_t getOpacity() const { return opacity_; }
    void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B getColor() const { return color_; }
    void setColor(Color3B c) { color_ = c; }
    // Opacity and colour multiplied down the tree.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- Life cycle -----------------------------------------------------------------------------------
    // Running: part of a scene that has been entered and has not yet left. Actions, listeners and updates
    // of a node run only while it is running.
    bool isRunning() const { return running_; }
    bool hearsEvents() const override { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();

    // --- Actions --------------------------------------------------------------------------------------
    // Starts `action` on this node; it steps from the next frame on. Returns it (owned by the runtime).
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    size_t getNumberOfRunningActions() const;

    // --- Per-frame update -----------------------------------------------------------------------------
    // update(dt) is called every frame while the node is running, once scheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // --- Drawing --------------------------------------------------------------------------------------
    // Queues this node and its visible children for drawing.
    void visit(RenderQueue& queue, const AffineTransform& parentWorld, uint8_t parentOpacity,
               Color3B parentColor);
    // Queues this node's own picture; the base node draws nothing.
    virtual void draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color) {}
    // This node and every node below it, in drawing order: negative z-order children, the node, the others.
    void forEachInDrawOrder(const std::function<void(const EventTarget&)>& visit) const override;

private:
    void addChildNode(std::unique_ptr<Node> child, int zOrder);
    void sortChildren() const;
    void enterTree(bool transitionFinished);

    std::string name_;
    std::string sourceFile_;
    int tag_ = -1;
    Vec2 position_;
    Vec2 anchor_;
    bool ignoreAnchorForPosition_ = false;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int zOrder_ = 0;
    uint32_t arrival_ = 0;
    float globalZ_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool running_ = false;
    bool updateScheduled_ = false;

    Node* parent_ = nullptr;
    mutable std::vector<std::unique_ptr<Node>> children_;
    mutable bool childrenDirty_ = false;
};

// Nodes removed from the tree wait here until the end of the frame.
class NodeGraveyard {
public:
    static NodeGraveyard& instance();
    void bury(std::unique_ptr<Node> node) { graves_.push_back(std::move(node)); }
    // Destroys what was buried (and whatever their destructors bury in turn).
    void flush();

private:
    std::vector<std::unique_ptr<Node>> graves_;
};

} // namespace rt
