// Actions that happen at once: calls, placement, visibility.
#pragma once

#include "core/Geometry.h"
#include "scene/Action.h"

#include <functional>

namespace rt {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant() : FiniteTimeAction(0) {}
    bool isDone() const override { return done_; }
    void step(double) override { update(1); }
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    // Fires once, when progress reaches the end (an eased sequence running backwards does not refire it).
    void update(double t) override {
        if (done_ || t < 1 - kTimeEpsilon) return;
        done_ = true;
        execute();
    }

protected:
    virtual void execute() = 0;

private:
    bool done_ = false;
};

// Runs a function. The function may stop or remove its own target: destruction is deferred.
class CallFunc : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void execute() override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class Place : public ActionInstant {
public:
    explicit Place(Vec2 p) : p_(p) {}

protected:
    void execute() override;

private:
    Vec2 p_;
};

class Show : public ActionInstant {
protected:
    void execute() override;
};

class Hide : public ActionInstant {
protected:
    void execute() override;
};

} // namespace rt
